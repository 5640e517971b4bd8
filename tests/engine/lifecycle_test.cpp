// Hook order and lifetimes of scene objects and components.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/engine.h"
#include "engine/core/stacktrace.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

// Hooks have no reference to the fixture that runs them, so they reach its trace through this
// pointer. It is set in SetUp and null again after TearDown.
std::vector<std::string>* g_trace = nullptr;

// With no trace installed the note is dropped, so a hook that fires outside the span from SetUp to
// TearDown is harmless.
void Note(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// Writes the name of each hook to the trace, prefixed with its tag, so that several probes in one
// test can be told apart in a single string.
class Probe : public Component {
 public:
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  void Awake() override { Note(tag_ + ".Awake"); }
  void OnEnable() override { Note(tag_ + ".OnEnable"); }
  void Start() override { Note(tag_ + ".Start"); }
  void Update() override {
    ++updates;
    // Just the first update is noted, so the expected strings do not depend on how many frames a
    // test runs. The counter still goes up on each call for tests that need the number.
    if (updates == 1) Note(tag_ + ".Update");
  }
  void OnDisable() override { Note(tag_ + ".OnDisable"); }
  void OnDestroy() override { Note(tag_ + ".OnDestroy"); }
  int updates = 0;

 private:
  std::string tag_;
};

// Has no hooks and leaves no trace; it gives the lookup test something to search for.
class Quiet : public Component {};

// The trace is declared before the harness and so destroyed after it. SetUp runs once both are
// built, so nothing noted during the harness's construction gets in.
struct Trace : ::testing::Test {
  std::vector<std::string> trace;
  test::Harness h;
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::string Joined() const {
    std::string s;
    // Puts a space between entries but not before the first: {"p.Awake", "added"} becomes "p.Awake
    // added". An empty trace gives an empty string, which is how a case states that no hook ran.
    for (auto& t : trace) s += (s.empty() ? "" : " ") + t;
    return s;
  }
};

}  // namespace

// Each row performs its steps on a fresh scene and then compares the whole trace as one string, so
// a missing, extra or misplaced hook fails the row.
TEST_F(Trace, HookOrderAcrossTheLifecycle) {
  struct Case {
    const char* name;
    // The fixture is passed in because the table's lambdas capture nothing; they reach the harness
    // and the trace through this argument.
    std::function<void(Trace&)> act;
    const char* expected;
  };
  const Case cases[] = {
      {"add to active object runs Awake and OnEnable at once, Start and Update next frame",
       [](Trace& t) {
         GameObject::Create("a")->AddComponent<Probe>();
         // This marker splits what ran inside AddComponent from what the frame ran. Awake and
         // OnEnable must stand before it, Start and Update after it.
         Note("added");
         t.h.Frame();
       },
       "p.Awake p.OnEnable added p.Start p.Update"},
      {"add to inactive object defers everything until activation",
       [](Trace& t) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         g->AddComponent<Probe>();
         // A whole frame passes while the object is inactive. Had any hook run in it, its note
         // would stand before "activate".
         t.h.Frame();
         Note("activate");
         g->SetActive(true);
         t.h.Frame();
       },
       "activate p.Awake p.OnEnable p.Start p.Update"},
      {"a disabled component still wakes, enables later",
       [](Trace& t) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         auto* p = g->AddComponent<Probe>();
         // The component is switched off while its object is still inactive, so activation finds
         // the object on but the component off: Awake runs, while OnEnable and Start wait for
         // SetEnabled(true).
         p->SetEnabled(false);
         g->SetActive(true);
         t.h.Frame();
         Note("enable");
         p->SetEnabled(true);
         t.h.Frame();
       },
       "p.Awake enable p.OnEnable p.Start p.Update"},
      {"deactivate then reactivate a parent reaches children, no second Awake or Start",
       [](Trace& t) {
         auto* parent = GameObject::Create("parent");
         parent->AddComponent<Probe>("a");
         GameObject::Create("child", parent->transform())->AddComponent<Probe>("b");
         t.h.Frame();
         // Drops the notes of the setup, so a second Awake or Start would show up in the expected
         // string. Later updates leave no note, which is why the last frame adds nothing.
         t.trace.clear();
         parent->SetActive(false);
         parent->SetActive(true);
         t.h.Frame();
       },
       "a.OnDisable b.OnDisable a.OnEnable b.OnEnable"},
      {"a child that is itself inactive stays asleep when its parent activates",
       [](Trace& t) {
         auto* parent = GameObject::Create("parent");
         parent->SetActive(false);
         auto* child = GameObject::Create("child", parent->transform());
         // The child now has an inactive flag of its own besides its parent's. Activating the
         // parent lifts just one of the two, so the probe must not wake.
         child->SetActive(false);
         child->AddComponent<Probe>("b");
         parent->SetActive(true);
         t.h.Frame();
       },
       ""},
      {"Destroy waits for the end of the frame, then OnDisable and OnDestroy for the whole tree",
       [](Trace& t) {
         auto* parent = GameObject::Create("parent");
         parent->AddComponent<Probe>("a");
         GameObject::Create("child", parent->transform())->AddComponent<Probe>("b");
         t.h.Frame();
         t.trace.clear();
         Destroy(parent);
         // Noted between the request and the frame, so it comes first only if Destroy runs no hook
         // itself. The expected string also has both OnDisable calls before the first OnDestroy.
         Note("requested");
         t.h.Frame();
       },
       "requested a.OnDisable b.OnDisable a.OnDestroy b.OnDestroy"},
      {"DestroyImmediate runs the hooks at once",
       [](Trace& t) {
         auto* g = GameObject::Create("a");
         g->AddComponent<Probe>();
         t.h.Frame();
         t.trace.clear();
         DestroyImmediate(g);
         Note("after");
       },
       "p.OnDisable p.OnDestroy after"},
      {"an object that never woke gets no OnDestroy",
       [](Trace& t) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         g->AddComponent<Probe>();
         // The probe was added to an inactive object and so never had its Awake; the teardown
         // hooks, which pair with it, must stay silent too. The frame that follows would reveal a
         // late call.
         DestroyImmediate(g);
         t.h.Frame();
       },
       ""},
      {"removing a component runs its hooks at once",
       [](Trace& t) {
         auto* g = GameObject::Create("a");
         auto* p = g->AddComponent<Probe>();
         t.h.Frame();
         t.trace.clear();
         // Here the component is passed, not its object, so g stays alive and can still be asked
         // for a Probe on the next line.
         DestroyImmediate(p);
         Note(g->GetComponent<Probe>() ? "still there" : "gone");
       },
       "p.OnDisable p.OnDestroy gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever was noted after the previous row's comparison, for instance by hooks that
    // ran during the reset.
    trace.clear();
    c.act(*this);
    EXPECT_EQ(Joined(), c.expected);
    // Comes after the comparison so that nothing it triggers can change the row's result, and
    // keeps one row's objects out of the next.
    Engine::Reset();
  }
}

TEST_F(Trace, TemplateFieldsAreSetBeforeAwake) {
  struct Holder : Component {
    int value = 0;
    // Starts at -1, a value the test never assigns, so an Awake that did not run differs from one
    // that saw the default 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Prefab prefab("Thing", [](Transform* parent) {
    auto* g = GameObject::Create("Thing", parent);
    // The value is assigned after AddComponent returns. An Awake run at once, as on a plain active
    // object, would record 0; reading 7 means Instantiate held Awake back until this function was
    // done.
    g->AddComponent<Holder>()->value = 7;
    return g;
  });
  GameObject* clone = Instantiate(prefab);
  EXPECT_EQ(clone->name(), "Thing(Clone)");
  EXPECT_EQ(clone->GetComponent<Holder>()->seenInAwake, 7);
}

TEST_F(Trace, StartRunsBeforeFirstUpdateEvenWhenAddedDuringUpdate) {
  struct Spawner : Component {
    Probe* spawned = nullptr;
    void Update() override {
      // Spawns once; the pointer doubles as the flag. The new probe lands on the spawner's own
      // object in the middle of the frame's updates, after that frame's starts.
      if (!spawned) spawned = gameObject()->AddComponent<Probe>("late");
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Spawner>();
  h.Frame();
  EXPECT_EQ(Joined(), "late.Awake late.OnEnable");
  // The probe is awake and enabled but must not be updated in the frame that added it, since its
  // Start has not run yet.
  EXPECT_EQ(s->spawned->updates, 0);
  h.Frame();
  EXPECT_EQ(Joined(), "late.Awake late.OnEnable late.Start late.Update");
}

TEST_F(Trace, AComponentDestroyedInTheFrameItWasAddedNeverStarts) {
  // Added after the frame's starts and gone (destroyed and freed) at its end: the next frame's
  // starts must not touch it. Either way of going: its object destroyed, or the scene unloaded.
  for (bool sceneLoad : {false, true}) {
    SCOPED_TRACE(sceneLoad);
    trace.clear();
    struct Spawner : Component {
      // A local class cannot use the enclosing function's automatic variables, so the loop's
      // choice is handed over through this member.
      bool sceneLoad = false;
      bool done = false;
      void Update() override {
        // The spawner of the first pass is not destroyed and still updates during the second. This
        // flag keeps it from spawning again and adding notes to the second trace.
        if (done) return;
        done = true;
        GameObject* g = GameObject::Create("late");
        g->AddComponent<Probe>("late");
        if (sceneLoad) {
          SceneManager::LoadScene(0);
        } else {
          Destroy(g);
        }
      }
    };
    // Puts an empty scene at index 0, so LoadScene(0) does nothing but unload the present objects
    // and brings in none of its own.
    SceneRegistry::Override(0, "Empty", [] {});
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    // Set after AddComponent but before the first frame, and so in time for the Update that reads
    // it.
    s->sceneLoad = sceneLoad;
    h.Frame();
    // The first frame adds and removes the probe. This second one holds the starts that would
    // reach the freed component if it were still queued, and "late.Start" would then appear.
    h.Frame();
    EXPECT_EQ(Joined(), "late.Awake late.OnEnable late.OnDisable late.OnDestroy");
  }
}

TEST_F(Trace, DestroyDuringUpdateStopsFurtherUpdatesAndHandlesReadNull) {
  struct Killer : Component {
    Ref<GameObject> victim;
    // Destroys in the midst of the engine's walk over its components, so the entry of a dead
    // component has to be skipped or removed without upsetting that walk.
    void Update() override { DestroyImmediate(victim); }
  };
  auto* victim = GameObject::Create("victim");
  auto* probe = victim->AddComponent<Probe>();
  // Both handles are taken while their targets live. The raw pointers must not be used after the
  // frame; the handles can be, and should compare as null.
  Ref<Probe> ref(probe);
  Ref<GameObject> objRef(victim);
  // The killer updates first (created first), then the probe would.
  auto* killerObj = GameObject::Create("killer");
  killerObj->AddComponent<Killer>()->victim = victim;
  h.Frame();
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(objRef);
  // The two failures are kept apart: a handle whose object was destroyed throws
  // MissingReferenceException, while one that was never assigned throws NullReferenceException.
  EXPECT_THROW(objRef->name(), MissingReferenceException);
  Ref<Probe> never;
  EXPECT_THROW((void)never->updates, NullReferenceException);
  h.RunFrames(2);  // nothing left that could touch the freed object
  EXPECT_EQ(Engine::Get().UpdateListSize(), 1u);  // only the killer is left
}

TEST_F(Trace, AComponentDestroyedBeforeItsStartNeverStartsAndItsMemoryOutlivesTheQueue) {
  // Made and destroyed during Update: it waits in the queue of pending starts, which the next
  // frame drops. Its memory must last until then (AddressSanitizer reports the use otherwise), and a
  // component made meanwhile in its place starts once.
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto* g = GameObject::Create("short-lived");
      g->AddComponent<Probe>("gone");
      // The probe woke and was enabled when it was added, so both teardown hooks run here, inside
      // Update, while its Start is still pending.
      DestroyImmediate(g);
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  h.Frame();
  // Made before the next frame handles the pending starts, so the dead entry and the new one are
  // in play together. If the new probe took over the old one's memory too early, it could be
  // started twice.
  GameObject::Create("next")->AddComponent<Probe>("next");
  // The first frame gives "next" its Start and Update; the second would show a repeated Start.
  h.RunFrames(2);
  EXPECT_EQ(Joined(), "gone.Awake gone.OnEnable gone.OnDisable gone.OnDestroy next.Awake next.OnEnable next.Start next.Update");
}

TEST_F(Trace, ExceptionInHookIsLoggedAndFrameGoesOn) {
  struct Thrower : Component {
    // Throws on each update, so three frames must give three log entries. The component is not
    // switched off after its first failure.
    void Update() override { throw InvalidOperationException("boom"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  h.RunFrames(3);
  // The probe was created after the thrower, and it still gets all three updates although an
  // exception is thrown in each frame.
  EXPECT_EQ(p->updates, 3);
  EXPECT_EQ(h.CountLogs(LogType::Exception), 3);
  // An assertion that ends the test, because front() on an empty list is undefined behaviour.
  ASSERT_FALSE(h.logs().empty());
  const LogEntry& e = h.logs().front();
  EXPECT_EQ(e.message, "InvalidOperationException: boom");
  // The trace is taken where it was thrown: its first frame is the hook, with its file and line
  // when the build has line information (a plain release build has none).
  const bool lines = CaptureStackTrace().Text().find("lifecycle_test.cpp") != std::string::npos;
  const std::string& trace = e.stackTrace.Text();
  // Cuts the text at the first line break. With no break, find returns npos and substr yields the
  // whole text.
  const std::string first = trace.substr(0, trace.find('\n'));
  EXPECT_NE(first.find("Update"), std::string::npos) << "[" << trace << "]";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: it
  // returns 0 on a match and npos otherwise.
  if (lines) EXPECT_EQ(first.rfind("Update (at lifecycle_test.cpp", 0), 0u) << "[" << trace << "]";
}

TEST_F(Trace, TimedDestroyUsesScaledTime) {
  auto* g = GameObject::Create("g");
  Ref<GameObject> ref(g);
  Destroy(g, 1.0f);
  // With the scale at 0, five seconds of real time add nothing to the one-second delay.
  h.SetTimeScale(0);
  h.Advance(5);
  EXPECT_TRUE(ref);
  h.SetTimeScale(1);
  h.Advance(0.9);
  EXPECT_TRUE(ref);
  // Scaled time is now 0.9 + 0.2 = 1.1, past the delay of 1. Both checks stay 0.1 away from the
  // limit, so rounding cannot decide them.
  h.Advance(0.2);
  EXPECT_FALSE(ref);
}

// The tree is root (q2) with two children: a, which holds b (q1), and the inactive hidden (q3).
// The expected counts rely on these being the only Quiet components in the scene.
TEST_F(Trace, FindComponentsAcrossHierarchy) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", root->transform());
  auto* b = GameObject::Create("b", a->transform());
  auto* q1 = b->AddComponent<Quiet>();
  auto* q2 = root->AddComponent<Quiet>();
  auto* hidden = GameObject::Create("hidden", root->transform());
  auto* q3 = hidden->AddComponent<Quiet>();
  hidden->SetActive(false);
  // Both directions start at the object itself: root finds its own q2 before the deeper q1, and b
  // finds its own q1. Object a has none, so its search climbs to root.
  EXPECT_EQ(root->GetComponentInChildren<Quiet>(), q2);
  EXPECT_EQ(b->GetComponentInParent<Quiet>(), q1);
  EXPECT_EQ(a->GetComponentInParent<Quiet>(), q2);
  // Inactive objects are left out unless true is passed, which brings q3 in: two become three. The
  // same holds for the scene-wide search below.
  EXPECT_EQ(root->GetComponentsInChildren<Quiet>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Quiet>(true).size(), 3u);
  EXPECT_EQ(FindObjectsOfType<Quiet>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Quiet>(true).size(), 3u);
  // The path is relative to the transform asked, so root's own name is not part of it.
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  (void)q3;
}

TEST_F(Trace, ApplicationEventsReachEveryComponent) {
  struct Listener : Component {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
    // The list dies with the component, so its size is saved as text in the trace, which can still
    // be read after shutdown.
    void OnDestroy() override { Note("destroyed after " + std::to_string(got.size())); }
  };
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* inactive = GameObject::Create("b");
  auto* b = inactive->AddComponent<Listener>();
  // Application events go to components on inactive objects too; b must receive the same ones as
  // a.
  inactive->SetActive(false);
  Engine::Get().SendApplicationPause(true);
  Engine::Get().SendApplicationFocus(false);
  EXPECT_EQ(a->got, (std::vector<std::string>{"pause", "blur"}));
  EXPECT_EQ(b->got, (std::vector<std::string>{"pause", "blur"}));
  Engine::Get().Shutdown();
  // Three entries are pause, blur and quit, so Shutdown delivered the quit event to each listener
  // before destroying it. After Shutdown a and b must not be touched.
  EXPECT_EQ(Joined(), "destroyed after 3 destroyed after 3");
}

TEST_F(Trace, ReparentingKeepsWorldPlacement) {
  auto* p = GameObject::Create("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* c = GameObject::Create("c");
  c->transform()->SetPosition({10, 0, 5});
  // With true the world placement is kept and the local one recomputed to cancel the parent's
  // shift, turn and scale. The parent's scale is 2, so the child's local scale must become 0.5 for
  // lossyScale to stay 1.
  c->transform()->SetParent(p->transform(), true);
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.z, 5, 1e-4);
  EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-5);
  // Local placement kept instead: the child moves with its new parent.
  auto* d = GameObject::Create("d");
  d->transform()->SetLocalPosition({1, 0, 0});
  d->transform()->SetParent(p->transform(), false);
  Vector3 dw = d->transform()->position();
  // (1,0,0) scaled by 2 and turned 90 degrees about y gives (0,0,-2), plus the parent's (10,0,0).
  EXPECT_NEAR(dw.x, 10, 1e-4);
  EXPECT_NEAR(dw.z, -2, 1e-4);
}

// The world matrix of a transform as the chain of its local placements gives it.
Matrix4x4 ChainMatrix(const Transform* t) {
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // The parent's matrix stands on the left, so a point goes through the local placement first and
  // then up the chain. Everything is computed anew on each call, which makes it a check on
  // matrices the engine keeps.
  return t->parent() ? ChainMatrix(t->parent()) * local : local;
}

TEST_F(Trace, WorldPlacementFollowsEveryChangeAboveIt) {
  // World matrices are kept between changes: after each change the child's world position, and
  // where SetPosition puts it, are those of the chain as it now stands.
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a->transform());
  auto* c = GameObject::Create("c", b->transform());
  auto* other = GameObject::Create("other");
  other->transform()->SetPosition({-3, 2, 1});
  // The changes build on each other and must stay in this order: moving the new root, for example,
  // affects c only because b was put under it one step earlier.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"none", [] {}},
      {"root moved", [&] { a->transform()->SetPosition({5, 0, 0}); }},
      {"root turned", [&] { a->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); }},
      {"parent scaled", [&] { b->transform()->SetLocalScale({2, 1, 3}); }},
      {"parent tilted", [&] { b->transform()->SetLocalEulerAngles({30, 0, 0}); }},
      {"parent moved under another root", [&] { b->transform()->SetParent(other->transform(), false); }},
      {"new root moved", [&] { other->transform()->Translate({0, 0, 4}, Space::World); }},
      {"child taken out", [&] { c->transform()->SetParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    Transform* t = c->transform();
    const Vector3 local{1, 2, 3};
    // Sets the local position afresh in each round, since the SetPosition below left another value
    // from the round before.
    t->SetLocalPosition(local);
    // With a at (5,0,0) and nothing else changed, local (1,2,3) must read as world (6,2,3).
    // Without a parent, local and world are the same.
    const Vector3 world = t->parent() ? ChainMatrix(t->parent()).MultiplyPoint3x4(local) : local;
    EXPECT_EQ(t->position(), world);
    t->SetPosition({4, 5, 6});
    // The opposite direction: the world target goes through the inverse of the parent's chain.
    // With a at (5,0,0), the target (4,5,6) must be stored as local (-1,5,6).
    const Vector3 placed = t->parent() ? ChainMatrix(t->parent()).inverse().MultiplyPoint3x4({4, 5, 6}) : Vector3{4, 5, 6};
    EXPECT_EQ(t->localPosition(), placed);
  }
}

// While an object's tree is being destroyed its shape is frozen: hooks that run during the
// destruction cannot hang new objects under it, move objects into it or take dying ones out.
// Each refusal is logged, and nothing is left holding a parent that is freed.
namespace {

enum class TreeChange { CreateChild, AdoptOutsider, RescueChild, DetachChildren };

// Sits on the middle object of a dying tree and tries one change of the tree's shape from one of
// its teardown hooks.
struct Meddler : Component {
  TreeChange change = TreeChange::CreateChild;
  bool inDisable = false;
  // Points to a handle owned by the test, so the object created in the hook can still be examined
  // once this component is gone.
  Ref<GameObject>* made = nullptr;
  Transform* outsider = nullptr;
  Transform* child = nullptr;
  void Meddle() {
    switch (change) {
      case TreeChange::CreateChild:
        *made = GameObject::Create("late", transform());
        break;
      case TreeChange::AdoptOutsider:
        outsider->SetParent(transform());
        break;
      case TreeChange::RescueChild:
        child->SetParent(nullptr);
        break;
      case TreeChange::DetachChildren:
        transform()->DetachChildren();
        break;
    }
  }
  void OnDisable() override {
    // The flag picks one of the two hooks, so the change is tried at just one stage of the
    // destruction.
    if (inDisable) Meddle();
  }
  void OnDestroy() override {
    if (!inDisable) Meddle();
  }
};

}  // namespace

TEST_F(Trace, TheTreeOfADyingObjectDoesNotChange) {
  struct Case {
    const char* what;
    TreeChange change;
    bool inDisable;
    // Picks the route: true destroys inside the call, false waits for the end of the next frame.
    bool immediate;
    const char* logged;
  };
  const Case cases[] = {
      {"a child made in OnDestroy", TreeChange::CreateChild, false, true, "is being destroyed"},
      {"a child made in OnDisable, destroyed at the frame's end", TreeChange::CreateChild, true, false, "is being destroyed"},
      {"an outside object moved in during OnDisable", TreeChange::AdoptOutsider, true, true, "is being destroyed"},
      {"an outside object moved in during OnDestroy", TreeChange::AdoptOutsider, false, false, "is being destroyed"},
      {"a dying child moved out during OnDestroy", TreeChange::RescueChild, false, true, "is being destroyed"},
      {"the children detached during OnDisable", TreeChange::DetachChildren, true, true, "is being destroyed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row expects the same message, so one left over from an earlier row would hide a missing
    // refusal.
    h.ClearLogs();
    Ref<GameObject> made;
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    // Placed on the middle object, the component has a dying parent above it and a dying child
    // below it, which lets every kind of change be tried from the same spot.
    auto* m = middle->AddComponent<Meddler>();
    m->change = c.change;
    m->inDisable = c.inDisable;
    m->made = &made;
    m->outsider = outside->transform();
    m->child = leaf->transform();
    Ref<GameObject> leafRef(leaf);
    if (c.immediate) {
      DestroyImmediate(root);
    } else {
      Destroy(root);
    }
    h.RunFrames(2);  // the dead objects' memory is freed
    EXPECT_TRUE(h.HasLog(LogType::Error, c.logged));
    EXPECT_FALSE(leafRef);  // the whole tree died
    // The outsider must be untouched in both directions: not adopted by the dying tree, and not
    // given any of its objects.
    EXPECT_EQ(outside->transform()->parent(), nullptr);
    EXPECT_EQ(outside->transform()->childCount(), 0);
    if (c.change == TreeChange::CreateChild) {
      // Creation itself is not refused, just the parent. The assertion guards the uses of the
      // handle that follow, and the object is then destroyed so that it does not linger into the
      // next row.
      ASSERT_TRUE(made);
      EXPECT_EQ(made->transform()->parent(), nullptr);  // made at the root instead
      DestroyImmediate(made.get());
    }
    // Every live object hangs from live parents only.
    for (Transform* t : FindObjectsOfType<Transform>(true)) {
      // Climbs the whole chain, not just one step, so a dead ancestor higher up is found as well.
      // Passing true to the search includes inactive objects.
      for (Transform* p = t->parent(); p; p = p->parent()) EXPECT_TRUE(p->IsAlive()) << t->name();
    }
    DestroyImmediate(outside);
  }
  // Outside a destruction the same changes are no error.
  h.ClearLogs();
  // Repeats a detachment and a creation under a parent, this time on live objects, to show that
  // the refusals depend on the destruction and not on the calls.
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  b->transform()->SetParent(nullptr);
  GameObject::Create("c", a->transform());
  EXPECT_EQ(h.CountLogs(LogType::Error), 0);
}

namespace {
// Counts for the whole process, as the hook is registered once during static initialization and
// not per test.
int g_resets = 0;
void CountReset() { ++g_resets; }
// A module's process-wide state registers its own clearing, as the engine's modules do.
const ResetHook kCountReset(&CountReset);
}  // namespace

TEST_F(Trace, ResetRunsEveryModulesResetHook) {
  // Compared as a difference because resets in other tests raise the counter too.
  const int before = g_resets;
  Engine::Reset();
  EXPECT_EQ(g_resets, before + 1);
}

// The handlers are added in an order unlike the expected one, so the result can come only from the
// sorting by slot and not from the order of registration.
TEST_F(Trace, PhaseWorkRunsInTheOrderOfTheSlotTable) {
  std::vector<std::string> ran;
  Engine& e = Engine::Get();
  // Given a bare phase instead of a slot, this handler takes the phase's default order, which
  // falls between the pointer events and the tweens.
  e.AddPhaseHandler(FramePhase::Input, [&] { ran.push_back("input, default order"); });
  e.AddPhaseHandler(PhaseSlots::UiPointerEvents, [&] { ran.push_back("ui pointer events"); });
  e.AddPhaseHandler(PhaseSlots::UiLayout, [&] { ran.push_back("ui layout"); });
  e.AddPhaseHandler(PhaseSlots::Tweens, [&] { ran.push_back("tweens"); });
  // Two handlers share one slot. Removal by the returned id must take out this one and leave the
  // other in place.
  int removed = e.AddPhaseHandler(PhaseSlots::HttpDeadlines, [&] { ran.push_back("removed"); });
  e.AddPhaseHandler(PhaseSlots::HttpDeadlines, [&] { ran.push_back("http deadlines"); });
  e.RemovePhaseHandler(removed);
  h.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"http deadlines", "ui pointer events", "input, default order", "tweens",
                                           "ui layout"}));
}

// Children keep their sibling order and indices through removals from the front, the middle and
// the back (each removal leaves a gap that the next read closes), moves and new children.
TEST_F(Trace, SiblingOrderHoldsThroughRemovalsAndMoves) {
  GameObject* parent = GameObject::Create("parent");
  std::vector<GameObject*> kids;
  // The order of creation is the sibling order. The raw pointers stay in the vector after their
  // objects are destroyed, so later lines may use just the entries still alive.
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) kids.push_back(GameObject::Create(name, parent->transform()));
  auto names = [&] {
    std::string s;
    for (Transform* t : parent->transform()->children()) s += t->gameObject()->name();
    return s;
  };
  // Each child's own idea of its index, in list order. If the stored indices match the positions,
  // three children give "012".
  auto indices = [&] {
    std::string s;
    for (Transform* t : parent->transform()->children()) s += std::to_string(t->GetSiblingIndex());
    return s;
  };
  DestroyImmediate(kids[1]);  // middle
  DestroyImmediate(kids[5]);  // back
  DestroyImmediate(kids[0]);  // front
  EXPECT_EQ(parent->transform()->childCount(), 3);
  EXPECT_EQ(names(), "cde");
  EXPECT_EQ(indices(), "012");
  EXPECT_EQ(parent->transform()->GetChild(2)->gameObject()->name(), "e");
  // The list c, d, e becomes e, c, d; removing d and adding g then gives e, c, g.
  kids[4]->transform()->SetAsFirstSibling();
  DestroyImmediate(kids[3]);
  GameObject* g = GameObject::Create("g", parent->transform());
  EXPECT_EQ(names(), "ecg");
  EXPECT_EQ(indices(), "012");
  EXPECT_EQ(parent->transform()->Find("g"), g->transform());
  // Gaps at the back close as they form: a removal from the back of a gapped list.
  DestroyImmediate(kids[2]);
  DestroyImmediate(g);
  EXPECT_EQ(names(), "e");
  g = GameObject::Create("h", parent->transform());
  // The list is e, h at this point. Taking e out from the front must move h from index 1 to 0.
  kids[4]->transform()->SetParent(nullptr);
  EXPECT_EQ(names(), "h");
  EXPECT_EQ(g->transform()->GetSiblingIndex(), 0);
  // Destroyed at the end of a frame, all at once, as a list is cleared.
  for (int i = 0; i < 5; ++i) GameObject::Create("x", parent->transform());
  // Walks a copy, so the loop does not depend on whether the parent's own list changes while its
  // objects are being destroyed. Six children go: h and the five made above.
  for (Transform* t : std::vector<Transform*>(parent->transform()->children())) Destroy(t->gameObject());
  h.Frame();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_EQ(names(), "");
}
