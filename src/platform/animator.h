#pragma once
// Animation state machines described as data. A controller holds integer parameters and
// triggers, states (each with an optional clip) and transitions (from one state, or from
// any state) on conditions, optionally after an exit time. An Animator runs one controller
// on its object each frame after Update: it takes at most one transition per frame
// (instantly, no cross-fade) and applies the current state's clip to named children.
//
// A state's behaviours hear OnStateEnter when it is entered and OnStateExit exactly once
// when it is left.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace bistrova {

class Animator;

// Keyframed local position, rotation (Euler degrees) and scale of one object, found by its
// path below the animator's object ("" is the object itself). Values between keys are
// interpolated linearly; empty lists leave that property alone.
struct AnimationTrack {
  struct Key {
    float time;
    Vec3 value;
  };
  std::string path;
  std::vector<Key> position;
  std::vector<Key> rotation;
  std::vector<Key> scale;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/) {}
  virtual void OnStateExit(Animator& /*animator*/) {}
};

struct AnimatorCondition {
  enum class Mode { Equals, NotEqual, Greater, Less, Trigger };
  Mode mode = Mode::Equals;
  std::string parameter;
  int threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Normalised time of the source state (1 = one clip length) before the transition may
  // fire; none: at any time. A transition with neither conditions nor exit time never fires.
  std::optional<float> exitTime;
  // Any-state transitions into the state already playing are skipped unless this is set.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // none: holds the pose, one second long
  float speed = 1.0f;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorParameter {
  enum class Type { Int, Trigger };
  std::string name;
  Type type = Type::Int;
  int defaultValue = 0;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones are checked first
  std::string defaultState;                     // empty: the first state

  // Builders for content.
  AnimatorController& AddInt(std::string parameter, int defaultValue = 0);
  AnimatorController& AddTrigger(std::string parameter);
  AnimatorState& AddState(std::string stateName, AnimationClipPtr clip = nullptr);
  AnimatorTransition& AddTransition(std::string from, std::string to);

  const AnimatorState* FindState(std::string_view stateName) const;
  const AnimatorParameter* FindParameter(std::string_view parameter) const;
};
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

class Animator : public Behaviour {
 public:
  AnimatorControllerPtr runtimeAnimatorController;
  float speed = 1.0f;

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;  // set and not yet used

  // Current state ("" before the first update or without a controller).
  const std::string& currentStateName() const { return state_; }
  bool IsInState(std::string_view name) const { return state_ == name; }
  // Seconds and normalised time in the current state.
  float stateTime() const { return stateTime_; }
  float normalizedTime() const;

  // Advances by dt (the module calls it each frame after Update).
  void Advance(float dt);

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  struct Value {
    std::string name;
    AnimatorParameter::Type type;
    int value;
  };
  void Bind();  // takes up a new controller: its parameters at their defaults, no state yet
  Value* Find(std::string_view name, bool trigger, const char* op);
  bool Holds(const AnimatorTransition& t) const;
  void Enter(const AnimatorState& state);
  void Leave(const AnimatorState& state);
  void Apply(const AnimatorState& state);
  void ReportOnce(const std::string& what);

  // The objects a clip's tracks pose, found by path once, again after the hierarchy changed.
  struct TrackTargets {
    AnimationClipPtr clip;
    uint64_t hierarchyVersion = 0;
    std::vector<GameObject*> objects;
    // Whether every key list of the clip runs in time order, so a key is found by halving.
    AnimationClipPtr checkedClip;
    bool keysInOrder = false;
  };
  const std::vector<GameObject*>& TargetsOf(const AnimationClipPtr& clip);

  AnimatorControllerPtr bound_;
  TrackTargets targets_;
  std::vector<Value> values_;
  std::string state_;
  float stateTime_ = 0;
  std::vector<std::string> reported_;
};

class AnimatorModule : public EngineModule {
 public:
  void PostUpdate() override;
  static AnimatorModule* Get();
  void Register(Animator* a) { animators_.push_back(a); }
  void Unregister(Animator* a);

 private:
  std::vector<Animator*> animators_;  // null: unregistered during the frame's pass
  bool advancing_ = false;
};

}  // namespace bistrova
