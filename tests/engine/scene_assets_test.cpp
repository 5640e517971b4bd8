// Events changed while they run, scene loads and asset handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/assets.h"
#include "engine/platform/files.h"
#include "engine/core/engine.h"
#include "engine/content/scene.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

// The counter is static, so it adds up over all instances and still reads correctly after the
// objects that raised it are gone.
struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

// Each of the two overridden build indexes creates one object carrying a Marker, so a load leaves
// an object that can be found by name and an unload shows up as one more destruction.
struct Scenes : ::testing::Test {
  test::Harness h;
  void SetUp() override {
    // The static count would otherwise carry over from the test that ran before in the same
    // process.
    Marker::destroyed = 0;
    SceneRegistry::Override(0, "Boot", [] { GameObject::Create("boot")->AddComponent<Marker>(); });
    SceneRegistry::Override(1, "Home", [] { GameObject::Create("home")->AddComponent<Marker>(); });
  }
};

}  // namespace

TEST(Events, HandlersChangedDuringARaiseTakeEffectFromTheNextRaise) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first handler so that its lambda can capture it by reference; the real
  // token is stored before the first Invoke reads it.
  EventToken second = 0;
  EventToken first = e.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Remove(second);                                                        // still runs this time
    e.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });  // runs from the next raise
  });
  second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Invoke(1);
  // The raise works on the handlers present when it began: the removed one still runs and the
  // added one does not.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  // Without this the second raise would also record "first 2" and add one more handler. The first
  // handler ran once, so exactly one added handler is left.
  e.Remove(first);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));

  int owner = 0, hits = 0;
  Event<> byOwner;
  // The two handlers add 1 and 10, so the total tells which of them ran: 1 means that the later
  // one was removed.
  byOwner.Add([&] { ++hits; }, &owner);
  byOwner.Add([&] { hits += 10; }, &owner);
  EXPECT_TRUE(byOwner.RemoveByOwner(&owner));  // the last one added by that owner
  byOwner.Invoke();
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(byOwner.RemoveAllByOwner(&owner), 1);
  EXPECT_TRUE(byOwner.Empty());
}

TEST_F(Scenes, LoadingDestroysTheOldSceneButKeepsObjectsMarkedToSurvive) {
  SceneManager::LoadScene(0);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  auto* kept = GameObject::Create("kept");
  kept->AddComponent<Marker>();
  DontDestroyOnLoad(kept);
  // A Ref turns false once its object is destroyed, so the checks after the load need not touch a
  // raw pointer that may dangle.
  Ref<GameObject> keptRef(kept);
  Ref<GameObject> boot(GameObject::Find("boot"));
  ASSERT_TRUE(boot);

  SceneManager::LoadScene(1);
  EXPECT_FALSE(boot);
  EXPECT_TRUE(keptRef);
  // Two markers exist before the load, on "boot" and on "kept"; a count of 1 means that only the
  // one on "boot" went.
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_NE(GameObject::Find("home"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Home");
}

TEST_F(Scenes, LoadRequestedDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene(0);
  // A local struct cannot use the automatic variables of the function around it, so the flag is
  // static. It is set again by hand because a static is initialised only once, even if the test is
  // repeated.
  static bool sawOldScene;
  sawOldScene = false;
  struct Switcher : Component {
    void Update() override {
      SceneManager::LoadScene(1);
      // Read straight after the request: index 0 here shows that the load did not happen inside
      // the call.
      sawOldScene = SceneManager::GetActiveScene().buildIndex == 0;
    }
  };
  auto* s = GameObject::Find("boot")->AddComponent<Switcher>();
  Ref<Switcher> ref(s);
  h.Frame();
  EXPECT_TRUE(sawOldScene);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // The switcher sat on "boot", so it goes with the old scene, but only after its own Update has
  // returned.
  EXPECT_FALSE(ref);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
  SceneManager::LoadScene(0);
  auto op = SceneManager::LoadSceneAsync(1);
  // Holds the load at 0.9: the four frames read 0.5, 0.9, 0.9, 0.9 and scene 0 stays active until
  // the flag is set again.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.Add([&](AsyncOperation*) { ++completed; });
  std::vector<float> progress;
  for (int i = 0; i < 4; ++i) {
    h.Frame();
    progress.push_back(op->progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  op->allowSceneActivation = true;
  // Taken while the load is still held, so it has to be completed by the same frame that activates
  // the scene.
  Task<void> done = op->AsTask();
  h.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(done.IsCompleted());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
  SceneManager::LoadScene(0);
  SceneManager::LoadScene(42);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  EXPECT_TRUE(h.HasLog(LogType::Error, "build index: 42"));
}

TEST_F(Scenes, AssetHandlesCompleteOnALaterFrameAndAreReleased) {
  AssetCatalog::OverridePrefab("Thing.prefab", Prefab("Thing", [](Transform* parent) {
                                 auto* g = GameObject::Create("Thing", parent);
                                 g->AddComponent<Marker>();
                                 return g;
                               }));
  AssetCatalog::OverrideSprite("icon", Sprite{"icon", {64, 32}});
  auto parent = GameObject::Create("parent");
  auto inst = Assets::InstantiateAsync("Thing.prefab", parent->transform());
  auto sprite = Assets::LoadSprite("icon");
  // The prefab is already registered, yet the handle does not complete inside the call, so a
  // callback added afterwards is not missed.
  EXPECT_FALSE(inst.IsDone());
  int callbacks = 0;
  inst.OnCompleted([&](const AssetHandle<GameObject*>& hd) {
    ++callbacks;
    EXPECT_EQ(hd.Status(), AsyncOperationStatus::Succeeded);
  });
  h.Frame();
  ASSERT_TRUE(inst.IsDone());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(inst.Result()->transform()->parent(), parent->transform());
  EXPECT_EQ(sprite.Result()->size.x, 64);
  // One handle for the instance and one for the sprite; each counts until its Release.
  EXPECT_EQ(AssetCatalog::OutstandingHandles(), 2);
  Ref<GameObject> instance(inst.Result());
  inst.Release();
  sprite.Release();
  h.Frame();
  EXPECT_FALSE(instance);  // releasing an instance handle destroys the instance
  EXPECT_EQ(AssetCatalog::OutstandingHandles(), 0);
}

TEST_F(Scenes, FailingAndBlockingLoads) {
  AssetCatalog::Fail("Broken.prefab", "no such content");
  auto broken = Assets::InstantiateAsync("Broken.prefab");
  auto missing = Assets::LoadSprite("nothing-here");
  Task<GameObject*> awaited = broken.AsTask();
  h.Frame();
  EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
  // A failed load does not fault the awaiting task: it completes with a null result, so whoever
  // awaits it has to check for null.
  EXPECT_TRUE(awaited.IsCompletedSuccessfully());
  EXPECT_EQ(awaited.Result(), nullptr);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "no such content"));

  AssetCatalog::OverridePrefab("Now.prefab", Prefab("Now", [](Transform* p) { return GameObject::Create("Now", p); }));
  auto now = Assets::InstantiateAsync("Now.prefab");
  // Gives the instance without a frame being run in between.
  GameObject* g = now.WaitForCompletion();
  ASSERT_NE(g, nullptr);
  // The factory names its object "Now"; the suffix is added by the instantiation.
  EXPECT_EQ(g->name(), "Now(Clone)");
  now.Release();
}

TEST_F(Scenes, TextAssetsAreFilesUnderTheAssetRoot) {
  std::string root = ::testing::TempDir() + "/palvex-assets";
  std::string dir = root + "/Assets/Database";
  ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
  // The explicit length of 5 covers the bytes 1, 2, x, y and z, which must come back unchanged.
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // load.
  std::ofstream(dir + "/T.json.bytes", std::ios::binary) << std::string("\x01\x02xyz", 5);
  AssetCatalog::SetRoot(root);
  auto t = Assets::LoadText("Assets/Database/T.json.bytes");
  h.Frame();
  ASSERT_EQ(t.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(t.Result()->bytes, std::string("\x01\x02xyz", 5));
  EXPECT_EQ(t.Result()->name, "T.json.bytes");
  t.Release();

  // A table file larger than a read takes fails its load instead of filling memory.
  std::ofstream(dir + "/Huge.json.bytes").put('x');
  // One byte over the limit, the smallest size that must be refused.
  std::filesystem::resize_file(dir + "/Huge.json.bytes", kMaxReadBytes + 1);  // sparse
  auto huge = Assets::LoadText("Assets/Database/Huge.json.bytes");
  h.Frame();
  EXPECT_EQ(huge.Status(), AsyncOperationStatus::Failed);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "FileTooLargeException"));
  huge.Release();
  std::filesystem::remove(dir + "/Huge.json.bytes");
}
