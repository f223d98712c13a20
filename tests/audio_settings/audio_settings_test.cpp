// The sound and music players and the settings panel, played through taps on the panel and
// heard through the engine's audio output (what the mixer makes of it: tests/audio).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "hud/setting.h"
#include "platform/localization.h"

namespace bistrova::testing {
namespace {

using testing_support::FirstRunRecord;
using Kind = AudioCall::Kind;

constexpr const char* kMusicToggle = "MenuUI/SetPanel/GlobalSet/MusicRow/Music";
constexpr const char* kSoundToggle = "MenuUI/SetPanel/GlobalSet/SoundRow/Sound";

// Both settings are saved as 0 for on and 1 for off: Record(0, 1) has music on and effects off.
GameData Record(int music, int sound) {
  GameData d = FirstRunRecord();
  d.music = music;
  d.sound = sound;
  return d;
}

// Both functions look the player up at each call, so they need a booted game, and comparing
// results from before and after a scene load shows whether the voice is still the same one.
uint64_t EffectsVoice() { return SoundManager::SoundInhere->_audioSource->voice(); }
uint64_t MusicVoice() { return BGMManager::bgmManager->_audioSource->voice(); }

// Keeps each kind of command for one voice, in the order recorded. The result is a copy and
// outlasts a Clear.
std::vector<AudioCall> CallsOn(RecordingAudioBackend& audio, uint64_t voice) {
  std::vector<AudioCall> out;
  for (const AudioCall& c : audio.calls())
    if (c.voice == voice) out.push_back(c);
  return out;
}

// Relies on the off mark being the toggle's first child.
bool OffMarkShown(const char* toggle) { return MiniGame::Find(toggle).GetChild(0)->activeSelf(); }

struct AudioSettings : ::testing::Test {
  MiniGame game;
  // The tap itself makes a click on the effects voice when sound is on, so a test that counts only
  // later effects clears the record after it.
  void OpenSettings() { game.Tap(MiniGame::Find("MenuUI/MenuPanel/SetBtn")); }
};

TEST_F(AudioSettings, WithSoundOffEffectsOnlyChangeTheClipAndSwitchingOnPlaysTheLastOnce) {
  game.Boot(Record(0, 1));
  OpenSettings();
  SoundManager& effects = *SoundManager::SoundInhere;
  effects.PlayVictorySound();
  effects.PlayWarnSound();
  EXPECT_TRUE(game.audio().Plays(EffectsVoice()).empty());
  // With sound off the player still takes each new clip without playing it, so the last one asked
  // for, warnClip, is what waits.
  EXPECT_EQ(effects._audioSource->clip, effects.warnClip);
  EXPECT_TRUE(OffMarkShown(kSoundToggle));

  game.Tap(MiniGame::Find(kSoundToggle));
  std::vector<AudioCall> plays = game.audio().Plays(EffectsVoice());
  // One play only, of the clip left waiting: the victory sound is lost, and the tap on the toggle
  // adds no click of its own.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "warnClip");
  EXPECT_FALSE(OffMarkShown(kSoundToggle));
  EXPECT_EQ(MiniGame::Saved().sound, 0);

  game.Tap(MiniGame::Find(kSoundToggle));
  EXPECT_EQ(CallsOn(game.audio(), EffectsVoice()).back().kind, Kind::Stop);
  EXPECT_TRUE(OffMarkShown(kSoundToggle));
  EXPECT_EQ(MiniGame::Saved().sound, 1);
  EXPECT_EQ(game.engine().callbackErrors(), 0);
}

TEST_F(AudioSettings, MusicPausesWhenSwitchedOffAndTheSamePlayerPlaysWhenSwitchedOn) {
  game.Boot(Record(0, 0));
  std::vector<AudioCall> atStart = CallsOn(game.audio(), MusicVoice());
  ASSERT_FALSE(atStart.empty());
  EXPECT_EQ(atStart[0].kind, Kind::Play);
  EXPECT_EQ(atStart[0].clip, "bgm");
  const uint64_t voice = MusicVoice();
  OpenSettings();
  // Drops the commands of the start, so the sizes below count only what the toggle sends.
  game.audio().Clear();

  game.Tap(MiniGame::Find(kMusicToggle));
  // Switching off sends a single Pause, not a Stop, while switching on below goes through Play.
  ASSERT_EQ(CallsOn(game.audio(), voice).size(), 1u);
  EXPECT_EQ(CallsOn(game.audio(), voice)[0].kind, Kind::Pause);
  EXPECT_TRUE(OffMarkShown(kMusicToggle));
  EXPECT_EQ(MiniGame::Saved().music, 1);

  game.Tap(MiniGame::Find(kMusicToggle));
  std::vector<AudioCall> plays = game.audio().Plays(voice);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "bgm");
  EXPECT_EQ(MusicVoice(), voice);
  EXPECT_FALSE(OffMarkShown(kMusicToggle));
  EXPECT_EQ(MiniGame::Saved().music, 0);
}

TEST_F(AudioSettings, MusicSwitchedOnPlaysWithThePlayersOwnSettingsUntilTheManagerAppliesLoopAndVolume) {
  game.Boot(Record(1, 0));
  EXPECT_TRUE(game.audio().Plays(MusicVoice()).empty());
  // A music player authored with other settings than the manager's.
  AudioSource& player = *BGMManager::bgmManager->_audioSource;
  // Both differ from what the manager applies, loop on and 0.8, so the checks below can tell whose
  // settings are in force.
  player.SetLoop(false);
  player.SetVolume(0.5f);
  OpenSettings();
  game.audio().Clear();

  game.Tap(MiniGame::Find(kMusicToggle));
  std::vector<AudioCall> calls = CallsOn(game.audio(), MusicVoice());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_FALSE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);

  // As around an advert: held, then on from where it stood.
  game.audio().Clear();
  BGMManager::bgmManager->BgmStop();
  BGMManager::bgmManager->AudioManager();
  calls = CallsOn(game.audio(), MusicVoice());
  // One Pause from BgmStop, then UnPause, SetLoop and SetVolume from AudioManager, in that order.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Kind::Pause);
  EXPECT_EQ(calls[1].kind, Kind::UnPause);
  // Removes the Pause, so the indices move down by one: SetLoop is now at 1 and SetVolume at 2.
  calls.erase(calls.begin());
  EXPECT_EQ(calls[1].kind, Kind::SetLoop);
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[2].kind, Kind::SetVolume);
  EXPECT_FLOAT_EQ(calls[2].volume, 0.8f);
}

TEST_F(AudioSettings, TheMusicPlaysOnAcrossSceneLoadsAndStartsOnlyWhenSwitchedOn) {
  game.Boot(Record(0, 0));
  const uint64_t voice = MusicVoice();
  ASSERT_EQ(game.audio().Plays(voice).size(), 1u);
  // Gives the music a position above zero, so a restart during the loads would show as a smaller
  // time.
  game.Run(3.0f);
  const float before = BGMManager::bgmManager->_audioSource->time();
  game.audio().Clear();
  for (int load = 0; load < 3; ++load) game.LoadGame();
  EXPECT_EQ(MusicVoice(), voice);
  // Each load may apply loop and volume again, but a Play, Pause or Stop here would be heard as a
  // break in the music.
  for (const AudioCall& call : CallsOn(game.audio(), voice))
    EXPECT_TRUE(call.kind == Kind::SetLoop || call.kind == Kind::SetVolume) << static_cast<int>(call.kind);
  EXPECT_TRUE(BGMManager::bgmManager->_audioSource->isPlaying());
  EXPECT_GT(BGMManager::bgmManager->_audioSource->time(), before);

  // Switched off in one scene, it is silent in the next, and switched on it starts.
  OpenSettings();
  game.Tap(MiniGame::Find(kMusicToggle));
  game.LoadGame();
  // A load with music off ends in a Stop, where the toggle alone sends a Pause.
  EXPECT_EQ(CallsOn(game.audio(), voice).back().kind, Kind::Stop);
  EXPECT_FALSE(BGMManager::bgmManager->_audioSource->isPlaying());
  game.audio().Clear();
  OpenSettings();
  game.Tap(MiniGame::Find(kMusicToggle));
  ASSERT_EQ(game.audio().Plays(voice).size(), 1u);
  EXPECT_EQ(game.audio().Plays(voice)[0].clip, "bgm");
}

TEST_F(AudioSettings, ThePanelShowsTheSavedSettingsAndIgnoresUnknownValues) {
  struct Case {
    int music, sound;
    bool musicMark, soundMark;
  };
  // A value of 2 is neither on nor off and shows no off mark on either row; after one tap each the
  // saved value is 1, as if it had been 0.
  for (const Case& c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{2, 2, false, false}}) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.sound));
    game.Boot(Record(c.music, c.sound));
    OpenSettings();
    EXPECT_EQ(OffMarkShown(kMusicToggle), c.musicMark);
    EXPECT_EQ(OffMarkShown(kSoundToggle), c.soundMark);
    if (c.music == 2) {
      // The reader refuses a setting that is neither on nor off, so the toggles work.
      game.Tap(MiniGame::Find(kMusicToggle));
      game.Tap(MiniGame::Find(kSoundToggle));
      EXPECT_TRUE(OffMarkShown(kMusicToggle));
      EXPECT_TRUE(OffMarkShown(kSoundToggle));
      EXPECT_EQ(MiniGame::Saved().music, 1);
      EXPECT_EQ(MiniGame::Saved().sound, 1);
    }
  }
}

TEST_F(AudioSettings, TheLanguageArrowsWrapBothWaysAndTheChoiceIsSaved) {
  struct Case {
    int from;
    const char* arrow;
    int to;
    const char* shown;
    const char* language;
  };
  // The order is 0 Chinese, 1 Arabic, 2 English, and the ends meet: Left from 0 gives 2, Right
  // from 2 gives 0.
  const Case cases[] = {
      {0, "Left", 2, "English", "English"},  {2, "Right", 0, "简体中文", "Chinese"},
      {1, "Left", 0, "简体中文", "Chinese"}, {1, "Right", 2, "English", "English"},
      {0, "Right", 1, "بالعربية", "Arabic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.arrow);
    GameData d = Record(0, 0);
    d.setLanguageNum = c.from;
    game.Boot(d);
    OpenSettings();
    // The tap that opened the panel clicked too; without this the count below would be two.
    game.audio().Clear();
    game.Tap(MiniGame::Find(std::string("MenuUI/SetPanel/GlobalSet/") + c.arrow));
    EXPECT_EQ(MiniGame::Find("MenuUI/SetPanel/GlobalSet/bg/Text").GetComponent<Text>()->text, c.shown);
    EXPECT_EQ(Localization::Get().language(), c.language);
    GameData saved = MiniGame::Saved();
    EXPECT_EQ(saved.setLanguageNum, c.to);
    EXPECT_TRUE(saved.isSetLanguage);
    std::vector<AudioCall> plays = game.audio().Plays(EffectsVoice());
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "pointClip");
  }
}

TEST_F(AudioSettings, AnyOtherDirectionKeepsTheLanguageButStillSavesTheChoice) {
  GameData d = Record(0, 0);
  d.setLanguageNum = 1;
  game.Boot(d);
  // A direction the method does not know leaves language 1, Arabic, in place, and the record is
  // saved with isSetLanguage true all the same.
  CanvasOnClick::instence->SetLanguage(7);
  EXPECT_EQ(MiniGame::Find("MenuUI/SetPanel/GlobalSet/bg/Text").GetComponent<Text>()->text, "بالعربية");
  EXPECT_EQ(MiniGame::Saved().setLanguageNum, 1);
  EXPECT_TRUE(MiniGame::Saved().isSetLanguage);
}

TEST_F(AudioSettings, ThePanelOpensAndClosesWithAClick) {
  game.Boot(Record(0, 0));
  GameObject& panel = MiniGame::Find("MenuUI/SetPanel");
  EXPECT_FALSE(panel.activeSelf());
  game.audio().Clear();
  OpenSettings();
  EXPECT_TRUE(panel.activeSelf());
  game.Tap(MiniGame::Find("MenuUI/SetPanel/GlobalSet/Close"));
  EXPECT_FALSE(panel.activeSelf());
  std::vector<AudioCall> plays = game.audio().Plays(EffectsVoice());
  // One click for opening and one for closing, since the record was cleared before the panel
  // opened.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "pointClip");
  EXPECT_EQ(plays[1].clip, "pointClip");

  CanvasOnClick::instence->PlaySound();
  EXPECT_EQ(game.audio().Plays(EffectsVoice()).back().clip, "shopGetClip");
}

}  // namespace
}  // namespace bistrova::testing
