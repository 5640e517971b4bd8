/*
 * Fills the rank rewards tab and runs its claim. Init refreshes the claim status on the server,
 * makes one row per tier and then reads the snapshot back from the shared VSBattleManager, not
 * from the call's result. Two ranks are in play: the real-time rank passed in marks a row, while
 * the snapshot rank in the claim status decides the reward strip and the claim button. Init and
 * the click handler both set the button through SetClaim. Both check after their requests that the
 * tab still exists before touching its members.
 */
#include "screens/meta/arena/arena_rank_reward.h"

#include "api/ads/goods_views.h"
#include "api/client/arena_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/ui/rect_transform.h"
#include "foundation/common/helper.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"
#include "screens/meta/arena/arena_panel.h"

namespace Palvex::GUI::Arena {

namespace {

using GameData::LocalDataManager;

GameData::VSBattleManager& VS() { return LocalDataManager::Instance()->VSBattleManager; }

// The reward of a tier, for a strip (which orders the resources it is given).
GameData::Data::Reward TierReward(int32_t tierId) {
  return static_cast<GameData::Data::Reward>(VS().GetDF_ArenaRankReward(tierId).Goods);
}

}  // namespace

void ArenaRankRewardRow::Init(int32_t tierId, bool isHighlight) {
  rankTierId = tierId;
  if (imageHighlight) imageHighlight->gameObject()->SetActive(isHighlight);
  if (textRankTierName) textRankTierName->SetText(engine::Localization::Get(VS().GetDF_ArenaRankTier(tierId).Name));
  if (rewardHorizontalScrollView) rewardHorizontalScrollView->InstantiateReward(TierReward(tierId));
}

// Without a claim button there is nothing to look up or wire. The component found here is the one
// SetClaim prefers.
void ArenaRankReward::Awake() {
  if (!buttonClaimReward) return;
  buttonClaimRewardEnableDisable = buttonClaimReward->GetComponent<Common::ButtonEnableDisable>();
  buttonClaimReward->onClick.AddListener(
      [self = engine::Ref<ArenaRankReward>(this)] {
        if (self) self->OnBtnClaimRewardClick();
      },
      this);
}

// The text is a localisation key. A button without ButtonEnableDisable falls back to its plain
// interactable flag.
void ArenaRankReward::SetClaim(const char* text, bool enabled) {
  if (textGetReward) textGetReward->SetText(engine::Localization::Get(text));
  if (buttonClaimRewardEnableDisable) {
    buttonClaimRewardEnableDisable->SetBtnEnable(enabled);
  } else if (buttonClaimReward) {
    buttonClaimReward->SetInteractable(enabled);
  }
}

engine::Task<void> ArenaRankReward::Init(GameData::Data::ArenaRankInfo realtimeRankInfo) {
  {
    // The inner scope ends the client before the rows are built. The answer is dropped because the
    // status is read from the manager below.
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    (void)co_await client->GetRewardClaimStatus();
  }
  if (!IsAlive()) co_return;

  engine::Transform* parent = scrollView && scrollView->content() ? scrollView->content() : transform();
  for (const auto& tier : VS().GetDF_ArenaRankTiers()) {
    auto* row = engine::Instantiate<ArenaRankRewardRow>(prfArenaRankRewardRow, parent);
    // Both ends count: a tier from 4 to 10 holds ranks 4 and 10 but not 11.
    const bool holds = tier.From <= realtimeRankInfo.Rank && realtimeRankInfo.Rank <= tier.To;
    row->Init(tier.Id, holds);
    if (holds) arenaRankRewardActive = row;
    arenaRankRewardRows.emplace_back(row);
  }

  // Emptied first, so a snapshot rank that no tier holds leaves an empty strip.
  if (rewardHorizontalScrollView) rewardHorizontalScrollView->InstantiateReward(GameData::Data::Reward{});
  const auto& status = VS().ArenaLeaderboard.RewardClaimStatus;
  if (snapshotTotalPoint) snapshotTotalPoint->SetText(std::to_string(status.RankInfo.Score));
  const int32_t rank = status.RankInfo.Rank;
  if (rank >= 1) {
    if (snapshotRank) snapshotRank->SetText(std::to_string(rank));
  } else {
    if (imageSnapshotRank) imageSnapshotRank->gameObject()->SetActive(false);
    if (snapshotRank) snapshotRank->gameObject()->SetActive(false);
  }
  if (rank >= 1) {
    const auto tier = VS().GetDF_ArenaRankTierByRank(rank);
    // Id 0 is treated as no tier.
    if (tier.Id != 0 && rewardHorizontalScrollView) rewardHorizontalScrollView->InstantiateReward(TierReward(tier.Id));
    SetClaim(status.IsClaimed ? kTextAlreadyGot : kTextNotReceived, !status.IsClaimed);
  } else {
    SetClaim(kTextNoReward, false);
  }
  StartCoroutine(CenterRoutine());
}

engine::Routine ArenaRankReward::CenterRoutine() {
  co_await engine::WaitForEndOfFrame{};
  // There is no row to centre on when the real-time rank falls in no tier.
  if (arenaRankRewardActive && scrollView) {
    Palvex::Common::Helper::ScrollViewCenterOnItem(scrollView.get(),
                                                   engine::RectOf(arenaRankRewardActive->gameObject()));
  }
}

engine::Async ArenaRankReward::OnBtnClaimRewardClick() {
  // Declared outside the client's scope, because the popup needs the claimed goods after the
  // client is gone.
  RestClient::ArenaRestClient::Result<RestClient::Response::ClaimArenaBattleReward> claim;
  {
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    claim = co_await client->ClaimArenaBattleReward();
    // Leaves before SetClaim, so the button keeps its state and the player can try again.
    if (claim.HttpStatusCode != 200) co_return;
    (void)co_await client->GetRewardClaimStatus();
  }
  // Only the tab's own parts depend on it being alive. The popup and the quest count below still
  // run if the tab closed during the requests, since the claim has already succeeded.
  if (IsAlive()) {
    if (auto* lobby = GetComponentInParent<ArenaPanel>(true)) lobby->CheckNotice();
    SetClaim(kTextAlreadyGot, false);
  }
  Ads::ShowRewardPopup(Extension::ConvertData::ConvertToReward(claim.Data->claimed_goods));
  LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(kQuestClaimArenaReward);
}

}  // namespace Palvex::GUI::Arena
