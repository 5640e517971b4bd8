/*
 * Exercises two ways of keeping a single instance: one builds the object on first request, the
 * other lets a component register itself in Awake and raises when nothing is registered. Probe
 * types count their constructions and hooks in static variables, which outlive a test, so the
 * tests reset them before use. The component tests also depend on a quit flag that outlives the
 * engine it was raised in, and it is cleared around each of them. The last test covers the type
 * names that appear in the error messages.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/content/scene.h"
#include "engine/test/harness.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/core/mono_singleton.h"
#include "foundation/core/singleton.h"
#include "foundation/core/type_name.h"

namespace {

using Kordan::Common::MonoSingleton;
using Kordan::Common::Singleton;

// ------------------------------------------------------------------------------------------------
// Singleton<T>

std::atomic<int> gCountedMade{0};
struct Counted : Singleton<Counted> {
  // Atomic, because a faulty lock would let several threads construct at the same moment, and the
  // count must still be exact then.
  Counted() { ++gCountedMade; }
};

bool gFailNext = false;
int gFlakyMade = 0;
struct Flaky : Singleton<Flaky> {
  Flaky() {
    // Counted before the throw, so failed attempts are included in the total.
    ++gFlakyMade;
    if (gFailNext) throw engine::InvalidOperationException("cannot start");
  }
};

bool gAskSelf = false;
struct SelfAsking : Singleton<SelfAsking> {
  SelfAsking() {
    // Asks for the instance while that instance is still being built, on the same thread. A plain
    // lock held during creation would wait for itself here.
    if (gAskSelf) SelfAsking::Instance();
  }
};

TEST(Singleton, CreatesOnceEvenWhenManyThreadsAskAtOnce) {
  Counted::ResetInstanceForTesting();
  gCountedMade = 0;
  // Holds the threads back until all sixteen exist. Without it the first could finish creating
  // before the last had started, and nothing would compete.
  std::atomic<bool> go{false};
  std::vector<Counted*> seen(16, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i) {
    // The index is captured by value because the loop changes it. Each thread writes only its own
    // slot of the vector, so the writes need no lock.
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = Counted::Instance();
    });
  }
  go = true;
  // Joining makes the threads' writes visible here, so the slots can be read without further
  // synchronisation.
  for (auto& t : threads) t.join();
  EXPECT_EQ(gCountedMade, 1);
  for (Counted* p : seen) EXPECT_EQ(p, Counted::Instance());
  EXPECT_EQ(gCountedMade, 1);
  Counted::ResetInstanceForTesting();
}

TEST(Singleton, CreationErrorReachesCallerAndLeavesItEmpty) {
  Flaky::ResetInstanceForTesting();
  gFlakyMade = 0;
  gFailNext = true;
  EXPECT_THROW(Flaky::Instance(), engine::InvalidOperationException);
  // A second try must fail with the same error. If the first had left the lock held or a half-made
  // instance behind, this would hang or return.
  EXPECT_THROW(Flaky::Instance(), engine::InvalidOperationException);  // the lock was released
  gFailNext = false;
  Flaky* made = Flaky::Instance();
  // Two failed attempts and one success make 3. The next request returns the stored object, so the
  // count stays there.
  EXPECT_EQ(gFlakyMade, 3);
  EXPECT_EQ(Flaky::Instance(), made);
  EXPECT_EQ(gFlakyMade, 3);
  Flaky::ResetInstanceForTesting();
}

TEST(Singleton, ConstructorAskingForItsOwnInstanceRaisesInsteadOfHanging) {
  SelfAsking::ResetInstanceForTesting();
  gAskSelf = true;
  EXPECT_THROW(SelfAsking::Instance(), engine::InvalidOperationException);
  gAskSelf = false;
  // The failed attempt must leave nothing behind: with the self-request switched off, the next
  // call creates the instance normally.
  EXPECT_NE(SelfAsking::Instance(), nullptr);
  SelfAsking::ResetInstanceForTesting();
}

// ------------------------------------------------------------------------------------------------
// MonoSingleton<T>

struct AudioProbe : MonoSingleton<AudioProbe> {
  static inline int continued = 0;
  void Awake() override {
    MonoSingleton::Awake();
    // The base Awake destroys a duplicate at once but then returns here as usual. Without this
    // check the subclass would go on setting up a dead object, and the counter would include
    // duplicates.
    if (!IsAlive()) return;
    ++continued;
  }
};

// Records whether the quitting flag was already up while objects were being destroyed.
struct QuitWatcher : engine::Component {
  static inline int destroyedWhileQuitting = 0;
  void OnDestroy() override {
    if (Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting()) ++destroyedWhileQuitting;
  }
};

class MonoSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag stays up once raised, even across a new engine, so an earlier test that quit would
    // otherwise change the error message expected in a later one.
    Palvex::Common::ApplicationQuitFlag::ResetForTesting();
    AudioProbe::continued = 0;
  }
  void TearDown() override { Palvex::Common::ApplicationQuitFlag::ResetForTesting(); }

  static engine::GameObject* MakeProbe(const std::string& name) {
    auto* g = engine::GameObject::Create(name);
    g->AddComponent<AudioProbe>();
    return g;
  }

  engine::test::Harness harness;
};

TEST_F(MonoSingletonTest, SecondCopyDestroysItsObjectAtOnceAndFirstStaysRegistered) {
  engine::GameObject* first = MakeProbe("first");
  auto* child = engine::GameObject::Create("child", nullptr);
  engine::GameObject* second = engine::GameObject::Create("second");
  child->transform()->SetParent(second->transform());
  // The first probe is already registered, so adding this component runs an Awake that destroys
  // the object it is being added to, along with its child.
  second->AddComponent<AudioProbe>();

  EXPECT_FALSE(second->IsAlive());  // inside its Awake, not at the end of the frame
  EXPECT_FALSE(child->IsAlive());   // the whole scene object goes
  EXPECT_TRUE(first->IsAlive());
  EXPECT_EQ(AudioProbe::Instance(), first->GetComponent<AudioProbe>());
  EXPECT_EQ(AudioProbe::continued, 1);  // the duplicate's subclass hook stopped
  // Two more frames let pending destruction run, to show that removing the duplicate did not clear
  // the first one's registration.
  harness.RunFrames(2);
  EXPECT_EQ(AudioProbe::Instance(), first->GetComponent<AudioProbe>());
}

TEST_F(MonoSingletonTest, InstanceMessageTellsWhetherTheApplicationIsQuitting) {
  struct Case {
    const char* name;
    bool quit;
    const char* message;
  };
  const Case cases[] = {
      {"never created", false, "Get Instance Of AudioProbe is null."},
      {"destroyed while running", false, "Get Instance Of AudioProbe is null."},
      {"destroyed by quitting", true, "Get Instance Of AudioProbe when application quitting."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::Harness local;
    // Needed in each row, since the new engine above doesn't lower the flag. Otherwise a row
    // placed after the quitting one would get the wrong message.
    Palvex::Common::ApplicationQuitFlag::ResetForTesting();
    if (std::string(c.name) != "never created") {
      engine::GameObject* g = MakeProbe("music");
      ASSERT_NO_THROW(AudioProbe::Instance());
      if (c.quit) {
        engine::Application::RunQuit();
      } else {
        engine::Destroy(g);
        // Destroy takes effect at the end of a frame, so the registration is gone only after this
        // one has run.
        local.Frame();
      }
    }
    try {
      AudioProbe::Instance();
      ADD_FAILURE() << "Instance() did not raise";
    } catch (const engine::NullReferenceException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(MonoSingletonTest, QuitFlagIsUpInDestroyHooksAndStaysUp) {
  QuitWatcher::destroyedWhileQuitting = 0;
  engine::GameObject::Create("watcher")->AddComponent<QuitWatcher>();
  EXPECT_FALSE(Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting());
  engine::Application::RunQuit();
  // The watcher counts only if the flag is up when its OnDestroy runs, so 1 shows that the flag is
  // raised before the objects are torn down.
  EXPECT_EQ(QuitWatcher::destroyedWhileQuitting, 1);
  {
    engine::test::Harness fresh;  // a rebuilt engine no longer reports quitting...
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_TRUE(Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting());  // ...the flag never drops
  }
}

TEST_F(MonoSingletonTest, BoundFlagLatchesOnTheQuittingEvent) {
  Palvex::Common::ApplicationQuitFlag::Bind();
  Palvex::Common::ApplicationQuitFlag::Bind();  // harmless twice
  // Binding twice must leave one handler on the event, so calling it from several start-up places
  // adds nothing.
  EXPECT_EQ(engine::Application::quitting().Count(), 1u);
  engine::Application::quitting().Invoke();
  EXPECT_TRUE(Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting());
}

TEST_F(MonoSingletonTest, SurvivesSceneLoadsAndANewObjectRegistersAfterDestruction) {
  engine::SceneRegistry::Override(1, "Next", [] {
    engine::GameObject::Create("next scene object");
    MakeProbe("copy in next scene");
  });
  engine::GameObject* first = MakeProbe("first");
  // A reference that turns false when its object is destroyed, which lets the test ask about the
  // object after the scene change without touching freed memory.
  engine::Ref<engine::GameObject> plain = engine::GameObject::Create("plain");
  engine::SceneManager::LoadScene(1);
  harness.Frame();
  EXPECT_FALSE(plain);
  ASSERT_TRUE(first->IsAlive());
  EXPECT_EQ(first->sceneHandle(), engine::kDontDestroyOnLoadScene);
  EXPECT_EQ(AudioProbe::Instance()->gameObject(), first);
  // The next scene makes its own copy, which finds the first still registered and destroys itself
  // while loading, so no object of that name is left.
  EXPECT_EQ(engine::GameObject::Find("copy in next scene"), nullptr);

  // Destroyed at once, so the registration must be empty on the very next line, without a frame.
  // That is what lets the replacement register instead of being treated as a duplicate.
  engine::DestroyImmediate(first);
  EXPECT_THROW(AudioProbe::Instance(), engine::NullReferenceException);
  engine::GameObject* replacement = MakeProbe("replacement");
  EXPECT_EQ(AudioProbe::Instance()->gameObject(), replacement);
}

TEST(SimpleTypeName, StripsNamespacesAndTemplateArguments) {
  struct Case {
    const char* qualified;
    const char* simple;
  };
  // Neither simple cut is enough. Taking what follows the last "::" turns the Pool row into "Key>
  // >", and stopping at the first "<" turns the Inner row into "Outer". Separators inside template
  // arguments have to be skipped.
  const Case cases[] = {
      {"AudioManager", "AudioManager"},
      {"Palvex::Audio::AudioManager", "AudioManager"},
      {"(anonymous namespace)::AudioProbe", "AudioProbe"},
      {"a::Pool<b::Key, std::less<b::Key> >", "Pool"},
      {"a::Outer<b::X>::Inner", "Inner"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kordan::Common::detail::SimpleTypeNameFromQualified(c.qualified), c.simple) << c.qualified;
  }
  EXPECT_EQ(Kordan::Common::SimpleTypeName<AudioProbe>(), "AudioProbe");
}

}  // namespace
