/*
 * Runs state machines that pose objects from keyframed clips. A controller holds the definition,
 * and Bind copies its parameters into the Animator, so each Animator has its own values and
 * current state. Once a frame the module's PostUpdate calls Advance on the active registered
 * animators: it moves the state's clock, poses the objects through Apply and Sample, then fires at
 * most one transition. State callbacks may replace the controller, so Advance holds the one it
 * began with and stops when bound_ no longer matches.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace bistrova {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddInt(std::string parameter, int defaultValue) {
  parameters.push_back({std::move(parameter), AnimatorParameter::Type::Int, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameter) {
  parameters.push_back({std::move(parameter), AnimatorParameter::Type::Trigger, 0});
  return *this;
}

// The reference is to the stored state, for the caller to finish; do not keep it across another
// AddState, which may move the elements. Names are not checked for duplicates, and FindState
// returns the first match.
AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip) {
  AnimatorState s;
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  states.push_back(std::move(s));
  return states.back();
}

// An empty from means any state. The transition does not fire until it has a condition or an exit
// time.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameter) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- parameters

void Animator::Bind() {
  // Only a change of controller gets past here, and it discards all parameter values and the
  // current state. A parameter added to a controller already bound therefore does not reach
  // values_.
  if (bound_ == runtimeAnimatorController) return;
  bound_ = runtimeAnimatorController;
  values_.clear();
  state_.clear();
  stateTime_ = 0;
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters) values_.push_back({p.name, p.type, p.defaultValue});
}

void Animator::ReportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  std::string owner = gameObject() ? gameObject()->name : std::string("?");
  Log::Error("Animator on " + owner + ": " + what);
}

Animator::Value* Animator::Find(std::string_view name, bool trigger, const char* op) {
  // Binding first lets a value be set before the first Advance, since values_ is empty until a
  // controller is bound.
  Bind();
  for (Value& v : values_)
    if (v.name == name) {
      if ((v.type == AnimatorParameter::Type::Trigger) != trigger) {
        ReportOnce(std::string(op) + ": \"" + std::string(name) + "\" is " + (trigger ? "not a trigger" : "a trigger"));
        return nullptr;
      }
      return &v;
    }
  ReportOnce(std::string(op) + ": no parameter \"" + std::string(name) + "\"");
  return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, false, "SetInteger")) v->value = value;
}

int Animator::GetInteger(std::string_view name) const {
  // Being const, this cannot bind, so it reads the pending controller's defaults. An unknown name
  // or a trigger gives 0 without a report, unlike the setters.
  const std::vector<Value>* list = &values_;
  std::vector<Value> defaults;
  if (bound_ != runtimeAnimatorController) {
    // Not taken up yet: the controller's defaults.
    if (runtimeAnimatorController)
      for (const AnimatorParameter& p : runtimeAnimatorController->parameters)
        defaults.push_back({p.name, p.type, p.defaultValue});
    list = &defaults;
  }
  for (const Value& v : *list)
    if (v.name == name && v.type == AnimatorParameter::Type::Int) return v.value;
  return 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, true, "SetTrigger")) v->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, true, "ResetTrigger")) v->value = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
  if (bound_ != runtimeAnimatorController) return false;
  for (const Value& v : values_)
    if (v.name == name && v.type == AnimatorParameter::Type::Trigger) return v.value != 0;
  return false;
}

// ---------------------------------------------------------------- states

float Animator::normalizedTime() const {
  if (!bound_) return 0;
  const AnimatorState* s = bound_->FindState(state_);
  // The result is not wrapped for looping clips: 5 seconds into a 2 second clip is 2.5. A state
  // without a clip, or with a zero length, counts in seconds.
  float length = s && s->clip && s->clip->length > 0 ? s->clip->length : 1.0f;
  return stateTime_ / length;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // Without this a transition with nothing to wait for would fire at once.
  if (t.conditions.empty() && !t.exitTime) return false;
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value* v = nullptr;
    for (const Value& x : values_)
      if (x.name == c.parameter) v = &x;
    if (!v) return false;
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::Equals:
        ok = v->value == c.threshold;
        break;
      case AnimatorCondition::Mode::NotEqual:
        ok = v->value != c.threshold;
        break;
      case AnimatorCondition::Mode::Greater:
        ok = v->value > c.threshold;
        break;
      case AnimatorCondition::Mode::Less:
        ok = v->value < c.threshold;
        break;
      case AnimatorCondition::Mode::Trigger:
        ok = v->type == AnimatorParameter::Type::Trigger && v->value != 0;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Enter(const AnimatorState& state) {
  // Updated before the callbacks, so they see the new state as current; Leave runs while the old
  // one still is.
  state_ = state.name;
  stateTime_ = 0;
  auto behaviours = state.behaviours;  // a callback may edit the controller
  Engine& engine = Engine::Current();
  for (auto& b : behaviours)
    if (b) engine.Guarded(this, "OnStateEnter", [&] { b->OnStateEnter(*this); });
}

void Animator::Leave(const AnimatorState& state) {
  auto behaviours = state.behaviours;
  Engine& engine = Engine::Current();
  for (auto& b : behaviours)
    if (b) engine.Guarded(this, "OnStateExit", [&] { b->OnStateExit(*this); });
}

namespace {
using Keys = std::vector<AnimationTrack::Key>;

// The value at t: the first key from the second on that t does not pass ends the span.
// With keys in time order that key is found by halving, the same one the scan finds.
Vec3 Sample(const Keys& keys, float t, bool inOrder) {
  // keys must not be empty. Between keys the value is linear: with keys at 0, 1 and 3 seconds, t =
  // 2 falls in the span ending at the third key, half way from the second. Outside the range the
  // first or last value holds.
  if (t <= keys.front().time) return keys.front().value;
  size_t i = 1;
  // Every <= or < comparison with NaN is false, so the scan runs to the end and yields the last
  // key, while halving would stop at the second; NaN therefore goes to the scan.
  if (inOrder && !std::isnan(t)) {
    i = static_cast<size_t>(std::lower_bound(keys.begin() + 1, keys.end(), t,
                                             [](const AnimationTrack::Key& k, float v) { return k.time < v; }) -
                            keys.begin());
  } else {
    while (i < keys.size() && !(t <= keys[i].time)) ++i;
  }
  if (i == keys.size()) return keys.back().value;
  const auto& a = keys[i - 1];
  const auto& b = keys[i];
  float span = b.time - a.time;
  return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

bool InOrder(const Keys& keys) {
  // Written as a negated <= so that a NaN time counts as out of order; equal times pass.
  for (size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i - 1].time <= keys[i].time)) return false;
  return true;
}

bool InOrder(const AnimationClip& clip) {
  for (const AnimationTrack& track : clip.tracks)
    if (!InOrder(track.position) || !InOrder(track.rotation) || !InOrder(track.scale)) return false;
  return true;
}
}  // namespace

const std::vector<GameObject*>& Animator::TargetsOf(const AnimationClipPtr& clip) {
  const uint64_t version = Engine::Current().hierarchyVersion();
  // The paths are looked up again only when the clip or the hierarchy version changes. The objects
  // list stays parallel to the clip's tracks, with null for a path not found, so Apply can share
  // the index; a clip's track list must not change while it is cached.
  if (targets_.clip == clip && targets_.hierarchyVersion == version) return targets_.objects;
  targets_.clip = clip;
  targets_.hierarchyVersion = version;
  targets_.objects.clear();
  for (const AnimationTrack& track : clip->tracks) {
    GameObject* target = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
    if (!target) ReportOnce("clip \"" + clip->name + "\" has no object \"" + track.path + "\"");
    targets_.objects.push_back(target);
  }
  return targets_.objects;
}

void Animator::Apply(const AnimatorState& state) {
  const AnimationClip* clip = state.clip.get();
  if (!clip) return;
  float t = stateTime_;
  // With 5 seconds elapsed in a 2 second clip, a looping clip is sampled at 1 and any other at 2.
  // stateTime_ itself keeps counting for exit times.
  if (clip->length > 0) t = clip->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
  const std::vector<GameObject*>& targets = TargetsOf(state.clip);
  if (targets_.checkedClip != state.clip) {
    targets_.checkedClip = state.clip;
    targets_.keysInOrder = InOrder(*clip);
  }
  const bool inOrder = targets_.keysInOrder;
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationTrack& track = clip->tracks[i];
    GameObject* target = targets[i];  // setting a pose runs no callback: the list stands
    if (!target) continue;
    if (!track.position.empty()) target->SetLocalPosition(Sample(track.position, t, inOrder));
    if (!track.rotation.empty()) target->SetLocalEulerAngles(Sample(track.rotation, t, inOrder));
    if (!track.scale.empty()) target->SetLocalScale(Sample(track.scale, t, inOrder));
  }
}

void Animator::Advance(float dt) {
  Bind();
  AnimatorControllerPtr controller = bound_;  // held while callbacks run
  if (!controller || controller->states.empty()) return;
  // No state yet: the first one is entered without adding dt, and its pose is applied at the end
  // unless a transition replaces it this frame.
  if (state_.empty()) {
    const AnimatorState* start = controller->defaultState.empty() ? &controller->states.front()
                                                                  : controller->FindState(controller->defaultState);
    if (!start) {
      ReportOnce("no default state \"" + controller->defaultState + "\"");
      start = &controller->states.front();
    }
    Enter(*start);
    // bound_ differs if OnStateEnter caused another controller to be bound; the rest of this frame
    // would mix its values with the old states.
    if (bound_ != controller) return;
  } else if (const AnimatorState* s = controller->FindState(state_)) {
    stateTime_ += dt * speed * s->speed;
    // Posed before any transition, so a clip that runs out shows its last frame.
    Apply(*s);
  }

  // At most one transition a frame: any-state ones first, then the current state's.
  const AnimatorTransition* fire = nullptr;
  for (int pass = 0; pass < 2 && !fire; ++pass)
    for (const AnimatorTransition& t : controller->transitions) {
      bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != state_)) continue;
      // Without this, an any-state transition whose condition keeps holding would restart its own
      // target every frame.
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      if (Holds(t)) {
        fire = &t;
        break;
      }
    }
  if (fire) {
    const AnimatorState* next = controller->FindState(fire->to);
    if (!next) {
      ReportOnce("transition to missing state \"" + fire->to + "\"");
    } else {
      // Triggers are used up only when the target exists, and before the callbacks, so one set
      // inside OnStateExit or OnStateEnter is not cleared here.
      for (const AnimatorCondition& c : fire->conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger)
          for (Value& v : values_)
            if (v.name == c.parameter) v.value = 0;
      if (const AnimatorState* current = controller->FindState(state_)) Leave(*current);
      if (bound_ != controller) return;
      Enter(*next);
      if (bound_ != controller) return;
      Apply(*next);
    }
  } else if (stateTime_ == 0) {
    if (const AnimatorState* s = controller->FindState(state_)) Apply(*s);  // just entered
  }
}

void Animator::OnAttached() {
  if (AnimatorModule* m = AnimatorModule::Get()) m->Register(this);
}

void Animator::OnDetached() {
  if (AnimatorModule* m = AnimatorModule::Get()) m->Unregister(this);
}

// ---------------------------------------------------------------- module

AnimatorModule* AnimatorModule::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<AnimatorModule>() : nullptr;
}

void AnimatorModule::Unregister(Animator* a) {
  if (!advancing_) {
    std::erase(animators_, a);
    return;
  }
  // Mid-frame the list keeps its places; the gaps close when the frame's pass is done.
  std::replace(animators_.begin(), animators_.end(), a, static_cast<Animator*>(nullptr));
}

void AnimatorModule::PostUpdate() {
  Engine& engine = Engine::Current();
  float dt = engine.deltaTime();
  // Those added during the pass wait for the next frame.
  const size_t n = animators_.size();
  advancing_ = true;
  // Goes by index rather than iterator, because a callback can register an Animator and grow the
  // list. Disabled animators stay listed but their clocks stand still.
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]; a && a->isActiveAndEnabled())
      engine.Guarded(a, "Animator", [a, dt] { a->Advance(dt); });
  advancing_ = false;
  std::erase(animators_, nullptr);
}

}  // namespace bistrova
