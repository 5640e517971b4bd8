// Content and assets.
//
// A `Prefab` is a template: a builder that makes an object tree. Instantiating it runs the
// builder inside a build scope, so Awake/OnEnable run once the whole tree and its fields are set.
//
// `Assets` loads by address through handles that complete on a later frame (or at once through
// WaitForCompletion), report success or failure and are released by whoever loaded them.
// Kinds: prefabs, sprites, text assets (bytes of a file under the assets folder), audio clips and
// animation clips. The application's content registers its addresses; tests may override
// addresses or make them fail until the engine is reset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/core/task.h"

namespace engine {

class Prefab {
 public:
  // Makes the tree under `parent` (or at the scene root) and returns its root.
  using Builder = std::function<GameObject*(Transform* parent)>;

  Prefab() = default;
  Prefab(std::string name, Builder builder)
      : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(builder)})) {}

  const std::string& name() const;
  bool IsValid() const { return static_cast<bool>(impl_); }
  explicit operator bool() const { return IsValid(); }
  bool operator==(const Prefab& o) const { return impl_ == o.impl_; }

 private:
  friend GameObject* Instantiate(const Prefab&, Transform*, bool);
  struct Impl {
    std::string name;
    Builder builder;
  };
  std::shared_ptr<const Impl> impl_;
};

// Clones a template under `parent` (local placement kept unless `worldPositionStays`); the clone is
// named "<template>(Clone)". Raises ArgumentException for an empty template.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation, Transform* parent = nullptr);
// The clone's component of type T (null when the root has none).
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false) {
  GameObject* g = Instantiate(prefab, parent, worldPositionStays);
  return g->GetComponent<T>();
}

struct Sprite {
  std::string name;
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
};

struct TextAsset {
  std::string name;
  std::string bytes;
  const std::string& text() const { return bytes; }
};

struct AudioClip {
  std::string name;
  float length = 1.0f;
};

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// The error of a failed load.
class AssetLoadException : public Exception {
 public:
  using Exception::Exception;
  const char* TypeName() const override { return "InvalidKeyException"; }
};

namespace detail {

struct HandleStateBase {
  std::string address;
  AsyncOperationStatus status = AsyncOperationStatus::None;
  std::exception_ptr error;
  bool released = false;
  std::function<void()> load;  // runs the load; set until it has run
  std::vector<std::function<void()>> completed;
  std::vector<TaskCompletionSource<void>> waiters;
  virtual ~HandleStateBase() = default;
  void RunLoad();
  // Lets go of the loaded result (the handle was released).
  virtual void DropResult() = 0;
};

template <class T>
struct HandleState : HandleStateBase {
  T result{};
  void DropResult() override { result = T{}; }
};

void TrackHandle(const std::string& address, int delta);
void ScheduleLoad(const std::shared_ptr<HandleStateBase>& s);
void ReleaseInstance(GameObject* instance);

}  // namespace detail

// A load in progress or done. Copies share one operation; release it once.
template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<detail::HandleState<T>> s) : state_(std::move(s)) {}

  bool IsValid() const { return state_ && !state_->released; }
  bool IsDone() const { return state_ && state_->status != AsyncOperationStatus::None; }
  AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
  const T& Result() const { return state_->result; }
  std::exception_ptr OperationException() const { return state_ ? state_->error : nullptr; }
  const std::string& Address() const { return state_->address; }

  // Runs `fn` when the load completes (at once when it has).
  void OnCompleted(std::function<void(const AssetHandle<T>&)> fn) const {
    if (IsDone()) {
      fn(*this);
      return;
    }
    state_->completed.push_back([fn = std::move(fn), h = *this] { fn(h); });
  }
  // Completes when the load does; the result is empty for a failed load.
  Task<T> AsTask() const { return Wait(*this); }
  // Finishes the load now, on this thread, and returns its result.
  const T& WaitForCompletion() const {
    if (!IsDone()) state_->RunLoad();
    return state_->result;
  }
  // Gives the load back; an instance made by InstantiateAsync is destroyed.
  void Release() const {
    if (!state_ || state_->released) return;
    state_->released = true;
    detail::TrackHandle(state_->address, -1);
    if constexpr (std::is_same_v<T, GameObject*>) {
      if (state_->result) detail::ReleaseInstance(state_->result);
    }
  }

  Task<T> operator co_await() const { return AsTask(); }

 private:
  static Task<T> Wait(AssetHandle<T> h) {
    if (!h.IsDone()) {
      TaskCompletionSource<void> tcs;
      h.state_->waiters.push_back(tcs);
      co_await tcs.GetTask();
    }
    co_return h.state_->result;
  }
  std::shared_ptr<detail::HandleState<T>> state_;
};

class AssetCatalog {
 public:
  // The folder that holds file assets (the application's assets folder, Application::assetsPath());
  // an address names a file under it ("Assets/Database/x.json.bytes").
  static void SetRoot(std::string folder);
  static const std::string& Root();

  static void RegisterPrefab(const std::string& address, Prefab prefab);
  static void RegisterSprite(const std::string& address, Sprite sprite);
  static void RegisterAudioClip(const std::string& address, AudioClip clip);
  static void RegisterAnimationClip(const std::string& address, AnimationClip clip);
  static void RegisterText(const std::string& address, std::string bytes);

  // Test overrides, dropped when the engine is reset.
  static void OverridePrefab(const std::string& address, Prefab prefab);
  static void OverrideSprite(const std::string& address, Sprite sprite);
  static void OverrideText(const std::string& address, std::string bytes);
  static void OverrideAudioClip(const std::string& address, AudioClip clip);
  // Loads of `address` fail with `message`.
  static void Fail(const std::string& address, std::string message = "");
  static void ClearOverrides();

  static bool Has(const std::string& address);
  // Handles taken and not yet released, per address and in all.
  static int OutstandingHandles(const std::string& address);
  static int OutstandingHandles();
  // The addresses loaded since the last reset, in order: the latest few thousand at least (a
  // long session drops the oldest, so the log stays bounded).
  static const std::vector<std::string>& LoadLog();

  // Direct lookups (no handle); null / empty when absent.
  static Prefab FindPrefab(const std::string& address);
  static std::shared_ptr<const Sprite> FindSprite(const std::string& address);
  static std::shared_ptr<const AudioClip> FindAudioClip(const std::string& address);
  static std::shared_ptr<AnimationClip> FindAnimationClip(const std::string& address);
  // Raises AssetLoadException when absent or failing.
  static std::shared_ptr<const TextAsset> ReadText(const std::string& address);
};

class Assets {
 public:
  static AssetHandle<Prefab> LoadPrefab(const std::string& address);
  static AssetHandle<std::shared_ptr<const Sprite>> LoadSprite(const std::string& address);
  static AssetHandle<std::shared_ptr<const TextAsset>> LoadText(const std::string& address);
  static AssetHandle<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::string& address);
  static AssetHandle<std::shared_ptr<AnimationClip>> LoadAnimationClip(const std::string& address);
  // Instantiates the prefab at `address` under `parent`; the instance is destroyed when released.
  static AssetHandle<GameObject*> InstantiateAsync(const std::string& address, Transform* parent = nullptr,
                                                   bool worldPositionStays = false);
  // Destroys an instance made by InstantiateAsync; false when it was not made that way.
  static bool ReleaseInstance(GameObject* instance);
  // Lets go of what nothing references any more: the results that released handles still held
  // (their users keep their own copies), the records of instances already destroyed and the events
  // of clips whose owners are gone. Registered content and live handles are untouched.
  static void UnloadUnusedAssets();
  static int UnloadUnusedAssetsCalls();
};

}  // namespace engine
