// The four variants of the squad set-up panel, each adding the opponent's side of the coming fight:
//  - VSSquadOpponentHeroUI: an opponent hero squad with its power (the loot-fight lobby, the arena
//    squad popup);
//  - VSSquadOpponentMonsterAmountUI: opponent monster groups with their amounts (the challenge
//    lobby);
//  - VSSquadOpponentMonsterHPUI: opponent monsters with their hit points left in percent (the
//    boss-castle lobby);
//  - VSSquadOpponentMonsterUI: plain opponent monster frames.
//
// Rules they keep:
//  - Init runs, in order: InitPlayerSquad, InitPlayerSelectHero, CalculatePlayerPower, the
//    opponent part, AfterInit.
//  - The opponent operations may be called again to show another opponent: each first destroys
//    the frames it made before and empties its list, then makes one frame per entry in array order.
//    Entry i always goes into holder i (the entry's own Position does not decide); more entries
//    than holders raise ArgumentOutOfRangeException before anything changes.
//  - Opponent hero frames carry unlocked-hero id 0 and no click handler; hero frames are stretched
//    over their holder, monster frames keep the size of their template.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/vs/lobby/vs_squad_ui.h"
#include "gamedata/gui/common/monster_skill_frames.h"

namespace Palvex::VSBattle {

class VSSquadOpponentHeroUI : public VSSquadUI {
 public:
  using HeroSquadElement = GameData::Data::HeroSquadElement;

  // Set in the scene.
  engine::Ref<engine::Text> textPowerOpponent;
  std::vector<engine::Ref<engine::GameObject>> opponentSquadPositions;
  // Filled by code.
  std::vector<engine::Ref<HeroFrameSmall>> opponentSquadheroFrames;

  void Init(const std::vector<SquadPosition>& squadPositions, const std::vector<HeroSquadElement>& opponentHeroSquad,
            int32_t opponentPower);
  void InitOpponentHeroSquad(const std::vector<HeroSquadElement>& opponentHeroSquad);
};

class VSSquadOpponentMonsterAmountUI : public VSSquadUI {
 public:
  using MonsterInMapSourceSquadElement = GameData::Data::MonsterInMapSourceSquadElement;
  using MonsterFrameWithAmount = GUI::Common::MonsterFrameWithAmount;

  // Set in the scene.
  engine::Prefab prfMonsterFrame;
  std::vector<engine::Ref<engine::GameObject>> opponentSquadPositions;
  // Filled by code.
  std::vector<engine::Ref<MonsterFrameWithAmount>> opponentSquadMonsterFrames;

  void Init(const std::vector<SquadPosition>& squadPositions,
            const std::vector<MonsterInMapSourceSquadElement>& opponentMonsterSquad);
  void InitOpponentMonsterSquad(const std::vector<MonsterInMapSourceSquadElement>& opponentMonsterSquad);
  MonsterFrameWithAmount* InstantiateSquadMonsterElement(int32_t monsterId, int32_t level, int32_t count,
                                                         engine::Transform* parent);
};

class VSSquadOpponentMonsterHPUI : public VSSquadUI {
 public:
  using MonsterWithHPSquadElement = GameData::Data::MonsterWithHPSquadElement;
  using MonsterFrameWithHP = GUI::Common::MonsterFrameWithHP;

  // Set in the scene.
  engine::Prefab prfMonsterFrameWithHP;
  std::vector<engine::Ref<engine::GameObject>> opponentSquadPositions;
  // Filled by code.
  std::vector<engine::Ref<MonsterFrameWithHP>> opponentSquadMonsterFrames;

  void Init(const std::vector<SquadPosition>& squadPositions,
            const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad);
  void InitOpponentMonsterSquad(const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad);
  MonsterFrameWithHP* InstantiateSquadMonsterElement(int32_t monsterId, int32_t level, int32_t currentPercentHP,
                                                     engine::Transform* parent);
};

class VSSquadOpponentMonsterUI : public VSSquadUI {
 public:
  using MonsterWithHPSquadElement = GameData::Data::MonsterWithHPSquadElement;
  using MonsterFrame = GUI::Common::MonsterFrame;

  // Set in the scene.
  engine::Prefab prfMonsterFrame;
  std::vector<engine::Ref<engine::GameObject>> opponentSquadPositions;
  // Filled by code.
  std::vector<engine::Ref<MonsterFrame>> opponentSquadMonsterFrames;

  void Init(const std::vector<SquadPosition>& squadPositions,
            const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad);
  void InitOpponentMonsterSquad(const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad);
  MonsterFrame* InstantiateSquadMonsterElement(int32_t monsterId, int32_t level, engine::Transform* parent);
};

}  // namespace Palvex::VSBattle
