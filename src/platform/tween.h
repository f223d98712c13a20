#pragma once
// Tweens: animate a property from its value at creation to a target over a duration.
//
//   DOLocalMove(obj, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A tween captures its start value when created and advances with game time: it
// completes in the first frame whose time has reached creation time + duration × loops.
// A zero-duration tween applies its end value at once (its completion callback runs at
// the next tween update). A tween whose target is destroyed ends silently. Under reduced
// motion (platform/comfort.h) a tween played once moves over a shorter time and none
// overshoots or bounces; each still ends at its own time.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

// The standard Penner easing curves.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutSine,
  InBack,
  OutBack,
  InBounce,
  OutBounce
};
float EvaluateEase(Ease ease, float t);
constexpr float kBackOvershoot = 1.70158f;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  // loops: number of plays (1 = once); -1 plays for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
  }
  Tween& OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  // Ends the tween now; with complete, jumps to the end and runs the completion callback.
  void Kill(bool complete = false);

  bool active() const { return !killed_ && !completed_; }
  float duration() const { return duration_; }
  Ease ease() const { return ease_; }
  int loops() const { return loops_; }

 private:
  friend class TweenModule;
  friend Tween& MakeTween(Object*, float, std::function<void(float)>);
  void ApplyAt(double elapsed, bool& finished, bool reduced);

  std::shared_ptr<LifeToken> target_;
  bool hasTarget_ = false;
  std::function<void(float)> apply_;  // eased progress, may overshoot [0, 1]
  double startTime_ = 0;
  float duration_ = 0;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
  bool killed_ = false;
  bool completed_ = false;
  bool finishedAtCreation_ = false;
};

class TweenModule : public EngineModule {
 public:
  void PostUpdate() override;
  Tween& Add(std::shared_ptr<Tween> tween);
  void KillTarget(const Object* target, bool complete = false);
  int activeCount() const;

 private:
  std::vector<std::shared_ptr<Tween>> tweens_;
};

// A tween of any property: apply receives the eased progress (0 to 1, overshooting for
// back easings). target (may be null) ties the tween's life to an object.
Tween& MakeTween(Object* target, float duration, std::function<void(float)> apply);

// Transform tweens.
Tween& DOMove(GameObject* o, Vec3 to, float duration);
Tween& DOLocalMove(GameObject* o, Vec3 to, float duration);
Tween& DOMoveX(GameObject* o, float to, float duration);
Tween& DOMoveY(GameObject* o, float to, float duration);
Tween& DOMoveZ(GameObject* o, float to, float duration);
Tween& DOLocalMoveX(GameObject* o, float to, float duration);
Tween& DOLocalMoveY(GameObject* o, float to, float duration);
Tween& DOLocalMoveZ(GameObject* o, float to, float duration);
// Rotations take the shortest way.
Tween& DORotate(GameObject* o, Vec3 toEuler, float duration);
Tween& DOLocalRotate(GameObject* o, Vec3 toEuler, float duration);
Tween& DORotateQuaternion(GameObject* o, Quat to, float duration);
Tween& DOLocalRotateQuaternion(GameObject* o, Quat to, float duration);
Tween& DOScale(GameObject* o, Vec3 to, float duration);
Tween& DOScale(GameObject* o, float to, float duration);

// A plain float from -> to; onValue gets every value. owner (may be null) ends it early.
Tween& DOFloat(float from, float to, float duration, std::function<void(float)> onValue, Object* owner = nullptr);
Tween& DOColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

// Through waypoints along straight segments at constant speed, from the object's
// current local position. With orient, the object faces along the path, looking
// lookAhead (a fraction of the path) ahead.
struct PathOptions {
  bool orient = false;
  float lookAhead = 0.001f;
};
Tween& DOLocalPath(GameObject* o, std::vector<Vec3> waypoints, float duration, PathOptions options = {});

// Ends every tween of the target.
void DOKill(const Object* target, bool complete = false);

}  // namespace bistrova
