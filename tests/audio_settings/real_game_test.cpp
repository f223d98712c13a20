// The players and the settings panel in the real game scene, reached through the loading
// scene and the main screen's settings button.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/boot_support.h"
#include "hud/sound_manager.h"
#include "platform/audio.h"

namespace bistrova::testing_support {
namespace {

struct RealGameAudio : BootTest {
  // Presses and releases at the element's own position, so that point has to lie on the part that
  // takes the tap. Canvases are updated first because the position is read from the current
  // layout. A path that isn't found ends only this helper: the calling test runs on.
  void Tap(const char* path) {
    EventSystem::UpdateCanvases(engine());
    GameObject* element = GameObject::FindByName("MenuUI")->Find(path);
    ASSERT_NE(element, nullptr) << path;
    Vec3 p = element->position();
    engine().GetModule<Input>()->QueueTouch(0, TouchPhase::Began, {p.x, p.y});
    engine().GetModule<Input>()->QueueTouch(0, TouchPhase::Ended, {p.x, p.y});
    engine().RunFrames(3);
  }
};

TEST_F(RealGameAudio, TheMusicPlaysInTheGameAndTheSettingsButtonSwitchesItOff) {
  Boot(Options());
  RunToGame();
  session().Step();
  RecordingAudioBackend& audio = *engine().GetModule<AudioModule>()->recording();
  // The recording holds the calls of all sources; the voice picks out those of the music player.
  const uint64_t music = BGMManager::bgmManager->_audioSource->voice();
  ASSERT_FALSE(audio.Plays(music).empty());
  EXPECT_EQ(audio.Plays(music).back().clip, "bgm");
  EXPECT_TRUE(BGMManager::bgmManager->_audioSource->isPlaying());

  Tap("MenuPanel/SetBtn");
  EXPECT_TRUE(GameObject::FindByName("MenuUI")->Find("SetPanel")->activeSelf());
  EXPECT_EQ(audio.Plays(SoundManager::SoundInhere->_audioSource->voice()).back().clip, "pointClip");
  // One tap pauses the music rather than ending it, and the save then holds 1 for music switched
  // off.
  Tap("SetPanel/GlobalSet/MusicRow/Music");
  EXPECT_TRUE(BGMManager::bgmManager->_audioSource->isPaused());
  EXPECT_EQ(ReadSave()->music, 1);
  Tap("SetPanel/GlobalSet/Close");
  EXPECT_FALSE(GameObject::FindByName("MenuUI")->Find("SetPanel")->activeSelf());
}

// Without the sound and music players the settings still switch, save and say what they
// skipped, like the rest of the interface.
TEST_F(RealGameAudio, TheSettingsGoOnWithoutTheSoundAndMusicPlayers) {
  LogCapture log;
  Boot(Options());
  RunToGame();
  session().Step();
  Tap("MenuPanel/SetBtn");
  // The panel is opened while both players still exist, so the four taps below are the ones that
  // have to cope without them.
  for (const char* player : {"SoundManager", "BGMManager"}) Destroy(GameObject::FindByName(player));
  session().Step();
  // If either player were still there, the taps below would pass without testing its absence.
  ASSERT_FALSE(SoundManager::SoundInhere);
  ASSERT_FALSE(BGMManager::bgmManager);

  Tap("SetPanel/GlobalSet/MusicRow/Music");
  Tap("SetPanel/GlobalSet/SoundRow/Sound");
  Tap("SetPanel/GlobalSet/Right");
  Tap("SetPanel/GlobalSet/Close");
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->music, 1);
  EXPECT_EQ(saved->sound, 1);
  EXPECT_EQ(saved->setLanguageNum, 0) << "English to the next, Chinese";
  EXPECT_FALSE(GameObject::FindByName("MenuUI")->Find("SetPanel")->activeSelf());
  // A missing player is reported as a logged error, yet no callback may fail: the error count
  // stays 0.
  EXPECT_TRUE(log.ContainsError("no music player"));
  EXPECT_TRUE(log.ContainsError("no sound player"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
