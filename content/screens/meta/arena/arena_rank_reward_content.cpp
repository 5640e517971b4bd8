// The rank-reward tab (tab 4 of the arena lobby) and its tier row.
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "screens/meta/arena/arena_rank_reward.h"

namespace content::arena {

namespace {

using namespace engine;
using Palvex::GUI::Arena::ArenaRankReward;
using Palvex::GUI::Arena::ArenaRankRewardRow;

// The tiers on the left, the snapshot on the right.
constexpr kit::Box kTiersBox{anchor::kLeft, {530, 0}, {1020, 680}};
// 10 narrower on each side than the 1020 wide tier list.
constexpr Vector2 kRowSize{1000, 200};
constexpr kit::Box kTierNameBox{anchor::kTop, {0, -40}, {900, 60}};
// Covers 10 to 130 above the row's bottom. In a 200 high row that is 70 to 190 below the top,
// starting just where the name box ends.
constexpr kit::Box kTierRewardBox{anchor::kBottom, {0, 70}, {940, 120}};
// In the 1800 wide tab holder this spans 1040 to 1760, and the tier list spans 20 to 1040, so the
// two sides meet without overlapping. Widening one means moving the other.
constexpr kit::Box kSnapshotBox{anchor::kRight, {-400, 0}, {720, 680}};
constexpr kit::Box kSnapshotTitleBox{anchor::kTop, {0, -50}, {680, 70}};
constexpr kit::Box kScoreLabelBox{anchor::kTop, {-170, -140}, {300, 60}};
constexpr kit::Box kScoreBox{anchor::kTop, {170, -140}, {300, 60}};
constexpr kit::Box kRankLabelBox{anchor::kTop, {-170, -220}, {300, 60}};
// Badge and rank text together fill the value column: the badge starts at 60 right of the centre
// and the text ends at 310, inside the 20 to 320 of the score above.
constexpr kit::Box kBadgeBox{anchor::kTop, {90, -220}, {60, 60}};
constexpr kit::Box kRankBox{anchor::kTop, {210, -220}, {200, 60}};
constexpr kit::Box kRewardBox{anchor::kCentre, {0, -20}, {660, 150}};
// Spans 170 to 230 above the panel's bottom, which is 450 to 510 below its top; the reward strip
// ends at 435, leaving 15 between them.
constexpr kit::Box kStatusBox{anchor::kBottom, {0, 200}, {680, 60}};
constexpr kit::At kClaimAt{anchor::kBottom, {0, 90}};

GameObject* BuildTierRow(Transform* parent) {
  Image* face = kit::Panel("ArenaRankRewardRow", parent, {anchor::kTop, {}, kRowSize}, style::kRow);
  Transform* row = face->transform();
  auto* tier = face->gameObject()->AddComponent<ArenaRankRewardRow>();
  // Made before the name and the rewards because later siblings draw over earlier ones; created
  // last, the highlight would cover them.
  tier->imageHighlight = kit::Picture("ImageHighlight", row, kit::kFill, style::kFocus);
  tier->textRankTierName = kit::Label("TextRankTierName", row, "", style::kLead, kTierNameBox);
  tier->rewardHorizontalScrollView = kit::RewardStrip(row, kTierRewardBox);
  return face->gameObject();
}

}  // namespace

GameObject* BuildArenaRankRewardTab(Transform* parent) {
  GameObject* root = kit::Object("ArenaRankReward", parent, kit::kFill);
  auto* tab = root->AddComponent<ArenaRankReward>();
  tab->prfArenaRankRewardRow = Prefab("ArenaRankRewardRow", BuildTierRow);
  // This tab keeps the scroll view itself, where the logs tab keeps only the content object its
  // rows go under.
  tab->scrollView = kit::ScrollList("Tiers", root->transform(), kTiersBox).scroll;

  Transform* snapshot = kit::Panel("Snapshot", root->transform(), kSnapshotBox, style::kPanel)->transform();
  kit::Label("Title", snapshot, Localization::Get("Season ranking"), style::kTitle, kSnapshotTitleBox);
  kit::Label("ScoreLabel", snapshot, Localization::Get("Score"), style::kLabel, kScoreLabelBox);
  // The value labels start empty and are kept in the tab's fields; the captions beside them are
  // fixed text that nothing refers to again.
  tab->snapshotTotalPoint = kit::Label("SnapshotTotalPoint", snapshot, "", style::kBody, kScoreBox);
  kit::Label("RankLabel", snapshot, Localization::Get("Rank"), style::kLabel, kRankLabelBox);
  tab->imageSnapshotRank = kit::Picture("ImageSnapshotRank", snapshot, kBadgeBox, style::kHighlight);
  tab->snapshotRank = kit::Label("SnapshotRank", snapshot, "", style::kBody, kRankBox);
  tab->rewardHorizontalScrollView = kit::RewardStrip(snapshot, kRewardBox);
  tab->textGetReward = kit::Label("TextGetReward", snapshot, "", style::kSmall, kStatusBox);
  auto* claim = kit::EnableDisableButton("ButtonClaimReward", snapshot, Localization::Get("Claim"), style::kPopupButton,
                                         kClaimAt);
  // The helper returns its own component, not a Button, so the Button the tab needs is fetched
  // from the same object.
  tab->buttonClaimReward = claim->gameObject()->GetComponent<Button>();
  return root;
}

}  // namespace content::arena
