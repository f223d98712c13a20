// A run without a window paints no picture and synthesises no sound: nobody would see or
// hear them. Their sizes and lengths, which the game does use, are there all the same.
#include "support/boot_support.h"
#include "content/art/art.h"
#include "content/sounds/sound_synth.h"

namespace bistrova::testing_support {
namespace {

TEST_F(BootTest, AHeadlessRunPaintsNoPictureAndSynthesisesNoSound) {
  Boot(Options());
  RunToGame();
  session().RunFor(3.0f);  // the music has started, the main screen has come in
  ASSERT_TRUE(InGame());
  for (const std::string& path : content::ArtPaths()) {
    const SpritePtr sprite = Resources::LoadSprite(path);
    ASSERT_TRUE(sprite) << path;
    EXPECT_GT(sprite->width, 0) << path;
    EXPECT_FALSE(sprite->painted.EverMade()) << path;
  }
  for (const std::string& name : SoundClipNames()) {
    const AudioClipPtr clip = Resources::LoadClip("Sounds/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 0.0f) << name;
    EXPECT_FALSE(clip->synthesised.EverMade()) << name;
    EXPECT_EQ(clip->streamed ? clip->streamed->partsMade() : 0u, 0u) << name;
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
