// The authored content of the squad battle: what a hero or monster model carries for it, on the
// model templates both battle kinds share (battle/core/combatant_model.h), and the arena skills'
// effect objects and projectiles.
//
//  - Every model of the hero and monster tables ("Assets/Prefabs/Heroes/Hero_NN.prefab",
//    "Assets/Prefabs/Monsters/Monster_NN.prefab") gets a fighter controller, disabled until the
//    battle has initialised it: heroes whose campaign reach is 3.5 or more fight at range (a pooled
//    projectile from a fire point), the others in melee (a pooled hit particle); monsters fight in
//    melee. Each model has its own clips (shared by every fighter of the model) on the one template
//    controller, a hit point 1 m up, an attack sound, and monsters a ground shadow.
//  - The arena skills' assets ("Assets/Prefabs/Skills/Skill_NN.prefab", the arena skill of hero n
//    being skill 3n - 1): a particle effect, or for the projectile skills (17, 32, 35, 38, 74) a
//    projectile made inactive so that its caster places it before it wakes.
//  - The template controller: triggers "Stand", "Run", "Attack", "CastSpell", "Die", bools
//    "WaitToAttack" and "Stun"; states FightStanding, Run, NormalAttack, WaitToAttack,
//    SpellCasting, Stun and Death playing the clips of those type names, reached from any state by
//    their trigger (Die first, then the stun while "Stun" holds); the swing rests in WaitToAttack
//    at the end of a pass while "WaitToAttack" holds, and the stun ends into FightStanding.
//  - The squad battle scene (build index 10, BuildSquadBattleScene: the field, the four spawn
//    layouts, the battle screen and the view) and its popups: the arena's victory, the defeat of
//    every mode, the loot fight's victory, and the map-source prop (squad_battle_scene.cpp). The
//    pause popup and the battle result popup the squad battle opens are the battle screen's, shared
//    with the tower-defence battle (content::RegisterBattleContent registers them).
#pragma once

#include <memory>
#include <string>

#include "battle/vs/vs_battle_anim_clip.h"
#include "engine/animation/animator.h"

namespace engine {
class GameObject;
}

namespace content {

// How a fighter model looks to the squad battle.
struct SquadFighterLook {
  bool hero = true;
  bool ranged = false;
  float attackClip = 1.0f;  // seconds
  float castClip = 1.2f;
  float deathClip = 1.0f;
  bool attackSound = true;
};

// The one template controller of every fighter model.
std::shared_ptr<const engine::AnimatorController> SquadFighterController();
// A clip list for one model (clips named "<model>_<Type>"), shared by every fighter made from it.
std::shared_ptr<const Palvex::Battle::BattleData::VSBattleAnimClipSO> SquadFighterClips(const std::string& model,
                                                                                        const SquadFighterLook& look);
// Adds the squad battle's parts to a model body (an object with an animator on the Hero or Monster
// layer): the controller of its kind, disabled, with its clips, hit point, sound and templates.
void AddSquadFighterParts(engine::GameObject* model, const SquadFighterLook& look,
                          std::shared_ptr<const Palvex::Battle::BattleData::VSBattleAnimClipSO> clips);

// The challenge and boss-castle lobbies (challenge_lobby_scene.cpp, boss_castle_lobby_scene.cpp).
void BuildChallengeScene();
void BuildBossCastleScene();
// Their pickers and the ticket hint popup (squad_lobby_pickers.cpp; part of
// RegisterBattleVSContent).
void RegisterSquadLobbyPickerContent();

// Registers every model part, skill asset and popup above (again harmlessly).
void RegisterBattleVSContent();

// Builds the squad battle scene.
void BuildSquadBattleScene();
// The squad battle's popups and the map-source prop (part of RegisterBattleVSContent).
void RegisterSquadBattleScreenContent();
// The squad lobbies' popups (squad_lobby_content.h; part of RegisterBattleVSContent).
void RegisterSquadLobbyContent();

}  // namespace content
