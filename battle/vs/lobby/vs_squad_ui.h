// VSSquadUI: the squad set-up panel every squad-battle lobby shows before a fight. It lists the
// player's unlocked heroes in a pick list, holds a row of numbered squad slots (slot number =
// holder index + 1), shows the squad's power, and saves the squad on the game server before a fight
// when it differs from the one saved last (VSBattleManager.BattleVSFightSquadPositions).
//
// Rules it keeps:
//  - An unlocked hero is either in a slot (its pick-list frame hidden) or in the pick list (frame
//    shown), never both; a holder holds at most one hero frame; squadHeroFrames has one entry per
//    filled slot, in the order the heroes were put there.
//  - A pick-list click puts the hero into the lowest-numbered empty slot; the others keep theirs.
//    With every slot filled it changes nothing. AfterOnClickToAddSquad runs after every add click.
//  - A slot click takes the hero out; the emptied slot keeps its number, nobody moves.
//  - The power label is the plain decimal sum of the squad's hero powers ("0" when empty).
//  - UpdateBattleVSFightSquad sends the squad (slot numbers from the holders) only when it is not
//    equal to the saved one: equal means the same length and, for every entry, the first saved
//    entry of the same hero has the same slot; the order of the entries does not matter. A refused
//    save completes normally and leaves the saved squad as it was (the transport has reacted).
//  - Which holder a frame sits in is read from squadHeroFrames (the frame's parent), never from the
//    holders' children, so a frame destroyed this frame (destruction is deferred) frees its slot at
//    once.
//  - When the panel is destroyed every pick-list frame gives back its loaded images; slot frames
//    give back their own when they are destroyed.
// Layout, templates and holders are the scene's. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/hero_frames.h"

namespace Palvex::VSBattle {

class VSSquadUI : public engine::Component {
 public:
  using SquadPosition = GameData::Data::SquadPosition;
  using HeroFrameSmall = GUI::Common::HeroFrameSmall;

  // Set in the scene.
  engine::Ref<engine::Text> textPower;
  engine::Ref<engine::GameObject> selectHeroesContentWrapper;
  // Cloned for every pick-list frame, slot frame and opponent hero frame.
  engine::Prefab prfHeroFrameSmall;
  // The slot holders; slot number = index + 1.
  std::vector<engine::Ref<engine::GameObject>> squadHeroePositions;
  // The lobby wires its handler.
  engine::Ref<engine::Button> btnBack;

  // Filled by code.
  std::vector<engine::Ref<HeroFrameSmall>> squadHeroFrames;
  std::vector<engine::Ref<HeroFrameSmall>> notSquadHeroFrames;
  std::vector<int32_t> unlockedHeroIds;

  // Fills the slots from a saved squad (slot = Position). A position without a holder raises
  // ArgumentOutOfRangeException; an unlocked hero the player does not hold, KeyNotFoundException.
  void InitPlayerSquad(const std::vector<SquadPosition>& squadPositions);
  // One pick-list frame per unlocked hero (the hero manager's order), those of the squad hidden.
  void InitPlayerSelectHero(const std::vector<SquadPosition>& squadPositions);
  void CalculatePlayerPower();
  // A hero frame under `parent`, stretched over it.
  HeroFrameSmall* InstantiateSquadElement(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId,
                                          engine::Transform* parent);
  void OnClickToAddSquad(int32_t heroId, int32_t unlockedHeroId);
  void OnClickToRemoveSquad(int32_t heroId, int32_t unlockedHeroId);
  // Saves the squad on the server unless it equals the saved one.
  engine::Task<void> UpdateBattleVSFightSquad();

  // The squad on screen, one entry per slot frame in squadHeroFrames' order.
  std::vector<SquadPosition> CurrentSquad() const;
  int32_t CountSquadHeroes() const;
  // Whether the two squads hold the same heroes in the same slots, in any order.
  static bool IsSameSquad(const std::vector<SquadPosition>& squad, const std::vector<SquadPosition>& saved);

  // The last step of every variant's Init.
  virtual void AfterInit() {}
  // The last step of every add click, whether or not a hero was added.
  virtual void AfterOnClickToAddSquad() {}

  void OnDestroy() override;

 protected:
  // The entry steps every variant runs before its opponent part.
  void InitPlayerSide(const std::vector<SquadPosition>& squadPositions);

 private:
  // The slot holder index of a slot frame, or -1.
  int32_t HolderIndexOf(const HeroFrameSmall* frame) const;
  // Puts the unlocked hero's frame into holder `index`.
  void PutIntoSlot(int32_t unlockedHeroId, size_t index);
  HeroFrameSmall* PickListFrameOf(int32_t unlockedHeroId) const;
};

}  // namespace Palvex::VSBattle
