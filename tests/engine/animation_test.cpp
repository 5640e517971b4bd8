// Animator state machines (transitions, triggers, speed, normalized time, cross-fades), override
// controllers, and clip events (once per pass, owned by their object, stopped by deactivation).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

using Clip = std::shared_ptr<AnimationClip>;

Clip MakeClip(const std::string& name, float length, bool loop) { return std::make_shared<AnimationClip>(name, length, loop); }

AnimatorCondition If(const std::string& p) { return {AnimatorConditionMode::If, p}; }
AnimatorCondition IfNot(const std::string& p) { return {AnimatorConditionMode::IfNot, p}; }

// Records the events that reach its object.
class EventLog : public Component, public IAnimationEventReceiver {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(const AnimationEvent&)> then;
  void OnAnimationEvent(const AnimationEvent& e) override {
    log->push_back(name() + ":" + e.functionName + "(" + e.stringParameter + ")");
    if (then) then(e);
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  test::Harness h{0.25};  // quarter-second frames keep the clip times exact
  Clip stand = MakeClip("Stand", 1.0f, true);
  Clip attack = MakeClip("Attack", 1.5f, true);
  Clip cast = MakeClip("Cast", 1.0f, false);
  Clip die = MakeClip("Die", 1.0f, false);
  std::shared_ptr<AnimatorController> hero = AnimatorController::Create(
      "Hero",
      {{"Attack", AnimatorParameterType::Bool}, {"CastSpell", AnimatorParameterType::Trigger},
       {"Die", AnimatorParameterType::Trigger}},
      {{"Standing", stand}, {"NormalAttack", attack}, {"SpellCasting", cast}, {"Dying", die}},
      {{"", "Dying", {If("Die")}, false, 1, 0, false},
       {"", "SpellCasting", {If("CastSpell")}},
       {"Standing", "NormalAttack", {If("Attack")}},
       {"NormalAttack", "Standing", {IfNot("Attack")}},
       {"SpellCasting", "Standing", {}, true, 1}});
  std::vector<std::string> log;

  Animator* NewAnimator(const std::string& name, std::shared_ptr<const RuntimeAnimatorController> c, bool withLog = true) {
    GameObject* g = GameObject::Create(name);
    auto* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(std::move(c));
    if (withLog) g->AddComponent<EventLog>()->log = &log;
    return a;
  }
};

// ---------------------------------------------------------------------------------------------
// State machine

TEST_F(AnimationTest, TransitionsFollowParametersAndExitTimes) {
  Animator* a = NewAnimator("hero", hero);
  struct Step {
    std::function<void()> act;
    int frames;
    const char* state;
    float normalizedTime;
  };
  const std::vector<Step> script = {
      {nullptr, 0, "Standing", 0},
      {nullptr, 3, "Standing", 0.75f},
      {nullptr, 2, "Standing", 1.25f},  // a looping clip runs past 1
      {[&] { a->SetBool("Attack", true); }, 1, "NormalAttack", 0},  // switches in that frame's Animation phase
      {nullptr, 3, "NormalAttack", 0.5f},                            // 0.75 s of a 1.5 s clip
      {nullptr, 6, "NormalAttack", 1.5f},
      {[&] { a->SetBool("Attack", false); }, 1, "Standing", 0},
      {[&] { a->SetTrigger("CastSpell"); }, 1, "SpellCasting", 0},
      {nullptr, 3, "SpellCasting", 0.75f},
      {nullptr, 1, "Standing", 0},  // exit time 1 reached by the fourth frame of the 1 s cast
      {[&] { a->SetTrigger("Die"); }, 1, "Dying", 0},
      {[&] { a->SetBool("Attack", true); }, 2, "Dying", 0.5f},  // no way out of dying
  };
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i].act) script[i].act();
    h.RunFrames(script[i].frames);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(script[i].state)) << "step " << i << ": " << info.name;
    EXPECT_NEAR(info.normalizedTime, script[i].normalizedTime, 1e-5f) << "step " << i;
  }
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("Dying")) << "only layer 0";
}

TEST_F(AnimationTest, TriggersAreConsumedOnceAndWaitUntilUsed) {
  Animator* a = NewAnimator("hero", hero);
  a->SetTrigger("CastSpell");
  a->SetTrigger("CastSpell");
  EXPECT_TRUE(a->GetBool("CastSpell"));
  h.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("SpellCasting"));
  EXPECT_FALSE(a->GetBool("CastSpell")) << "the transition consumed it";
  h.RunFrames(2);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "set twice, entered once";

  // A trigger reset before the frame does nothing; one that no transition may take stays set.
  a->SetTrigger("CastSpell");
  a->ResetTrigger("CastSpell");
  h.Frame();
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  a->SetTrigger("Die");
  h.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dying"));
  a->SetTrigger("Die");  // the any-state transition may not go to itself
  h.RunFrames(2);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "not restarted";
  EXPECT_TRUE(a->GetBool("Die")) << "not consumed";
  h.ClearLogs();
  a->SetTrigger("Jump");
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Parameter 'Jump' does not exist."));
}

TEST_F(AnimationTest, SpeedAndTimeScale) {
  Animator* a = NewAnimator("hero", hero);
  struct Case {
    float speed, timeScale;
    float expected;  // normalized time after 2 frames of a 1 s clip
  };
  for (const Case& c : std::vector<Case>{{1, 1, 0.5f}, {2.4f, 1, 1.2f}, {1, 0.5f, 0.25f}, {1, 0, 0}, {0, 1, 0}, {-1, 1, 0}}) {
    a->SetRuntimeAnimatorController(hero);
    a->SetSpeed(c.speed);
    h.SetTimeScale(c.timeScale);
    h.RunFrames(2);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-5f)
        << "speed " << c.speed << ", time scale " << c.timeScale;
  }
}

TEST_F(AnimationTest, CrossFadeShowsTheNextState) {
  auto fade = AnimatorController::Create("Fade", {{"Go", AnimatorParameterType::Trigger}},
                                         {{"A", stand}, {"B", attack}}, {{"A", "B", {If("Go")}, false, 1, 0.5f}});
  Animator* a = NewAnimator("fader", fade);
  a->SetTrigger("Go");
  h.Frame();
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  h.Frame();
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f / 1.5f, 1e-5f);
  h.Frame();
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 1.5f, 1e-5f);
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "");
}

// An animator whose transitions all wait on their conditions does no work on them until something
// changes; each change below, made once it has idled in Idle for a while, takes its transition on
// the next step.
TEST_F(AnimationTest, AnIdleAnimatorSeesEachChangeOnItsNextStep) {
  auto idle =
      AnimatorController::Create("Idle",
                                 {{"Run", AnimatorParameterType::Bool, true}, {"Go", AnimatorParameterType::Trigger}},
                                 {{"Idle", stand}, {"Running", attack}, {"Going", cast}},
                                 {{"Idle", "Running", {If("Run")}}, {"Idle", "Going", {If("Go")}}});
  struct Case {
    const char* change;
    std::function<void(Animator*)> act;
    const char* state;
  };
  const std::vector<Case> cases = {
      {"a bool set", [](Animator* a) { a->SetBool("Run", true); }, "Running"},
      {"a trigger set", [](Animator* a) { a->SetTrigger("Go"); }, "Going"},
      {"a restart, which brings back Run's default (true)",
       [](Animator* a) {
         a->SetEnabled(false);
         a->SetEnabled(true);
       },
       "Running"},
  };
  for (const Case& c : cases) {
    Animator* a = NewAnimator("idler", idle, false);
    a->SetBool("Run", false);
    h.RunFrames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << c.change;
    c.act(a);
    h.Frame();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.change;
    DestroyImmediate(a->gameObject());
  }
}

// An idle animator's clip gaining an event while it plays: the event fires as the clip passes it.
TEST_F(AnimationTest, AnEventAddedToAnIdleAnimatorsClipFires) {
  auto idle = AnimatorController::Create("Idle", {{"Run", AnimatorParameterType::Bool}},
                                         {{"Idle", stand}, {"Running", attack}}, {{"Idle", "Running", {If("Run")}}});
  Animator* a = NewAnimator("idler", idle);
  h.RunFrames(3);  // 0.75 s into the one-second Stand
  stand->AddEvent({0.9f, "Step", "late"});
  h.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"idler:Step(late)"});
  h.RunFrames(3);  // the next pass up to 0.75 s again
  EXPECT_EQ(log.size(), 1u);
  h.Frame();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, ControllerContentIsChecked) {
  struct Case {
    const char* what;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
  };
  const std::vector<Case> cases = {
      {"no state", {}, {}},
      {"a repeated state", {{"A", stand}, {"A", die}}, {}},
      {"to an unknown state", {{"A", stand}}, {{"A", "B", {}}}},
      {"from an unknown state", {{"A", stand}}, {{"B", "A", {}}}},
      {"an unknown parameter", {{"A", stand}, {"B", die}}, {{"A", "B", {If("Run")}}}},
      {"a trigger tested for not being set", {{"A", stand}, {"B", die}}, {{"A", "B", {IfNot("Go")}}}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(AnimatorController::Create("x", {{"Go", AnimatorParameterType::Trigger}}, c.states, c.transitions),
                 ArgumentException)
        << c.what;
  }
}

TEST_F(AnimationTest, DisablingResetsButKeepsWhatWasSetWhileOff) {
  Animator* a = NewAnimator("monster", hero);
  a->SetBool("Attack", true);
  h.RunFrames(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("NormalAttack"));
  a->gameObject()->SetActive(false);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Standing"));
  EXPECT_FALSE(a->GetBool("Attack"));
  a->SetTrigger("CastSpell");  // as a pooled object's activation does before the animator wakes
  a->gameObject()->SetActive(true);
  h.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("SpellCasting"));
}

// ---------------------------------------------------------------------------------------------
// Override controllers

TEST_F(AnimationTest, OverrideControllersReplacePlaceholderClips) {
  // The generic monster machine plays placeholders named after the clip kinds.
  Clip walk = MakeClip("Walk", 1, true), stun = MakeClip("Stun", 1, true), dieHolder = MakeClip("Die", 1, false);
  auto monster = AnimatorController::Create(
      "Monster", {{"Walk", AnimatorParameterType::Trigger}, {"Die", AnimatorParameterType::Trigger}},
      {{"Walk", walk}, {"Stun", stun}, {"Die", dieHolder}},
      {{"", "Walk", {If("Walk")}}, {"", "Die", {If("Die")}, false, 1, 0, false}});
  Clip orcWalk = MakeClip("orc_walk", 2, true), orcDie = MakeClip("orc_die", 0.5f, false);
  orcDie->AddEvent({0.25f, "OnDieAnimationEvent", "orc"});

  auto orc = std::make_shared<AnimatorOverrideController>(monster);
  // Replace by clip name, as the monsters do with their clip list; all at once.
  std::vector<AnimatorOverrideController::ClipPair> overrides = orc->GetOverrides();
  ASSERT_EQ(overrides.size(), 3u);
  for (auto& [original, replacement] : overrides) {
    if (original->name() == "Walk") replacement = orcWalk;
    if (original->name() == "Die") replacement = orcDie;
  }
  orc->ApplyOverrides(overrides);
  EXPECT_EQ(orc->GetOverride("Walk"), orcWalk);
  EXPECT_EQ(orc->GetOverride("Stun"), nullptr);
  EXPECT_EQ(orc->animationClips(), (std::vector<Clip>{orcWalk, stun, orcDie}));

  Animator* plain = NewAnimator("plain", monster);
  Animator* a = NewAnimator("orc", orc);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f) << "the orc's own walk";
  EXPECT_FLOAT_EQ(plain->GetCurrentAnimatorStateInfo(0).length, 1.0f) << "the base is untouched";
  a->SetTrigger("Die");
  h.RunFrames(3);  // the event at 0.25 s of the orc's die clip fires in the third frame
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Die"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"orc:OnDieAnimationEvent(orc)"});

  // A later change takes hold from the next frame.
  EXPECT_TRUE(orc->SetOverride("Die", nullptr));
  EXPECT_FALSE(orc->SetOverride("Jump", orcWalk));
  h.Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Clip events

TEST_F(AnimationTest, EventsFireOncePerPass) {
  struct Case {
    const char* what;
    float length;
    bool loop;
    float eventTime;
    std::vector<int> countAfterFrames;  // fired so far after frame 1, 2, ...
  };
  const std::vector<Case> cases = {
      // Quarter-second frames: [0, .25), [.25, .5), [.5, .75), ...
      {"looping, mid clip", 1, true, 0.5f, {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
      {"looping, at its end", 1, true, 1.0f, {0, 0, 0, 1, 1, 1, 1, 2}},
      {"looping, at its start", 1, true, 0.0f, {1, 1, 1, 1, 2, 2, 2, 2, 3}},
      {"once, at its end", 1, false, 1.0f, {0, 0, 0, 1, 1, 1, 1, 1}},
      {"once, mid clip", 1, false, 0.3f, {0, 1, 1, 1, 1, 1}},
      // 0.25 s frames over a 0.1 s clip: events at .05 and .15, then .25 to .45, then .55 and .65.
      {"looping, several passes a frame", 0.1f, true, 0.05f, {2, 5, 7}},
  };
  for (const Case& c : cases) {
    log.clear();
    Clip clip = MakeClip("clip", c.length, c.loop);
    clip->AddEvent({c.eventTime, "Hit", ""});
    auto ctrl = AnimatorController::Create("one", {}, {{"S", clip}}, {});
    Animator* a = NewAnimator("a", ctrl);
    for (size_t f = 0; f < c.countAfterFrames.size(); ++f) {
      h.Frame();
      EXPECT_EQ(log.size(), static_cast<size_t>(c.countAfterFrames[f])) << c.what << ", frame " << f + 1;
    }
    Destroy(a->gameObject());
    h.Frame();
  }
}

TEST_F(AnimationTest, SharedClipEventsCarryTheirObjectAndGoWithIt) {
  // Two fighters of one model share the attack clip; each adds its own event named after itself.
  auto swing = AnimatorController::Create("Swing", {}, {{"NormalAttack", attack}}, {});
  Animator* first = NewAnimator("fighter-1", swing);
  Animator* second = NewAnimator("fighter-2", swing);
  for (Animator* f : {first, second}) {
    const std::string& who = f->gameObject()->name();
    for (int twice = 0; twice < 2; ++twice) {  // set up twice: one event per fighter remains
      attack->RemoveEvents("OnAttackAnimationEvent", who);
      attack->AddEvent({attack->length() * 0.5f, "OnAttackAnimationEvent", who}, f->gameObject());
    }
  }
  ASSERT_EQ(attack->eventCount(), 2u);
  h.RunFrames(4);  // through 0.75 s
  EXPECT_EQ(log, (std::vector<std::string>{
                     "fighter-1:OnAttackAnimationEvent(fighter-1)", "fighter-1:OnAttackAnimationEvent(fighter-2)",
                     "fighter-2:OnAttackAnimationEvent(fighter-1)", "fighter-2:OnAttackAnimationEvent(fighter-2)"}))
      << "both events reach both fighters; each tells its own by the text";

  Destroy(first->gameObject());
  h.Frame();
  EXPECT_EQ(attack->eventCount(), 1u) << "the destroyed fighter's event went with it";
  EXPECT_EQ(attack->events()[0].stringParameter, "fighter-2");
  log.clear();
  h.RunFrames(6);  // the next pass
  EXPECT_EQ(log, std::vector<std::string>{"fighter-2:OnAttackAnimationEvent(fighter-2)"});

  // Events without an owner stay; removing by name and parameter leaves the others.
  attack->AddEvent({0.1f, "OnSound", ""});
  EXPECT_EQ(attack->RemoveEvents("OnAttackAnimationEvent", "fighter-2"), 1);
  EXPECT_EQ(attack->eventCount(), 1u);
}

TEST_F(AnimationTest, DispatchStopsOnceItsObjectIsInactive) {
  // A die clip shared by a pool of monsters carries one event per monster; the first one the dying
  // monster hears sends it back to the pool, and nothing more reaches it.
  auto dying = AnimatorController::Create("Dying", {}, {{"Die", die}}, {});
  std::vector<Animator*> pool;
  for (int i = 0; i < 3; ++i) {
    Animator* a = NewAnimator("monster-" + std::to_string(i), dying);
    a->gameObject()->SetActive(false);
    die->AddEvent({0.5f, "OnDieAnimationEvent", a->gameObject()->name()}, a->gameObject());
    pool.push_back(a);
  }
  GameObject* dyingOne = pool[1]->gameObject();
  auto* second = dyingOne->AddComponent<EventLog>();  // a second receiver on the same object
  second->log = &log;
  dyingOne->GetComponent<EventLog>()->then = [dyingOne](const AnimationEvent&) { dyingOne->SetActive(false); };
  dyingOne->SetActive(true);
  h.RunFrames(4);
  EXPECT_EQ(log, std::vector<std::string>{"monster-1:OnDieAnimationEvent(monster-0)"});
  EXPECT_FALSE(dyingOne->activeSelf());
}

TEST_F(AnimationTest, AnimatorsRunInCreationOrder) {
  Clip clip = MakeClip("c", 1, true);
  clip->AddEvent({0.1f, "Tick", ""});
  auto ctrl = AnimatorController::Create("c", {}, {{"S", clip}}, {});
  Animator* early = NewAnimator("early", ctrl);
  early->gameObject()->SetActive(false);
  NewAnimator("late", ctrl);
  early->gameObject()->SetActive(true);  // enabled after the later one
  h.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"early:Tick()", "late:Tick()"}));
}

// A handler run by one animator's step that stops a later animator keeps that one from stepping in
// the same frame: it hears no event, and its time stays at the start it was reset to. One stopped
// and started again is active when its turn comes, and steps from its reset start.
TEST_F(AnimationTest, AnAnimatorStoppedByAnEarlierOnesHandlerDoesNotStep) {
  Clip clip = MakeClip("c", 1, true);
  clip->AddEvent({0.1f, "Tick", ""});
  auto ctrl = AnimatorController::Create("c", {}, {{"S", clip}}, {});
  struct Case {
    const char* how;
    std::function<void(Animator*)> stop;
    std::vector<std::string> heard;
    float lateTime;  // negative: it is gone
  };
  const std::vector<Case> cases = {
      {"its object deactivated", [](Animator* a) { a->gameObject()->SetActive(false); }, {"early:Tick()"}, 0},
      {"disabled", [](Animator* a) { a->SetEnabled(false); }, {"early:Tick()"}, 0},
      {"disabled and enabled again",
       [](Animator* a) {
         a->SetEnabled(false);
         a->SetEnabled(true);
       },
       {"early:Tick()", "late:Tick()"},
       0.25f},
      {"destroyed (its memory lives to the end of the frame)",
       [](Animator* a) { DestroyImmediate(a->gameObject()); },
       {"early:Tick()"},
       -1},
  };
  for (const Case& c : cases) {
    log.clear();
    Animator* early = NewAnimator("early", ctrl);
    Animator* late = NewAnimator("late", ctrl);
    early->GetComponent<EventLog>()->then = [&](const AnimationEvent&) { c.stop(late); };
    h.Frame();
    EXPECT_EQ(log, c.heard) << c.how;
    DestroyImmediate(early->gameObject());
    if (c.lateTime < 0) continue;
    EXPECT_FLOAT_EQ(late->GetCurrentAnimatorStateInfo(0).normalizedTime, c.lateTime) << c.how;
    DestroyImmediate(late->gameObject());
  }
}

TEST_F(AnimationTest, ClipsByAddressAreSharedAssets) {
  AssetCatalog::RegisterAnimationClip("Assets/Anim/Orc_Die.anim", AnimationClip("Orc_Die", 1.2f));
  auto a = Assets::LoadAnimationClip("Assets/Anim/Orc_Die.anim");
  auto b = Assets::LoadAnimationClip("Assets/Anim/Orc_Die.anim");
  const Clip& first = a.WaitForCompletion();
  first->AddEvent({0.6f, "OnDieAnimationEvent", "x"});
  EXPECT_EQ(b.WaitForCompletion()->eventCount(), 1u);
  EXPECT_FLOAT_EQ(b.WaitForCompletion()->length(), 1.2f);
  a.Release();
  b.Release();
}

}  // namespace
}  // namespace engine
