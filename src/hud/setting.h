#pragma once
// The settings panel's music and sound toggles. Each toggle's first child is its off mark,
// shown while that setting is off (the record's music / sound: 0 on, 1 off).
#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class Setting : public Behaviour {
 public:
  GameData* _gameData = nullptr;
  Ref<GameObject> musicButton;
  Ref<GameObject> soundButton;

  void Start() override;
  void ChangeMusicPicture();
  void ChangeSoundPicture();

 private:
  GameData& Data();
};

}  // namespace bistrova
