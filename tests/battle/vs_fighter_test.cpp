// The squad fighter: its body, range, agent and obstacle; targeting and its lists; damage, heals
// and their reports; stuns; clip events; the trigger relay; the monster pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "battle/vs/detect_enemy.h"
#include "engine/base/exceptions.h"
#include "vs_fixture.h"

namespace battle_test {
namespace {

using Palvex::Define::DamageType;

// Adds nothing to the fixture but a suite name. The inherited SetUp runs before each test, so a
// test starts with its own ground, tables and observer manager and makes the fighters it needs
// with Hero and Monster.
class VSFighterTest : public VSFixture {};

// Makes one fighter per case and compares its parts with the sizes worked out from the case's
// scale. The weights are world radii, so a local size is the world size divided by the scale: the
// hero at scale 2 has a local body radius of 0.6 / 2 = 0.3, which the engine doubles back to 0.6.
TEST_F(VSFighterTest, BodyRangeAgentAndObstacleCountInWorldUnits) {
  struct Case {
    const char* what;
    bool monster;
    int32_t id;
    float scale;
    float bodyWeight, agentWeight;
  };
  // Sizes are local: the engine scales them back up, so the world sizes stay those of scale 1.
  const Case cases[] = {
      {"hero", false, 1, 1, 0.6f, 0.7f},
      {"hero at scale 2", false, 1, 2, 0.6f, 0.7f},
      {"big monster 23", true, 23, 1, 0.6f, 0.65f},
      {"monster 30", true, 30, 1, 0.3f, 0.35f},
      {"monster 1 at scale 2", true, 1, 2, 0.3f, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vector3 scale{c.scale, c.scale, c.scale};
    HeroSpec desc;
    desc.scale = scale;
    desc.reach = 4.5f;
    // The two helpers return different controller types, so both are cast to the shared base for
    // the conditional to have one type.
    VSController* f = c.monster ? static_cast<VSController*>(Monster({0, 0, 0}, c.id, 1, scale))
                                : static_cast<VSController*>(Hero(1, {0, 0, 0}, desc));
    const float s = c.scale;
    // The model is built with a tower-defence part on purpose. Finding none here shows that it was
    // removed before the fighter was set up.
    EXPECT_EQ(f->gameObject()->GetComponent<OtherKindPart>(), nullptr);
    EXPECT_FLOAT_EQ(f->BodyCollider()->height(), 2 / s);
    // Only the 1 is divided by the scale, not the 0.1: at scale 1 the local centre is at 0.9, at
    // scale 2 it is at 0.5 - 0.1 = 0.4.
    EXPECT_FLOAT_EQ(f->BodyCollider()->center().y, 1 / s - 0.1f);
    EXPECT_FLOAT_EQ(f->BodyCollider()->radius(), c.bodyWeight / s);
    auto* range = f->AttackCollider()->GetComponent<engine::SphereCollider>();
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->isTrigger());
    EXPECT_EQ(f->AttackCollider()->layer(), 0);
    // A hero's reach comes from its spec and a monster's from the monster table, where it is 2 for
    // the three ids used here.
    const float reach = c.monster ? 2 : 4.5f;
    EXPECT_FLOAT_EQ(range->radius(), reach);
    // Unlike the body, the range is not divided by the scale. The hero at scale 2 still has a
    // radius of 4.5 and bounds 9 wide, so the range does not grow with the model.
    EXPECT_NEAR(range->bounds().size().x, 2 * reach, 1e-4f) << "the range is a world radius";
    engine::NavMeshAgent* agent = f->NavMeshAgent();
    // A standing fighter has its agent off and its obstacle on, so others path around it. Both are
    // checked before any enemy is set.
    EXPECT_FALSE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed(), 3);
    EXPECT_FLOAT_EQ(agent->height(), 2 / s);
    EXPECT_FLOAT_EQ(agent->radius(), c.agentWeight / s);
    EXPECT_EQ(agent->acceleration(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 360);
    EXPECT_EQ(agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink());
    engine::NavMeshObstacle* obstacle = f->NavMeshObstacle();
    EXPECT_TRUE(obstacle->enabled());
    EXPECT_EQ(obstacle->shape(), engine::NavMeshObstacleShape::Capsule);
    EXPECT_FLOAT_EQ(obstacle->radius(), f->BodyCollider()->radius());
    EXPECT_FLOAT_EQ(obstacle->height(), f->BodyCollider()->height());
    EXPECT_TRUE(obstacle->carving());
    EXPECT_FALSE(obstacle->carveOnlyStationary());
    EXPECT_FLOAT_EQ(obstacle->carvingMoveThreshold(), 0.2f);
    EXPECT_EQ(f->CurrentState(), f->StandingState());
    // The cases share the origin, so the fighter is destroyed and a frame is run before the next
    // one is made there.
    engine::Destroy(f->gameObject());
    harness_.Frame();
  }
}

// Distances from the hero are 9, 6 and 6, so the two nearer monsters tie and only their order in
// the enemy list can decide between them.
TEST_F(VSFighterTest, TheTargetIsTheClosestLivingEnemyTheEarlierOnATie) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  MonsterVSController* far = Monster({9, 0, 0});
  MonsterVSController* tieA = Monster({0, 0, 6});
  MonsterVSController* tieB = Monster({6, 0, 0});
  // The monsters already stand on the field, but the search looks at the list given by SetEnemies,
  // which is still empty.
  hero->FindNewTarget();
  EXPECT_EQ(hero->TargetEnemy(), nullptr) << "no enemies: no target and no input";
  EXPECT_EQ(hero->CurrentState(), hero->StandingState());

  hero->SetEnemies({far, tieA, tieB});
  EXPECT_EQ(hero->FindClosestEnemy(), tieA->gameObject());
  // The same monsters in another order give the other answer, which shows that the tie follows the
  // list and not the order of creation.
  hero->SetEnemies({far, tieB, tieA});
  EXPECT_EQ(hero->FindClosestEnemy(), tieB->gameObject());
  hero->FindNewTarget();
  // The target is 6 away and the default reach is 1.5, so the search sends the hero running
  // instead of attacking.
  EXPECT_EQ(hero->CurrentState(), hero->RunningState()) << "a target outside the range";

  // The death of an enemy that is not the target only takes it off the lists.
  far->GetStatsModule()->LostHP(5000);
  // The hero was never told of the death by the test: the lists follow from the HP loss alone, as
  // does the new target below.
  EXPECT_EQ(hero->AliveEnemies().size(), 2u);
  EXPECT_EQ(hero->TargetEnemy(), tieB->gameObject());
  // The target's death picks the closest one left; the last one's leaves none: TargetEnemyDead.
  tieB->GetStatsModule()->LostHP(5000);
  EXPECT_EQ(hero->TargetEnemy(), tieA->gameObject());
  tieA->GetStatsModule()->LostHP(5000);
  EXPECT_EQ(hero->TargetEnemy(), nullptr);
  EXPECT_EQ(hero->CurrentState(), hero->StandingState());
}

// The loop is started once with no enemies and left to run for a second. It must outlive those
// failed tries, because nothing starts it again after the monster is added.
TEST_F(VSFighterTest, TheSearchLoopKeepsTryingUntilThereIsAnEnemy) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  hero->TryLoopFindNewTarget();
  Run(1);
  EXPECT_EQ(hero->TargetEnemy(), nullptr);
  MonsterVSController* monster = Monster({1.5f, 0, 0});
  hero->SetEnemies({monster});
  // No search is called by hand here, so 0.15 s has to be long enough for the running loop to try
  // again.
  Run(0.15);
  EXPECT_EQ(hero->TargetEnemy(), monster->gameObject());
}

// Asking for as many enemies as there are, or more, gives the whole list in its own order. Asking
// for fewer draws at random without repeats, and an empty list gives an empty result.
TEST_F(VSFighterTest, RandomEnemiesAreDistinctAndAllWhenTooFewAreAsked) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  MonsterVSController* a = Monster({3, 0, 0});
  MonsterVSController* b = Monster({4, 0, 0});
  MonsterVSController* c = Monster({5, 0, 0});
  hero->SetEnemies({a, b, c});
  EXPECT_EQ(hero->GetRandomEnemies(5), (std::vector<VSController*>{a, b, c}));
  EXPECT_EQ(hero->GetRandomEnemies(3), (std::vector<VSController*>{a, b, c}));
  std::set<VSController*> seen;
  // If pairs are drawn evenly, a given enemy is left out of one draw with chance 1/3, and out of
  // all 30 with about 5e-15. The check after the loop therefore does not fail by bad luck in
  // practice.
  for (int i = 0; i < 30; ++i) {
    auto two = hero->GetRandomEnemies(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    seen.insert(two.begin(), two.end());
  }
  EXPECT_EQ(seen.size(), 3u) << "every enemy can be drawn";
  hero->SetEnemies({});
  EXPECT_TRUE(hero->GetRandomEnemies(2).empty());
}

// The heroes have 1000 HP each, so a loss of 10 is one percent. The steps lower the allies' HP
// little by little to reach a tie, then a difference of one point, then no living ally.
TEST_F(VSFighterTest, AllyQueriesSkipTheFallenAndKeepTheEarlierOnATie) {
  HeroVSController* me = Hero(1, {0, 0, 0});
  HeroVSController* a = Hero(1, {-2, 0, 0});
  HeroVSController* b = Hero(1, {-2, 0, 2});
  HeroVSController* dead = Hero(1, {-2, 0, 4});
  me->SetAllies({me, a, b, dead});
  // Four fighters are passed in and three are kept, because the list includes the hero itself. The
  // one called dead is still alive at this point.
  EXPECT_EQ(me->Allies().size(), 3u) << "never itself";
  dead->GetStatsModule()->LostHP(1000);
  // The fallen ally has the lowest HP of all, 0, so it would win here if the search did not skip
  // it. The other two tie at 1000.
  EXPECT_EQ(me->FindAllyLowestHP(), a) << "nobody lost anything: the first living ally";
  a->GetStatsModule()->LostHP(250);
  b->GetStatsModule()->LostHP(250);
  EXPECT_EQ(me->FindAllyLowestHP(), a);
  // One point is enough to break the tie: 749 against 750.
  b->GetStatsModule()->LostHP(1);
  EXPECT_EQ(me->FindAllyLowestHP(), b);
  // PercentHPLost: a 25, b 25 (25.1 cut), the fallen one not counted.
  EXPECT_TRUE(me->HaveAlliesHavePercentLostGreaterThan(24));
  // The comparison is strict and uses whole percents. The loss of 251 out of 1000 is cut from 25.1
  // to 25, and 25 is not greater than 25.
  EXPECT_FALSE(me->HaveAlliesHavePercentLostGreaterThan(25));
  // This brings a from 750 to exactly 0 and b from 749 below it. With no living ally the search
  // gives null and the percent query is false, even though each has lost everything.
  a->GetStatsModule()->LostHP(750);
  b->GetStatsModule()->LostHP(750);
  EXPECT_EQ(me->FindAllyLowestHP(), nullptr);
  EXPECT_FALSE(me->HaveAlliesHavePercentLostGreaterThan(0));
}

// Runs damage and heals in sequence on one hero and checks, after each, the single report and the
// HP missing. Damage is reported as a negative number and a heal as a positive one.
TEST_F(VSFighterTest, DamageAndHealsAreReportedAfterTheStatsChange) {
  RecordingObserver heard;
  observers_.AddMonsterTakenDamageObserver(&heard);
  HeroSpec desc;
  desc.def = 100;
  HeroVSController* hero = Hero(1, {2, 0, 1}, desc);
  int deaths = 0;
  hero->OnAllHealthPointRemovedEvent.Add([&](VSController*) { ++deaths; });
  // The value reported is the amount of this step alone, while lostAfter is the total HP missing
  // once it is done. The two differ when a heal is larger than the loss.
  struct Step {
    std::function<void()> act;
    float reported;
    DamageType type;
    float lostAfter;
  };
  // DEF 100 halves a hit (100 / (100 + 100)).
  const Step steps[] = {
      {[&] { hero->TakeDamage(DamageInfo(100, DamageType::Attack_Normal)); }, -50, DamageType::Attack_Normal, 50},
      {[&] { hero->TakeSpellDamage(60); }, -30, DamageType::Spell, 80},
      {[&] { hero->HealHPFlat(50); }, 50, DamageType::Heal, 30},
      {[&] { hero->HealHPFlat(50); }, 50, DamageType::Heal, 0},  // less was missing: still +50
      {[&] { hero->TakeSpellDamageByPercentHPCurrent(10); }, -50, DamageType::Spell, 50},  // 10 % of 1000, halved
      {[&] { hero->HealHPByPercentHPLost(50); }, 25, DamageType::Heal, 25},
      {[&] { hero->HealHPByPercentBaseHP(1); }, 10, DamageType::Heal, 15},
      {[&] { hero->HealHPByPercentHPCurrent(0.1f); }, 0.985f, DamageType::Heal, 14.015f},
  };
  // The steps share the hero, so each starts from the loss the one before left and their order
  // cannot change. The last one, for example, starts with 15 missing: 0.1 % of 985 is 0.985, which
  // leaves 14.015.
  for (const Step& s : steps) {
    heard.heard.clear();
    s.act();
    // The record is cleared before the step, so a size of one means exactly one report per action.
    // It also guards the index below.
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0].goj, hero->gameObject());
    EXPECT_NEAR(heard.heard[0].info.FinalDamage, s.reported, 1e-3f);
    EXPECT_EQ(heard.heard[0].info.DamageType, s.type);
    EXPECT_NEAR(Lost(hero), s.lostAfter, 1e-3f);
  }
  // A killing hit runs the death before its report; a hit on the dead runs it again.
  hero->TakeDamage(DamageInfo(5000, DamageType::Attack_Normal));
  // The hit of 5000 is halved to 2500, still far more than the 986 or so HP left.
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(hero->CurrentState(), hero->DyingState());
  // A dying fighter stops being an obstacle, so it no longer cuts a hole in the walkable mesh.
  EXPECT_FALSE(hero->NavMeshObstacle()->enabled());
  hero->TakeDamage(DamageInfo(10, DamageType::Attack_Normal));
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(hero->CurrentState(), hero->DyingState());
  // EndGame stands a dying fighter back up.
  hero->EndGame();
  EXPECT_EQ(hero->CurrentState(), hero->StandingState());
  EXPECT_TRUE(hero->VSAnimator()->GetBool("Stand"));
}

TEST_F(VSFighterTest, AStunHoldsWhileItsEffectDoesAndNeverOnTheDead) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  // A fresh list is built on every call, so the hero and the monster do not share effect objects.
  // Value 19 is the duration, here 1 second, which is why the runs of 1.1 s below see the effect
  // end.
  auto stun = [] { return SkillEffectList{Timed(15, {Value(19, 1)})}; };
  hero->GetEffectModule()->AddEffect(stun());
  harness_.Frame();
  EXPECT_EQ(hero->CurrentState(), hero->StunningState());
  EXPECT_TRUE(hero->VSAnimator()->GetBool("Stun"));
  Run(1.1);
  EXPECT_EQ(hero->CurrentState(), hero->StandingState());
  EXPECT_FALSE(hero->VSAnimator()->GetBool("Stun"));

  // A monster: a fallen hero's death clip would take it off the field before the stun ends.
  MonsterVSController* monster = Monster({3, 0, 0});
  monster->GetStatsModule()->LostHP(2000);
  monster->GetEffectModule()->AddEffect(stun());
  harness_.Frame();
  // The effect itself is still added and times out as usual on the dead. Only the state is left
  // alone, so the list and the state are checked separately.
  EXPECT_EQ(EffectIds(monster), std::vector<int32_t>{15});
  EXPECT_EQ(monster->CurrentState(), monster->DyingState()) << "added at 0 HP: nothing fed";
  Run(1.1);
  EXPECT_TRUE(EffectIds(monster).empty());
  EXPECT_EQ(monster->CurrentState(), monster->DyingState()) << "removed at 0 HP: nothing fed";
}

// Fighters of one model share their clips, so a clip carries the events of several fighters at
// once. The owner's name in the string parameter tells them apart, and the test counts events by
// function and owner.
TEST_F(VSFighterTest, ClipEventsNameTheirFighterAndAreNotDoubledByASecondInit) {
  HeroVSController* a = Hero(1, {0, 0, 0});
  HeroVSController* b = Hero(1, {0, 0, 3});
  const auto& clips = a->animClipSO->AnimClipEvents;
  // Counts over all clips of the model, passing over entries without a clip. Each comparison
  // yields a bool that is added as 0 or 1.
  auto countFor = [&](const std::string& fn, const std::string& owner) {
    int n = 0;
    for (const auto& entry : clips) {
      if (!entry.Clip) continue;
      for (const auto& e : entry.Clip->events()) n += e.functionName == fn && e.stringParameter == owner;
    }
    return n;
  };
  for (const char* fn : {"OnAttackAnimationEvent", "OnSpellAnimationEvent", "OnDieAnimationEvent"}) {
    EXPECT_EQ(countFor(fn, a->gameObject()->name()), 1) << fn;
    EXPECT_EQ(countFor(fn, b->gameObject()->name()), 1) << fn;
  }
  // A second Init under the same name replaces its own events and keeps the other fighter's.
  a->Init(1, 1, 1, {{1, 1000}, {3, 100}, {9, 1.5f}}, {}, &observers_);
  // Two here would mean that the second Init added to the old events, and one clip pass would then
  // strike twice. Zero for the other hero would mean that it cleared events it does not own.
  EXPECT_EQ(countFor("OnAttackAnimationEvent", a->gameObject()->name()), 1);
  EXPECT_EQ(countFor("OnAttackAnimationEvent", b->gameObject()->name()), 1);
}

// The event is passed in by hand and no frame runs, so nothing but these calls can hurt the
// monster. It must meet two conditions to count: the fighter is attacking and the name is its own.
TEST_F(VSFighterTest, AnAttackEventReachesOnlyItsOwnAttackingFighter) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  MonsterVSController* monster = Monster({1.2f, 0, 0});
  Aim(hero, {monster});
  engine::AnimationEvent e;
  e.functionName = "OnAttackAnimationEvent";
  e.stringParameter = hero->gameObject()->name();
  hero->OnAnimationEvent(e);
  EXPECT_EQ(Lost(monster), 0) << "not attacking: ignored";
  // The state is set directly, without going through a search or an input, so that only the name
  // is left to decide the next two calls.
  hero->ChangeState(hero->CurrentState(), hero->AttackingState());
  e.stringParameter = monster->gameObject()->name();
  hero->OnAnimationEvent(e);
  EXPECT_EQ(Lost(monster), 0) << "another fighter's event: ignored";
  e.stringParameter = hero->gameObject()->name();
  hero->OnAnimationEvent(e);
  // ATK 100 with a crit rate of 0 against DEF 0 takes off the full 100. The loss also shows that
  // the two ignored events before it added nothing.
  EXPECT_FLOAT_EQ(Lost(monster), 100);
}

// Two sources feed the range list, an overlap query made by hand and the trigger's enter and exit.
// The test checks that they do not list a fighter twice and that an exit clears it.
TEST_F(VSFighterTest, TheRangeListsAFighterOnceAndForgetsItWhenItLeaves) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  MonsterVSController* monster = Monster({1.5f, 0, 0});
  MonsterVSController* dead = Monster({0, 0, 1.5f});
  dead->GetStatsModule()->LostHP(5000);
  hero->SetEnemies({monster});
  // A release: the overlap query lists it at once, the trigger's enter follows next Physics phase.
  hero->ManualAddEnemiesInMyAreaAttack();
  // The dead monster was never given as an enemy either, so the query goes by what is inside the
  // range and not by the enemy list.
  EXPECT_EQ(hero->EnemiesInMyAreaAttack().size(), 2u) << "the query lists the dead too";
  hero->FindNewTarget();
  EXPECT_EQ(hero->CurrentState(), hero->AttackingState());
  // Gives the Physics phase time to send the trigger's enter for the monster that the query
  // already listed.
  harness_.RunFrames(2);
  EXPECT_EQ(std::count_if(hero->EnemiesInMyAreaAttack().begin(), hero->EnemiesInMyAreaAttack().end(),
                          [&](const auto& r) { return r.get() == monster->gameObject(); }),
            1);
  // It leaves: one exit, and it no longer counts as in range.
  monster->transform()->SetPosition({8, 0, 0});
  harness_.RunFrames(2);
  // The monster is still alive and still the target, 8 away against a reach of 1.5, so the hero
  // goes from attacking back to running.
  EXPECT_FALSE(hero->IsTargetInMyAreaAttack());
  EXPECT_EQ(hero->CurrentState(), hero->RunningState());

  // The relay reports a fallen fighter's exit, never its entry.
  MonsterVSController* other = Monster({-8, 0, 0});
  std::vector<engine::GameObject*> entered, left;
  auto* relay = hero->AttackCollider()->GetComponent<VSDetectEnemyEnterExit>();
  // These listeners only record. They are added after the earlier moves, so both lists start
  // empty.
  relay->OnEnemyEnter.Add([&](engine::GameObject* g) { entered.push_back(g); });
  relay->OnEnemyExit.Add([&](engine::GameObject* g) { left.push_back(g); });
  other->GetStatsModule()->LostHP(5000);
  other->transform()->SetPosition({0.5f, 0, 0});
  harness_.RunFrames(2);
  EXPECT_TRUE(std::find(entered.begin(), entered.end(), other->gameObject()) == entered.end());
  // Restoring HP makes it count as living again, but it is already inside. It has to go out and
  // come back for the trigger to see a new entry.
  other->GetStatsModule()->ResetHP();
  other->transform()->SetPosition({-8, 0, 0});
  harness_.RunFrames(2);
  other->transform()->SetPosition({0.5f, 0, 0});
  harness_.RunFrames(2);
  EXPECT_FALSE(std::find(entered.begin(), entered.end(), other->gameObject()) == entered.end());
  other->GetStatsModule()->LostHP(5000);
  other->transform()->SetPosition({-8, 0, 0});
  harness_.RunFrames(2);
  EXPECT_FALSE(std::find(left.begin(), left.end(), other->gameObject()) == left.end());
}

// A pool is found by monster id and level together. The test goes through a refused fill, a
// refused duplicate, the lookups, and one full round of a monster from release to death and back
// to its pool.
TEST_F(VSFighterTest, MonsterPoolsAreKeptPerMonsterAndLevel) {
  // The builder runs for each copy made. It adds a tower-defence part so that the check below can
  // show that the pool strips it, as the squad model helper does.
  auto prefab = engine::Prefab("Monster_Test", [](engine::Transform* parent) {
    engine::GameObject* g = engine::GameObject::Create("Monster_Test", parent);
    g->SetLayer(Palvex::Define::Id(Palvex::Define::PhysicsLayer::Monster));
    g->AddComponent<engine::Animator>();
    g->AddComponent<OtherKindPart>();
    content::SquadFighterLook look;
    look.hero = false;
    look.attackSound = false;
    content::AddSquadFighterParts(g, look, Clips("Monster_Test", look));
    return g;
  });
  VSMonsterObjectPooler orphan(1, prefab, nullptr, 1, 2);
  // A plain EXPECT_THROW could not check the message, so the exception is caught by hand. Reaching
  // the line after the call means that nothing was thrown.
  try {
    orphan.AddPoolObject(1);
    ADD_FAILURE() << "no observers: refused";
  } catch (const engine::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Need SetObsMng first");
  }
  // The refusal comes before anything is kept, so the pool stays empty.
  EXPECT_EQ(orphan.CountPoolObject(), 0);

  VSMonsterObjectPoolers pools;
  pools.Add(std::make_unique<VSMonsterObjectPooler>(1, prefab, &observers_, 4, 2)).AddPoolObject(2);
  pools.Add(std::make_unique<VSMonsterObjectPooler>(1, prefab, &observers_, 8, 2)).AddPoolObject(2);
  // Monster 1 at level 8 already has a pool, so the second is refused and the count below stays at
  // two. The same monster at another level is accepted.
  EXPECT_THROW(pools.Add(std::make_unique<VSMonsterObjectPooler>(1, prefab, &observers_, 8, 2)),
               engine::ArgumentException);
  ASSERT_EQ(pools.Count(), 2u);
  MonsterVSController* low = pools.Find(1, 4)->GetPooledObject();
  MonsterVSController* high = pools.Find(1, 8)->GetPooledObject();
  EXPECT_EQ(low->Level(), 4);
  EXPECT_EQ(high->Level(), 8);
  EXPECT_FALSE(low->gameObject()->activeSelf()) << "handed out inactive";
  EXPECT_EQ(low->gameObject()->GetComponent<OtherKindPart>(), nullptr);
  EXPECT_TRUE(low->enabled());
  // The names must differ because the copies share clips, and clip events find their fighter by
  // name.
  EXPECT_NE(low->gameObject()->name(), high->gameObject()->name());
  EXPECT_EQ(low->gameObject()->name().rfind("Monster_Test(Clone)-", 0), 0u) << "the template's name and a GUID";
  EXPECT_EQ(pools.PoolOf(*high), pools.Find(1, 8));
  // The level has to match exactly: with pools at 4 and 8, asking for 5 does not fall back to
  // either.
  EXPECT_EQ(pools.Find(1, 5), nullptr);

  // Released, killed, reset and pooled again: it comes back whole, at its own level.
  low->gameObject()->SetActive(true);
  low->GetStatsModule()->LostHP(5000);
  EXPECT_EQ(low->CurrentState(), low->DyingState());
  // ResetCtrl comes before the return to the pool, while the monster is still dying. The checks
  // after both calls find it standing with its full 1000 HP.
  low->ResetCtrl();
  pools.PoolOf(*low)->SetBackToPool(low);
  EXPECT_EQ(low->CurrentState(), low->StandingState());
  EXPECT_FLOAT_EQ(low->GetStatsModule()->HP(), 1000);
  EXPECT_EQ(pools.Find(1, 4)->GetPooledObject(), low);
}

// The two kinds end differently: the hero's object is destroyed, while the monster only raises its
// event and leaves the rest to whoever listens.
TEST_F(VSFighterTest, TheEndOfTheDeathClipTakesAHeroAwayAndHandsAMonsterBack) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  HeroVSController* mate = Hero(1, {0, 0, 3});  // shares the model's clips
  MonsterVSController* monster = Monster({4, 0, 0});
  std::vector<MonsterVSController*> done;
  monster->OnDieAnimationCompleteEvent.Add([&](MonsterVSController* m) { done.push_back(m); });
  // A raw pointer would dangle once the hero is destroyed. The reference turns false instead, so
  // it can be tested after the clip has ended.
  engine::Ref<HeroVSController> heroRef(hero);
  hero->GetStatsModule()->LostHP(5000);
  monster->GetStatsModule()->LostHP(5000);
  // At 0.5 s the event at 0.9 s has not come yet. The next run brings the total to 1.1 s, past it.
  Run(0.5);
  EXPECT_TRUE(heroRef);
  EXPECT_TRUE(done.empty());
  Run(0.6);  // the 1 s death clip's event at 90 %
  EXPECT_FALSE(heroRef);
  EXPECT_TRUE(mate->IsAlive()) << "its clip events are its own";
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done[0], monster);
  EXPECT_TRUE(monster->gameObject()->activeSelf()) << "nobody pooled it: it stays, dying";
  EXPECT_EQ(monster->CurrentState(), monster->DyingState());
}

// Side 1 gets the blue bar and side 2 the red one. The boss part sets 40 % of 1000 HP, which is
// 400, and expects no HP change event for it, so a listener on that event does not learn of the
// new value.
TEST_F(VSFighterTest, TheBarsColourBySideAndTheBossCarriesItsHP) {
  EXPECT_EQ(Hero(1, {0, 0, 0})->GetHPBarFillColor(), Palvex::Define::Color::HPBlue);
  EXPECT_EQ(Hero(2, {0, 0, 3})->GetHPBarFillColor(), Palvex::Define::Color::HPRed);
  MonsterVSController* boss = Monster({3, 0, 0}, 23);
  int events = 0;
  boss->GetStatsModule()->OnHPChangedEvent.Add([&](engine::GameObject*) { ++events; });
  boss->SetCurrentHPByPercent(40);
  EXPECT_FLOAT_EQ(boss->GetStatsModule()->HP(), 400);
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace battle_test
