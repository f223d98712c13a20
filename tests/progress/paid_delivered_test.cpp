// Paid means delivered: an upgrade bought while the preference file cannot be written is
// written again with every later save until it lands, and the run counts as unsaved (exit 5)
// only while it has not.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/runner/headless.h"
#include "upgrades/upgrades_support.h"
#include "platform/files.h"
#include "platform/prefs.h"

namespace bistrova::build_testing {
namespace {

namespace fs = std::filesystem;

enum class Then { MendAndReload, MendAndQuit, QuitStillBroken };

struct PaidCase {
  const char* name;
  Then then;
};

class PaidMeansDelivered : public GameScene, public ::testing::WithParamInterface<PaidCase> {
 public:
  ~PaidMeansDelivered() override { files::SetWriteFaultForTesting(nullptr); }
  std::optional<int> LevelOnDisk(const char* key) {
    const auto values = Prefs::ReadStore(data() / "prefs.json");
    if (!values || !values->count(key)) return std::nullopt;
    return std::get<int>(values->at(key));
  }
};

TEST_P(PaidMeansDelivered, APurchaseWhosePreferenceWriteFailedLandsWithALaterSave) {
  const PaidCase& c = GetParam();
  Boot();
  record().coinNum = 1600;
  OpenBuildView();
  OpenBubble("bar");
  // The preference file refuses writes; the save file still takes them.
  files::SetWriteFaultForTesting([](const fs::path& target) { return target.filename() != "prefs.json"; });
  TapOn(Bubble("bar"));
  session().Step();
  ASSERT_EQ(record().coinNum, 100);
  ASSERT_TRUE(ReadSave().has_value());
  EXPECT_EQ(ReadSave()->coinNum, 100) << "the coins are taken on disk";
  EXPECT_EQ(LevelOnDisk("bar"), std::nullopt);
  EXPECT_FALSE(ProgressSaved(engine()));

  if (c.then != Then::QuitStillBroken) files::SetWriteFaultForTesting(nullptr);
  if (c.then == Then::MendAndReload) {
    // The next scene start saves, and the level goes with it.
    Reload();
    EXPECT_EQ(LevelOnDisk("bar"), 1);
    EXPECT_TRUE(ProgressSaved(engine()));
  }
  session().Quit();
  EXPECT_EQ(LevelOnDisk("bar"), c.then == Then::QuitStillBroken ? std::nullopt : std::optional<int>(1));
  EXPECT_EQ(ProgressSaved(engine()), c.then != Then::QuitStillBroken);
  EXPECT_EQ(ReadSave()->coinNum, 100);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Build, PaidMeansDelivered,
                         ::testing::Values(PaidCase{"MendedBeforeTheNextScene", Then::MendAndReload},
                                           PaidCase{"MendedBeforeQuitting", Then::MendAndQuit},
                                           PaidCase{"StillBrokenAtQuit", Then::QuitStillBroken}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::build_testing
