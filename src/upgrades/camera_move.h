#pragma once
// The build view: drags pan a focus point over the ground; the camera stays a fixed
// distance behind it. And the ambient movers: a car and a cloud on endless routes.
#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/math.h"

namespace bistrova {

class CameraMove : public Behaviour {
 public:
  float distance = 10;
  float maxDistance = 30;
  float minDistance = 5;
  Vec2 lastSingleTouchPosition{};
  Vec3 m_CameraOffset{};
  // None set: the camera on this object.
  Ref<Camera> m_Camera;
  bool useMouse = true;
  float xMin = -50, xMax = 50;
  float zMin = -5, zMax = 60;
  bool m_IsSingleFinger = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void MoveCamera(Vec3 scenePos);
};

class BuildMoveControll : public Behaviour {
 public:
  std::array<Ref<GameObject>, 2> moveGameObject;  // the car, the cloud
  std::array<Ref<GameObject>, 2> pos;             // their waypoint holders
  std::array<Vec3, 9> path{};
  std::vector<Vec3> cloudPath;

  void Start() override;
  void Car();
  void Cloud();
};

}  // namespace bistrova
