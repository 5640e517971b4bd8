// The chapter popup's content: a frame (closed by a tap outside it or by its close button) with
//
//   top       the title "TextTitle" ("Chapter {0}", written by the popup)
//   middle    "Monsters" over the monster strip, "Rewards" over the reward strip
//   bottom    "BtnBattle" (right) with the combat energy it costs, "BtnInstant" (left) with the
//             memory spheres it costs, each in its cost part
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/campaign/addresses.h"
#include "screens/meta/campaign/chapter_detail.h"

namespace content {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;
using Palvex::GUI::TDCampaign::ChapterDetail;

constexpr Vector2 kFrameSize{1400, 900};
constexpr float kStripWidth = 1200;
constexpr kit::Box kMonstersCaption{anchor::kTop, {0, -160}, {kStripWidth, 50}};
constexpr kit::Box kMonsters{anchor::kTop, {0, -280}, {kStripWidth, 170}};
constexpr kit::Box kRewardsCaption{anchor::kTop, {0, -400}, {kStripWidth, 50}};
constexpr kit::Box kRewards{anchor::kTop, {0, -520}, {kStripWidth, 170}};
constexpr style::TextStyle kStripCaption = style::kLabel.Aligned(TextAnchor::MiddleLeft);
constexpr kit::At kBattleAt{anchor::kBottom, {250, 110}};
constexpr kit::At kInstantAt{anchor::kBottom, {-250, 110}};
// A button with its price (the kit's cost part) under its caption.
Button* PricedButton(const std::string& name, Transform* parent, const std::string& caption, kit::At at,
                     Ref<Text>& price) {
  Button* button = kit::CaptionButton(name, parent, caption, style::kButtonLarge, at);
  price = kit::CostPart(button);
  return button;
}

GameObject* ChapterDetailPopup(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("ChapterDetail", parent, kFrameSize, "", kit::CloseBox::kTopRight);
  Transform* body = frame.root->transform();
  auto* detail = frame.root->AddComponent<ChapterDetail>();
  detail->textTitle = frame.title;
  kit::Label("MonstersCaption", body, Localization::Get("Monsters"), kStripCaption, kMonstersCaption);
  detail->monsterHorizontalScrollView =
      kit::Widget<Palvex::GUI::Common::MonsterHorizontalScrollView>(addr::kMonsterHorizontalScrollViewAddress, body,
                                                                    kMonsters);
  kit::Label("RewardsCaption", body, Localization::Get("Rewards"), kStripCaption, kRewardsCaption);
  detail->rewardHorizontalScrollView = kit::RewardStrip(body, kRewards);
  detail->buttonBattle =
      PricedButton("BtnBattle", body, Localization::Get("Battle"), kBattleAt, detail->textCombatEnergy);
  detail->buttonInstant =
      PricedButton("BtnInstant", body, Localization::Get("Instant"), kInstantAt, detail->textMemorySphere);
  return frame.root;
}

}  // namespace

void RegisterCampaignContent() {
  RegisterActPages();
  AssetCatalog::RegisterPrefab(Palvex::GUI::TDCampaign::kChapterDetailAddress,
                               Prefab("ChapterDetail", ChapterDetailPopup));
}

}  // namespace content
