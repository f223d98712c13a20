/*
 * Runs the frame loop and the life of components, from attachment through Awake, OnEnable and
 * Start to OnDisable, OnDestroy and removal. SyncBehaviour compares what a behaviour has been told
 * with what its object and enabled flag now say, and sends the callbacks that are due. Mirror then
 * copies the result into bit sets, from which each update phase finds its behaviours. Removal only
 * empties registry slots, so loops by index survive callbacks that destroy things; Compact closes
 * the gaps at the end of a frame. Deferred work holds life tokens, whose target is null once the
 * object is gone.
 */
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace bistrova {

void RegisterStandardModules(Engine& engine);  // engine_modules.cpp

namespace {
Engine* g_current = nullptr;
constexpr size_t kNoSlot = static_cast<size_t>(-1);
std::atomic<uint64_t> g_hierarchyVersions{0};
}  // namespace

// Becomes the current engine before anything is built, so that modules made here can already reach
// it through Current. The engine it displaces is kept in previous_ for the destructor.
Engine::Engine(EngineConfig config)
    : config_(config), screenWidth_(config.screenWidth), screenHeight_(config.screenHeight), random_(config.seed) {
  previous_ = g_current;
  g_current = this;
  NoteHierarchyChanged();
  scenes_ = std::make_unique<SceneManager>(*this);
  resources_ = std::make_unique<ResourceStore>();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  if (config.standardModules) RegisterStandardModules(*this);
}

// Objects go before the scheduler and the modules, because their OnDisable, OnDestroy and
// OnDetached callbacks may still use both. At the end the engine before this one becomes current
// again, unless another one was current when destruction began.
Engine::~Engine() {
  Engine* saved = g_current;
  g_current = this;
  scenes_->UnloadAll();
  while (!persistent_->roots_.empty()) DestroyImmediate(persistent_->roots_.back().get());
  scheduler_.Clear();
  modules_.clear();
  g_current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// Scopes have to end in the reverse order of their making, since each puts back the engine it
// found.
Engine::CurrentScope::CurrentScope(Engine& engine) : saved_(g_current) { g_current = &engine; }
Engine::CurrentScope::~CurrentScope() { g_current = saved_; }

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
  modules_.push_back(std::move(module));
  // Answers remembered before this module was added may no longer hold, so all of them are looked
  // up afresh.
  moduleCache_.clear();
}

void Engine::RememberModule(size_t id, void* module) const {
  if (id >= moduleCache_.size()) moduleCache_.resize(id + 1);
  moduleCache_[id] = {true, module};
}

void Engine::NoteHierarchyChanged() {
  // Numbers come from one counter for the whole process, so two engines never share a version and
  // a cache filled under one cannot pass as current under another. The first is 1, which leaves 0
  // free to mean "never looked up". Relaxed order is enough because only uniqueness matters.
  hierarchyVersion_ = g_hierarchyVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Prefs& Engine::prefs() {
  // Made on first use, so the data folder has to be set before then. ReopenPrefs drops the store
  // and the next call takes the folder as it is by that time; references from earlier calls end
  // with it.
  if (!prefs_) prefs_ = std::make_unique<Prefs>(Application::persistentDataPath() / "prefs.json");
  return *prefs_;
}

void Engine::ReopenPrefs() { prefs_.reset(); }

bool Engine::prefsLagging() const { return prefs_ && prefs_->lagging(); }

// ---------------------------------------------------------------- frame loop

void Engine::Step(float dt) {
  Engine* saved = g_current;
  g_current = this;
  deltaTime_ = dt;
  time_ += dt;
  ++frameCount_;
  // Each frame has two ticks, an even one for the main pass and an odd one for the end-of-frame
  // routines: frame 5 uses 10 and 11.
  scheduler_.SetTick(frameCount_ * 2);

  for (auto& m : modules_) m->BeginFrame();
  RunStarts();

  fixedAccumulator_ += dt;
  // The remainder carries over to the next frame: at 50 Hz a 0.05 s frame runs two steps and keeps
  // 0.01 s. The small slack lets a step run when rounding leaves the sum a hair short.
  while (fixedAccumulator_ >= kFixedDeltaTime - 1e-6) {
    fixedAccumulator_ -= kFixedDeltaTime;
    inFixedStep_ = true;
    ForEachUpdating(0, [this](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
    for (auto& m : modules_) m->FixedStep();
    inFixedStep_ = false;
  }

  for (auto& m : modules_) m->PreUpdate();
  ForEachUpdating(1, [this](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });
  scheduler_.RunTimers();
  scheduler_.RunRoutines(false);
  for (auto& m : modules_) m->PostUpdate();
  ForEachUpdating(2, [this](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });

  scheduler_.SetTick(frameCount_ * 2 + 1);
  scheduler_.RunRoutines(true);
  for (auto& m : modules_) m->EndFrame();
  ProcessDestroys();
  scenes_->EndOfFrame();
  // A second pass takes what the scene work just above asked to destroy, so it does not live on
  // into the next frame.
  ProcessDestroys();
  Compact();
  g_current = saved;
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Engine::RunFor(float seconds, float dt) {
  // The small subtraction keeps rounding from adding a frame: 50.00001 frames give 50, while 50.5
  // give 51.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
  RunFrames(frames, dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  // The limit is in game time, so dt must be above zero for it to be reached. The condition is
  // tested before the first step, and a condition that already holds runs no frame.
  double end = time_ + maxSeconds;
  while (!pred()) {
    if (time_ >= end - 1e-9 || quitRequested_) return pred();
    Step(dt);
  }
  return true;
}

// Takes the queue in batches, so a Start may queue more without disturbing the loop. After 16
// rounds the rest waits for the next frame, which stops an endless chain of Starts that create
// objects.
void Engine::RunStarts() {
  // Objects created by a Start get their own Start in this same pass.
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(pendingStart_);
    for (auto& tok : batch) {
      if (!tok->target) continue;
      auto* b = static_cast<Behaviour*>(static_cast<Component*>(tok->target));
      b->startPending_ = false;
      // A behaviour disabled before its turn is dropped here; with startPending_ cleared,
      // SyncBehaviour queues it again when it is next enabled.
      if (b->enableNotified_ && !b->started_) {
        // Set before Mirror, which gives update phases only to started behaviours.
        b->started_ = true;
        Mirror(b);
        Guarded(b, "Start", [b] { b->Start(); });
      }
    }
  }
}

void Engine::SafeCall(const Object* owner, const char* what, const std::function<void()>& fn) {
  Guarded(owner, what, fn);
}

// Call only from inside a catch block: the bare throw below raises the exception in hand again to
// read its type, and with none in hand it would end the process.
void Engine::CallbackFailed(const Object* owner, const char* what) {
  ++callbackErrors_;
  const std::string who = owner ? owner->TypeName() : std::string("engine");
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(who + "." + what + ": " + ex.what());
  } catch (...) {
    Log::Error(who + "." + what + ": unknown error");
  }
}

// ---------------------------------------------------------------- lifecycle

Scene* Engine::sceneForNewObjects() {
  Scene* s = scenes_->sceneForNewObjects();
  if (!s) {
    // Objects made before any scene was loaded (tests, tools) live in an untitled scene.
    scenes_->active_ = std::make_unique<Scene>("Untitled", -1);
    s = scenes_->active_.get();
  }
  return s;
}

// The component gets its slots before OnAttached, and OnAttached runs before any Awake, so a
// behaviour wakes fully registered. The bit sets grow by one word per 64 behaviours: the 65th adds
// the second word.
void Engine::OnComponentAttached(Component* c) {
  NoteHierarchyChanged();
  c->slot_ = components_.size();
  components_.push_back(c);
  if (auto* b = c->As<Behaviour>()) {
    b->behaviourSlot_ = behaviours_.size();
    behaviours_.push_back(b);
    updating_.push_back(0);
    for (auto& slots : phaseSlots_)
      if (slots.size() * 64 < behaviours_.size()) slots.push_back(0);
  }
  Guarded(c, "OnAttached", [c] { c->OnAttached(); });
  if (sceneChanges_.watching()) sceneChanges_.Attached(*c);
  if (auto* b = c->As<Behaviour>(); b && c->gameObject_->activeInHierarchy()) SyncBehaviour(b);
}

void Engine::OnActiveChanged(GameObject* o, bool nowActive) {
  if (sceneChanges_.watching()) sceneChanges_.ActiveChanged(*o);
  // Index loop: callbacks may add components.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    auto* b = o->components_[i]->As<Behaviour>();
    if (!b) continue;
    // Routines end when the object goes inactive, even those of a disabled behaviour. Disabling
    // only the behaviour goes through OnEnabledChanged, which leaves them running.
    if (!nowActive) scheduler_.StopRoutines(b);
    SyncBehaviour(b);
  }
}

void Engine::OnEnabledChanged(Component* c) {
  if (sceneChanges_.watching()) sceneChanges_.VisibilityChanged(*c);
  if (auto* b = c->As<Behaviour>()) SyncBehaviour(b);
}

// Call after each change of enableNotified_ or started_, or the update loops work from the old
// state. The slot check skips a behaviour that has already left the registry.
void Engine::Mirror(const Behaviour* b) {
  const size_t slot = b->behaviourSlot_;
  if (slot < behaviours_.size() && behaviours_[slot] == b)
    SetUpdating(slot, b->enableNotified_ && b->started_ ? b->phases_ : 0);
}

// Slot 70 is bit 6 of word 1. With phases 5 (FixedUpdate and LateUpdate) that bit is set in sets 0
// and 2 and cleared in set 1.
void Engine::SetUpdating(size_t slot, uint8_t phases) {
  updating_[slot] = phases;
  const uint64_t bit = uint64_t{1} << (slot % 64);
  for (int k = 0; k < 3; ++k) {
    uint64_t& word = phaseSlots_[k][slot / 64];
    word = (phases >> k) & 1 ? word | bit : word & ~bit;
  }
}

// Finds the first slot at or after from whose bit is set, or end if there is none. From slot 70 it
// reads word 1 with bits 0 to 5 masked off, then goes on word by word. The loop leaves bits
// non-zero, which __builtin_ctzll requires, and the final min hides slots at or past end.
size_t Engine::NextUpdating(int phase, size_t from, size_t end) const {
  const std::vector<uint64_t>& words = phaseSlots_[phase];
  size_t w = from / 64;
  if (w >= words.size()) return end;
  uint64_t bits = words[w] & (~uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++w >= words.size()) return end;
    bits = words[w];
  }
  return std::min(end, w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
}

// Safe to call again at any time: with nothing changed it sends nothing. Each flag is set before
// its callback, so a callback that leads back here does not get the same call twice.
void Engine::SyncBehaviour(Behaviour* b) {
  GameObject* o = b->gameObject_;
  if (!o || b->slot_ == kNoSlot) return;
  if (o->activeInHierarchy() && !b->awoken_) {
    // Inside a BuildScope Awake is held back until the outermost scope ends, so that it sees the
    // object with all its parts.
    if (buildDepth_ > 0) {
      pendingAwake_.push_back(b->life());
      return;
    }
    b->awoken_ = true;
    Guarded(b, "Awake", [b] { b->Awake(); });
  }
  // Worked out after Awake, which may itself have disabled, deactivated or removed this behaviour.
  bool want = b->awoken_ && b->enabled_ && o->activeInHierarchy() && b->slot_ != kNoSlot;
  if (want && !b->enableNotified_) {
    b->enableNotified_ = true;
    Mirror(b);
    Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    if (!b->started_ && !b->startPending_) {
      b->startPending_ = true;
      pendingStart_.push_back(b->life());
    }
  } else if (!want && b->enableNotified_) {
    b->enableNotified_ = false;
    Mirror(b);
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
  }
}

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
  if (--engine_.buildDepth_ == 0) engine_.FlushPendingAwake();
}

void Engine::FlushPendingAwake() {
  // An Awake may open a build scope of its own and queue more, hence the loop until nothing is
  // left.
  while (!pendingAwake_.empty()) {
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(pendingAwake_);
    for (auto& tok : batch)
      if (tok->target) SyncBehaviour(static_cast<Behaviour*>(static_cast<Component*>(tok->target)));
  }
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // A delayed request does not mark the object, so a plain Destroy can still take it sooner; the
    // entry is then dropped once its token is empty.
    delayedDestroys_.push_back({time_ + delay, object->life()});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyQueue_.push_back(object->life());
}

void Engine::ProcessDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->target->target) {
      it = delayedDestroys_.erase(it);
    } else if (it->due <= time_ + 1e-9) {
      Destroy(it->target->target);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy may ask for more destruction, which the next round takes. Past 64 rounds the rest
  // stays queued for the next call.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(destroyQueue_);
    for (auto& tok : batch) {
      Object* o = tok->target;
      // Already gone, for example a child queued in the same batch as its parent.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyImmediate(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyImmediate(c);
    }
  }
}

void Engine::DestroyTree(GameObject* o) {
  // Callbacks first (parents before children), while everything still exists.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (auto* b = c->As<Behaviour>()) EndBehaviour(b);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) DestroyTree(o->children_[i].get());
}

// OnDisable goes only to a behaviour that was told OnEnable, and OnDestroy only to one that had
// its Awake.
void Engine::EndBehaviour(Behaviour* b) {
  scheduler_.StopRoutines(b);
  if (b->enableNotified_) {
    b->enableNotified_ = false;
    Mirror(b);
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
  }
  if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
}

// Empties the slots and leaves the vectors their length, since an update loop may be walking them
// by index right now.
void Engine::Unregister(Component* c) {
  if (c->slot_ != kNoSlot && c->slot_ < components_.size() && components_[c->slot_] == c)
    components_[c->slot_] = nullptr;
  c->slot_ = kNoSlot;
  NoteHierarchyChanged();
  sceneChanges_.Detaching(*c);
  if (auto* b = c->As<Behaviour>()) {
    if (b->behaviourSlot_ != kNoSlot && b->behaviourSlot_ < behaviours_.size() && behaviours_[b->behaviourSlot_] == b) {
      behaviours_[b->behaviourSlot_] = nullptr;
      SetUpdating(b->behaviourSlot_, 0);
    }
  }
  needsCompact_ = true;
}

// Works in three stages: callbacks for the whole subtree, then removal from the registries, then
// the release of the objects. No callback of the first stage therefore meets a half-removed tree.
void Engine::DestroyImmediate(GameObject* o) {
  DestroyTree(o);
  // Detach every component of the subtree from the engine's registries.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    sceneChanges_.ObjectGoing(*g);
    for (auto& c : g->components_) {
      Component* raw = c.get();
      Guarded(raw, "OnDetached", [raw] { raw->OnDetached(); });
      Unregister(raw);
      scheduler_.CancelTimers(raw->As<Behaviour>(), nullptr);
    }
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
  auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
  if (it != list.end()) {
    // Moved out before the erase, so the destructors run when the list is already in order again.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
  }
  NoteHierarchyChanged();
}

void Engine::DestroyImmediate(Component* c) {
  GameObject* o = c->gameObject_;
  if (auto* b = c->As<Behaviour>()) {
    EndBehaviour(b);
    scheduler_.CancelTimers(b, nullptr);
  }
  Guarded(c, "OnDetached", [c] { c->OnDetached(); });
  Unregister(c);
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

// Moves the live entries down in their old order, which keeps the order of updates: A, empty, C
// becomes A, C, and C now has slot 1. The bit sets are then rebuilt from updating_, with 64
// behaviours taking one word and 65 taking two.
void Engine::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r)
    if (components_[r]) {
      components_[w] = components_[r];
      components_[w]->slot_ = w;
      ++w;
    }
  components_.resize(w);
  w = 0;
  for (size_t r = 0; r < behaviours_.size(); ++r)
    if (behaviours_[r]) {
      behaviours_[w] = behaviours_[r];
      updating_[w] = updating_[r];
      behaviours_[w]->behaviourSlot_ = w;
      ++w;
    }
  behaviours_.resize(w);
  updating_.resize(w);
  for (auto& slots : phaseSlots_) slots.assign((w + 63) / 64, 0);
  for (size_t i = 0; i < w; ++i) SetUpdating(i, updating_[i]);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scenes own only roots, so the whole tree that holds the object moves, not the object alone.
  GameObject* r = object->root();
  if (r->scene_ == persistent_.get()) return;
  auto& list = r->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [r](auto& p) { return p.get() == r; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  persistent_->roots_.push_back(std::move(owned));
  r->SetSceneRecursive(persistent_.get());
  NoteHierarchyChanged();
}

std::vector<GameObject*> Engine::AllRoots() const {
  std::vector<GameObject*> out;
  if (Scene* s = scenes_->activeScene())
    for (auto& r : s->roots_) out.push_back(r.get());
  for (auto& r : persistent_->roots_) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------- app notifications

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // The gate is asked before anything changes; if it refuses, the state stays and no behaviour
  // hears of it.
  if (pauseGate_ && !pauseGate_(paused)) return;
  paused_ = paused;
  Engine* saved = g_current;
  g_current = this;
  // The count is fixed up front, so behaviours added by a callback are not called in this pass.
  // Disabled ones are, as long as they have had their Awake.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_) Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
  g_current = saved;
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the listener and the callbacks, so a Quit made from one of them returns at once.
  quitRequested_ = true;
  if (quitListener_) quitListener_();
  Engine* saved = g_current;
  g_current = this;
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_) Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
  }
  g_current = saved;
}

Behaviour::~Behaviour() = default;

// ---------------------------------------------------------------- static faces

float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::time() { return static_cast<float>(Engine::Current().time()); }
long Time::frameCount() { return Engine::Current().frameCount(); }
int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }
// Draws from the generator seeded by the engine's config, so an added or dropped call shifts the
// results of the draws after it.
int RandomRange(int min, int max) { return Engine::Current().random().Range(min, max); }
void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace bistrova
