// The arena skills: each of the 25 cast in a small fight with its expected damage, heals, effects
// and effect object; the choice of a hero's arena skill; the cool-down and the skill bar; the
// automatic skill use.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "vs_fixture.h"

namespace battle_test {
namespace {

// Casts arena skills in staged fights and reads the outcome from lost HP, effect ids and the skill
// objects hanging under each fighter. Stage() builds the usual line-up, and the table tests call
// CastSpell() on the module directly, run the clock, compare and clear the fighters away before
// the next case. Later tests come in from outside, through player input, game start or the
// automatic use, to reach the choice of skill, the cool-down and the skill bar.
class VSSkillsTest : public VSFixture {
 protected:
  // The caster (ATK 100) at the origin with an ally that lost 500 of 1000 HP beside it; enemies
  // A (the target, 1.5 m away), B (1.9 m) and C (6 m), all with DEF 0 and standing still.
  struct Fight {
    // Plain pointers to fighters that live with their game objects; once those are destroyed, the
    // Fight must not be used again.
    HeroVSController* caster;
    HeroVSController* ally;
    MonsterVSController *a, *b, *c;
  };
  // The level decides the rolls: at 1 the chance effects are certain, at 2 they never come.
  Fight Stage(int32_t skillId, int32_t level = 1) {
    HeroSpec desc;
    desc.skills = {skillId};
    desc.skillLevel = level;
    desc.ranged = true;
    Fight f;
    f.caster = Hero(1, {0, 0, 0}, desc);
    f.ally = Hero(1, {-1.5f, 0, 0});
    // The wound leaves room for a heal, which then shows as a smaller loss: 500 lost and 200
    // healed reads 300.
    f.ally->GetStatsModule()->LostHP(500);
    f.a = Monster({1.5f, 0, 0});
    // Its distance is the root of 1.5² + 1.2² = 3.69, about 1.92, so an area of 2.5 around the
    // caster takes in B but not C.
    f.b = Monster({1.5f, 0, 1.2f});
    f.c = Monster({6, 0, 0});
    Aim(f.caster, {f.a, f.b, f.c});
    // The caster is in its own ally list, so a skill that looks for an ally also meets the caster
    // there.
    f.caster->SetAllies({f.caster, f.ally});
    return f;
  }
  // The names of the skill objects under a fighter.
  static int SkillObjectsUnder(VSController* fighter) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test. Direct children count, deeper ones do not.
    for (engine::Transform* child : fighter->transform()->children())
      n += child->gameObject()->name().rfind("Skill_", 0) == 0;
    return n;
  }
};

TEST_F(VSSkillsTest, EverySkillOfTheTable) {
  // The fighter that carries the skill object after the cast; None expects it on none of the three
  // that are checked.
  enum On { None, Self, Target, Ally };
  struct Case {
    int32_t skill;
    float lostA, lostB, lostC, lostSelf, lostAlly;  // the ally starts at 500 lost
    std::vector<int32_t> selfEffects, aEffects, bEffects;
    On object;
  };
  // Spell damage is DMGByATK % of ATK 100; DEF 0 takes it whole; chances are 100 at level 1.
  const std::vector<Case> cases = {
      {2, 200, 0, 0, 0, 500, {}, {15}, {}, Target},
      {5, 0, 0, 0, 0, 500, {9}, {}, {}, Self},
      {8, 0, 0, 0, 0, 500, {}, {}, {}, Self},
      {11, 0, 0, 0, 0, 500, {7}, {}, {}, Self},
      {14, 0, 0, 0, 0, 500, {5}, {}, {}, Self},
      {17, 160, 0, 0, 0, 500, {}, {15}, {}, None},
      {20, 0, 0, 0, 0, 300, {}, {}, {}, Ally},        // 20 % of its 1000 base HP
      {23, 120, 120, 0, 0, 500, {}, {8}, {8}, Self},  // A and B lie within 2.5
      {26, 0, 0, 0, 0, 500, {5}, {}, {}, Self},
      {29, 0, 0, 0, 0, 500, {}, {10}, {}, Target},
      {32, 170, 0, 0, 0, 500, {}, {6}, {}, None},
      {35, 90, 90, 90, 0, 500, {}, {}, {}, None},  // 3 enemies of 4 asked: all of them
      {38, 200, 0, 0, 0, 500, {}, {}, {}, None},
      {41, 0, 0, 0, 0, 500, {1}, {}, {}, Self},
      {44, 0, 0, 0, 0, 500, {9, 8}, {}, {}, Self},
      {47, 0, 0, 0, 200, 350, {}, {}, {}, Ally},  // 20 % of its current 1000; 15 % of base
      {50, 0, 0, 0, 0, 500, {17}, {}, {}, Self},
      {53, 0, 0, 0, 0, 500, {9}, {}, {}, Self},
      {56, 170, 0, 0, 0, 500, {5}, {}, {}, Self},
      {59, 160, 0, 0, 0, 500, {}, {15, 10}, {}, Target},
      {62, 180, 0, 0, 0, 500, {}, {6}, {}, Self},
      {65, 130, 130, 0, 0, 500, {}, {}, {}, Self},
      {71, 140, 140, 0, 0, 500, {}, {}, {}, Self},
      {74, 210, 0, 0, 0, 500, {}, {}, {}, None},
  };
  // Skill 68 is not in the table because its two victims are not fixed in advance; it has a block
  // of its own below.
  for (const Case& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.skill));
    Fight f = Stage(c.skill);
    f.caster->HeroCastSpellModule()->CastSpell();
    // Half a second lets the shots arrive while the listed effects and objects are still there.
    Run(0.5);
    EXPECT_FLOAT_EQ(Lost(f.a), c.lostA);
    EXPECT_FLOAT_EQ(Lost(f.b), c.lostB);
    EXPECT_FLOAT_EQ(Lost(f.c), c.lostC);
    EXPECT_FLOAT_EQ(Lost(f.caster), c.lostSelf);
    EXPECT_FLOAT_EQ(Lost(f.ally), c.lostAlly);
    // The order of the ids counts as well: skill 44 has to give 9 before 8.
    EXPECT_EQ(EffectIds(f.caster), c.selfEffects);
    EXPECT_EQ(EffectIds(f.a), c.aEffects);
    EXPECT_EQ(EffectIds(f.b), c.bEffects);
    EXPECT_TRUE(EffectIds(f.c).empty());
    EXPECT_EQ(SkillObjectsUnder(f.caster), c.object == Self ? 1 : 0);
    EXPECT_EQ(SkillObjectsUnder(f.a), c.object == Target ? 1 : 0);
    EXPECT_EQ(SkillObjectsUnder(f.ally), c.object == Ally ? 1 : 0);
    for (VSController* x : std::vector<VSController*>{f.caster, f.ally, f.a, f.b, f.c})
      engine::Destroy(x->gameObject());
    // Destroy() is followed by a frame so that the old fighters are gone before the next Stage()
    // uses their places.
    harness_.Frame();
  }
}

// The same casts as in the table with the chance at 0: skill 2 still takes 200 from A but no
// longer leaves effect 15. This keeps the damage independent of the roll.
TEST_F(VSSkillsTest, SkillsWithARollWithoutItsLuck) {
  struct Case {
    int32_t skill;
    float lostA;
    std::vector<int32_t> selfEffects, aEffects;
  };
  // Level 2: Chance 0. The damage and the projectile still come.
  const Case cases[] = {{2, 200, {}, {}},  {17, 160, {}, {}}, {23, 120, {}, {}},
                        {56, 170, {}, {}}, {59, 160, {}, {}}, {62, 180, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.skill));
    Fight f = Stage(c.skill, 2);
    f.caster->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    EXPECT_FLOAT_EQ(Lost(f.a), c.lostA);
    EXPECT_EQ(EffectIds(f.caster), c.selfEffects);
    EXPECT_EQ(EffectIds(f.a), c.aEffects);
    for (VSController* x : std::vector<VSController*>{f.caster, f.ally, f.a, f.b, f.c})
      engine::Destroy(x->gameObject());
    harness_.Frame();
  }
}

// The blocks leave their fighters standing, so each one checks just those it created itself.
TEST_F(VSSkillsTest, SkillsThatPickAmongTheEnemiesOrNeedSomeone) {
  {
    SCOPED_TRACE("68: two distinct living enemies, each its own effect");
    Fight f = Stage(68);
    f.caster->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    int slowed = 0;
    std::set<const void*> instances;
    for (MonsterVSController* m : {f.a, f.b, f.c}) {
      if (EffectIds(m) == std::vector<int32_t>{6}) {
        ++slowed;
        // The effects are alive at the same time, so equal addresses would mean one instance
        // shared by both monsters, and the set would hold 1 instead of 2.
        instances.insert(m->GetEffectModule()->SkillEffects()[0].get());
        EXPECT_EQ(SkillObjectsUnder(m), 1);
      }
    }
    EXPECT_EQ(slowed, 2);
    EXPECT_EQ(instances.size(), 2u);
  }
  {
    SCOPED_TRACE("35: six enemies, four distinct shots");
    Fight f = Stage(35);
    std::vector<VSController*> six = {f.a, f.b, f.c, Monster({7, 0, 2}), Monster({7, 0, -2}), Monster({8, 0, 0})};
    // Replaces the three enemies from Stage(). With six to choose from, the skill has to pick its
    // four, which the table case with three cannot show.
    f.caster->SetEnemies(six);
    f.caster->HeroCastSpellModule()->CastSpell();
    Run(1);
    int hit = 0;
    for (VSController* m : six) {
      if (Lost(m) > 0) {
        ++hit;
        // Exactly one shot each: an enemy picked twice would have lost 180.
        EXPECT_FLOAT_EQ(Lost(m), 90);
      }
    }
    EXPECT_EQ(hit, 4);
  }
  {
    SCOPED_TRACE("20 without a living ally: nothing, not even its object; 47: still the hero's HP");
    Fight f = Stage(20);
    // On top of the 500 already lost, this fells the ally. The caster is still alive in its own
    // ally list, yet skill 20 must not turn to itself instead.
    f.ally->GetStatsModule()->LostHP(1000);
    f.caster->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    EXPECT_EQ(SkillObjectsUnder(f.caster) + SkillObjectsUnder(f.ally), 0);
    Fight g = Stage(47);
    // Empties the list completely, the caster included; the price of 20 % of 1000 HP is still
    // paid.
    g.caster->SetAllies({});
    g.caster->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    EXPECT_FLOAT_EQ(Lost(g.caster), 200);
  }
  {
    SCOPED_TRACE("23 with nobody within 2.5: no damage, its object all the same");
    HeroSpec desc;
    desc.skills = {23};
    HeroVSController* hero = Hero(1, {0, 0, 8});
    hero = Hero(1, {0, 0, -8}, desc);
    MonsterVSController* far = Monster({5, 0, -8});
    // The hero does have a target, 5 away, which shows that skill 23 goes by distance and not by
    // who is aimed at.
    Aim(hero, {far});
    hero->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    EXPECT_FLOAT_EQ(Lost(far), 0);
    EXPECT_EQ(SkillObjectsUnder(hero), 1);
  }
  {
    SCOPED_TRACE("a targeted skill without a target does nothing");
    HeroSpec desc;
    desc.skills = {2};
    // This hero is never aimed at anyone, so it has no target when it casts.
    HeroVSController* hero = Hero(1, {4, 0, 8}, desc);
    hero->HeroCastSpellModule()->CastSpell();
    Run(0.5);
    EXPECT_EQ(SkillObjectsUnder(hero), 0);
  }
}

TEST_F(VSSkillsTest, LightningOfLuckIsActiveForItsSeconds) {
  Fight f = Stage(8);
  f.caster->HeroCastSpellModule()->CastSpell();
  // Stops the test before the index below could reach into an empty list.
  ASSERT_EQ(f.caster->GetActivationSkillModule()->ActivationSkills().size(), 1u);
  EXPECT_EQ(f.caster->GetActivationSkillModule()->ActivationSkills()[0]->SkillId(), 8);
  // The hero brought no other passive, so the list is empty once skill 8 has run out.
  Run(5.1);
  EXPECT_TRUE(f.caster->GetActivationSkillModule()->ActivationSkills().empty());
}

TEST_F(VSSkillsTest, AVisualOnAnotherFighterEndsWithItsTimeWhateverTheCaster) {
  // Skill 2's object sits on its target; its caster then drops out (deactivated) or goes.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "caster destroyed" : "caster deactivated");
    Fight f = Stage(2);
    f.caster->HeroCastSpellModule()->CastSpell();
    // The object must already hang on A when the caster goes, otherwise its later absence would
    // prove nothing.
    Run(0.2);
    ASSERT_EQ(SkillObjectsUnder(f.a), 1);
    if (destroyed) {
      engine::Destroy(f.caster->gameObject());
    } else {
      f.caster->gameObject()->SetActive(false);
    }
    // If the caster kept the time, it could stop along with the caster and leave the object on A
    // for good.
    Run(30);
    EXPECT_EQ(SkillObjectsUnder(f.a), 0);
    for (VSController* x : std::vector<VSController*>{f.ally, f.a, f.b, f.c}) engine::Destroy(x->gameObject());
    // In the other case the caster is already destroyed, and its pointer must not be touched
    // again.
    if (!destroyed) engine::Destroy(f.caster->gameObject());
    harness_.Frame();
  }
}

// List order decides, not the id: in {3, 14, 2} the passive 3 is passed over and 14 wins over 2.
// In {1, 3, 2} skill 1 is passed over too, as it is not for the arena alone.
TEST_F(VSSkillsTest, TheArenaSkillIsTheFirstProactiveOneForTheArenaOnly) {
  struct Case {
    std::vector<int32_t> skills;
    int32_t chosen;  // 0: none
  };
  // 1 is proactive for both battles, 3 passive.
  const Case cases[] = {{{1, 3, 2}, 2}, {{3, 14, 2}, 14}, {{1, 3}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    HeroSpec desc;
    desc.skills = c.skills;
    HeroVSController* hero = Hero(2, {0, 0, 0}, desc);
    EXPECT_EQ(hero->HaveSkill(), c.chosen != 0);
    // Asked only when a skill was chosen, since otherwise there is no id to compare.
    if (c.chosen) EXPECT_EQ(hero->GetCastSpellModule()->SkillId(), c.chosen);
    hero->OnGameReady();
    EXPECT_TRUE(hero->IsAutoSkill()) << "an opponent's hero switches it on, skill or not";
    // The switch and the routine are separate: without a skill the switch is on, but nothing runs.
    EXPECT_EQ(hero->IsAutoCastRunning(), c.chosen != 0);
    engine::DestroyImmediate(hero->gameObject());
  }
}

TEST_F(VSSkillsTest, ThePlayersCoolDownsAndFallsReachTheSkillBar) {
  auto* bar = engine::GameObject::Create("SkillBar")->AddComponent<RecordingSkillBar>();
  HeroSpec desc;
  desc.skills = {5};
  desc.heroId = 2;
  HeroVSController* mine = Hero(1, {0, 0, 0}, desc);
  desc.heroId = 3;
  HeroVSController* theirs = Hero(2, {0, 0, 4}, desc);
  // Both heroes cast, but the bar may hear of hero 2 alone; an entry for hero 3 would break the
  // comparison below.
  mine->HandleInput(Input::CastSpell);
  theirs->HandleInput(Input::CastSpell);
  EXPECT_EQ(bar->countdowns, (std::vector<std::pair<int32_t, float>>{{2, 5.0f}}));
  // The opponent falls first, so a report about it would put 3 in front of the 2.
  theirs->GetStatsModule()->LostHP(5000);
  mine->GetStatsModule()->LostHP(5000);
  EXPECT_EQ(bar->disabled, std::vector<int32_t>{2});
}

TEST_F(VSSkillsTest, TheAutomaticUseCastsEachSkillWhenItsRuleSays) {
  struct Case {
    const char* what;
    int32_t skill;
    std::function<void(HeroVSController* hero, HeroVSController* ally)> arrange;
    bool casts;
  };
  // The limits are strict. With 1000 HP, 20 % is 200: a loss of 200 does not trigger skill 20, 210
  // does. For 47 the limit is 150, so 160 is enough; for 41 it is 300, so 310 is.
  const Case cases[] = {
      {"20, allies below its HealHP 20 %", 20, [](auto*, auto* ally) { ally->GetStatsModule()->LostHP(200); }, false},
      {"20, an ally over it", 20, [](auto*, auto* ally) { ally->GetStatsModule()->LostHP(210); }, true},
      {"47, an ally over its HealHP 15 %", 47, [](auto*, auto* ally) { ally->GetStatsModule()->LostHP(160); }, true},
      {"41 at 30 % lost", 41, [](auto* hero, auto*) { hero->GetStatsModule()->LostHP(300); }, false},
      {"41 at 31 % lost", 41, [](auto* hero, auto*) { hero->GetStatsModule()->LostHP(310); }, true},
      {"ranged 38 with a target out of range", 38, [](auto*, auto*) {}, true},
      {"in-range 2 is left to the states", 2, [](auto*, auto*) {}, false},
      {"32 is never cast", 32, [](auto*, auto*) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroSpec desc;
    desc.skills = {c.skill};
    HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
    HeroVSController* ally = Hero(1, {-2, 0, 0});
    MonsterVSController* far = Monster({9, 0, 0});
    Aim(hero, {far});
    hero->SetAllies({hero, ally});
    // The wounds come before the switch, so the routine finds the finished situation from its
    // first look.
    c.arrange(hero, ally);
    hero->SetIsAutoSkill(true);
    Run(0.3);
    // A running cool-down is the sign that the skill was cast.
    EXPECT_EQ(hero->IsWaitSkillCountdown(), c.casts);
    for (VSController* x : std::vector<VSController*>{hero, ally, far}) engine::DestroyImmediate(x->gameObject());
  }
}

TEST_F(VSSkillsTest, SwitchingTheAutomaticUseOnTwiceLeavesOneRoutine) {
  HeroSpec desc;
  desc.skills = {38};
  HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
  hero->SetIsAutoSkill(true);
  hero->SetIsAutoSkill(true);
  // One switch-off has to undo two switch-ons; a second routine started over the first would go on
  // unnoticed by the flag.
  hero->SetIsAutoSkill(false);
  EXPECT_FALSE(hero->IsAutoCastRunning());
  // The target arrives only now, and skill 38 is cast at one out of range, so a routine left
  // behind would give itself away within the half second.
  Aim(hero, {Monster({9, 0, 0})});
  Run(0.5);
  EXPECT_FALSE(hero->IsWaitSkillCountdown()) << "no routine was left behind";
  hero->SetIsAutoSkill(true);
  // The counter-check: a live routine casts within 0.2 s, which gives the silence above its
  // meaning.
  Run(0.2);
  EXPECT_TRUE(hero->IsWaitSkillCountdown());
  hero->EndGame();
  EXPECT_FALSE(hero->IsAutoCastRunning());
}

}  // namespace
}  // namespace battle_test
