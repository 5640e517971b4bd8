// The daily-reward calendar: a frame with six single tiles (days 1 to 6, two rows of three) and the
// tall group tile for day 7 beside them, and the overlay that covers the calendar while a claim
// runs. A tile is a button: its day at the top, its goods (gear and resource frames) in the middle,
// the highlight of today behind, the claimed mark over it.
#include <string>

#include "content/gamedata/kit.h"
#include "content/screens/meta/quest_content.h"
#include "content/screens/meta/quest_mail_parts.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/quest/addresses.h"
#include "screens/meta/quest/daily_reward.h"

namespace content {

namespace {

using namespace engine;
namespace daily = Palvex::GUI::Daily;
namespace widgets = Palvex::GUI::Common::Widgets;

constexpr Vector2 kFrameSize{1600, 860};
constexpr Vector2 kSingleSize{300, 300};
constexpr Vector2 kGroupSize{420, 620};
constexpr float kTileSpacing = 20;
constexpr float kTilesTop = -170;  // the top of the first row of tiles, from the frame's top
constexpr float kTilesLeft = 60;   // the left of the first column, from the frame's left
constexpr Vector2 kFrameCell{160, 160};
constexpr float kHighlightBorder = 8;

template <class TTile>
TTile* Tile(const std::string& name, Transform* parent, const kit::Box& box) {
  Image* face = kit::Panel(name, parent, box, style::kTile);
  Transform* t = face->transform();
  auto* tile = face->gameObject()->template AddComponent<TTile>();
  tile->button = face->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
  // The highlight: a frame a little larger than the tile, behind it.
  Image* focus =
      kit::Picture("Focus", t, {anchor::kCentre, {}, box.size + Vector2{2, 2} * kHighlightBorder}, style::kHighlight);
  focus->transform()->SetAsFirstSibling();
  tile->imageFocus = focus->gameObject();
  tile->textDay = kit::Label("Day", t, "", style::kBody, {anchor::kTop, {0, -35}, {box.size.x, 60}});
  GameObject* goods = kit::Object("Goods", t, {anchor::kCentre, {0, -20}, box.size - Vector2{20, 90}});
  // The frames show the goods; a tap on them is the tile's.
  goods->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  auto* grid = goods->AddComponent<GridLayoutGroup>();
  grid->SetCellSize(kFrameCell);
  grid->SetSpacing({style::kItemSpacing, style::kItemSpacing});
  grid->SetChildAlignment(TextAnchor::MiddleCenter);
  tile->frameWrp = goods->transform();
  tile->prfGearFrame = AssetCatalog::FindPrefab(widgets::kGearFrameAddress);
  tile->prfResourceFrame = AssetCatalog::FindPrefab(widgets::kResourceFrameAddress);
  tile->imageClaimed = kit::Picture("Claimed", t, kit::kFill, style::kShade)->gameObject();
  kit::Label("Text", tile->imageClaimed->transform(), Localization::Get("Claimed"),
             style::kCaption.Coloured(style::kHighlight), kit::kFill);
  return tile;
}

GameObject* BuildDailyReward(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("DailyReward", parent, kFrameSize, Localization::Get("Daily reward"));
  Transform* root = frame.root->transform();
  auto* calendar = frame.root->AddComponent<daily::DailyReward>();
  for (size_t d = 0; d < daily::DailyReward::kSingleTiles; ++d) {
    const auto column = static_cast<float>(d % 3);
    const auto line = static_cast<float>(d / 3);
    const Vector2 at{kTilesLeft + kSingleSize.x / 2 + column * (kSingleSize.x + kTileSpacing),
                     kTilesTop - kSingleSize.y / 2 - line * (kSingleSize.y + kTileSpacing)};
    calendar->dailyRewardItemSingles.emplace_back(
        Tile<daily::DailyRewardItemSingle>("Day" + std::to_string(d + 1), root, {anchor::kTopLeft, at, kSingleSize}));
  }
  const float groupX = kTilesLeft + 3 * (kSingleSize.x + kTileSpacing) + kGroupSize.x / 2;
  calendar->dailyRewardItemGroup =
      Tile<daily::DailyRewardItemGroup>("Day7", root,
                                        {anchor::kTopLeft, {groupX, kTilesTop - kGroupSize.y / 2}, kGroupSize});
  calendar->gojOverlay = kit::Panel("Overlay", root, kit::kFill, style::kDim)->gameObject();
  calendar->gojOverlay->SetActive(false);
  return frame.root;
}

}  // namespace

void RegisterDailyRewardContent() {
  AssetCatalog::RegisterPrefab(Palvex::GUI::Quest::kDailyRewardAddress, Prefab("DailyReward", BuildDailyReward));
}

}  // namespace content
