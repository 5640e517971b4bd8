/*
 * Keeps a process-wide table of content by address and turns load requests into handles that
 * finish later. A request goes through Start, which builds the shared state, counts it, logs the
 * address and posts RunLoad; RunLoad runs the lookup for that kind, which throws to report
 * failure, then wakes callbacks and waiters. The tables are read when the load runs, not when it
 * is requested. Instances made by InstantiateAsync are recorded, so releasing either the handle or
 * the instance destroys them once. A reset clears all of this state except the registered content.
 */
#include "engine/content/assets.h"

#include <map>
#include <set>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine {

namespace {

// One address can hold several kinds at once, because registering or overriding sets just the
// field of its own kind.
struct Entry {
  Prefab prefab;
  std::shared_ptr<const Sprite> sprite;
  std::shared_ptr<const AudioClip> audio;
  // Not const, unlike the other shared kinds: UnloadUnusedAssets trims the clip's events in place.
  std::shared_ptr<AnimationClip> animation;
  std::shared_ptr<const TextAsset> text;
  // Wins over any content in the same entry.
  bool fail = false;
  std::string failMessage;
};

// The loads AssetCatalog::LoadLog keeps at least (and at most twice as many).
constexpr std::size_t kLoadLogKept = 4096;

struct CatalogState {
  std::map<std::string, Entry> registered;
  // Searched first, and an entry here hides the whole registered entry. With a prefab and a sprite
  // registered at "a" and just the sprite overridden, LoadPrefab("a") fails as missing.
  std::map<std::string, Entry> overrides;
  // A count that falls back to zero keeps its entry until UnloadUnusedAssets sweeps it.
  std::map<std::string, int> outstanding;
  int outstandingTotal = 0;
  // The addresses loaded, bounded (see AssetCatalog::LoadLog).
  std::vector<std::string> loadLog;
  // The raw pointer is just a lookup key and may outlive its object; the Ref tells whether the
  // object still exists.
  std::map<GameObject*, Ref<GameObject>> instances;
  // Every handle state that may still hold a result, in the order the loads began.
  std::vector<std::weak_ptr<detail::HandleStateBase>> handles;
  // Length of `handles` right after the last sweep, from which Start works out when to sweep next.
  size_t handlesAfterTrim = 0;
  int unloadCalls = 0;
};

// Built on first use, so content registered from another file's static initialiser finds it
// constructed.
CatalogState& C() {
  static CatalogState s;
  return s;
}

// Returns failing entries too, so callers must test `fail`. The pointer survives later insertions,
// as map nodes don't move, but not the erasure of its entry.
const Entry* Find(const std::string& address) {
  CatalogState& c = C();
  if (auto it = c.overrides.find(address); it != c.overrides.end()) return &it->second;
  if (auto it = c.registered.find(address); it != c.registered.end()) return &it->second;
  return nullptr;
}

[[noreturn]] void ThrowMissing(const std::string& address) {
  throw AssetLoadException("No asset is registered at the address '" + address + "'.");
}

// Checks that the address is known and not failing, but not that it holds the wanted kind; callers
// test their own field. Fail("a") with no message raises "Loading 'a' failed."
const Entry& Require(const std::string& address) {
  const Entry* e = Find(address);
  if (e && e->fail) {
    throw AssetLoadException(e->failMessage.empty() ? "Loading '" + address + "' failed." : e->failMessage);
  }
  if (!e) ThrowMissing(address);
  return *e;
}

// "ui/icons/star.png" gives "star.png"; an address without a slash is returned whole.
std::string FileName(const std::string& address) {
  size_t slash = address.find_last_of('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

// Returns before `load` has run. `load` writes its value into the state's result, or throws to
// make the handle fail.
template <class T>
AssetHandle<T> Start(const std::string& address, std::function<void(detail::HandleState<T>&)> load) {
  auto s = std::make_shared<detail::HandleState<T>>();
  s->address = address;
  // The state owns this closure, so capturing a shared_ptr would form a cycle and keep an unrun
  // load alive for good.
  detail::HandleState<T>* raw = s.get();
  s->load = [raw, load = std::move(load)] { load(*raw); };
  detail::TrackHandle(address, +1);
  CatalogState& c = C();
  // Past twice the bound the older half goes, so a client that loads scenes for hours keeps a
  // log of constant size.
  if (c.loadLog.size() >= 2 * kLoadLogKept) {
    // At 8192 entries the first 4096 go, and the push below makes 4097.
    c.loadLog.erase(c.loadLog.begin(), c.loadLog.end() - static_cast<std::ptrdiff_t>(kLoadLogKept));
  }
  c.loadLog.push_back(address);
  // Forget states nobody holds any more whenever the list has doubled.
  if (c.handles.size() >= 2 * c.handlesAfterTrim + 64) {
    // The first sweep comes at 64 entries; if 50 survive it, the next comes at 2 * 50 + 64 = 164.
    // The constant keeps short lists from being swept on nearly every load.
    std::erase_if(c.handles, [](const auto& w) { return w.expired(); });
    c.handlesAfterTrim = c.handles.size();
  }
  c.handles.push_back(s);
  detail::ScheduleLoad(s);
  return AssetHandle<T>(s);
}

}  // namespace

namespace detail {

// Reached from the posted call or from WaitForCompletion, whichever comes first; the later one
// returns at the first test.
void HandleStateBase::RunLoad() {
  if (status != AsyncOperationStatus::None || !load) return;
  // Emptied before the call, so a nested RunLoad on the same state returns instead of loading
  // twice.
  auto fn = std::move(load);
  load = nullptr;
  // Skipping the load matters for InstantiateAsync: Release has already happened, so an instance
  // made now would have nobody to destroy it. Callbacks and waiters are still told.
  if (released) {
    status = AsyncOperationStatus::Failed;
    error = std::make_exception_ptr(AssetLoadException("The handle of '" + address + "' was released before it loaded."));
  } else {
    try {
      fn();
      status = AsyncOperationStatus::Succeeded;
    } catch (...) {
      status = AsyncOperationStatus::Failed;
      error = std::current_exception();
      Log::Exception(error);
    }
  }
  // The status is final here, so a callback that calls OnCompleted again runs at once instead of
  // adding to the list. Moving the list out also breaks the cycle between the state and the
  // handles its callbacks hold.
  auto callbacks = std::move(completed);
  completed.clear();
  for (auto& cb : callbacks) {
    try {
      cb();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  // Waiters complete normally for a failed load too: co_await then yields an empty result rather
  // than throwing, and the caller has to look at the status.
  auto w = std::move(waiters);
  waiters.clear();
  for (auto& t : w) t.TrySetResult();
}

// Start passes +1 and AssetHandle::Release passes -1, whether or not the load succeeded.
void TrackHandle(const std::string& address, int delta) {
  CatalogState& c = C();
  c.outstanding[address] += delta;
  c.outstandingTotal += delta;
}

void ScheduleLoad(const std::shared_ptr<HandleStateBase>& s) {
  // Keep the state alive until it has loaded: a handle dropped unreleased still completes.
  MainThread::Post([s] { s->RunLoad(); });
}

// An instance with no record is ignored, so releasing a handle after Assets::ReleaseInstance
// destroyed its object does nothing.
void ReleaseInstance(GameObject* instance) {
  CatalogState& c = C();
  auto it = c.instances.find(instance);
  if (it == c.instances.end()) return;
  // Copied out so the record can go before Destroy runs; a release of the same instance during
  // destruction then finds nothing.
  Ref<GameObject> ref = it->second;
  c.instances.erase(it);
  if (ref) Destroy(ref.get());
}

}  // namespace detail

namespace {

// Overrides and handle counts belong to one engine state.
// Loads that never ran let go of what waits on them: a completion holds a handle to its own
// load, and nothing will run it now.
void DropPendingLoads() {
  // Destroyed on return, after the walk over `handles`, because destroying a callback runs the
  // destructors of whatever it captured.
  std::vector<std::function<void()>> dropped;
  for (const auto& w : C().handles) {
    auto state = w.lock();
    if (!state || state->status != AsyncOperationStatus::None) continue;
    // A RunLoad still posted for this state now returns at once, and the status stays None.
    state->load = nullptr;
    for (auto& fn : state->completed) dropped.push_back(std::move(fn));
    state->completed.clear();
    state->waiters.clear();
  }
}

void ResetAssetOverrides() {
  // Must come before `handles` is cleared, since it finds the pending loads through that list.
  DropPendingLoads();
  CatalogState& c = C();
  c.overrides.clear();
  c.outstanding.clear();
  c.outstandingTotal = 0;
  c.loadLog.clear();
  // Forgets the instances without destroying them.
  c.instances.clear();
  c.handles.clear();
  c.handlesAfterTrim = 0;
  c.unloadCalls = 0;
}

const ResetHook kResetAssets(&ResetAssetOverrides);
const ShutdownHook kDropPendingLoads(&DropPendingLoads);

}  // namespace

// The static string gives an empty prefab something to return by reference.
const std::string& Prefab::name() const {
  static const std::string empty;
  return impl_ ? impl_->name : empty;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  if (!prefab.impl_ || !prefab.impl_->builder) {
    throw ArgumentException("The Object you want to instantiate is null.");
  }
  GameObject* root = nullptr;
  {
    BuildScope scope;
    try {
      root = prefab.impl_->builder(parent);
    } catch (...) {
      throw;
    }
    if (!root) throw InvalidOperationException("The template '" + prefab.name() + "' made no object.");
    // Named while the scope is still open, so Awake already sees "Door(Clone)" for a template
    // called "Door".
    root->SetName(prefab.name() + "(Clone)");
    (void)worldPositionStays;
  }
  return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation, Transform* parent) {
  GameObject* root = nullptr;
  {
    // Encloses the scope opened by the inner Instantiate, so the placement is set before this
    // outer one ends.
    BuildScope scope;
    root = Instantiate(prefab, parent, false);
    root->transform()->SetPositionAndRotation(position, rotation);
  }
  return root;
}

void AssetCatalog::SetRoot(std::string folder) { Application::SetAssetsPath(std::move(folder)); }
const std::string& AssetCatalog::Root() { return Application::assetsPath(); }

// Registering an address again replaces just this kind; handles that already loaded keep the
// content they share.
void AssetCatalog::RegisterPrefab(const std::string& address, Prefab prefab) { C().registered[address].prefab = std::move(prefab); }
void AssetCatalog::RegisterSprite(const std::string& address, Sprite sprite) {
  C().registered[address].sprite = std::make_shared<const Sprite>(std::move(sprite));
}
void AssetCatalog::RegisterAudioClip(const std::string& address, AudioClip clip) {
  C().registered[address].audio = std::make_shared<const AudioClip>(std::move(clip));
}
void AssetCatalog::RegisterAnimationClip(const std::string& address, AnimationClip clip) {
  C().registered[address].animation = std::make_shared<AnimationClip>(std::move(clip));
}
void AssetCatalog::RegisterText(const std::string& address, std::string bytes) {
  C().registered[address].text = std::make_shared<const TextAsset>(TextAsset{FileName(address), std::move(bytes)});
}

void AssetCatalog::OverridePrefab(const std::string& address, Prefab prefab) { C().overrides[address].prefab = std::move(prefab); }
void AssetCatalog::OverrideSprite(const std::string& address, Sprite sprite) {
  C().overrides[address].sprite = std::make_shared<const Sprite>(std::move(sprite));
}
void AssetCatalog::OverrideText(const std::string& address, std::string bytes) {
  C().overrides[address].text = std::make_shared<const TextAsset>(TextAsset{FileName(address), std::move(bytes)});
}
void AssetCatalog::OverrideAudioClip(const std::string& address, AudioClip clip) {
  C().overrides[address].audio = std::make_shared<const AudioClip>(std::move(clip));
}
// Hits every kind at the address, including a text file on disk. Overriding content afterwards
// doesn't lift it; clearing the overrides does.
void AssetCatalog::Fail(const std::string& address, std::string message) {
  Entry& e = C().overrides[address];
  e.fail = true;
  e.failMessage = std::move(message);
}
void AssetCatalog::ClearOverrides() { C().overrides.clear(); }

// An entry of any kind counts, so true doesn't promise that a particular kind will load. The disk
// is consulted just when there is no entry.
bool AssetCatalog::Has(const std::string& address) {
  const Entry* e = Find(address);
  if (e) return !e->fail;
  return FileIO::Exists(AssetCatalog::Root() + "/" + address);
}

int AssetCatalog::OutstandingHandles(const std::string& address) {
  // Uses find rather than [], so asking about an unknown address adds no entry.
  auto it = C().outstanding.find(address);
  return it == C().outstanding.end() ? 0 : it->second;
}
int AssetCatalog::OutstandingHandles() { return C().outstandingTotal; }
const std::vector<std::string>& AssetCatalog::LoadLog() { return C().loadLog; }

Prefab AssetCatalog::FindPrefab(const std::string& address) {
  const Entry* e = Find(address);
  // A failing address reads as absent here instead of raising.
  return e && !e->fail ? e->prefab : Prefab();
}
std::shared_ptr<const Sprite> AssetCatalog::FindSprite(const std::string& address) {
  const Entry* e = Find(address);
  return e && !e->fail ? e->sprite : nullptr;
}
std::shared_ptr<const AudioClip> AssetCatalog::FindAudioClip(const std::string& address) {
  const Entry* e = Find(address);
  return e && !e->fail ? e->audio : nullptr;
}
std::shared_ptr<AnimationClip> AssetCatalog::FindAnimationClip(const std::string& address) {
  const Entry* e = Find(address);
  return e && !e->fail ? e->animation : nullptr;
}

std::shared_ptr<const TextAsset> AssetCatalog::ReadText(const std::string& address) {
  const Entry* e = Find(address);
  // Called for its throw, which carries the configured failure message.
  if (e && e->fail) Require(address);
  // An entry without text, such as a sprite, falls through to the file of the same address.
  if (e && e->text) return e->text;
  const std::string path = AssetCatalog::Root() + "/" + address;
  if (!FileIO::Exists(path) && !FileIO::IsFolder(path)) ThrowMissing(address);
  // Bounded like every whole-file read: a huge file fails the load instead of filling memory.
  return std::make_shared<const TextAsset>(TextAsset{FileName(address), FileIO::ReadRaw(path)});
}

AssetHandle<Prefab> Assets::LoadPrefab(const std::string& address) {
  return Start<Prefab>(address, [address](detail::HandleState<Prefab>& s) {
    const Entry& e = Require(address);
    // Require accepts an entry that holds some other kind; for this load that counts as missing.
    if (!e.prefab) ThrowMissing(address);
    s.result = e.prefab;
  });
}

AssetHandle<std::shared_ptr<const Sprite>> Assets::LoadSprite(const std::string& address) {
  return Start<std::shared_ptr<const Sprite>>(address, [address](auto& s) {
    const Entry& e = Require(address);
    if (!e.sprite) ThrowMissing(address);
    s.result = e.sprite;
  });
}

AssetHandle<std::shared_ptr<const TextAsset>> Assets::LoadText(const std::string& address) {
  // Text that comes from a file is read again by each load, as ReadText stores nothing in the
  // tables.
  return Start<std::shared_ptr<const TextAsset>>(address, [address](auto& s) { s.result = AssetCatalog::ReadText(address); });
}

AssetHandle<std::shared_ptr<const AudioClip>> Assets::LoadAudioClip(const std::string& address) {
  return Start<std::shared_ptr<const AudioClip>>(address, [address](auto& s) {
    const Entry& e = Require(address);
    if (!e.audio) ThrowMissing(address);
    s.result = e.audio;
  });
}

AssetHandle<std::shared_ptr<AnimationClip>> Assets::LoadAnimationClip(const std::string& address) {
  return Start<std::shared_ptr<AnimationClip>>(address, [address](auto& s) {
    const Entry& e = Require(address);
    if (!e.animation) ThrowMissing(address);
    // Hands out the catalog's own clip, so a change made through one handle shows in the others.
    s.result = e.animation;
  });
}

AssetHandle<GameObject*> Assets::InstantiateAsync(const std::string& address, Transform* parent, bool worldPositionStays) {
  Ref<Transform> parentRef(parent);
  // An empty Ref could mean that no parent was asked for or that it has died since. Without this
  // flag, an instance whose parent died would land at the scene root.
  bool hadParent = parent != nullptr;
  return Start<GameObject*>(address, [address, parentRef, hadParent, worldPositionStays](auto& s) {
    const Entry& e = Require(address);
    if (!e.prefab) ThrowMissing(address);
    if (hadParent && !parentRef) {
      throw AssetLoadException("The parent of the instance of '" + address + "' was destroyed before it loaded.");
    }
    GameObject* g = Instantiate(e.prefab, parentRef.get(), worldPositionStays);
    // Recorded after the builder has succeeded, so a failed instantiation leaves no record.
    C().instances[g] = Ref<GameObject>(g);
    s.result = g;
  });
}

// Also false when the object was already destroyed by other means. The handle stays outstanding
// until it is released itself.
bool Assets::ReleaseInstance(GameObject* instance) {
  CatalogState& c = C();
  auto it = c.instances.find(instance);
  if (it == c.instances.end() || !it->second) return false;
  detail::ReleaseInstance(instance);
  return true;
}

void Assets::UnloadUnusedAssets() {
  CatalogState& c = C();
  ++c.unloadCalls;
  std::erase_if(c.handles, [](const std::weak_ptr<detail::HandleStateBase>& w) {
    auto s = w.lock();
    if (!s) return true;
    // A released load that is still pending stays listed, so DropPendingLoads can find it.
    if (!s->released || s->status == AsyncOperationStatus::None) return false;
    // Copies of a shared result live on with their holders, but a reference taken from Result()
    // now reads an empty value.
    s->DropResult();
    return true;
  });
  c.handlesAfterTrim = c.handles.size();
  std::erase_if(c.instances, [](const auto& entry) { return !entry.second; });
  std::erase_if(c.outstanding, [](const auto& entry) { return entry.second == 0; });
  for (auto* table : {&c.registered, &c.overrides}) {
    for (auto& [address, entry] : *table) {
      if (entry.animation) entry.animation->TrimEvents();
    }
  }
}
int Assets::UnloadUnusedAssetsCalls() { return C().unloadCalls; }

}  // namespace engine
