/*
 * Keeps the builders of scenes by build index and switches between scenes by destroying the old
 * objects and running the new builder. Both ways of loading end in BuildScene: LoadScene through
 * one request at the end of a frame, LoadSceneAsync through a chain of requests at frame starts.
 * Each load gives the active scene a fresh handle, and objects belong to a scene by carrying its
 * handle. The state is one static that a reset hook restores.
 */
#include "engine/content/scene.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/internal/object_model.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct SceneEntry {
  std::string name;
  SceneRegistry::Builder builder;
};

struct SceneState {
  std::map<int, SceneEntry> registered;
  std::map<int, SceneEntry> overrides;
  // The untitled scene takes handle 1, so loaded scenes count from 2; 0 marks an invalid scene.
  Scene active{1, -1, "Untitled"};
  int nextHandle = 2;
  Event<Scene> loaded;
  Event<Scene> unloaded;
};

SceneState& S() {
  static SceneState s;
  return s;
}

// Overrides win over registered scenes. The pointer leads into a map and dies with its entry, so
// copy the entry before running code that may change the maps.
const SceneEntry* FindEntry(int index) {
  SceneState& s = S();
  if (auto it = s.overrides.find(index); it != s.overrides.end()) return &it->second;
  if (auto it = s.registered.find(index); it != s.registered.end()) return &it->second;
  return nullptr;
}

void UnloadActive() {
  SceneState& s = S();
  Scene old = s.active;
  // The objects are gathered first and destroyed afterwards, so the walk over the roots is over
  // before destruction can change them. Roots with another scene handle are left alone.
  std::vector<GameObject*> doomed;
  for (GameObject* g : detail::Objects().Roots()) {
    if (g->IsAlive() && g->sceneHandle() == old.handle) doomed.push_back(g);
  }
  for (GameObject* g : doomed) DestroyImmediate(g);
  s.unloaded.Invoke(old);
}

bool BuildScene(int index) {
  const SceneEntry* entry = FindEntry(index);
  if (!entry) {
    Log::Error("Scene with build index: " + std::to_string(index) +
               " couldn't be loaded because it has not been added to the build settings.");
    return false;
  }
  // Destroying objects, the unloaded event and the builder all run outside code, which may replace
  // or clear entries; the copy outlives that.
  SceneEntry copy = *entry;
  UnloadActive();
  SceneState& s = S();
  // Comes after UnloadActive, which takes the old scene from the active one, and before the
  // builder, so the new handle is in force while objects are made.
  s.active = Scene{s.nextHandle++, index, copy.name};
  detail::Objects().SetActiveScene(s.active.handle);
  Log::Info("Scene loaded: " + std::to_string(index) + " " + copy.name);
  {
    BuildScope scope;
    // A builder that throws a standard exception is logged, and the scene still counts as loaded
    // with what was built so far.
    try {
      if (copy.builder) copy.builder();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  s.loaded.Invoke(s.active);
  return true;
}

// A reset engine state starts in the untitled scene, with the registered scenes kept.
void ResetSceneState() {
  SceneState& s = S();
  s.overrides.clear();
  s.active = Scene{1, -1, "Untitled"};
  s.nextHandle = 2;
  s.loaded.RemoveAll();
  s.unloaded.RemoveAll();
}

const ResetHook kResetScenes(&ResetSceneState);

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : detail::Objects().Roots()) {
    if (g->IsAlive() && g->sceneHandle() == handle) out.push_back(g);
  }
  return out;
}

void SceneRegistry::Register(int buildIndex, std::string name, Builder builder) {
  S().registered[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void SceneRegistry::Override(int buildIndex, std::string name, Builder builder) {
  S().overrides[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

bool SceneRegistry::Has(int buildIndex) { return FindEntry(buildIndex) != nullptr; }

int SceneRegistry::Count() {
  SceneState& s = S();
  // Collects the distinct indices: registered 0 and 1 with overrides 1 and 2 count as 3.
  std::map<int, int> all;
  for (auto& [i, e] : s.registered) all[i] = 1;
  for (auto& [i, e] : s.overrides) all[i] = 1;
  return static_cast<int>(all.size());
}

Task<void> AsyncOperation::AsTask() {
  TaskCompletionSource<void> tcs;
  if (done_) {
    tcs.SetResult();
  } else {
    waiters_.push_back(tcs);
  }
  return tcs.GetTask();
}

void SceneManager::LoadScene(int buildIndex) {
  // Checked now so the error comes at the call; BuildScene looks the entry up again when the
  // request runs.
  if (!SceneRegistry::Has(buildIndex)) {
    Log::Error("Scene with build index: " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings.");
    return;
  }
  Engine::Get().RequestAtEndOfFrame([buildIndex] { BuildScene(buildIndex); });
}

// Advances a load by one stage per request: progress 0.5, then 0.9, then the build and 1.0.
struct SceneLoader {
  static void Step(const std::shared_ptr<AsyncOperation>& op, int buildIndex, int stage) {
    // Stage 0: loading (0.5); stage 1: loaded (0.9), waiting for activation; stage 2: activated.
    if (stage == 0) {
      op->progress_ = 0.5f;
    } else if (stage == 1) {
      op->progress_ = 0.9f;
    } else {
      if (!op->allowSceneActivation) {
        // Asks for the same stage again, so progress stays at 0.9 until activation is allowed.
        Engine::Get().RequestAtFrameStart([op, buildIndex] { Step(op, buildIndex, 2); });
        return;
      }
      BuildScene(buildIndex);
      op->progress_ = 1.0f;
      // Set before the event and the waiters, so a handler sees the operation done, and AsTask
      // called from it returns a finished task.
      op->done_ = true;
      op->completed.Invoke(op.get());
      auto waiters = std::move(op->waiters_);
      for (auto& w : waiters) w.TrySetResult();
      return;
    }
    Engine::Get().RequestAtFrameStart([op, buildIndex, stage] { Step(op, buildIndex, stage + 1); });
  }
};

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!SceneRegistry::Has(buildIndex)) {
    Log::Error("Scene with build index: " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings.");
    // The operation comes back already done, with progress still 0.
    op->done_ = true;
    return op;
  }
  Engine::Get().RequestAtFrameStart([op, buildIndex] { SceneLoader::Step(op, buildIndex, 0); });
  return op;
}

Scene SceneManager::GetActiveScene() { return S().active; }
Event<Scene>& SceneManager::sceneLoaded() { return S().loaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return S().unloaded; }

}  // namespace engine
