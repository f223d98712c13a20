/*
 * Changes values over game time. The DO functions read a start value and wrap the change in a
 * function of progress; MakeTween stores that function in a Tween and hands it to the engine's
 * TweenModule, created on first use. PostUpdate then walks the list, ApplyAt turns elapsed time
 * into eased progress, and tweens that were killed or completed leave the list at the end of the
 * pass. Setters such as SetEase are meant to be chained on the returned reference, which is good
 * only while the module still holds the tween.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/comfort.h"

namespace bistrova {

namespace {
// Under reduced motion nothing overshoots or bounces: the same way there, gently.
Ease Gentle(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::InBounce:
      return Ease::InQuad;
    case Ease::OutBack:
    case Ease::OutBounce:
      return Ease::OutQuad;
    default:
      return ease;
  }
}

float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
}  // namespace

float EvaluateEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InBack:
      // Dips below zero before it rises: at t = 0.5 it gives about -0.088.
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Ease::InBounce:
      // The same bounce run backwards and upside down, so it starts at 0 and ends at 1.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

void Tween::Kill(bool complete) {
  if (!active()) return;
  if (complete) {
    bool finished = false;
    ApplyAt(static_cast<double>(duration_) * std::max(1, loops_), finished, false);
    // Set before the callback runs, so a Kill from inside it finds the tween inactive and does not
    // complete it twice.
    completed_ = true;
    if (onComplete_) Engine::Current().SafeCall(target_ ? target_->target : nullptr, "tween completion", onComplete_);
    return;
  }
  killed_ = true;
}

// Applies the value that belongs to a time since the start. It sets finished but leaves completed_
// to the caller, which also runs the callback.
void Tween::ApplyAt(double elapsed, bool& finished, bool reduced) {
  finished = false;
  double d = duration_;
  double total = loops_ < 0 ? INFINITY : d * loops_;
  float u;
  long loop;
  // The small tolerance lets a frame that lands a rounding error short of the end still finish the
  // tween.
  if (d <= 0 || elapsed >= total - 1e-6) {
    finished = loops_ >= 0 || d <= 0;
    // The last loop decides where the tween rests: two Yoyo loops end in loop 1, which is
    // reversed, so the value is back at its start.
    loop = std::max(0, loops_ - 1);
    u = 1;
  } else if (reduced && loops_ == 1) {
    // The motion is over sooner, but the tween still ends (and calls back) at its time:
    // what waits on it keeps the game's own timing.
    loop = 0;
    u = static_cast<float>(std::min(1.0, elapsed / ReducedMotionSeconds(duration_)));
  } else {
    // With a duration of 0.5 and 1.25 elapsed this is loop 2, with u = 0.5.
    loop = static_cast<long>(std::floor(elapsed / d));
    u = static_cast<float>((elapsed - loop * d) / d);
  }
  if (loopType_ == LoopType::Yoyo && (loop % 2 == 1)) u = 1 - u;
  // Time is clamped before easing, not after, so back easings can still overshoot.
  apply_(EvaluateEase(reduced ? Gentle(ease_) : ease_, std::clamp(u, 0.0f, 1.0f)));
}

void TweenModule::PostUpdate() {
  Engine& e = Engine::Current();
  double now = e.time();
  const bool reduced = Comfort::Reduced();
  // The count is taken before the loop, so a tween added by a callback waits for the next pass.
  // Indices are used because such an addition may move the vector's storage.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, so the tween outlives changes to the list made by its own callbacks.
    std::shared_ptr<Tween> t = tweens_[i];
    if (!t->active()) continue;
    // hasTarget_ tells a tween whose object is gone from one that never had an object; the latter
    // runs on.
    if (t->hasTarget_ && !t->target_->target) {
      t->killed_ = true;
      continue;
    }
    bool finished = t->finishedAtCreation_;
    // A zero-duration tween applied its end value in MakeTween, so only its completion is left to
    // do here.
    if (!finished) {
      e.Guarded(t->target_ ? t->target_->target : nullptr, "tween",
                [&] { t->ApplyAt(now - t->startTime_, finished, reduced); });
      if (t->onUpdate_) e.SafeCall(t->target_ ? t->target_->target : nullptr, "tween update", t->onUpdate_);
    }
    // The apply function or the update callback may have killed the tween meanwhile; then it must
    // not complete as well.
    if (finished && t->active()) {
      t->completed_ = true;
      if (t->onComplete_) e.SafeCall(t->target_ ? t->target_->target : nullptr, "tween completion", t->onComplete_);
    }
  }
  // Erasing waits until the loop is over, so the indices above stay valid.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->active(); }), tweens_.end());
}

Tween& TweenModule::Add(std::shared_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
  return *tweens_.back();
}

void TweenModule::KillTarget(const Object* target, bool complete) {
  // A null target would otherwise match tweens whose object has been destroyed.
  if (!target) return;
  // Matches are gathered first, because a completion callback may add tweens and so invalidate a
  // walk over tweens_.
  std::vector<std::shared_ptr<Tween>> hits;
  for (auto& t : tweens_)
    if (t->active() && t->target_ && t->target_->target == target) hits.push_back(t);
  for (auto& t : hits) t->Kill(complete);
}

int TweenModule::activeCount() const {
  int n = 0;
  // Killed tweens stay in the list until the next PostUpdate, so its size would count too many.
  for (auto& t : tweens_) n += t->active() ? 1 : 0;
  return n;
}

namespace {
TweenModule& Module() {
  Engine& e = Engine::Current();
  auto* m = e.GetModule<TweenModule>();
  if (!m) {
    e.AddModule(std::make_unique<TweenModule>());
    m = e.GetModule<TweenModule>();
  }
  return *m;
}
}  // namespace

Tween& MakeTween(Object* target, float duration, std::function<void(float)> apply) {
  auto t = std::make_shared<Tween>();
  if (target) {
    t->target_ = target->life();
    t->hasTarget_ = true;
  }
  t->apply_ = std::move(apply);
  t->duration_ = std::max(0.0f, duration);
  t->startTime_ = Engine::Current().time();
  // The end value is applied before the caller can chain a setter, so easing and loops have no
  // effect on a zero-duration tween.
  if (t->duration_ <= 0) {
    t->apply_(1.0f);
    t->finishedAtCreation_ = true;
  }
  return Module().Add(std::move(t));
}

namespace {
template <class Get, class Set>
Tween& VecTween(GameObject* o, Get get, Set set, Vec3 to, float duration) {
  // The object is read at once, so it must not be null. The function below keeps a plain pointer
  // to it and relies on PostUpdate ending the tween once the object is gone.
  Vec3 from = get(o);
  return MakeTween(o, duration, [o, from, to, set](float k) { set(o, from + (to - from) * k); });
}

Tween& AxisTween(GameObject* o, bool local, int axis, float to, float duration) {
  Vec3 start = local ? o->localPosition() : o->position();
  float from = axis == 0 ? start.x : axis == 1 ? start.y : start.z;
  return MakeTween(o, duration, [o, local, axis, from, to](float k) {
    // The position is read afresh on each update and one axis replaced, so tweens on different
    // axes of one object can run together.
    Vec3 p = local ? o->localPosition() : o->position();
    float v = from + (to - from) * k;
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    if (local)
      o->SetLocalPosition(p);
    else
      o->SetPosition(p);
  });
}

Tween& RotTween(GameObject* o, bool local, Quat to, float duration) {
  Quat from = local ? o->localRotation() : o->rotation();
  return MakeTween(o, duration, [o, local, from, to](float k) {
    // Unclamped, so a back easing can turn past the target and return.
    Quat q = Quat::SlerpUnclamped(from, to, k);
    if (local)
      o->SetLocalRotation(q);
    else
      o->SetRotation(q);
  });
}
}  // namespace

Tween& DOMove(GameObject* o, Vec3 to, float d) {
  return VecTween(
      o, [](GameObject* g) { return g->position(); }, [](GameObject* g, Vec3 v) { g->SetPosition(v); }, to, d);
}
Tween& DOLocalMove(GameObject* o, Vec3 to, float d) {
  return VecTween(
      o, [](GameObject* g) { return g->localPosition(); }, [](GameObject* g, Vec3 v) { g->SetLocalPosition(v); }, to,
      d);
}
Tween& DOMoveX(GameObject* o, float to, float d) { return AxisTween(o, false, 0, to, d); }
Tween& DOMoveY(GameObject* o, float to, float d) { return AxisTween(o, false, 1, to, d); }
Tween& DOMoveZ(GameObject* o, float to, float d) { return AxisTween(o, false, 2, to, d); }
Tween& DOLocalMoveX(GameObject* o, float to, float d) { return AxisTween(o, true, 0, to, d); }
Tween& DOLocalMoveY(GameObject* o, float to, float d) { return AxisTween(o, true, 1, to, d); }
Tween& DOLocalMoveZ(GameObject* o, float to, float d) { return AxisTween(o, true, 2, to, d); }
Tween& DORotate(GameObject* o, Vec3 e, float d) { return RotTween(o, false, Quat::Euler(e), d); }
Tween& DOLocalRotate(GameObject* o, Vec3 e, float d) { return RotTween(o, true, Quat::Euler(e), d); }
Tween& DORotateQuaternion(GameObject* o, Quat q, float d) { return RotTween(o, false, q, d); }
Tween& DOLocalRotateQuaternion(GameObject* o, Quat q, float d) { return RotTween(o, true, q, d); }
Tween& DOScale(GameObject* o, Vec3 to, float d) {
  return VecTween(
      o, [](GameObject* g) { return g->localScale(); }, [](GameObject* g, Vec3 v) { g->SetLocalScale(v); }, to, d);
}
Tween& DOScale(GameObject* o, float to, float d) { return DOScale(o, Vec3{to, to, to}, d); }

Tween& DOFloat(float from, float to, float duration, std::function<void(float)> onValue, Object* owner) {
  return MakeTween(owner, duration, [from, to, onValue](float k) { onValue(from + (to - from) * k); });
}

Tween& DOColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  Color from = get();
  return MakeTween(target, duration, [from, to, set](float k) { set(LerpColor(from, to, k)); });
}

Tween& DOLocalPath(GameObject* o, std::vector<Vec3> waypoints, float duration, PathOptions options) {
  std::vector<Vec3> pts;
  // The current position is the first point, so an empty waypoint list still leaves one point to
  // return.
  pts.push_back(o->localPosition());
  pts.insert(pts.end(), waypoints.begin(), waypoints.end());
  std::vector<float> cumulative(pts.size(), 0.0f);
  // Distance travelled up to each point. Segments of 3 and 1 give 0, 3, 4; at k = 0.9 then s =
  // 3.6, which lies in segment 2 at f = 0.6.
  for (size_t i = 1; i < pts.size(); ++i) cumulative[i] = cumulative[i - 1] + Distance(pts[i - 1], pts[i]);
  float length = cumulative.back();
  auto at = [pts, cumulative, length](float k) {
    if (pts.size() == 1 || length <= 0) return pts.back();
    // Clamped, so an overshooting ease stops at the path's ends.
    float s = std::clamp(k, 0.0f, 1.0f) * length;
    size_t seg = 1;
    while (seg + 1 < pts.size() && cumulative[seg] < s) ++seg;
    float segLen = cumulative[seg] - cumulative[seg - 1];
    // A segment has no length when two points coincide, for example when the first waypoint is
    // where the object already stands.
    float f = segLen > 0 ? (s - cumulative[seg - 1]) / segLen : 1.0f;
    return Lerp(pts[seg - 1], pts[seg], f);
  };
  return MakeTween(o, duration, [o, at, options](float k) {
    Vec3 p = at(k);
    o->SetLocalPosition(p);
    if (options.orient) {
      Vec3 dir = at(k + options.lookAhead) - p;
      // At the end of the path the point ahead is the same as p, so the direction comes from the
      // point behind. If that gives none either, the rotation is left as it is.
      if (dir.SqrLength() < 1e-12f) dir = p - at(k - options.lookAhead);
      if (dir.SqrLength() > 1e-12f) o->SetLocalRotation(Quat::LookRotation(dir));
    }
  });
}

void DOKill(const Object* target, bool complete) { Module().KillTarget(target, complete); }

}  // namespace bistrova
