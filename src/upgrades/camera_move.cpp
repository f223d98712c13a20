/*
 * Pans a camera over the ground and keeps a car and a cloud moving along looped routes. Update
 * turns a single touch or a held mouse button into calls to MoveCamera, which shifts a bounded
 * focus point. LateUpdate then places the object behind that point. The movers are independent of
 * this: they read their waypoints once at start and hand them to tweens.
 */
#include "upgrades/camera_move.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"

namespace bistrova {

// ---------------------------------------------------------------- CameraMove

void CameraMove::Awake() {
  if (!m_Camera) m_Camera = gameObject()->GetComponent<Camera>();
}

// The starting position becomes the focus, so the first LateUpdate moves the object back from it
// by distance.
void CameraMove::Start() { m_CameraOffset = gameObject()->position(); }

void CameraMove::Update() {
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    if (!EventSystem::IsPointerOverGameObject(touch.fingerId) && Input::touchCount() == 1) {
      if (touch.phase == TouchPhase::Began || !m_IsSingleFinger) lastSingleTouchPosition = touch.position;
      if (touch.phase == TouchPhase::Moved) MoveCamera({touch.position.x, touch.position.y, 0});
      m_IsSingleFinger = true;
    }
  }

  if (useMouse) {
    distance = std::clamp(distance, minDistance, maxDistance);
    // A real mouse only: touches already went through the path above, which keeps a drag
    // that starts on the interface from panning.
    const Input* input = Input::Get();
    // Without an input object the frame's mouse handling ends here; touches were already handled
    // above.
    if (!input) return;
    if (input->rawMouseDown(0)) lastSingleTouchPosition = input->rawMousePosition();
    if (input->rawMouseHeld(0)) {
      const Vec2 p = input->rawMousePosition();
      MoveCamera({p.x, p.y, 0});
    }
  }
}

// Runs after Update, so the frame's pan is included. Looking straight down with focus (0,0,0) and
// distance 10 gives (0,10,0).
void CameraMove::LateUpdate() { gameObject()->SetPosition(m_CameraOffset - m_Camera->forward() * distance); }

void CameraMove::MoveCamera(Vec3 scenePos) {
  // Points one unit behind the camera: their difference runs against the pointer, so the
  // scene follows the finger.
  const Vec3 from = m_Camera->ScreenToWorldPoint({lastSingleTouchPosition.x, lastSingleTouchPosition.y, -1});
  const Vec3 to = m_Camera->ScreenToWorldPoint({scenePos.x, scenePos.y, -1});
  // The two points lie one unit from the camera, so their gap is scaled by its height: 0.1 apart
  // at height 10 shifts the focus by 1.
  const float height = m_Camera->gameObject()->position().y;
  m_CameraOffset.x = std::clamp(m_CameraOffset.x + (to.x - from.x) * height, xMin, xMax);
  m_CameraOffset.z = std::clamp(m_CameraOffset.z + (to.z - from.z) * height, zMin, zMax);
  // Makes the next call measure only new movement, even when the clamp swallowed this one.
  lastSingleTouchPosition = {scenePos.x, scenePos.y};
}

// ---------------------------------------------------------------- BuildMoveControll

void BuildMoveControll::Start() {
  Car();
  Cloud();
}

void BuildMoveControll::Car() {
  GameObject& holder = *pos[0];
  // The smaller count keeps both the child lookups and the fixed array in range; surplus waypoints
  // are ignored.
  const int count = std::min(holder.childCount(), static_cast<int>(path.size()));
  if (holder.childCount() != static_cast<int>(path.size()))
    Log::Error("BuildMoveControll: the car's route has " + std::to_string(holder.childCount()) + " waypoints, not " +
               std::to_string(path.size()));
  for (int i = 0; i < count; ++i) path[static_cast<size_t>(i)] = holder.GetChild(i)->localPosition();
  PathOptions options;
  options.orient = true;
  options.lookAhead = 0.001f;
  GameObject& car = *moveGameObject[0];
  DOLocalPath(&car, {path.begin(), path.end()}, 20.0f, options).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void BuildMoveControll::Cloud() {
  GameObject& holder = *pos[1];
  cloudPath.clear();
  for (int i = 0; i < holder.childCount(); ++i) cloudPath.push_back(holder.GetChild(i)->localPosition());
  GameObject& cloud = *moveGameObject[1];
  DOLocalPath(&cloud, cloudPath, 40.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

}  // namespace bistrova
