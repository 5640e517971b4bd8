// Tween timing, loops, from-tweens, callbacks, kills, bound objects and awaiting.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/test/harness.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// Frames of 0.25 s keep every sampled time exact in binary.
class TweenTest : public ::testing::Test {
 protected:
  test::Harness h{0.25};
  float x = 0;
  Tween Linear(float end, float duration) {
    return tween::To([this] { return x; }, [this](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettable) {
  EXPECT_EQ(tween::DefaultEase(), Ease::OutQuad);
  tween::To([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1.0f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 0.75f) << "OutQuad(0.5)";

  tween::SetDefaultEase(Ease::InQuad);
  float y = 0;
  tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(y, 0.25f) << "InQuad(0.5)";
}

// A looping tween stopped exactly at the start of a loop (time scale 0) stays at its start value.
// 0.23f is a length whose product with its reciprocal falls short of 1 (python3: d = 0.23000000417232513,
// d * (1 / d) == 0.9999999999999999), so a loop counted by that product would put the held
// position back at the end of the loop before, and the value at its end.
TEST(TweenLoopStart, AHeldLoopStartKeepsTheStartValue) {
  test::Harness h(0.23f);  // each frame one whole loop
  float x = 0;
  tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.23f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  h.Frame();
  EXPECT_EQ(x, 0.0f) << "the second loop starts";
  h.SetTimeScale(0);
  h.RunFrames(2);
  EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesFreeze) {
  float unscaled = 0;
  Linear(1, 1);
  tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  h.SetTimeScale(0);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  h.SetTimeScale(0.5f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 0.25f) << "two frames of 0.25 s at half speed";
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

// A component that starts a tween in its Update.
class StartsTween : public Component {
 public:
  float value = 0;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, TweenStartedInUpdateDoesNotTakeThatFramesTime) {
  auto* c = GameObject::Create("starter")->AddComponent<StartsTween>();
  Linear(1, 0.5f);  // made between frames: the next frame's time counts
  h.Frame();        // Start
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(c->started);
  EXPECT_FLOAT_EQ(c->value, 0.0f) << "started this frame, at its start value";
  h.Frame();
  EXPECT_FLOAT_EQ(c->value, 0.5f);
  h.Frame();
  EXPECT_FLOAT_EQ(c->value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationTakesEffectAtTheNextUpdateWithAllCallbacks) {
  std::vector<std::string> calls;
  Tween t = Linear(5, 0)
                .OnStart([&] { calls.push_back("start"); })
                .OnUpdate([&] { calls.push_back("update"); })
                .OnComplete([&] { calls.push_back("complete"); })
                .OnKill([&] { calls.push_back("kill"); });
  EXPECT_FLOAT_EQ(x, 0.0f);
  h.Frame();
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayAndFromTweens) {
  x = 5;
  // From: the end value becomes the start, applied at once, also during the delay.
  Tween t = Linear(0, 1).SetDelay(0.5f).From();
  EXPECT_FLOAT_EQ(x, 0.0f);
  h.Frame();
  EXPECT_FLOAT_EQ(x, 0.0f) << "still in its delay";
  EXPECT_FLOAT_EQ(t.ElapsedDelay(), 0.25f);
  h.Frame();  // the delay ends: at its start value
  EXPECT_FLOAT_EQ(x, 0.0f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 2.5f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 5.0f);

  float y = 5;
  tween::To([&] { return y; }, [&](float v) { y = v; }, 100.0f, 1.0f).SetEase(Ease::Linear).From(true);
  EXPECT_FLOAT_EQ(y, 105.0f) << "relative from: current + given";
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(y, 55.0f);

  // From an explicit value: a grid item at local y 40 starts 60 below it and ends at 0.
  float gridY = 40;
  tween::To([&] { return gridY; }, [&](float v) { gridY = v; }, 0.0f, 0.5f).SetEase(Ease::Linear).From(gridY - 60);
  EXPECT_FLOAT_EQ(gridY, -20.0f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(gridY, 0.0f);
}

TEST_F(TweenTest, RelativeTweensEndAtStartPlusValue) {
  x = 3;
  Linear(2, 0.5f).SetDelay(0.25f).SetRelative();
  x = 10;  // the start is read when the tween starts
  h.RunFrames(3);
  EXPECT_FLOAT_EQ(x, 12.0f);
}

struct LoopCase {
  LoopType type;
  int loops;
  std::vector<float> expected;  // the value after each frame of 0.25 s, over 1 s loops
};

TEST_F(TweenTest, LoopTypes) {
  const LoopCase cases[] = {
      {LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
      {LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
      {LoopType::Incremental, 2, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f}},
  };
  for (const LoopCase& c : cases) {
    x = 0;
    int steps = 0, completes = 0;
    Tween t = Linear(1, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    for (size_t i = 0; i < c.expected.size(); ++i) {
      h.Frame();
      EXPECT_FLOAT_EQ(x, c.expected[i]) << "loop type " << static_cast<int>(c.type) << " frame " << i;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween t = Linear(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  h.RunFrames(41);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(completed);
  EXPECT_EQ(t.CompletedLoops(), 20);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Complete();  // no effect on endless loops
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, PauseRestartGotoAndProgress) {
  Tween t = Linear(1, 1).SetAutoKill(false);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
  t.Pause();
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  h.RunFrames(2);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive()) << "auto-kill off keeps it";
  t.Restart();
  EXPECT_FLOAT_EQ(x, 0.0f);
  h.Frame();
  EXPECT_FLOAT_EQ(x, 0.25f);
  t.Goto(0.75f);
  EXPECT_FLOAT_EQ(x, 0.75f);
  EXPECT_FALSE(t.IsPlaying()) << "Goto without andPlay pauses";
  h.Frame();
  EXPECT_FLOAT_EQ(x, 0.75f);
  t.Goto(0.25f, true);
  h.Frame();
  EXPECT_FLOAT_EQ(x, 0.5f);
  t.Rewind();
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  std::vector<std::string> calls;
  auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };

  Tween a = Linear(1, 1).OnComplete(record("a complete")).OnKill(record("a kill"));
  h.Frame();
  a.Kill();
  EXPECT_FLOAT_EQ(x, 0.25f) << "killed where it stood";
  EXPECT_FALSE(a.IsActive());

  float y = 0;
  Tween b = tween::To([&] { return y; }, [&](float v) { y = v; }, 8.0f, 1.0f)
                .OnComplete(record("b complete"))
                .OnKill(record("b kill"));
  h.Frame();
  b.Kill(true);
  EXPECT_FLOAT_EQ(y, 8.0f) << "completed to its end";
  EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
  h.RunFrames(4);
  EXPECT_EQ(calls.size(), 3u) << "nothing more after a kill";
}

TEST_F(TweenTest, KillByTargetAndAll) {
  GameObject* g1 = GameObject::Create("one");
  GameObject* g2 = GameObject::Create("two");
  int completes = 0;
  float a = 0, b = 0, c = 0;
  tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetTarget(g1).OnComplete([&] { ++completes; });
  tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetTarget(g1).OnComplete([&] { ++completes; });
  Tween other = tween::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).SetTarget(g2);
  EXPECT_TRUE(tween::IsTweening(g1));
  EXPECT_EQ(tween::TotalActiveTweens(), 3);
  EXPECT_EQ(tween::Kill(g1, true), 2);
  EXPECT_EQ(completes, 2);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FALSE(tween::IsTweening(g1));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(tween::KillAll(), 1);
  EXPECT_FLOAT_EQ(c, 0.0f);
  EXPECT_EQ(tween::TotalActiveTweens(), 0);
}

// Counts its destruction, so a test can tell that its memory is gone.
struct Probe : Component {
  int* freed = nullptr;
  float value = 0;
  ~Probe() override {
    if (freed) ++*freed;
  }
};

TEST_F(TweenTest, BoundTweenDiesWithItsObjectWithoutCallbacks) {
  int freed = 0;
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->freed = &freed;
  int updates = 0, completes = 0, kills = 0, writesAfterFree = 0;
  Tween t = tween::To([probe] { return probe->value; },
                      [probe, &freed, &writesAfterFree](float v) {
                        if (freed) ++writesAfterFree;  // never reached: the tween checks first
                        else probe->value = v;
                      },
                      1.0f, 1.0f)
                .SetTarget(probe)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  Task<void> done = t.AsyncWaitForCompletion();
  h.Frame();
  EXPECT_EQ(updates, 1);
  Destroy(probe->gameObject());
  h.Frame();  // destroyed and freed at the end of this frame
  ASSERT_EQ(freed, 1);
  h.RunFrames(6);
  EXPECT_EQ(writesAfterFree, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 0);
  EXPECT_LE(updates, 2);
  EXPECT_TRUE(done.IsCompleted()) << "an awaiter is released when its tween dies";
}

TEST_F(TweenTest, LinkedObjectKillsTheTween) {
  GameObject* owner = GameObject::Create("owner");
  int completes = 0;
  Tween t = Linear(1, 1).SetLink(owner).OnComplete([&] { ++completes; });
  h.Frame();
  DestroyImmediate(owner);
  h.RunFrames(5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenTest, ObjectDestroyedByAnotherTweensCallbackIsNotWritten) {
  int freed = 0;
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->freed = &freed;
  int writesAfterDeath = 0;
  // The first tween destroys the probe on its first update; the second, made later, never writes it.
  Ref<Probe> ref(probe);
  Linear(1, 1).OnUpdate([ref] {
    if (ref) DestroyImmediate(ref->gameObject());
  });
  tween::To([probe] { return probe->value; },
            [probe, &writesAfterDeath](float v) {
              if (!probe->IsAlive()) ++writesAfterDeath;
              probe->value = v;
            },
            1.0f, 1.0f)
      .SetTarget(probe);
  h.RunFrames(3);
  EXPECT_EQ(writesAfterDeath, 0);
  EXPECT_EQ(freed, 1);
}

// A tween that has run a few frames takes the pass's short way for the rest of its loop. What
// is done to it then, between frames or from an earlier tween's callback during the pass, must
// still count. The victim runs 0 -> 1 over 2 s, Linear, three loops (Restart), bound to a probe;
// after 3 frames of 0.25 s it stands at 0.375, and frames 4 to 6 stay in its first loop. `at` 0:
// the action comes between frames 3 and 4 (`now` is the value at once); `at` 4: from an earlier
// tween's OnUpdate in frame 4. The values after frames 4, 5 and 6 are worked out by hand: a
// position p gives x = (p mod 2) / 2.
struct AfterShortWay {
  const char* what;
  int at;
  void (*act)(Tween& victim, Probe* probe);
  float now;
  std::vector<float> after;
  bool active;
};

TEST_F(TweenTest, ChangesToATweenOnItsShortWayCount) {
  const AfterShortWay cases[] = {
      {"nothing", 0, [](Tween&, Probe*) {}, 0.375f, {0.5f, 0.625f, 0.75f}, true},
      {"goto back in the loop", 0, [](Tween& v, Probe*) { v.Goto(0.25f, true); }, 0.125f, {0.25f, 0.375f, 0.5f}, true},
      {"goto into the next loop", 0, [](Tween& v, Probe*) { v.Goto(2.5f, true); }, 0.25f, {0.375f, 0.5f, 0.625f}, true},
      {"restart", 0, [](Tween& v, Probe*) { v.Restart(); }, 0.0f, {0.125f, 0.25f, 0.375f}, true},
      {"pause", 0, [](Tween& v, Probe*) { v.Pause(); }, 0.375f, {0.375f, 0.375f, 0.375f}, true},
      {"kill", 0, [](Tween& v, Probe*) { v.Kill(); }, 0.375f, {0.375f, 0.375f, 0.375f}, false},
      {"target destroyed",
       0,
       [](Tween&, Probe* p) { DestroyImmediate(p->gameObject()); },
       0.375f,
       {0.375f, 0.375f, 0.375f},
       false},
      // Frame 4's move of the victim then starts from the changed tween.
      {"goto back in the pass", 4, [](Tween& v, Probe*) { v.Goto(0.25f, true); }, 0, {0.25f, 0.375f, 0.5f}, true},
      {"pause in the pass", 4, [](Tween& v, Probe*) { v.Pause(); }, 0, {0.375f, 0.375f, 0.375f}, true},
      {"kill in the pass", 4, [](Tween& v, Probe*) { v.Kill(); }, 0, {0.375f, 0.375f, 0.375f}, false},
      {"target destroyed in the pass",
       4,
       [](Tween&, Probe* p) { DestroyImmediate(p->gameObject()); },
       0,
       {0.375f, 0.375f, 0.375f},
       false},
  };
  for (const AfterShortWay& c : cases) {
    SCOPED_TRACE(c.what);
    tween::KillAll();
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    const Ref<Probe> alive(probe);
    int frame = 0;
    Tween victim;
    // Made first, so that it runs before the victim in each frame.
    Tween controller = tween::Virtual(0, 1, 10, nullptr).OnUpdate([&] {
      if (++frame == c.at) c.act(victim, probe);
    });
    float seen = 0;  // the victim's value, as its OnUpdate saw it
    victim = tween::To([probe] { return probe->value; }, [probe](float v) { probe->value = v; }, 1.0f, 2.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(3)
                 .SetTarget(probe)
                 .OnUpdate([&seen, probe] { seen = probe->value; });
    h.RunFrames(3);
    ASSERT_FLOAT_EQ(seen, 0.375f);
    if (c.at == 0) {
      c.act(victim, probe);
      if (alive) seen = probe->value;
      EXPECT_FLOAT_EQ(seen, c.now);
    }
    for (size_t k = 0; k < c.after.size(); ++k) {
      h.Frame();
      EXPECT_FLOAT_EQ(seen, c.after[k]) << "frame " << k + 4;
    }
    EXPECT_EQ(victim.IsActive(), c.active);
    controller.Kill();
  }
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
  std::vector<Tween> made;
  float y = 0;
  Tween victim = tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 10.0f);
  Linear(1, 0.25f).OnUpdate([&] { victim.Kill(); }).OnComplete([&] {
    for (int i = 0; i < 1000; ++i) made.push_back(tween::Virtual(0, 1, 0.5f, nullptr));
    made.push_back(Linear(0, 0.5f).SetEase(Ease::Linear));
  });
  h.Frame();
  EXPECT_FALSE(victim.IsActive());
  ASSERT_EQ(made.size(), 1001u);
  EXPECT_FLOAT_EQ(x, 1.0f) << "tweens made in a callback start in the next frame";
  EXPECT_TRUE(made.back().IsActive());
  h.Frame();
  EXPECT_FLOAT_EQ(x, 0.5f);
  h.Frame();
  for (const Tween& t : made) EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillAllFromACallbackDuringTheUpdate) {
  int completes = 0;
  Linear(1, 0.25f).OnComplete([&] { tween::KillAll(); });
  float y = 0;
  tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).OnComplete([&] { ++completes; });
  h.RunFrames(5);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tween::TotalActiveTweens(), 0);
}

// A screen's stop: the tweens bound to its tree stop where they stand, without their completion;
// those of another tree and those bound to nothing run on to their end.
TEST_F(TweenTest, KillUnderStopsTheTweensBoundToOneTreeOnly) {
  GameObject* screen = GameObject::Create("Screen");
  GameObject* panel = GameObject::Create("Panel", screen->transform());
  GameObject* button = GameObject::Create("Button", panel->transform());
  GameObject* popup = GameObject::Create("Popup");
  GameObject* content = GameObject::Create("Content", popup->transform());
  struct Case {
    const char* name;
    // Binds the tween (or wraps it in a sequence) as the case says.
    std::function<Tween(Tween)> bind;
    bool stops;
  };
  const Case cases[] = {
      {"target: the root's object", [&](Tween t) { return t.SetTarget(screen); }, true},
      {"target: the root's transform", [&](Tween t) { return t.SetTarget(screen->transform()); }, true},
      {"target: a grandchild's transform", [&](Tween t) { return t.SetTarget(button->transform()); }, true},
      {"link: a child", [&](Tween t) { return t.SetLink(panel); }, true},
      {"a sequence holding a step of a grandchild",
       [&](Tween t) -> Tween { return tween::NewSequence().Append(t.SetTarget(button)); }, true},
      {"target: another root's child", [&](Tween t) { return t.SetTarget(content); }, false},
      {"link: another root", [&](Tween t) { return t.SetLink(popup); }, false},
      {"bound to nothing", [](Tween t) { return t; }, false},
      {"a sequence of another root's steps",
       [&](Tween t) -> Tween { return tween::NewSequence().Append(t.SetTarget(popup)); }, false},
  };
  std::vector<float> values(std::size(cases), 0.0f);
  std::vector<int> completes(std::size(cases), 0);
  int stopping = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    float* v = &values[i];
    int* done = &completes[i];
    cases[i]
        .bind(tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .OnComplete([done] { ++*done; });
    stopping += cases[i].stops ? 1 : 0;
  }
  h.RunFrames(2);
  EXPECT_EQ(tween::KillUnder(screen->transform()), stopping);
  h.RunFrames(4);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FLOAT_EQ(values[i], cases[i].stops ? 0.5f : 1.0f);
    EXPECT_EQ(completes[i], cases[i].stops ? 0 : 1);
  }
  EXPECT_EQ(tween::KillUnder(nullptr), 0);
}

// Under a child only that child's branch stops; with `complete` the tweens end at their end
// values and call their completion.
TEST_F(TweenTest, KillUnderASubtreeCompletingLeavesTheRestOfTheTree) {
  GameObject* screen = GameObject::Create("Screen");
  GameObject* tab = GameObject::Create("Tab", screen->transform());
  float own = 0, ofTab = 0;
  int tabCompletes = 0;
  tween::To([&] { return own; }, [&](float x) { own = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(screen);
  tween::To([&] { return ofTab; }, [&](float x) { ofTab = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetTarget(tab)
      .OnComplete([&] { ++tabCompletes; });
  h.RunFrames(1);
  EXPECT_EQ(tween::KillUnder(tab->transform(), true), 1);
  EXPECT_FLOAT_EQ(ofTab, 1.0f);
  EXPECT_EQ(tabCompletes, 1);
  EXPECT_FLOAT_EQ(own, 0.25f);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(own, 0.5f);
}

TEST_F(TweenTest, CallbackExceptionIsLoggedAndTheTweenGoesOn) {
  Linear(1, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); });
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "boom"));
}

TEST_F(TweenTest, AwaitCompletionAsTaskAndInARoutine) {
  Tween t = Linear(1, 1);
  Task<void> task = t.AsyncWaitForCompletion();
  EXPECT_FALSE(task.IsCompleted());
  h.RunFrames(3);
  EXPECT_FALSE(task.IsCompleted());
  h.Frame();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(Tween().AsyncWaitForCompletion().IsCompleted()) << "no tween: nothing to wait for";

  struct Waiter : Component {
    bool done = false;
    Routine Run(Tween t) {
      co_await t.WaitForCompletion();
      done = true;
    }
  };
  auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
  Tween second = Linear(0, 0.5f);
  w->StartCoroutine(w->Run(second));
  h.RunFrames(2);
  EXPECT_FALSE(w->done) << "completed in the tween phase, after the routines ran";
  h.Frame();
  EXPECT_TRUE(w->done);

  // A killed tween releases its awaiters too.
  Tween third = Linear(5, 1);
  Task<void> killed = third.AsyncWaitForCompletion();
  third.Kill();
  EXPECT_TRUE(killed.IsCompleted());
}

TEST_F(TweenTest, DelayedCallAndVirtual) {
  int called = 0;
  tween::DelayedCall(0.5f, [&] { ++called; });
  tween::DelayedCall(0.5f, [&] { ++called; }, true);
  h.SetTimeScale(0);
  h.RunFrames(2);
  EXPECT_EQ(called, 1) << "the unscaled one";
  h.SetTimeScale(1);
  h.RunFrames(2);
  EXPECT_EQ(called, 2);

  std::vector<float> seen;
  tween::Virtual(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  h.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{15, 20}));
}

TEST_F(TweenTest, GenericToForVectorsColoursAndInts) {
  Vector2 v2;
  Vector3 v3;
  Color c = Color::clear();
  int n = 0;
  tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 1.0f).SetEase(Ease::Linear);
  tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(4, 8, -4), 1.0f).SetEase(Ease::Linear);
  tween::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 1), 1.0f).SetEase(Ease::Linear);
  tween::To([&] { return n; }, [&](int v) { n = v; }, 10, 1.0f).SetEase(Ease::Linear);
  Vector2 anchored(3, 7);
  tween::ToAxis([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, 11.0f, 1.0f, 0).SetEase(Ease::Linear);
  Color faded(0.2f, 0.4f, 0.6f, 1);
  tween::ToAlpha([&] { return faded; }, [&](Color v) { faded = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  h.Frame();
  EXPECT_EQ(v2, Vector2(0.5f, 1));
  EXPECT_EQ(v3, Vector3(1, 2, -1));
  EXPECT_EQ(c, Color(0.25f, 0.125f, 0, 0.25f));
  EXPECT_EQ(n, 3) << "2.5 rounds half away from zero";
  EXPECT_EQ(anchored, Vector2(5, 7)) << "only x moves";
  EXPECT_FLOAT_EQ(faded.a, 0.75f);
  EXPECT_FLOAT_EQ(faded.b, 0.6f) << "only the alpha moves";
}

TEST_F(TweenTest, CustomCurveEase) {
  // An ease-in-out curve from 0 to 1 over 1: h01(0.25) = 0.15625.
  Linear(8, 1).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
  h.Frame();
  EXPECT_FLOAT_EQ(x, 8 * 0.15625f);
}

TEST_F(TweenTest, HandlesSurviveAnEngineReset) {
  Tween t = Linear(1, 1);
  Engine::Reset();
  EXPECT_FALSE(t.IsActive());
  t.Kill();  // harmless
  Tween fresh = Linear(1, 1);
  EXPECT_FALSE(t == fresh);
  EXPECT_FALSE(t.IsActive()) << "a new tween in a reused slot is not the old one";
}

}  // namespace
}  // namespace engine
