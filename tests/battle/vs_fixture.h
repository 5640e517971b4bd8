// A small squad battlefield: 30 m by 20 m of walkable ground, the audio service, the squad content
// (its controller, clips, skill assets) and small tables:
//
//  - Heroes 1-3 with a CRIT DMG formula ATK * (1.5 + CRIT_DMG_Bonus); the test gives each hero its
//    attributes directly (HP, ATK, DEF, attack speed, crit rate, squad reach).
//  - The 25 arena skills (proactive, usage Arena), each with AbilityCountdown 5 and the values
//    below at level 1; Chance is 100 at level 1 and 0 at level 2 (formula 200 - 100 x level), so a
//    test picks a roll's outcome by the skill's level. Skill 1 is proactive with usage Both, skill
//    3 passive; the on-hit passives 9 (Chance 100, BonusDMG 50), 36 (Chance 100, ReduceDEF -10 %,
//    Duration 2) and 60 (Chance 100, BonusATKSpeed 25 %, Duration 2). Percent attributes as the
//    authored tables: 2-11, 14, 15, 17, 18, 21-24.
//      2  DMGByATK 200 {0}, Chance {1}, Duration 2 {2}     5  BonusDEF 50 {0}, Duration 4 {1}
//      8  Duration 5 {0}, Chance {1}, Duration 1 {2}       11 BonusATK 20 {0}, Duration 4 {1}
//      14 BonusATKSpeed 25 {0}, Duration 4 {1}             17 DMGByATK 160 {0}, Chance {1}, Duration 1 {2}
//      20 HealHP 20 {0}                                    23 DMGByATK 120 {0}, Chance {1}, ReduceATK -15 {2}, Duration
//      3 {3} 26 BonusATKSpeed 20 {0}, Duration 4 {1}             29 ReduceDEF -20 {0}, Duration 4 {1} 32 DMGByATK 170
//      {0}, ReduceATKSpeed -20 {1}, Duration 3 {2} 35 DMGByATK 90 {0}      38 DMGByATK 200 {0}         41 HealHP 5 {0},
//      Duration 4 {1} 44 BonusDEF 40 {0}, ReduceATK -20 {1}, Duration 5 {2} 47 DecreaseHP -20 {0}, HealHP 15 {1} 50
//      ImmuneToDamage 30 {0}, Duration 3 {1} 53 BonusDEF 35 {0}, Duration 4 {1}                  56 DMGByATK 170 {0},
//      Chance {1}, BonusATKSpeed 20 {2}, Duration 3 {3} 59 DMGByATK 160 {0}, Chance {1}, ReduceDEF -15 {2}, Duration 1
//      {3} 62 DMGByATK 180 {0}, Chance {1}, ReduceATKSpeed -20 {2}, Duration 3 {3} 65 DMGByATK 130 {0}     68
//      ReduceATKSpeed -25 {0}, Duration 3 {1} 71 DMGByATK 140 {0}     74 DMGByATK 210 {0}
//  - Monsters 1 (small) and 23 (big): HP 1000, Speed 1, DEF 0, ATK 10, ATK Speed 1, reach 2 at
//    every level.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_kind.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/observer_manager.h"
#include "battle/vs/hero/hero_cast_spell_module.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "battle/vs/skill_bar.h"
#include "battle/vs/state_machine/states.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "core_fixture.h"
#include "engine/navigation/navigation.h"
#include "foundation/common/helper.h"
#include "tools/battle/squad_fight.h"

namespace battle_test {

using namespace Palvex::Battle::VSBattle;
using Palvex::Battle::VSBattle::StateMachine::AttackingState;
using Palvex::Battle::VSBattle::StateMachine::SpellCastingState;
using Palvex::GameData::Data::HeroAttribute;
using Input = Palvex::Battle::VSBattle::VSBattleStateInput;

// The skill values of the header, as (attribute id, formula, format) per skill.
struct FixtureSkill {
  int id;
  std::vector<std::tuple<int, std::string, std::string>> values;
};

const std::vector<FixtureSkill>& ArenaSkills();

std::string SkillAddress(int id);

void ProvideSquadTables();

// A tower-defence part on a model, to be removed by the squad battle.
struct OtherKindPart : engine::Component, Palvex::Battle::IBattleKindComponent {
  Palvex::Battle::BattleKind GetBattleKind() const override;
};

// Stands in for the battle view's skill bar.
struct RecordingSkillBar : engine::Component, IArenaSkillBar {
  std::vector<std::pair<int32_t, float>> countdowns;
  std::vector<int32_t> disabled;
  void StartCountdownSkill(int32_t heroId, float seconds) override;
  void DisableSkill(int32_t heroId) override;
};

struct HeroSpec {
  int32_t heroId = 1;
  float hp = 1000, atk = 100, def = 0, atkSpeed = 1, critRate = 0, reach = 1.5f;
  std::vector<int32_t> skills;
  int32_t skillLevel = 1;
  bool ranged = false;
  bool attackSound = false;
  std::optional<int32_t> unlockedHeroId;  // default: a side-1 hero gets its own positive id, side 2 none
  engine::Vector3 scale = engine::Vector3::one();
};

class VSFixture : public CoreFixture {
 protected:
  void SetUp() override;

  static std::shared_ptr<const Palvex::Battle::BattleData::VSBattleAnimClipSO> Clips(
      const std::string& model, const content::SquadFighterLook& look) {
    static std::map<std::string, std::shared_ptr<const Palvex::Battle::BattleData::VSBattleAnimClipSO>> made;
    auto& clips = made[model];
    if (!clips) clips = content::SquadFighterClips(model, look);
    return clips;
  }

  // A model made as the battle view makes it: the other battle kind's part removed, a unique name.
  static engine::GameObject* Model(const std::string& name, int layer, const content::SquadFighterLook& look,
                                   engine::Vector3 position, engine::Vector3 scale) {
    engine::GameObject* model = engine::Instantiate(engine::Prefab(name, [=](engine::Transform* parent) {
      engine::GameObject* g = engine::GameObject::Create(name, parent);
      g->SetLayer(layer);
      g->transform()->SetLocalScale(scale);
      g->AddComponent<engine::Animator>();
      g->AddComponent<OtherKindPart>();
      content::AddSquadFighterParts(g, look, Clips(name, look));
      return g;
    }));
    model->SetActive(false);
    Palvex::Battle::RemoveOtherBattleKindComponents(model, Palvex::Battle::BattleKind::Squad);
    model->SetName(model->name() + "-" + Palvex::Common::Helper::GetUid());
    model->transform()->SetPosition(position);
    return model;
  }

  static std::shared_ptr<UnlockedSkill> ArenaSkill(int32_t skillId, int32_t level = 1);

  HeroVSController* Hero(int32_t team, engine::Vector3 position, HeroSpec desc = {});

  MonsterVSController* Monster(engine::Vector3 position, int32_t monsterId = 1, int32_t level = 1,
                               engine::Vector3 scale = engine::Vector3::one()) {
    content::SquadFighterLook look;
    look.hero = false;
    look.attackSound = false;
    engine::GameObject* model =
        Model("Monster", Palvex::Define::Id(Palvex::Define::PhysicsLayer::Monster), look, position, scale);
    auto* monster = model->GetComponent<MonsterVSController>();
    monster->Init(monsterId, level, 2, &observers_);
    model->SetActive(true);
    monster->SetEnabled(true);
    return monster;
  }

  // Each side gets the other as enemies and itself as allies.
  static void Face(const std::vector<VSController*>& side1, const std::vector<VSController*>& side2);

  // A fighter with these enemies holding the closest as its target, standing still (the search's
  // input is undone by EndGame, which keeps the target).
  static void Aim(VSController* fighter, const std::vector<VSController*>& enemies);

  static std::vector<int32_t> EffectIds(VSController* fighter);
  static float Lost(VSController* fighter);

  void Run(double seconds);

  ObserverManager observers_;
  int32_t nextUnlockedHeroId_ = 0;
};

}  // namespace battle_test
