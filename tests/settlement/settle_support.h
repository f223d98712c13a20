#pragma once
// The real "Game" scene of a returning player, brought to the settlement the way the
// serving step brings it (stage scores in the record, CountScore, Settle), with taps through
// the engine's input, the sound-effect player's plays and the save file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/boot_support.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/ui/graphic.h"

namespace bistrova::settle_testing {

using testing_support::CaseName;

inline constexpr Color kDayDone{0.8f, 0.7f, 0.4f, 1};
inline constexpr float kFrame = 1.0f / 60.0f;

inline GameData Returning(int coins = 1000, int orderCount = 1, int levelNum = 2) {
  GameData d = GameData::Packaged();
  d.coinNum = coins;
  d.orderCount = orderCount;
  d.levelNum = levelNum;
  return d;
}

class SettleTest : public testing_support::BootTest {
 public:
  // Opens "Game" on this save; through the loading scene when adverts are wanted (it
  // builds the ad root).
  void Start(const GameData& saved, uint64_t seed = 1, bool withAdverts = false) {
    WriteSave(saved);
    SessionOptions o = Options();
    o.seed = seed;
    Boot(
        o, [](Engine& e) { e.prefs().SetInt("newIn", 1); }, withAdverts ? 0 : 1);
    RunToGame();
    AwaitHud();
  }
  // The scene loads again, as after a settled order.
  void Reload() {
    engine().scenes().LoadScene("Game");
    AwaitHud();
  }
  void AwaitHud() {
    Ref<CanvasOnClick> old = hudSeen_;
    ASSERT_TRUE(session().RunUntil(
        [&] { return CanvasOnClick::instence && CanvasOnClick::instence != old && CanvasOnClick::instence->started(); },
        10));
    hudSeen_ = CanvasOnClick::instence;
    session().Step();  // laid out on the screen
  }

  CanvasOnClick& hud() { return *CanvasOnClick::instence; }
  GameData& record() { return *GameManager::gmInstence->gameData; }
  GameObject& Ui(std::string_view path) {
    GameObject* o = hud().gameObject()->Find(path);
    if (!o) throw std::runtime_error("no MenuUI/" + std::string(path));
    return *o;
  }
  std::string TextAt(std::string_view path) { return Ui(path).GetComponent<Text>()->text; }

  // The end of serving: the stage scores are in, the order is graded, the panel opens.
  void Serve(const std::vector<int>& scores) {
    record().eachPart = scores;
    hud().CountScore();
    hud().Settle();
  }
  // The collect button, once it has grown in.
  void Collect() {
    session().RunFor(3.6f);
    TapOn(Ui("Settle/noThanks"));
  }
  void TapOn(const GameObject& o) {
    const Vec3 p = o.position();
    Tap(engine(), {p.x, p.y});
  }
  void RunTo(double t) {
    while (engine().time() + 1e-6 < t) session().Step();
  }
  double now() { return engine().time(); }

  // Clips the sound-effect player started, with their times.
  std::vector<AudioCall> EffectPlays() {
    return engine().GetModule<AudioModule>()->recording()->Plays(SoundManager::SoundInhere->_audioSource->voice());
  }
  static std::vector<std::string> Clips(const std::vector<AudioCall>& plays, double from = 0) {
    std::vector<std::string> out;
    for (const AudioCall& c : plays)
      if (c.time >= from - 1e-9) out.push_back(c.clip);
    return out;
  }
  double FirstPlay(const std::string& clip, double from = 0) {
    for (const AudioCall& c : EffectPlays())
      if (c.clip == clip && c.time >= from - 1e-9) return c.time;
    return -1;
  }

 private:
  Ref<CanvasOnClick> hudSeen_;
};

}  // namespace bistrova::settle_testing
