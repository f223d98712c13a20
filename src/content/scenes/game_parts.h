#pragma once
// The pieces of the "Game" scene, built by area.
#include "platform/object.h"

namespace bistrova::content {

// What the director is wired to.
struct GameSet {
  GameObject* allModel = nullptr;
  GameObject* plate = nullptr;
  GameObject* camAngle = nullptr;
  GameObject* customer = nullptr;
  GameObject* customerPos = nullptr;
  GameObject* mainCamera = nullptr;
  // The chopping board (carries the trigger and the bottom slice) and its helpers.
  GameObject* board = nullptr;
  GameObject* cutModel = nullptr;
  GameObject* sandwichAngle = nullptr;
};

// The shop interior, counter and lighting (pure decoration).
void BuildShopRoom();
// The camera, its stations, the plate and the working sets under "allModel".
GameSet BuildGameSet();
// The interface root "MenuUI".
GameObject* BuildGameInterface();

}  // namespace bistrova::content
