/*
 * Keeps the registered scenes and swaps the active one. LoadScene only notes a build number and
 * LoadSceneAsync only queues an operation; the swap itself waits for EndOfFrame, which advances
 * the background loads and then carries out the noted one. Both ways end in Activate, which tears
 * the old scene down before it runs the new scene's builder.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace bistrova {

// Defined here because roots_ owns GameObjects, which the header only declares; deleting them
// needs the full type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view rootName) const {
  for (auto& r : roots_)
    if (r->name == rootName) return r.get();
  return nullptr;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, int buildIndex, Builder build) {
  // Duplicates are not refused, but FindEntry returns the first match. Growth may move the
  // entries, so an Entry pointer holds only until the next Register.
  entries_.push_back({std::move(name), buildIndex, std::move(build)});
}

bool SceneManager::Has(std::string_view name) const { return FindEntry(name) != nullptr; }

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
  for (auto& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
  const Entry* e = FindEntry(name);
  if (!e) {
    Log::Error("scene not registered: " + std::string(name));
    return;
  }
  // A single slot: the last request made before the end of the frame wins. Build numbers must not
  // be negative, as -1 means nothing is pending.
  pendingLoad_ = e->buildIndex;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!FindEntry(buildIndex)) {
    Log::Error("scene not registered: #" + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!FindEntry(buildIndex)) {
    Log::Error("scene not registered: #" + std::to_string(buildIndex));
    // A finished operation instead of null, so a caller polling isDone does not wait forever.
    op->done_ = true;
    return op;
  }
  op->buildIndex_ = buildIndex;
  async_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const Entry* e = FindEntry(name);
  if (!e) {
    Log::Error("scene not registered: " + std::string(name));
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    return op;
  }
  return LoadSceneAsync(e->buildIndex);
}

void SceneManager::EndOfFrame() {
  float loadSeconds = engine_.config_.asyncLoadSeconds;
  for (size_t i = 0; i < async_.size(); ++i) {
    // The index and the copied pointer stay good when a builder run by Activate queues another
    // load and async_ grows.
    auto op = async_[i];
    if (op->done_) continue;
    if (op->progress_ < 0.9f) {
      // With 2 s to load and frames of 0.02 s each step is 0.009, so 0.9 is reached after about
      // 100 frames; a load time of 0 gets there in one.
      float step = loadSeconds > 0 ? engine_.deltaTime() / loadSeconds * 0.9f : 0.9f;
      op->progress_ = std::min(0.9f, op->progress_ + step);
      if (op->progress_ >= 0.9f) op->loadedAt_ = engine_.time();
      continue;  // activation at the earliest one frame after loading finished
    }
    if (!op->allowSceneActivation) continue;
    if (const Entry* e = FindEntry(op->buildIndex_)) Activate(*e);
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  async_.erase(std::remove_if(async_.begin(), async_.end(), [](auto& op) { return op->done_; }), async_.end());
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before Activate, so that a LoadScene called by the builder is kept for the next end
    // of frame.
    pendingLoad_ = -1;
    if (const Entry* e = FindEntry(index)) Activate(*e);
  }
}

void SceneManager::Activate(const Entry& entry) {
  if (active_) {
    // Modules hear of the unloading while the scene's objects still exist.
    for (auto& m : engine_.modules_) m->SceneUnloading(*active_);
    while (!active_->roots_.empty()) engine_.DestroyImmediate(active_->roots_.back().get());
  }
  active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
  {
    Engine::BuildScope scope(engine_);
    // Sends objects created without a parent to this scene while its builder runs.
    building_ = active_.get();
    engine_.SafeCall(nullptr, ("build scene " + entry.name).c_str(), entry.build);
    building_ = nullptr;
  }
  ++loadsCompleted_;
}

void SceneManager::UnloadAll() {
  if (!active_) return;
  for (auto& m : engine_.modules_) m->SceneUnloading(*active_);
  while (!active_->roots_.empty()) engine_.DestroyImmediate(active_->roots_.back().get());
  active_.reset();
}

void SceneLoader::LoadScene(std::string_view name) { Engine::Current().scenes().LoadScene(name); }
void SceneLoader::LoadScene(int buildIndex) { Engine::Current().scenes().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
  return Engine::Current().scenes().LoadSceneAsync(buildIndex);
}
Scene* SceneLoader::GetActiveScene() { return Engine::Current().scenes().activeScene(); }

}  // namespace bistrova
