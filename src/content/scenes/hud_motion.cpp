#include "content/scenes/hud_motion.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bistrova::content {

namespace {

using Keys = std::vector<AnimationTrack::Key>;

Vec3 Uniform(float s) { return {s, s, s}; }

AnimationClipPtr Clip(std::string name, float length, bool loop, std::vector<AnimationTrack> tracks) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->tracks = std::move(tracks);
  return clip;
}

AnimationTrack Track(std::string path, Keys position, Keys scale = {}) {
  AnimationTrack t;
  t.path = std::move(path);
  t.position = std::move(position);
  t.scale = std::move(scale);
  return t;
}

// An idle state holding the authored pose and one state per trigger, entered from any
// state (again from itself, so a new trigger restarts the gesture). Clips that do not loop
// go back to idle when they end.
AnimatorControllerPtr Gestures(std::string name, std::vector<std::pair<std::string, AnimationClipPtr>> gestures,
                               AnimationClipPtr idle = nullptr) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  controller->AddState("Idle", std::move(idle));
  for (auto& [trigger, clip] : gestures) {
    controller->AddTrigger(trigger);
    const bool loops = clip->loop;
    controller->AddState(trigger, clip);
    AnimatorTransition& in = controller->AddTransition("", trigger);
    in.conditions.push_back({AnimatorCondition::Mode::Trigger, trigger, 0});
    in.canTransitionToSelf = true;
    if (!loops) controller->AddTransition(trigger, "Idle").exitTime = 1.0f;
  }
  return controller;
}

// A press, a carry from a to b, a lift, and a quick hop back while shrunk away.
AnimationClipPtr Carry(std::string name, Vec3 a, Vec3 b, float length) {
  const float press = 0.2f * length, arrive = 0.75f * length, lift = 0.88f * length, gone = 0.94f * length;
  return Clip(std::move(name), length, true,
              {Track("", {{0, a}, {press, a}, {arrive, b}, {lift, b}, {gone, a}},
                     {{0, Uniform(0)},
                      {0.07f * length, Uniform(1)},
                      {press, Uniform(0.85f)},
                      {arrive, Uniform(0.85f)},
                      {lift, Uniform(1)},
                      {gone, Uniform(0)},
                      {length, Uniform(0)}})});
}

}  // namespace

AnimatorControllerPtr StartPressMotion() {
  auto squash = Clip(
      "Press", 0.3f, false,
      {Track("", {}, {{0, Uniform(1)}, {0.08f, {1.12f, 0.86f, 1}}, {0.18f, {0.95f, 1.06f, 1}}, {0.3f, Uniform(1)}})});
  // It breathes while it waits to be pressed.
  auto breathe =
      Clip("Breathe", 1.6f, true, {Track("", {}, {{0, Uniform(1)}, {0.8f, Uniform(1.045f)}, {1.6f, Uniform(1)}})});
  return Gestures("StartButton", {{"Start", squash}}, breathe);
}

std::span<const CloudPart> CloudParts() {
  static constexpr CloudPart parts[] = {
      {"CloudLeft", {0, 0.5f}, {-760, 640}, {420, 640}},
      {"CloudLeft2", {0, 0.5f}, {-760, -340}, {380, -340}},
      {"CloudRight", {1, 0.5f}, {760, 240}, {-380, 240}},
      {"CloudRight2", {1, 0.5f}, {760, -720}, {-420, -720}},
  };
  return parts;
}

AnimatorControllerPtr CloudMotion() {
  std::vector<AnimationTrack> tracks;
  for (const CloudPart& c : CloudParts()) {
    const Vec3 parked{c.parked.x, c.parked.y, 0}, in{c.in.x, c.in.y, 0};
    tracks.push_back(Track(c.name, {{0, parked}, {0.45f, in}, {0.85f, in}, {1.4f, parked}}));
  }
  return Gestures("CloudMove", {{"MoveIn", Clip("MoveIn", 1.4f, false, std::move(tracks))}});
}

AnimatorControllerPtr HudPointerMotion() {
  // Places of the hand's centre (its tip is up and to the left of it) above the bottom edge
  // of the 1080 x 1920 layout: the left dish and the board as the stage-two camera sees
  // them, and the two ends of the stage-three slider.
  auto fold = Carry("Fold", {kFoldFrom.x, kFoldFrom.y, 0}, {kFoldTo.x, kFoldTo.y, 0}, 1.5f);
  auto cut = Clip("Cut", 1.0f, false,
                  {Track("", {{0, {-325, 186, 0}}, {0.15f, {-325, 186, 0}}, {0.85f, {435, 186, 0}}},
                         {{0, Uniform(1)}, {0.15f, Uniform(0.85f)}, {0.85f, Uniform(0.85f)}, {1.0f, Uniform(1)}})});
  return Gestures("HudPointer", {{"Fold", fold}, {"Cut", cut}});
}

AnimatorControllerPtr DragFoodMotion() {
  return Gestures("FoodHint", {{"DragFood", Carry("DragFood", {30, -54, 0}, {30, 70, 0}, 1.0f)}});
}

AnimatorControllerPtr DragToPlateMotion() {
  return Gestures("PlatePointer",
                  {{"DragFoodToPlate", Carry("DragFoodToPlate", {-330, -325, 0}, {-145, 285, 0}, 1.0f)}});
}

}  // namespace bistrova::content
