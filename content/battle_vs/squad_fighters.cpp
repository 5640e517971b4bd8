// The squad battle's parts of the fighter models, and the arena skills' assets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/addresses.h"
#include "battle/core/battle_define.h"
#include "battle/core/combatant_model.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "content/battle_core/combatant_model_parts.h"
#include "content/battle_vs/battle_vs_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"

namespace content {

namespace {

using namespace engine;
using namespace combatant_parts;
using Palvex::Battle::BattleData::VSBattleAnimClipSO;
using Palvex::Battle::VSBattle::VSBattleAnimClipEvent;
using ClipType = VSBattleAnimClipEvent::ClipType;

// The authored looks: heroes with a campaign reach of 3.5 or more fight at range.
SquadFighterLook HeroLook(int heroId) {
  SquadFighterLook look;
  look.hero = true;
  look.ranged = RangedHero(heroId);
  // The look's remaining fields, deathClip and attackSound among them, keep the defaults of
  // SquadFighterLook.
  look.attackClip = HeroSwingSeconds(heroId);
  look.castClip = HeroCastSeconds(heroId);
  return look;
}

SquadFighterLook MonsterLook(int monsterId) {
  SquadFighterLook look;
  look.hero = false;
  const bool big = monsterId >= 23 && monsterId <= 29;
  look.attackClip = big ? 1.4f : 0.9f + 0.05f * static_cast<float>(monsterId % 4);
  look.deathClip = big ? 1.6f : 1.0f;
  return look;
}

// Skill numbers, not hero ids. RegisterBattleVSContent looks up 3 * id - 1 here, so a number that
// is not of that form never matches; 17 belongs to hero 6 and 74 to hero 25.
constexpr int kProjectileSkills[] = {17, 32, 35, 38, 74};

// The three sounds are made on the first call and shared by the fighters from then on. `ranged`
// matters for heroes only; a monster gets the claw whatever it says.
std::shared_ptr<const AudioClip> AttackSound(bool hero, bool ranged) {
  static const auto melee = std::make_shared<const AudioClip>(AudioClip{"Attack_Melee", 0.4f});
  static const auto shot = std::make_shared<const AudioClip>(AudioClip{"Attack_Shot", 0.3f});
  static const auto claw = std::make_shared<const AudioClip>(AudioClip{"Attack_Claw", 0.4f});
  return hero ? (ranged ? shot : melee) : claw;
}

// The clip lists made so far, one per model.
std::map<std::string, std::shared_ptr<const VSBattleAnimClipSO>>& ClipsByModel() {
  // A function-local static, so the map exists from its first use, whatever order the program's
  // globals are set up in. Callers get a reference and fill in the entries themselves.
  static std::map<std::string, std::shared_ptr<const VSBattleAnimClipSO>> made;
  return made;
}

}  // namespace

// The state machine is built once, by the lambda called on the spot, and the same object is handed
// to fighters of both kinds. Nothing in it may therefore depend on a model; lengths that differ by
// model belong in SquadFighterClips.
std::shared_ptr<const AnimatorController> SquadFighterController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto clip = [](const char* name, float length, bool loop) {
      return std::make_shared<AnimationClip>(name, length, loop);
    };
    using P = AnimatorParameterType;
    using M = AnimatorConditionMode;
    // Conditions below refer to these names by string, so a renamed parameter must be renamed
    // there too. The two Bools describe lasting conditions and are tested both ways, set to enter
    // and cleared to leave; the Triggers start one-off changes.
    std::vector<AnimatorParameter> parameters = {{"Stand", P::Trigger},  {"Run", P::Trigger},
                                                 {"Attack", P::Trigger}, {"CastSpell", P::Trigger},
                                                 {"Die", P::Trigger},    {"WaitToAttack", P::Bool},
                                                 {"Stun", P::Bool}};
    // Transitions name the state, the first string, which can differ from its clip's name: the
    // state NormalAttack holds the clip Attack, and SpellCasting holds CastSpell. Casting and
    // dying are the two clips that do not loop.
    std::vector<AnimatorState> states = {{"FightStanding", clip("FightStanding", 1, true)},
                                         {"Run", clip("Run", 0.7f, true)},
                                         {"NormalAttack", clip("Attack", 1, true)},
                                         {"WaitToAttack", clip("WaitToAttack", 1, true)},
                                         {"SpellCasting", clip("CastSpell", 1.2f, false)},
                                         {"Stun", clip("Stun", 1, true)},
                                         {"Death", clip("Death", 1, false)}};
    // A transition open from whatever state is current. `toSelf` decides whether it may restart
    // the state it leads to: a new Attack, CastSpell or Stand begins its clip again, while Death,
    // Run and Stun carry on undisturbed. Stun needs this most, since its Bool stays set and would
    // otherwise re-enter the state over and over.
    auto anyState = [](const char* to, std::vector<AnimatorCondition> conditions, bool toSelf) {
      AnimatorTransition t;
      t.to = to;
      t.conditions = std::move(conditions);
      t.canTransitionToSelf = toSelf;
      return t;
    };
    // The attack clip loops, so a fighter goes on swinging until WaitToAttack is set. The closing
    // true and 1 are an exit time of one full pass, which lets the swing finish before the rest
    // begins; the way back has none and is taken as soon as the Bool is cleared.
    AnimatorTransition rest{"NormalAttack", "WaitToAttack", {{M::If, "WaitToAttack"}}, true, 1};
    AnimatorTransition swing{"WaitToAttack", "NormalAttack", {{M::IfNot, "WaitToAttack"}}};
    AnimatorTransition stunOver{"Stun", "FightStanding", {{M::IfNot, "Stun"}}};
    // SpellCasting and Death have no transition of their own leading out, so a fighter stays there
    // until one of these any-state transitions fires. After a cast, some parameter such as Stand,
    // Run or Attack has to be set to move it on.
    std::vector<AnimatorTransition> transitions = {anyState("Death", {{M::If, "Die"}}, false),
                                                   anyState("Stun", {{M::If, "Stun"}}, false),
                                                   anyState("SpellCasting", {{M::If, "CastSpell"}}, true),
                                                   anyState("FightStanding", {{M::If, "Stand"}}, true),
                                                   anyState("Run", {{M::If, "Run"}}, false),
                                                   anyState("NormalAttack", {{M::If, "Attack"}}, true),
                                                   rest,
                                                   swing,
                                                   stunOver};
    return AnimatorController::Create("SquadFighter", std::move(parameters), std::move(states), std::move(transitions));
  }();
  return controller;
}

// Builds the clip list of one model, with clips named after model and type, the model name first
// and an underscore between. The list is new on each call; the caching by address is done in
// RegisterBattleVSContent.
std::shared_ptr<const VSBattleAnimClipSO> SquadFighterClips(const std::string& model, const SquadFighterLook& look) {
  auto clips = std::make_shared<VSBattleAnimClipSO>();
  auto add = [&](ClipType type, float length, bool loop, float eventAt = 0.5f) {
    const std::string name = model + "_" + VSBattleAnimClipEvent::TypeName(type);
    clips->AnimClipEvents.push_back({std::make_shared<AnimationClip>(name, length, loop), type, eventAt});
  };
  add(ClipType::FightStanding, 1.0f, true);
  add(ClipType::Run, 0.7f, true);
  add(ClipType::Attack, look.attackClip, true, 0.5f);
  add(ClipType::WaitToAttack, 1.0f, true);
  // Monsters get no CastSpell entry, so their list has six clips against a hero's seven, although
  // the shared controller has the SpellCasting state for both.
  if (look.hero) add(ClipType::CastSpell, look.castClip, false, 0.5f);
  add(ClipType::Stun, 1.0f, true);
  add(ClipType::Death, look.deathClip, false, 0.9f);
  return clips;
}

// Turns a bare model into a squad fighter: it picks one of three controllers from the look, gives
// it the parts peculiar to that kind, then sets the fields they have in common through the
// VSController base pointer. `hero` is tested before `ranged`, so a monster never becomes a ranged
// fighter.
void AddSquadFighterParts(GameObject* model, const SquadFighterLook& look,
                          std::shared_ptr<const VSBattleAnimClipSO> clips) {
  using namespace Palvex::Battle::VSBattle;
  // A child of this name already on the model is reused, but its position is overwritten with one
  // unit above the model's origin.
  GameObject* hitPoint = Palvex::Battle::FindOrAddChild(model, "HitDamagePoint");
  hitPoint->transform()->SetLocalPosition({0, 1, 0});
  VSController* fighter = nullptr;
  if (!look.hero) {
    auto* monster = model->AddComponent<MonsterVSController>();
    // A shadow that came with the model keeps its active state; one made here starts hidden.
    engine::Transform* found = model->transform()->Find("BlobShadow");
    GameObject* shadow = found ? found->gameObject() : GameObject::Create("BlobShadow", model->transform());
    if (!found) shadow->SetActive(false);  // shown by the fighter's Init
    monster->blobShadown = shadow;
    fighter = monster;
  } else if (look.ranged) {
    auto* hero = model->AddComponent<HeroRangedVSController>();
    GameObject* fire = Palvex::Battle::FindOrAddChild(model, "FirePoint");
    fire->transform()->SetLocalPosition({0, 1.2f, 0.5f});
    hero->FirePoint = fire;
    hero->PrfProjectilePs = Prefab("Shot", [](Transform* parent) { return Projectile("Shot", parent, 15, false); });
    fighter = hero;
  } else {
    auto* hero = model->AddComponent<HeroMeleeVSController>();
    hero->prfHitPs = Prefab("HitSlash", [](Transform* parent) { return OneShotVisual("HitSlash", parent, 0.4f); });
    fighter = hero;
  }
  fighter->runtimeAnimator = SquadFighterController();
  fighter->animClipSO = std::move(clips);
  if (look.attackSound) fighter->AudioClipAttack = AttackSound(look.hero, look.ranged);
  fighter->HitDamagePoint = hitPoint;
  // The controller is left switched off, so whoever puts the model into a fight has to enable it.
  fighter->SetEnabled(false);
}

// Registers what the squad battle and its lobbies load by address: the lobby popups, the fighter
// models of heroes and monsters, the heroes' skill visuals and the battle's result popups. It also
// hooks the squad parts into the shared combatant models.
void RegisterBattleVSContent() {
  RegisterSquadLobbyPickerContent();
  using Palvex::Battle::CombatantKind;
  Palvex::Battle::AddCombatantModelPart(Palvex::Battle::BattleKind::Squad,
                                        [](GameObject* model, const Palvex::Battle::CombatantModel& desc) {
                                          const SquadFighterLook look = desc.kind == CombatantKind::Hero
                                                                            ? HeroLook(desc.id)
                                                                            : MonsterLook(desc.id);
                                          // The reference points into the map, so filling `clips`
                                          // stores the list for later models with the same
                                          // address. The first look seen for an address thus fixes
                                          // its clips.
                                          auto& clips = ClipsByModel()[desc.address];
                                          if (!clips) clips = SquadFighterClips(desc.name, look);
                                          AddSquadFighterParts(model, look, clips);
                                        });
  for (int id = 1; id <= 25; ++id) {
    Palvex::Battle::RegisterCombatantModel(
        {content::kHeroPrefabPrefix + TwoDigits(id) + content::kPrefabExtension, "Hero_" + TwoDigits(id),
         CombatantKind::Hero, id});
    // One skill is registered per hero: hero 1 has skill 2, hero 6 has 17, a projectile, and hero
    // 25 has 74.
    const int skill = 3 * id - 1;
    const std::string address = content::kSkillPrefabPrefix + TwoDigits(skill) + content::kPrefabExtension;
    const std::string name = "Skill_" + TwoDigits(skill);
    const bool projectile =
        std::find(std::begin(kProjectileSkills), std::end(kProjectileSkills), skill) != std::end(kProjectileSkills);
    // `name` and `projectile` are captured by value because the builder outlives this pass of the
    // loop.
    AssetCatalog::RegisterPrefab(address, Prefab(name, [name, projectile](Transform* parent) {
                                   return projectile ? Projectile(name, parent, 18, true)
                                                     : OneShotVisual(name, parent, 1.0f);
                                 }));
  }
  for (int id = 1; id <= 30; ++id) {
    Palvex::Battle::RegisterCombatantModel({content::kMonsterPrefabPrefix + TwoDigits(id) + content::kPrefabExtension,
                                            "Monster_" + TwoDigits(id), CombatantKind::Monster, id});
  }
  RegisterSquadBattleScreenContent();
  RegisterSquadLobbyContent();
}

}  // namespace content
