// How a customer moves: the animation graph on "stateNum" and "IdleNum" and its clips,
// sampled from pose curves of the figure's own proportions.
//
//   stateNum 88  waiting: "idle" (front) or "idle1".."idle3" by IdleNum, a gentle bob
//            0   "angry": stomps and shakes his head
//            1   "shrug"
//            2   "nod"
//            3   "joy": jumps for joy
//            4   "hold": arms forward, holding the sandwich (also where 0..3 end)
//            5   "walk": walking away with the sandwich
//            6   "step": a short walk one place up, then "stand"
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "content/customers/customer_rig.h"
#include "order/customer_states.h"

namespace bistrova::content {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kKeysPerSecond = 30;

// The local values of every moving part. Each clip sets them all, so no pose leaks from
// one state into the next.
struct Pose {
  Vec3 rig{};
  Vec3 rigTurn{};
  Vec3 head{};
  Vec3 armL{};
  Vec3 armR{};
  Vec3 legL{};
  Vec3 legR{};
  float shoulderLift = 0;
};
using PoseAt = std::function<Pose(float t)>;

float Smooth(float edge0, float edge1, float t) {
  const float u = std::clamp((t - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}
// 0 outside [a, b], a half sine inside.
float Bump(float t, float a, float b) { return t <= a || t >= b ? 0.0f : std::sin(kPi * (t - a) / (b - a)); }

Pose Rest(const Figure& f) {
  Pose p;
  p.head = f.headRest;
  p.armL = {0, 0, -f.armOut};
  p.armR = {0, 0, f.armOut};
  return p;
}

// Arms out by `out` degrees, forward by `forward` degrees (mirrored for the left arm).
void Arms(Pose& p, const Figure& f, float forward, float out) {
  p.armL = {-forward, 0, -(f.armOut + out)};
  p.armR = {-forward, 0, f.armOut + out};
}

AnimationClipPtr Clip(const Figure& f, std::string name, float length, bool loop, const PoseAt& at) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  auto track = [](const char* path) {
    AnimationTrack t;
    t.path = path;
    return t;
  };
  AnimationTrack rig = track("Rig"), head = track("Rig/Head"), armL = track("Rig/ArmL"), armR = track("Rig/ArmR"),
                 legL = track("Rig/LegL"), legR = track("Rig/LegR");
  const int keys = std::max(2, static_cast<int>(length * kKeysPerSecond) + 1);
  for (int k = 0; k < keys; ++k) {
    const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
    const Pose p = at(t);
    rig.position.push_back({t, p.rig});
    rig.rotation.push_back({t, p.rigTurn});
    head.rotation.push_back({t, p.head});
    armL.position.push_back({t, {-f.shoulderX, f.shoulder + p.shoulderLift, 0}});
    armL.rotation.push_back({t, p.armL});
    armR.position.push_back({t, {f.shoulderX, f.shoulder + p.shoulderLift, 0}});
    armR.rotation.push_back({t, p.armR});
    legL.rotation.push_back({t, p.legL});
    legR.rotation.push_back({t, p.legR});
  }
  clip->tracks = {rig, head, armL, armR, legL, legR};
  return clip;
}

// Waiting in the queue: a slow breath. Each place has its own phase and a different
// way of looking about, so the queue never bobs in step.
AnimationClipPtr Idle(const Figure& f, int place) {
  constexpr float kLength = 2.4f;
  constexpr float kLook[] = {0, 10, -9, 14};
  const float phase = 0.29f * static_cast<float>(place);
  return Clip(f, place == 0 ? "idle" : "idle" + std::to_string(place), kLength, true, [=, &f](float t) {
    const float w = kTau * (t / kLength + phase);
    Pose p = Rest(f);
    p.rig.y = 0.014f * f.bounce * (1 - std::cos(w));
    p.rigTurn.z = 1.2f * std::sin(w);
    p.head += {2.0f * std::sin(w + 0.8f), kLook[place] + 3.0f * std::sin(w), 2.5f * std::sin(w + 1.0f)};
    p.armL.x = p.armR.x = 2.0f * std::sin(w);
    if (place == 3) p.legR.x = -9.0f * std::max(0.0f, std::sin(2 * w));  // taps a foot
    return p;
  });
}

// Grade 0: two stomps while shaking his head, fists pushed down.
AnimationClipPtr Angry(const Figure& f) {
  const float length = 1.8f / f.tempo;
  return Clip(f, "angry", length, false, [=, &f](float t) {
    const float u = t / length;
    const float env = std::sin(kPi * u);
    Pose p = Rest(f);
    p.head += {6 * env, 24 * env * std::sin(kTau * 3 * u), 0};
    p.rigTurn.z = 3 * env * std::sin(kTau * 1.5f * u);
    const float stompR = Bump(u, 0.1f, 0.32f), stompL = Bump(u, 0.45f, 0.67f);
    p.legR.x = -32 * stompR;
    p.legL.x = -32 * stompL;
    p.rig.y = 0.03f * f.bounce * (stompR + stompL) - 0.02f * (Bump(u, 0.32f, 0.4f) + Bump(u, 0.67f, 0.75f));
    Arms(p, f, -12 * env, 12 * env);
    return p;
  });
}

// Grade 1: shoulders up, hands out, head on one side.
AnimationClipPtr Shrug(const Figure& f) {
  const float length = 1.7f / f.tempo;
  return Clip(f, "shrug", length, false, [=, &f](float t) {
    const float u = t / length;
    const float e = Smooth(0.06f, 0.3f, u) * (1 - Smooth(0.68f, 0.94f, u));
    Pose p = Rest(f);
    p.shoulderLift = 0.05f * e;
    Arms(p, f, 26 * e, 20 * e);
    p.head += {-4 * e, 0, 14 * e};
    p.rigTurn.z = -2 * e;
    return p;
  });
}

// Grade 2: two nods, hands together in front.
AnimationClipPtr Nod(const Figure& f) {
  const float length = 1.6f / f.tempo;
  return Clip(f, "nod", length, false, [=, &f](float t) {
    const float u = t / length;
    const float env = std::sin(kPi * u);
    const float nods = std::max(0.0f, std::sin(kTau * 2 * u));
    Pose p = Rest(f);
    p.head.x += 17 * nods;
    p.rig.y = 0.015f * f.bounce * nods;
    Arms(p, f, 16 * env, -f.armOut * env);
    return p;
  });
}

// Grade 3: two hops with both arms up, waving.
AnimationClipPtr Joy(const Figure& f) {
  const float length = 1.9f / f.tempo;
  return Clip(f, "joy", length, false, [=, &f](float t) {
    const float u = t / length;
    Pose p = Rest(f);
    float air = 0;
    for (auto [a, b] : {std::pair{0.12f, 0.44f}, std::pair{0.52f, 0.84f}}) {
      const float h = std::clamp((u - a) / (b - a), 0.0f, 1.0f);
      const float hop = u > a && u < b ? 4 * h * (1 - h) : 0.0f;
      air = std::max(air, hop);
      p.rig.y += 0.3f * f.bounce * hop - 0.04f * (Bump(u, a - 0.08f, a) + Bump(u, b, b + 0.08f));
    }
    const float up = Smooth(0.02f, 0.14f, u) * (1 - Smooth(0.84f, 0.98f, u));
    const float wave = 14 * up * std::sin(kTau * 4 * u);
    p.armL = {0, 0, -(f.armOut + 148 * up) + wave};
    p.armR = {0, 0, f.armOut + 148 * up + wave};
    p.legL.x = p.legR.x = 22 * air;
    p.head.x -= 10 * up;
    return p;
  });
}

// 4: arms forward around the serving board, eyes on the sandwich.
AnimationClipPtr Hold(const Figure& f) {
  const Vec2 hold = HoldAngles(f);
  constexpr float kLength = 0.45f;
  return Clip(f, "hold", kLength, false, [=, &f](float t) {
    const float e = Smooth(0, kLength, t);
    Pose p = Rest(f);
    Arms(p, f, hold.x * e, (hold.y - f.armOut) * e);
    p.head.x += 8 * e;
    return p;
  });
}

// 5: off with the sandwich, still held out in front.
AnimationClipPtr Walk(const Figure& f) {
  const Vec2 hold = HoldAngles(f);
  const float length = 0.8f / std::max(0.6f, f.tempo);
  return Clip(f, "walk", length, true, [=, &f](float t) {
    const float w = kTau * t / length;
    Pose p = Rest(f);
    p.legL.x = 26 * std::sin(w);
    p.legR.x = -26 * std::sin(w);
    p.rig.y = 0.03f * f.bounce * (0.5f - 0.5f * std::cos(2 * w));
    p.rigTurn.z = 2 * std::sin(w);
    Arms(p, f, hold.x + 3 * std::sin(2 * w), hold.y - f.armOut);
    p.head.x += 8;
    return p;
  });
}

// 6: a short walk to the place ahead, ending at rest.
AnimationClipPtr Step(const Figure& f) {
  constexpr float kLength = 1.0f;
  return Clip(f, "step", kLength, false, [=, &f](float t) {
    const float u = t / kLength;
    const float env = std::sin(kPi * u);
    const float swing = env * std::sin(kTau * 1.5f * u);
    Pose p = Rest(f);
    p.legL.x = 24 * swing;
    p.legR.x = -24 * swing;
    p.armL.x = -16 * swing;
    p.armR.x = 16 * swing;
    p.rig.y = 0.025f * f.bounce * env * std::abs(std::sin(kTau * 1.5f * u));
    return p;
  });
}

AnimatorCondition Is(const char* parameter, int value) { return {AnimatorCondition::Mode::Equals, parameter, value}; }

}  // namespace

AnimatorControllerPtr CustomerController(const Figure& f) {
  auto c = std::make_shared<AnimatorController>();
  c->name = f.name;
  c->AddInt("stateNum", 88).AddInt("IdleNum", 0);

  const std::string idles[] = {"idle", "idle1", "idle2", "idle3"};
  for (int place = 0; place < 4; ++place) c->AddState(idles[place], Idle(f, place));
  c->defaultState = "idle";

  auto reaction = std::make_shared<StateControll>();
  const std::pair<const char*, AnimationClipPtr> reactions[] = {
      {"angry", Angry(f)}, {"shrug", Shrug(f)}, {"nod", Nod(f)}, {"joy", Joy(f)}};
  for (const auto& [name, clip] : reactions) c->AddState(name, clip).behaviours.push_back(reaction);
  c->AddState("hold", Hold(f)).behaviours.push_back(std::make_shared<HoldControll>());
  c->AddState("walk", Walk(f));
  c->AddState("step", Step(f));
  c->AddState("stand", Idle(f, 0));

  for (int place = 0; place < 4; ++place)
    c->AddTransition("", idles[place]).conditions = {Is("stateNum", 88), Is("IdleNum", place)};
  for (int grade = 0; grade < 4; ++grade) {
    c->AddTransition("", reactions[grade].first).conditions = {Is("stateNum", grade)};
    // The reaction plays out, then he takes the sandwich.
    c->AddTransition(reactions[grade].first, "hold").exitTime = 1.0f;
  }
  c->AddTransition("", "hold").conditions = {Is("stateNum", 4)};
  c->AddTransition("", "walk").conditions = {Is("stateNum", 5)};
  // Only from waiting, so that standing at the new place does not step again.
  for (const std::string& idle : idles) c->AddTransition(idle, "step").conditions = {Is("stateNum", 6)};
  c->AddTransition("step", "stand").exitTime = 1.0f;
  return c;
}

AnimatorControllerPtr EyeController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "blink";
  clip->length = 0.18f;
  for (const char* eye : {"EyeL", "EyeR"}) {
    AnimationTrack track;
    track.path = eye;
    track.scale = {{0, {1, 1, 1}}, {0.07f, {1, 0.08f, 1}}, {0.18f, {1, 1, 1}}};
    clip->tracks.push_back(track);
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = "eyes";
  c->AddTrigger("blink");
  c->AddState("open");
  c->AddState("blink", clip);
  c->AddTransition("open", "blink").conditions = {{AnimatorCondition::Mode::Trigger, "blink", 0}};
  c->AddTransition("blink", "open").exitTime = 1.0f;
  return c;
}

}  // namespace bistrova::content
