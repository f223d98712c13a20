// The language arrow keeps its place and its meaning whatever language it switches to:
// the arrow on the right goes on to the next language every time, through all three and
// round again, in both reading directions; the one on the left goes back.
#include <string>
#include <vector>

#include "platform/localization.h"
#include "support/hud_fixture.h"

namespace bistrova::testing_support {
namespace {

class LanguageArrows : public HudTest {
 public:
  // The arrow of the language row on that side of the screen.
  GameObject& ArrowOn(bool right) {
    EventSystem::UpdateCanvases(engine());
    GameObject& a = Ui("SetPanel/GlobalSet/Left");
    GameObject& b = Ui("SetPanel/GlobalSet/Right");
    const bool aRight = a.position().x > b.position().x;
    return aRight == right ? a : b;
  }
  std::vector<std::string> PressTimes(bool right, int times) {
    std::vector<std::string> seen;
    for (int i = 0; i < times; ++i) {
      Press(ArrowOn(right));
      session().Step();
      seen.push_back(Localization::Get().language());
    }
    return seen;
  }
};

TEST_F(LanguageArrows, TheSameArrowGoesThroughEveryLanguageWhicheverWayTheyRead) {
  SessionOptions options = Options();
  options.locale = "en_US";
  Play(Returning(), options);
  RunUntilSinceStart(2.6);
  Press("MenuPanel/SetBtn");
  Run(0.5f);
  ASSERT_EQ(Localization::Get().language(), "English");
  EXPECT_EQ(PressTimes(true, 4), (std::vector<std::string>{"Chinese", "Arabic", "English", "Chinese"}));
  EXPECT_EQ(PressTimes(false, 4), (std::vector<std::string>{"English", "Arabic", "Chinese", "English"}));
  EXPECT_EQ(record().setLanguageNum, 2);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
