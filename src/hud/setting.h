#pragma once
// The settings panel's music and sound toggles. Each toggle's first child is its off mark,
// shown while that setting is off (the record's music / sound: 0 on, 1 off). Also the text
// size and the motion, which are the device's preferences (platform/comfort.h), not the
// record's.
#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class Setting : public Behaviour {
 public:
  GameData* _gameData = nullptr;
  Ref<GameObject> musicButton;
  Ref<GameObject> soundButton;
  // The text size's button shows the size chosen ("size_100", ...); the motion toggle's
  // first child is its off mark, shown while motion is full.
  Ref<Text> textSizeText;
  Ref<GameObject> motionButton;

  void Start() override;
  void ChangeMusicPicture();
  void ChangeSoundPicture();
  // The next text size (100, 125, 150, then 100 again), kept at once.
  void ChangeTextSize();
  // Reduced motion on or off, kept at once.
  void ChangeMotion();

 private:
  GameData& Data();
};

}  // namespace bistrova
