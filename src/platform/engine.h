#pragma once
// The engine: owns the scenes, runs the frame loop on a clock the caller drives
// (virtual time headless, paced wall time in the window), and holds the modules
// (physics, input, interface events, tweens, animators, audio, ...).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene_changes.h"
#include "platform/scheduler.h"
#include "platform/sprite.h"

namespace bistrova {

class Prefs;
class Scene;
class SceneManager;
class ResourceStore;

// A part of the engine that takes part in the frame: registered once, called in
// registration order at each phase.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeginFrame() {}  // before Start calls: sample input
  virtual void FixedStep() {}   // after each round of FixedUpdate: physics
  virtual void PreUpdate() {}   // before Update: pointer and interface events
  virtual void PostUpdate() {}  // after timers and routines: tweens, animators
  virtual void EndFrame() {}    // after end-of-frame routines
  // Before the objects of an unloading scene are destroyed.
  virtual void SceneUnloading(Scene& /*scene*/) {}
};

struct EngineConfig {
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // How long a background scene load takes before it can be activated.
  float asyncLoadSeconds = 0.5f;
  // Register the standard modules (tweens, physics, input, ...). Off only for tests of
  // the core alone.
  bool standardModules = true;
};

class Engine {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // 50 Hz

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes an engine the current one while it lives.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* saved_;
  };

  // --- the frame loop
  void Step(float deltaTime);
  void RunFrames(int frames, float deltaTime = 1.0f / 60.0f);
  void RunFor(float seconds, float deltaTime = 1.0f / 60.0f);
  // Steps frames until pred is true or maxSeconds of game time have passed; returns pred().
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float deltaTime = 1.0f / 60.0f);

  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  // Keeps the banner's strip at the bottom of the screen out of the safe area
  // (platform/screen_layout.h) that interfaces and cameras may be fitted to.
  bool bannerStripReserved() const { return bannerStripReserved_; }
  void SetBannerStripReserved(bool reserved) { bannerStripReserved_ = reserved; }
  // The top of the screen a status bar or a camera cut-out covers, in pixels, as the
  // platform reports it (the browser's env(safe-area-inset-top)); 0: none reported.
  float safeInsetTop() const { return safeInsetTop_; }
  void SetSafeInsetTop(float pixels) { safeInsetTop_ = pixels > 0 ? pixels : 0; }

  // --- modules
  void AddModule(std::unique_ptr<EngineModule> module);
  template <class T>
  T* GetModule() const {
    const auto id = static_cast<size_t>(type_detail::QueryId<T>());
    if (id < moduleCache_.size() && moduleCache_[id].known) return static_cast<T*>(moduleCache_[id].module);
    T* found = nullptr;
    for (auto& m : modules_)
      if ((found = dynamic_cast<T*>(m.get()))) break;
    RememberModule(id, found);
    return found;
  }

  SceneManager& scenes() { return *scenes_; }
  ResourceStore& resources() { return *resources_; }
  Random& random() { return random_; }
  // Timers and routines of the behaviours.
  Scheduler& scheduler() { return scheduler_; }
  // Change notices for what keeps its own list of drawables (platform/scene_changes.h).
  SceneChanges& sceneChanges() { return sceneChanges_; }
  // The preference store in the persistent data folder, opened on first use.
  Prefs& prefs();
  // Preferences were changed in memory but could not be written (none opened: false).
  bool prefsLagging() const;
  void ReopenPrefs();

  // --- app notifications
  void SetPaused(bool paused);
  // Recording and replaying: the gate hears each pause and resume before the game does and
  // may keep it out (false: a replay plays the recorded ones); the quit listener hears the
  // quit step just before it runs.
  using PauseGate = std::function<bool(bool paused)>;
  void SetPauseGate(PauseGate gate) { pauseGate_ = std::move(gate); }
  void SetQuitListener(std::function<void()> listener) { quitListener_ = std::move(listener); }
  bool paused() const { return paused_; }
  // Runs the quit step (OnApplicationQuit everywhere) once and asks the loop to stop.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // --- object lifetime
  void Destroy(Object* object, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);
  Scene* persistentScene() { return persistent_.get(); }

  // Objects created while a scope is open get Awake/OnEnable when the outermost scope
  // closes, so content can set fields first (as a scene file would).
  class BuildScope {
   public:
    explicit BuildScope(Engine& e);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // Calls fn, logging (not propagating) anything it throws; what names the callback.
  void SafeCall(const Object* owner, const char* what, const std::function<void()>& fn);
  // The same for any callable, without wrapping it in a std::function first.
  template <class F>
  void Guarded(const Object* owner, const char* what, F&& fn) {
    try {
      fn();
    } catch (...) {
      CallbackFailed(owner, what);
    }
  }
  // Number of callbacks that threw (tests assert it stays 0).
  int callbackErrors() const { return callbackErrors_; }

  // Every live component, in creation order (entries may be null after destruction).
  const std::vector<Component*>& allComponents() const { return components_; }
  template <class F>
  void ForEachActive(F&& fn) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->enableNotified_) fn(*b);
    }
  }
  // Every root object of every loaded scene (the persistent one last).
  std::vector<GameObject*> AllRoots() const;
  // Changes whenever objects or components come or go, or an object moves in the
  // hierarchy; never the same for two engines, so a cache keyed by it cannot mix them up.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChanged();

  // --- internals used by objects and scenes
  Scene* sceneForNewObjects();
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* o, bool nowActive);
  void OnEnabledChanged(Component* c);
  void SyncBehaviour(Behaviour* b);
  void DestroyImmediate(GameObject* o);
  void DestroyImmediate(Component* c);

 private:
  friend class SceneManager;
  struct DelayedDestroy {
    double due;
    std::shared_ptr<LifeToken> target;
  };

  void RunStarts();
  void ProcessDestroys();
  void FlushPendingAwake();
  void Compact();
  void DestroyTree(GameObject* o);
  // OnDisable and OnDestroy of a behaviour that is going away; its routines stop.
  void EndBehaviour(Behaviour* b);
  void Unregister(Component* c);
  void RememberModule(size_t id, void* module) const;
  // Logs the exception being handled, as SafeCall does.
  void CallbackFailed(const Object* owner, const char* what);
  void Mirror(const Behaviour* b);  // updating_ after a change of b's flags

  EngineConfig config_;
  double time_ = 0;
  float deltaTime_ = 0;
  double fixedAccumulator_ = 0;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
  int screenWidth_;
  int screenHeight_;
  bool bannerStripReserved_ = false;
  float safeInsetTop_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  int callbackErrors_ = 0;
  PauseGate pauseGate_;
  std::function<void()> quitListener_;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  struct CachedModule {
    bool known = false;
    void* module = nullptr;
  };
  mutable std::vector<CachedModule> moduleCache_;  // by type_detail::QueryId
  uint64_t hierarchyVersion_ = 0;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Prefs> prefs_;
  Random random_;

  std::vector<Component*> components_;
  std::vector<Behaviour*> behaviours_;
  // Beside behaviours_: the frame callbacks to make (Behaviour::Phase bits) where the
  // behaviour is enabled and started, 0 elsewhere, so the update loops skip the rest
  // without touching them.
  std::vector<uint8_t> updating_;
  // The same as one bit per slot for each phase, so a loop finds the next behaviour to call
  // 64 slots at a time: most behaviours have no callback in a given phase.
  std::vector<uint64_t> phaseSlots_[3];
  void SetUpdating(size_t slot, uint8_t phases);
  // The first slot from `from` on whose behaviour takes the phase (an index into
  // phaseSlots_), or `end` when there is none before it.
  size_t NextUpdating(int phase, size_t from, size_t end) const;
  // Calls fn(b) for each behaviour taking the phase, in slot order; a behaviour added
  // meanwhile waits for the next frame, one stopped meanwhile is not called.
  template <class F>
  void ForEachUpdating(int phase, F&& fn) {
    const size_t n = behaviours_.size();
    for (size_t i = NextUpdating(phase, 0, n); i < n; i = NextUpdating(phase, i + 1, n)) fn(behaviours_[i]);
  }
  bool needsCompact_ = false;
  int buildDepth_ = 0;
  std::vector<std::shared_ptr<LifeToken>> pendingAwake_;
  std::vector<std::shared_ptr<LifeToken>> pendingStart_;
  std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  Scheduler scheduler_{*this};
  SceneChanges sceneChanges_{*this};
  Engine* previous_ = nullptr;
};

// --- the static face of the engine that game code uses (Unity-like names)

class Time {
 public:
  static float deltaTime();
  static float time();
  static long frameCount();
  static constexpr float fixedDeltaTime() { return Engine::kFixedDeltaTime; }
};

class Screen {
 public:
  static int width();
  static int height();
};

// Uniform integer in [min, max) from the engine's seeded source.
int RandomRange(int min, int max);

void Destroy(Object* object, float delay = 0);
inline void Destroy(GameObject* object, float delay = 0) { Destroy(static_cast<Object*>(object), delay); }
void DontDestroyOnLoad(GameObject* object);

}  // namespace bistrova
