/*
 * Defines the camera and build-view hooks with empty bodies, so calling them changes nothing.
 */
#include "build/camera_move.h"

namespace bistrova {

void CameraMove::Start() {}
void CameraMove::Update() {}
void CameraMove::LateUpdate() {}
void CameraMove::MoveCamera(Vec3) {}

void BuildMoveControll::Start() {}
void BuildMoveControll::Car() {}
void BuildMoveControll::Cloud() {}

}  // namespace bistrova
