// Routines: every wait kind, time scale 0, nesting, stopping and deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

struct Host : Component {
  std::vector<std::string> log;
  int ticks = 0;
  Coroutine held, victim;
};

struct Routines : ::testing::Test {
  test::Harness h{0.1};  // 10 frames a second keeps the arithmetic simple
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(Routines, RunsAtOnceUntilFirstWait) {
  host->StartCoroutine([](Host* hst) -> Routine {
    hst->log.push_back("a");
    co_await NextFrame{};
    hst->log.push_back("b");
  }(host));
  EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));
  h.Frame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Routines, WaitKindsResumeWhenDue) {
  struct Case {
    const char* name;
    std::function<Routine(Host*)> routine;
    float timeScale;
    double runSeconds;
    bool expectDone;
  };
  auto flag = std::make_shared<bool>(false);
  const Case cases[] = {
      {"scaled seconds", [](Host* x) -> Routine { co_await WaitForSeconds(1.0f); x->ticks = 1; }, 1.0f, 1.05, true},
      {"scaled seconds not yet", [](Host* x) -> Routine { co_await WaitForSeconds(1.0f); x->ticks = 1; }, 1.0f, 0.85, false},
      {"scaled seconds frozen at time scale 0",
       [](Host* x) -> Routine { co_await WaitForSeconds(0.5f); x->ticks = 1; }, 0.0f, 5.0, false},
      {"real seconds run at time scale 0",
       [](Host* x) -> Routine { co_await WaitForSecondsRealtime(0.5f); x->ticks = 1; }, 0.0f, 0.65, true},
      {"until a condition holds",
       [flag](Host* x) -> Routine { co_await WaitUntil([flag] { return *flag; }); x->ticks = 1; }, 1.0f, 1.0, false},
      {"while a condition holds",
       [flag](Host* x) -> Routine { co_await WaitWhile([flag] { return !*flag; }); x->ticks = 1; }, 1.0f, 1.0, false},
      {"end of frame in the same frame",
       [](Host* x) -> Routine { co_await WaitForEndOfFrame{}; x->ticks = 1; }, 1.0f, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->ticks = 0;
    h.SetTimeScale(c.timeScale);
    host->StartCoroutine(c.routine(host));
    h.Advance(c.runSeconds);
    EXPECT_EQ(host->ticks == 1, c.expectDone);
    host->StopAllCoroutines();
  }
  // The condition waits resume once the condition changes.
  h.SetTimeScale(1);
  host->ticks = 0;
  // Coroutine lambdas take what they need as parameters: captures die with the lambda object.
  host->StartCoroutine([](Host* x, std::shared_ptr<bool> f) -> Routine {
    co_await WaitUntil([f] { return *f; });
    x->ticks = 1;
  }(host, flag));
  h.RunFrames(3);
  EXPECT_EQ(host->ticks, 0);
  *flag = true;
  h.Frame();
  EXPECT_EQ(host->ticks, 1);
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdate) {
  struct Ordered : Component {
    std::vector<std::string>* out;
    void LateUpdate() override { out->push_back("late"); }
  };
  auto* o = GameObject::Create("o")->AddComponent<Ordered>();
  o->out = &host->log;
  h.Frame();
  host->log.clear();
  struct Starter : Component {
    Host* target;
    bool started = false;
    void Update() override {
      if (started) return;
      started = true;
      target->StartCoroutine([](Host* x) -> Routine {
        co_await WaitForEndOfFrame{};
        x->log.push_back("end");
      }(target));
    }
  };
  GameObject::Create("s")->AddComponent<Starter>()->target = host;
  h.Frame();  // the starter's Update starts the routine; end-of-frame comes after LateUpdate
  EXPECT_EQ(host->log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(Routines, NestedRoutinesRunAsOne) {
  auto inner = [](Host* x) -> Routine {
    x->log.push_back("inner start");
    co_await WaitForSeconds(0.2f);
    x->log.push_back("inner end");
  };
  auto outer = [](Host* x, decltype(inner) in) -> Routine {
    x->log.push_back("outer start");
    co_await in(x);
    x->log.push_back("outer end");
  };
  host->StartCoroutine(outer(host, inner));
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start"}));
  h.Advance(0.35);
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}

TEST_F(Routines, StoppedOrDeactivatedRoutinesEndButDisablingDoesNotStopThem) {
  auto ticking = [](Host* x) -> Routine {
    while (true) {
      co_await NextFrame{};
      ++x->ticks;
    }
  };
  Coroutine c = host->StartCoroutine(ticking(host));
  h.RunFrames(3);
  EXPECT_EQ(host->ticks, 3);
  host->StopCoroutine(c);
  EXPECT_FALSE(c.IsRunning());
  h.RunFrames(3);
  EXPECT_EQ(host->ticks, 3);

  host->StartCoroutine(ticking(host));
  host->SetEnabled(false);
  h.RunFrames(2);
  EXPECT_EQ(host->ticks, 5);
  host->gameObject()->SetActive(false);
  h.RunFrames(2);
  EXPECT_EQ(host->ticks, 5);
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);

  // An inactive object cannot start one.
  Coroutine none = host->StartCoroutine(ticking(host));
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(h.HasLog(LogType::Error, "inactive"));
}

TEST_F(Routines, DestroyingTheOwnerFromInsideTheRoutineIsSafe) {
  host->StartCoroutine([](Host* x) -> Routine {
    co_await NextFrame{};
    DestroyImmediate(x->gameObject());
    x->log.push_back("after destroy");  // the memory lives until the frame ends
    co_await NextFrame{};
    x->log.push_back("never");
  }(host));
  h.RunFrames(3);
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}

TEST_F(Routines, ExceptionEndsTheRoutineAndIsLogged) {
  auto thrower = [](Host* x) -> Routine {
    co_await NextFrame{};
    throw ArgumentException("bad step");
    x->ticks = 99;
  };
  auto outer = [](Host* x, decltype(thrower) t) -> Routine {
    co_await t(x);
    x->ticks = 1;  // not reached: the whole routine ends
  };
  host->StartCoroutine(outer(host, thrower));
  h.RunFrames(2);
  EXPECT_EQ(host->ticks, 0);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "ArgumentException: bad step"));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}

TEST_F(Routines, AwaitsTasksAndOtherRoutines) {
  TaskCompletionSource<int> tcs;
  host->StartCoroutine([](Host* x, Task<int> t) -> Routine {
    int v = co_await t;
    x->ticks = v;
  }(host, tcs.GetTask()));
  h.RunFrames(2);
  EXPECT_EQ(host->ticks, 0);
  tcs.SetResult(5);
  h.Frame();
  EXPECT_EQ(host->ticks, 5);

  Coroutine other = host->StartCoroutine([](Host*) -> Routine { co_await WaitForSeconds(0.3f); }(host));
  host->StartCoroutine([](Host* x, Coroutine o) -> Routine {
    co_await o;
    x->log.push_back("other done");
  }(host, other));
  h.Advance(0.25);
  EXPECT_TRUE(host->log.empty());
  h.Advance(0.2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"other done"}));
}

TEST_F(Routines, ResumeInTheOrderTheyBeganToWaitWhateverTheirKinds) {
  // Each waits once with a kind of its own; then "frame" waits for the end of the frame first, so
  // its wait for the next frame begins after the others'.
  auto waiter = [](Host* x, std::string name, int kind) -> Routine {
    switch (kind) {
      case 0:
        co_await WaitForSeconds(0.05f);
        break;
      case 1:
        co_await NextFrame{};
        break;
      case 2:
        co_await WaitUntil([] { return true; });
        break;
      default:
        co_await WaitForSecondsRealtime(0.05f);
        break;
    }
    x->log.push_back(name);
    if (kind == 1) co_await WaitForEndOfFrame{};
    co_await NextFrame{};
    x->log.push_back(name);
  };
  const char* names[] = {"seconds", "frame", "condition", "realtime"};
  for (int kind = 0; kind < 4; ++kind) host->StartCoroutine(waiter(host, names[kind], kind));
  h.Frame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"seconds", "frame", "condition", "realtime"}));
  host->log.clear();
  h.Frame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"seconds", "condition", "realtime", "frame"}));
}

TEST_F(Routines, StartingAndStoppingFromInsideARoutine) {
  // A routine started inside another runs at once up to its first wait, and so begins to wait
  // first; a routine stopped while it runs goes on up to its next wait and ends there; one stopped
  // while it waits later in the same frame's list does not resume.
  auto victim = [](Host* x) -> Routine {
    while (true) {
      co_await NextFrame{};
      x->log.push_back("victim");
    }
  };
  auto inner = [](Host* x) -> Routine {
    x->log.push_back("inner starts");
    co_await NextFrame{};
    x->log.push_back("inner stops the victim");
    x->StopCoroutine(x->victim);
    co_await NextFrame{};
    x->log.push_back("inner ends");
  };
  auto outer = [](Host* x, decltype(inner) in) -> Routine {
    x->StartCoroutine(in(x));
    x->log.push_back("outer goes on");
    co_await NextFrame{};
    x->log.push_back("outer stops itself");
    x->StopCoroutine(x->held);
    x->log.push_back("outer runs to its wait");
    co_await NextFrame{};
    x->log.push_back("outer never");
  };
  host->held = host->StartCoroutine(outer(host, inner));
  host->victim = host->StartCoroutine(victim(host));
  h.RunFrames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner starts", "outer goes on", "inner stops the victim",
                                                 "outer stops itself", "outer runs to its wait", "inner ends"}));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);

  // Stopping a routine whose step is under way further out (it started the one that stops it).
  host->log.clear();
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  auto stopper = [](Host* x, Host* starter) -> Routine {
    starter->StopAllCoroutines();
    x->log.push_back("stopper stopped its starter");
    co_await NextFrame{};
    x->log.push_back("stopper goes on");
  };
  auto starter = [](Host* x, Host* self, decltype(stopper) s) -> Routine {
    x->StartCoroutine(s(x, self));
    x->log.push_back("starter runs to its wait");
    co_await NextFrame{};
    x->log.push_back("starter never");
  };
  Coroutine started = other->StartCoroutine(starter(host, other, stopper));
  EXPECT_FALSE(started.IsRunning());
  h.RunFrames(2);
  EXPECT_EQ(host->log,
            (std::vector<std::string>{"stopper stopped its starter", "starter runs to its wait", "stopper goes on"}));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}

TEST_F(Routines, RoutinesThatBeginToWaitDuringTheWalkKeepTheirPlaceInTheNextOne) {
  // In one frame's walk "b" and "d" each start a routine as they resume, "c" ends, "w" goes on
  // from a condition to frame waits, "e" starts one and ends; "u" starts in Update, before the
  // walk. In the next frame a routine started inside the walk resumes just before the one that
  // started it (it began to wait first), and "u", which waited longest, comes last.
  auto loop = [](Host* x, std::string name) -> Routine {
    while (true) {
      co_await NextFrame{};
      x->log.push_back(name);
    }
  };
  auto starter = [](Host* x, std::string name, bool ends, decltype(loop) l) -> Routine {
    co_await NextFrame{};
    x->log.push_back(name);
    x->StartCoroutine(l(x, name + "+"));
    if (ends) co_return;
    while (true) {
      co_await NextFrame{};
      x->log.push_back(name);
    }
  };
  auto condition = [](Host* x, decltype(loop) l) -> Routine {
    co_await WaitUntil([] { return true; });
    x->log.push_back("w");
    co_await l(x, "w");
  };
  struct StartsInUpdate : Component {
    Host* target = nullptr;
    Routine (*make)(Host*) = nullptr;
    void Update() override {
      if (make) target->StartCoroutine(make(target));
      make = nullptr;
    }
  };
  host->StartCoroutine(loop(host, "a"));
  host->StartCoroutine(starter(host, "b", false, loop));
  host->StartCoroutine([](Host* x) -> Routine {
    co_await NextFrame{};
    x->log.push_back("c");
  }(host));
  host->StartCoroutine(condition(host, loop));
  host->StartCoroutine(starter(host, "d", false, loop));
  host->StartCoroutine(starter(host, "e", true, loop));
  auto* s = GameObject::Create("s")->AddComponent<StartsInUpdate>();
  s->target = host;
  s->make = [](Host* x) -> Routine {
    while (true) {
      co_await NextFrame{};
      x->log.push_back("u");
    }
  };
  h.Frame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c", "w", "d", "e"}));
  const std::vector<std::string> next{"a", "b+", "b", "w", "d+", "d", "e+", "u"};
  for (int frame = 0; frame < 2; ++frame) {
    host->log.clear();
    h.Frame();
    EXPECT_EQ(host->log, next);
  }
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 8u);
}
