// The rank rewards tab of the arena lobby (tab 4): every rank tier with its reward, the tier of
// the player's real-time rank marked and centred, and below the last season snapshot's score,
// rank, the reward of its tier and the claim.
//
// ArenaRankReward:
//  - Init(realtimeRankInfo): the claim status asked for again (a refusal leaves the held one);
//    one row per tier in table order, every tier holding the real-time rank marked (the last one
//    centred one frame end later); the snapshot's score; its rank and badge only from rank 1 up.
//    With a snapshot rank: the strip shows the reward of the first tier holding it (empty when no
//    tier does), and "You have already got the reward" with the claim disabled once claimed, or
//    "You have a reward to receive" with the claim enabled. Without one (rank 0 or below): "You
//    don't have a reward right now" and the claim disabled.
//  - Claim ("arena/claim_rank_reward", then the claim status asked for again on the same client):
//    a refusal changes nothing here (the server connection shows its reaction). On 200: the
//    lobby's red dot checked again, "You have already got the reward", the claim disabled, the
//    reward popup with the claimed goods (chests as chest resources), one action of the daily
//    quest ClaimArenaReward counted. No resource observer is told.
// ArenaRankRewardRow: the mark, the tier's name and the tier's reward.
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/reward_strip.h"

namespace Palvex::GUI::Arena {

class ArenaRankRewardRow : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Image> imageHighlight;
  engine::Ref<engine::Text> textRankTierName;
  engine::Ref<Common::RewardHorizontalScrollView> rewardHorizontalScrollView;

  int32_t RankTierId() const { return rankTierId; }

  void Init(int32_t tierId, bool isHighlight);

 private:
  int32_t rankTierId = 0;
};

class ArenaRankReward : public engine::Component {
 public:
  // Daily quest ClaimArenaReward.
  static constexpr int32_t kQuestClaimArenaReward = 11;
  static constexpr const char* kTextAlreadyGot = "You have already got the reward";
  static constexpr const char* kTextNotReceived = "You have a reward to receive";
  static constexpr const char* kTextNoReward = "You don't have a reward right now";

  // Set in the content.
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Prefab prfArenaRankRewardRow;
  engine::Ref<engine::Text> textGetReward;
  engine::Ref<Common::RewardHorizontalScrollView> rewardHorizontalScrollView;
  engine::Ref<engine::Button> buttonClaimReward;
  engine::Ref<engine::Text> snapshotTotalPoint;
  engine::Ref<engine::Text> snapshotRank;
  engine::Ref<engine::Image> imageSnapshotRank;

  // Taken from the claim button's object when the tab is made.
  engine::Ref<Common::ButtonEnableDisable> buttonClaimRewardEnableDisable;
  std::vector<engine::Ref<ArenaRankRewardRow>> arenaRankRewardRows;
  engine::Ref<ArenaRankRewardRow> arenaRankRewardActive;

  engine::Task<void> Init(GameData::Data::ArenaRankInfo realtimeRankInfo);
  engine::Async OnBtnClaimRewardClick();

  void Awake() override;

 private:
  engine::Routine CenterRoutine();
  void SetClaim(const char* text, bool enabled);
};

}  // namespace Palvex::GUI::Arena
