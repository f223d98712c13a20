/*
 * Lets the player drag a piece of food and sends it back to its dish on release. Start records the
 * resting place, pressing records the depth and grip offset, and dragging relies on both.
 */
#include "order/drag_food.h"

#include <cstdio>
#include <string>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui/focus_ring.h"

namespace bistrova {

namespace {

std::string Text(Vec3 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

Vec3 Pointer(float z) {
  const Vec3 m = Input::mousePosition();
  return {m.x, m.y, z};
}

}  // namespace

void DragFood::Start() {
  localPlatePos = gameObject()->localPosition();
  // Keys and gamepads carry it as the finger does.
  if (!gameObject()->GetComponent<FocusTarget>()) gameObject()->AddComponent<FocusTarget>()->carried = true;
}

void DragFood::OnMouseDown() {
  Camera* camera = Camera::main();
  if (!camera) return;
  GameObject& food = *gameObject();
  Log::Info("进入拖拽");
  // The screen depth at the press serves the whole drag, so converting the pointer back to the
  // world keeps that distance.
  depth = camera->WorldToScreenPoint(food.position());
  Log::Info(Text(depth));
  directPos = Pointer(depth.z);
  // Keeps the gap between pointer and food, so the food does not jump to the pointer.
  offset = food.position() - camera->ScreenToWorldPoint(directPos);
}

void DragFood::OnMouseDrag() {
  Camera* camera = Camera::main();
  if (!camera) return;
  GameObject& food = *gameObject();
  directPos = Pointer(depth.z);
  food.SetPosition(camera->ScreenToWorldPoint(directPos) + offset);
  // It slides in the plane just above its dish.
  Vec3 local = food.localPosition();
  local.y = kHeightOverDish;
  food.SetLocalPosition(local);
}

void DragFood::OnMouseUp() {
  Log::Info("松手");
  GameObject& food = *gameObject();
  // Food whose parent is no longer the dish stays where it is.
  if (food.parent() && food.parent()->name == "dish(Clone)") DOLocalMove(&food, localPlatePos, kBackSeconds);
}

}  // namespace bistrova
