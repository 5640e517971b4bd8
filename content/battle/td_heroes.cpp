// The tower-defence part of the 25 hero models "Assets/Prefabs/Heroes/Hero_NN.prefab" and the
// tower-defence skills' objects "Assets/Prefabs/Skills/Skill_NN.prefab" (the TD skill of hero n is
// skill 3n - 2).
//
//  - A hero model gets a tower-defence controller, disabled until the battle starts: the heroes
//    whose campaign reach is 3.5 or more (3, 5, 6, 7, 10 to 14, 16, 17, 23, 25) fire a pooled
//    projectile from a fire point 1.2 up and 0.5 ahead, the others hit in melee with a pooled hit
//    visual (0.4 s) and an attack sound. Each model has its clips (shared by all its copies) over
//    the one hero state machine: bools "Attack", "WaitToAttack", "CastSpell"; states FightStanding,
//    NormalAttack, WaitToAttack, SpellCasting playing the clips of those ClipType names; the swing
//    rests in WaitToAttack at the end of a pass while "WaitToAttack" holds; a cast is reached from
//    any state and ends into the attack (when "Attack" holds) or standing. The hit event of a swing
//    is at 0.5 of the clip (0.8 to 1.2 s long by model), the spell event at 0.5 of the cast.
//  - Point-area skills drop an object with a 2.5 radius hit 0.3 s after the cast; skills 28, 34 and
//    67 hit every 0.5 s for their duration (a 6 s visual), the others once (a 1.5 s visual). The two
//    instant skills (31, 46) are a 1 s visual shown on each receiver.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/addresses.h"
#include "battle/core/battle_kind.h"
#include "battle/core/combatant_model.h"
#include "battle/core/projectile_mover.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/hero/skill_aoe.h"
#include "content/battle/battle_content.h"
#include "content/battle/builders.h"
#include "content/battle_core/combatant_model_parts.h"
#include "engine/content/assets.h"

namespace content {

namespace {

using namespace engine;
using namespace combatant_parts;
using Palvex::TDBattle::HeroTDController;
using ClipType = HeroTDController::HeroAnimClipEvent::ClipType;

const std::vector<int> kRepeatedSkills = {28, 34, 67};

std::shared_ptr<const RuntimeAnimatorController> HeroController() {
  static const std::shared_ptr<const RuntimeAnimatorController> controller = [] {
    using M = AnimatorConditionMode;
    auto clip = [](const char* name, float length, bool loop) { return std::make_shared<AnimationClip>(name, length, loop); };
    std::vector<AnimatorParameter> parameters = {
        {"Attack", AnimatorParameterType::Bool}, {"WaitToAttack", AnimatorParameterType::Bool}, {"CastSpell", AnimatorParameterType::Bool}};
    std::vector<AnimatorState> states = {{"FightStanding", clip("FightStanding", 1, true)},
                                         {"NormalAttack", clip("Attack", 1, true)},
                                         {"WaitToAttack", clip("WaitToAttack", 1, true)},
                                         {"SpellCasting", clip("CastSpell", 1.2f, false)}};
    AnimatorTransition cast;
    cast.to = "SpellCasting";
    cast.conditions = {{M::If, "CastSpell"}};
    cast.canTransitionToSelf = false;
    std::vector<AnimatorTransition> transitions = {
        cast,
        {"FightStanding", "NormalAttack", {{M::If, "Attack"}}},
        {"NormalAttack", "WaitToAttack", {{M::If, "WaitToAttack"}}, true, 1},
        {"NormalAttack", "FightStanding", {{M::IfNot, "Attack"}}},
        {"WaitToAttack", "FightStanding", {{M::IfNot, "Attack"}}},
        {"WaitToAttack", "NormalAttack", {{M::IfNot, "WaitToAttack"}}},
        {"SpellCasting", "NormalAttack", {{M::IfNot, "CastSpell"}, {M::If, "Attack"}}},
        {"SpellCasting", "FightStanding", {{M::IfNot, "CastSpell"}}},
    };
    return std::shared_ptr<const RuntimeAnimatorController>(
        AnimatorController::Create("HeroTD", std::move(parameters), std::move(states), std::move(transitions)));
  }();
  return controller;
}

std::vector<HeroTDController::HeroAnimClipEvent> HeroClips(int heroId) {
  static std::map<int, std::vector<HeroTDController::HeroAnimClipEvent>> made;
  auto& clips = made[heroId];
  if (!clips.empty()) return clips;
  const std::string prefix = "Hero_" + TwoDigits(heroId) + "_";
  const float attack = HeroSwingSeconds(heroId);
  const float cast = HeroCastSeconds(heroId);
  clips = {{ClipType::FightStanding, std::make_shared<AnimationClip>(prefix + "FightStanding", 1.0f, true), 0.5f},
           {ClipType::Attack, std::make_shared<AnimationClip>(prefix + "Attack", attack, true), 0.5f},
           {ClipType::WaitToAttack, std::make_shared<AnimationClip>(prefix + "WaitToAttack", 1.0f, true), 0.5f},
           {ClipType::CastSpell, std::make_shared<AnimationClip>(prefix + "CastSpell", cast, false), 0.5f}};
  return clips;
}

}  // namespace

void AddHeroModelPart(GameObject* model, int heroId) {
  HeroTDController* hero = nullptr;
  if (RangedHero(heroId)) {
    auto* ranged = model->AddComponent<Palvex::TDBattle::HeroRangedTDController>();
    GameObject* fire = Palvex::Battle::FindOrAddChild(model, "FirePoint");
    fire->transform()->SetLocalPosition({0, 1.2f, 0.5f});
    ranged->FirePoint = fire;
    ranged->prfProjectilePs = Prefab("Shot", [](Transform* parent) { return Projectile("Shot", parent, 15, false); });
    hero = ranged;
  } else {
    auto* melee = model->AddComponent<Palvex::TDBattle::HeroMeleeTDController>();
    melee->prfHitPs = Prefab("HitSlash", [](Transform* parent) { return OneShotVisual("HitSlash", parent, 0.4f); });
    static const auto sound = std::make_shared<const AudioClip>(AudioClip{"Attack_Melee", 0.4f});
    melee->AudioClipAttack = sound;
    hero = melee;
  }
  hero->runtimeAnimator = HeroController();
  hero->HeroAnimClipEvents = HeroClips(heroId);
  hero->SetEnabled(false);
}

void RegisterTowerDefenceModelParts() {
  using Palvex::Battle::CombatantKind;
  Palvex::Battle::AddCombatantModelPart(Palvex::Battle::BattleKind::TowerDefence,
                                        [](GameObject* model, const Palvex::Battle::CombatantModel& desc) {
                                          if (desc.kind == CombatantKind::Hero) {
                                            AddHeroModelPart(model, desc.id);
                                          } else {
                                            AddMonsterModelPart(model, desc.id);
                                          }
                                        });
}

std::string HeroAddress(int heroId) { return kHeroPrefabPrefix + TwoDigits(heroId) + kPrefabExtension; }

std::string TDSkillAddress(int skillId) { return kSkillPrefabPrefix + TwoDigits(skillId) + kPrefabExtension; }

void RegisterHeroes() {
  RegisterTowerDefenceModelParts();
  for (int id = 1; id <= kHeroCount; ++id) {
    Palvex::Battle::RegisterCombatantModel({HeroAddress(id), "Hero_" + TwoDigits(id), Palvex::Battle::CombatantKind::Hero, id});
  }
}

void RegisterTDSkills() {
  for (int hero = 1; hero <= kHeroCount; ++hero) {
    const int skill = 3 * hero - 2;
    const std::string name = "Skill_" + TwoDigits(skill);
    const bool instant = skill == 31 || skill == 46;
    const bool repeated = std::find(kRepeatedSkills.begin(), kRepeatedSkills.end(), skill) != kRepeatedSkills.end();
    AssetCatalog::RegisterPrefab(TDSkillAddress(skill), Prefab(name, [name, instant, repeated](Transform* parent) {
                                   if (instant) return OneShotVisual(name, parent, 1.0f);
                                   GameObject* g = OneShotVisual(name, parent, repeated ? 6.0f : 1.5f);
                                   Palvex::TDBattle::SkillAOEController* aoe =
                                       repeated ? g->AddComponent<Palvex::TDBattle::SkillAOEContinuousController>()
                                                : g->AddComponent<Palvex::TDBattle::SkillAOEController>();
                                   aoe->radius = 2.5f;
                                   aoe->OffsetTimeToExcute = 0.3f;
                                   return g;
                                 }));
  }
}

}  // namespace content
