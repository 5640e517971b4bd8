// ChapterDetail: the content of the chapter popup that an act page opens (act_ui.h). It shows the
// chapter's number, its monsters, its rewards, the combat energy a battle costs and the memory
// spheres an instant win costs, and starts a battle or wins a won chapter again at once.
//
//  - InitUI(chapterId, hub), right after the popup is shown: the chapter's table row (a missing id
//    raises NotHaveChapterException); the title "Chapter {0}" (localised, the chapter id in
//    decimal); the monster strip (the chapter-monster row, in order); the reward strip
//    (ChapterGoodsShown of the chapter's reward row, without amounts); then the tutorial check. The hub is the screen's
//    (not owned).
//  - First frame: the price labels ("CombatEnergyPerChapter", "MemorySpherePerUse" in decimal) and
//    the two buttons.
//  - Battle: owned combat energy below the price opens the buy-or-watch popup (6, "Battle") and
//    nothing else; otherwise StartBattle: the battle-loading popup, the chapter start on a new
//    battle client; on 200 TDBattleManager.PlayChapterId is the chapter and the tower-defence
//    scene (7) loads asynchronously (the popup goes with this scene); any other answer closes the
//    loading popup at once and tells the player why exactly once (battle/core/hud/battle_start.h).
//  - Instant win, the first failed check ending the click: a chapter never won: the warning
//    "Chapter must be won before you can use Memory Sphere for it"; combat energy below its price:
//    the buy-or-watch popup; memory spheres below theirs: the warning "You don't have enough" the
//    resource. Otherwise the input blocker for 0.6 s, the instant win; on 200 the hub is told of
//    the combat energy and memory spheres spent, then the reward is claimed with the answer's
//    history id on the same client; on 200 the result popup (TDBattleResult, "Victory" with the
//    answer's stars and the claimed goods; its close button closes it), the hub told of the
//    claimed resources, then the player-level check is awaited. The chapter popup stays open under
//    the result.
//  - A claim that fails after an accepted instant win keeps its history id (and stars) for the
//    chapter, for as long as the app runs: the next instant win of that chapter claims that
//    history again instead of winning anew, without the checks and without spending again, until
//    the claim is accepted.
//  - Any other refused call ends the handler there; the server connection has shown its reaction.
//  - Tutorial check: the first valid of steps 3, 19, 33, 47, 59 (focused on the battle button) and
//    73 (the instant button) is queued; at most one.
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::RestClient {
class BattleRestClient;
}

namespace Palvex::GUI::TDCampaign {

// The goods the popup lists for a chapter's reward row: for a chapter never won the bonus goods
// first, then the base goods not listed yet (a gear of the same id, level and quality; a resource
// of the same kind and sub-kind), each list in table order.
GameData::Data::DF_ChapterReward::Reward ChapterGoodsShown(const GameData::Data::DF_ChapterReward& row, bool won);

class ChapterDetail : public engine::Component {
 public:
  static constexpr const char* kCombatEnergyPerChapter = "CombatEnergyPerChapter";
  static constexpr const char* kMemorySpherePerUse = "MemorySpherePerUse";
  static constexpr const char* kCombatEnergyPlacement = "Battle";

  // Set in the content.
  engine::Ref<engine::Text> textTitle;
  engine::Ref<Common::MonsterHorizontalScrollView> monsterHorizontalScrollView;
  engine::Ref<Common::RewardHorizontalScrollView> rewardHorizontalScrollView;
  engine::Ref<engine::Button> buttonBattle;
  engine::Ref<engine::Text> textCombatEnergy;
  engine::Ref<engine::Button> buttonInstant;
  engine::Ref<engine::Text> textMemorySphere;

  // Handed in by InitUI.
  Common::Observer::ObserverManager* commonObsMng = nullptr;
  int32_t chapterId = 0;

  void InitUI(int32_t chapterId, Common::Observer::ObserverManager* commonObsMng);
  engine::Task<void> StartBattle();
  void CheckTutorial();

  engine::Async OnBattleClick();
  engine::Async OnInstantClick();

  // Whether an accepted instant win of the chapter waits for its reward claim.
  static bool HasUnclaimedInstantWin(int32_t chapterId);

  void Start() override;

 private:
  // The reward claim of an accepted instant win, and what follows it.
  engine::Task<void> ClaimInstantWin(RestClient::BattleRestClient& client, int32_t chapterHistoryId, int32_t star);
};

}  // namespace Palvex::GUI::TDCampaign
