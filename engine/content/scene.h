// Scenes: a table from build index to a scene builder, and the loads between them.
// Loading a scene destroys every object of the current scene (OnDestroy runs) except those kept
// across loads, then builds the new one; Awake/OnEnable of its objects run when it is built and
// Start on the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace engine {

class GameObject;

inline constexpr int kDontDestroyOnLoadScene = -1;

struct Scene {
  int handle = 0;
  int buildIndex = -1;
  std::string name;
  bool IsValid() const { return handle != 0; }
  std::vector<GameObject*> GetRootGameObjects() const;
};

class SceneRegistry {
 public:
  using Builder = std::function<void()>;
  // The application's scenes.
  static void Register(int buildIndex, std::string name, Builder builder);
  // A scene that replaces a registered one until the engine is reset (tests).
  static void Override(int buildIndex, std::string name, Builder builder);
  static bool Has(int buildIndex);
  static int Count();
};

// Progress of an asynchronous operation (scene loads).
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // While false, a loaded scene waits at progress 0.9 before it is activated.
  bool allowSceneActivation = true;
  Event<AsyncOperation*> completed;
  // Completes when the operation is done.
  Task<void> AsTask();

 private:
  friend class SceneManager;
  friend struct SceneLoader;
  float progress_ = 0;
  bool done_ = false;
  std::vector<TaskCompletionSource<void>> waiters_;
};

class SceneManager {
 public:
  // Loads at once when called between frames; during a frame, at the end of that frame.
  static void LoadScene(int buildIndex);
  // Loads over the next frames; the new scene is built at the start of a frame.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();
  static Event<Scene>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
