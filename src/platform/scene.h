#pragma once
// Scenes: registered by name and build number, built by content code. Loading replaces
// the active scene at the end of the frame; a background load can hold activation back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bistrova {

class GameObject;
class Engine;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class AsyncOperation {
 public:
  // 0 to 0.9 while loading; 0.9 while waiting for activation; 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  int buildIndex_ = -1;
  double loadedAt_ = 0;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  using Builder = std::function<void()>;
  void Register(std::string name, int buildIndex, Builder build);
  bool Has(std::string_view name) const;

  // Replaces the active scene at the end of this frame.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads in the background; the scene replaces the active one once loaded and allowed.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  Scene* activeScene() const { return active_.get(); }
  // The scene whose build is running (objects created without a parent go there).
  Scene* sceneForNewObjects() const { return building_ ? building_ : active_.get(); }
  int loadsCompleted() const { return loadsCompleted_; }

  // Engine hooks.
  void EndOfFrame();
  void UnloadAll();

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    int buildIndex;
    Builder build;
  };
  const Entry* FindEntry(std::string_view name) const;
  const Entry* FindEntry(int buildIndex) const;
  void Activate(const Entry& entry);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  int loadsCompleted_ = 0;
};

// Static face for game code.
class SceneLoader {
 public:
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene* GetActiveScene();
};

}  // namespace bistrova
