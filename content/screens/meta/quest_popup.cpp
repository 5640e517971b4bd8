// The quest popup: a frame with two tabs (daily quests, achievements) and their red dots; the
// daily tab's points bar with its five chests and its list of quest rows, the achievement tab's
// list of category rows. The bar's range, 100 points, fits the five daily milestones (20 to 100).
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/screens/meta/quest_content.h"
#include "content/screens/meta/quest_mail_parts.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "screens/meta/quest/addresses.h"
#include "screens/meta/quest/quest_panel.h"

namespace content {

namespace {

using namespace engine;
namespace quest = Palvex::GUI::Quest;

constexpr Vector2 kFrameSize{1600, 960};
constexpr kit::Box kTabs{anchor::kTop, {0, -160}, {900, 90}};
constexpr kit::Box kTabArea{anchor::kTop, {0, -590}, {1500, 740}};
constexpr kit::Box kPointsBar{anchor::kTop, {0, -70}, {1200, 30}};
// Also the slider's maximum, so the fill and the chests along the bar use one scale.
constexpr float kPointsMax = 100;
constexpr int kChests = 5;
constexpr Vector2 kChestSize{110, 110};
constexpr kit::Box kQuestList{anchor::kBottom, {0, 290}, {1500, 560}};
constexpr kit::Box kCategoryList{anchor::kCentre, {}, {1500, 720}};
constexpr Vector2 kRowSize{1460, 130};
constexpr kit::Box kRowTitle{anchor::kLeft, {300, 25}, {560, 60}};
constexpr kit::Box kRowProgress{anchor::kLeft, {300, -30}, {560, 36}};
// Shared by a row's buttons and its claimed mark, which take turns in the same place.
constexpr kit::At kRowButton{anchor::kRight, {-150, 0}};
const style::ButtonStyle kRowButtonStyle = style::kButtonSmall.Sized({220, 90});

// One daily quest: title, points, progress, the claim and go buttons, the claimed mark.
GameObject* BuildPointsQuestRow(Transform* parent) {
  // The texts start empty and the amounts at 0; the row component fills them through the fields
  // set here.
  Image* root = kit::Panel("PointsQuestRow", parent, {anchor::kTop, {}, kRowSize}, style::kRow);
  Transform* t = root->transform();
  auto* row = root->gameObject()->AddComponent<quest::PointsQuestRow>();
  row->textTitle = kit::Label("Title", t, "", style::kBody.Aligned(TextAnchor::MiddleLeft), kRowTitle);
  row->textPoints = kit::Label("Points", t, "", style::kBody, {anchor::kCentre, {180, 0}, {160, 60}});
  row->progressBar = screens::ProgressBar(t, kRowProgress);
  row->button = kit::CaptionButton("BtnClaim", t, Localization::Get("Claim"), kRowButtonStyle.Coloured(style::kConfirm),
                                   kRowButton);
  // Lies exactly where the claim button does, and both are left visible. The row has to hide one
  // of them, and both once the claimed mark is shown.
  row->buttonGo = kit::CaptionButton("BtnGo", t, Localization::Get("Go"), kRowButtonStyle, kRowButton);
  row->imageClaimed = screens::HiddenMark("Claimed", t, Localization::Get("Claimed"), kRowButton.Sized({220, 90}));
  return root->gameObject();
}

// One achievement category: title, progress, the reward strip, the claim button, the claimed mark.
GameObject* BuildRewardQuestRow(Transform* parent) {
  // These rows are 190 high instead of 130, because the reward strip alone takes 170.
  Image* root = kit::Panel("RewardQuestRow", parent, {anchor::kTop, {}, {kRowSize.x, 190}}, style::kRow);
  Transform* t = root->transform();
  auto* row = root->gameObject()->AddComponent<quest::RewardQuestRow>();
  row->textTitle = kit::Label("Title", t, "", style::kBody.Aligned(TextAnchor::MiddleLeft), kRowTitle);
  row->progressBar = screens::ProgressBar(t, kRowProgress);
  row->rewardHorizontalScrollView = kit::RewardStrip(t, {anchor::kCentre, {200, 0}, {520, 170}});
  // The row keeps a plain Button, so it is fetched from the object that carries the enable/disable
  // component. This relies on both being on the same object.
  row->button = kit::EnableDisableButton("BtnClaim", t, Localization::Get("Claim"),
                                         kRowButtonStyle.Coloured(style::kConfirm), kRowButton)
                    ->GetComponent<Button>();
  row->imageClaimed = screens::HiddenMark("Claimed", t, Localization::Get("Claimed"), kRowButton.Sized({220, 90}));
  return root->gameObject();
}

// The prefab is made on the first call and the same one is returned afterwards, so nothing is
// built while the program's globals are being initialised.
const Prefab& PointsQuestRowPrefab() {
  static const Prefab prefab("PointsQuestRow", BuildPointsQuestRow);
  return prefab;
}

// Made once on first use, like the daily row's prefab.
const Prefab& RewardQuestRowPrefab() {
  static const Prefab prefab("RewardQuestRow", BuildRewardQuestRow);
  return prefab;
}

// `number` goes into the object's name and nothing else; the place comes from `x`, measured from
// the bar's left end.
quest::QuestChestMilestone* Chest(int number, Transform* bar, float x) {
  GameObject* root = kit::Object("Chest" + std::to_string(number), bar, {anchor::kLeft, {x, 0}, kChestSize});
  auto* chest = root->AddComponent<quest::QuestChestMilestone>();
  chest->btnChest = kit::IconButton("BtnChest", root->transform(), style::kIconButton.Sized(kChestSize), {});
  // As large as the chest's button and added after it, so it covers the closed icon when switched
  // on. It starts hidden, which leaves the chest closed.
  chest->imageChestOpened =
      kit::Picture("Opened", root->transform(), {anchor::kCentre, {}, kChestSize}, style::kHighlight)->gameObject();
  chest->imageChestOpened->SetActive(false);
  chest->textPoints =
      kit::Label("Points", root->transform(), "", style::kSmall, {anchor::kBottom, {0, -30}, {120, 40}});
  return chest;
}

// Builds the bar, its chests and an empty list. The quest rows come later, from the prefab and the
// parent transform stored on the component.
quest::DailyQuest* BuildDailyTab(Transform* parent) {
  GameObject* tab = kit::Object("DailyQuest", parent, kTabArea);
  auto* daily = tab->AddComponent<quest::DailyQuest>();
  daily->slider = screens::Bar("PointsBar", tab->transform(), kPointsBar, kPointsMax);
  for (int j = 1; j <= kChests; ++j) {
    // Spreads the chests evenly with the last one at the right end: on the 1200-wide bar they
    // stand at 240, 480, 720, 960 and 1200. With a range of 100 points, the fill reaches the first
    // at 20 points and the last at 100. Changing the number of chests moves these places but not
    // the range.
    const float x = kPointsBar.size.x * static_cast<float>(j) / kChests;
    // Added from left to right, so index 0 holds "Chest1", the one with the lowest milestone.
    daily->questChestMilestones.emplace_back(Chest(j, daily->slider->transform(), x));
  }
  kit::ScrollParts list = kit::ScrollList("Quests", tab->transform(), kQuestList);
  daily->pointsQuestRowWrp = list.content->transform();
  daily->prfPointsQuestRow = PointsQuestRowPrefab();
  return daily;
}

// Takes the same area as the daily tab, so just one of the two may be active at a time.
quest::Achievement* BuildAchievementTab(Transform* parent) {
  GameObject* tab = kit::Object("Achievement", parent, kTabArea);
  auto* achievement = tab->AddComponent<quest::Achievement>();
  kit::ScrollParts list = kit::ScrollList("Categories", tab->transform(), kCategoryList);
  achievement->questItemWrp = list.content->transform();
  achievement->prfQuestItem = RewardQuestRowPrefab();
  return achievement;
}

GameObject* BuildQuestPanel(Transform* parent) {
  kit::PopupFrame frame =
      kit::Frame("QuestPanel", parent, kFrameSize, Localization::Get("Quests"), kit::CloseBox::kTopRight);
  Transform* root = frame.root->transform();
  auto* panel = frame.root->AddComponent<quest::QuestPanel>();
  auto* tabs = kit::TabBar("Tabs", root, kTabs, {Localization::Get("Daily quests"), Localization::Get("Achievements")});
  // The header order must match the captions passed to TabBar and the indices tested in the
  // handler below: 0 is daily quests, 1 is achievements.
  panel->dailyQuestDotNoticeUI = kit::RedDot(tabs->tabHeaders[0]->transform());
  panel->achievementDotNoticeUI = kit::RedDot(tabs->tabHeaders[1]->transform());
  panel->dailyQuest = BuildDailyTab(root);
  panel->achievement = BuildAchievementTab(root);
  // Matches a popup that opens on the first tab, before a tab change has been reported.
  panel->achievement->gameObject()->SetActive(false);
  // The content shows the chosen tab.
  tabs->OnActiveItemChangeEvent.Add(
      [daily = Ref<GameObject>(panel->dailyQuest->gameObject()),
       achievement = Ref<GameObject>(panel->achievement->gameObject())](int32_t index) {
        // Both tabs are set on each change, so the handler needs no memory of the previous tab.
        // Index 1 turns the daily tab off and the achievements on; an index other than 0 or 1
        // would hide both.
        daily->SetActive(index == 0);
        achievement->SetActive(index == 1);
      },
      tabs);
  return frame.root;
}

}  // namespace

// The two row prefabs get no address here, because the tabs carry them in their own fields.
void RegisterQuestContent() {
  AssetCatalog::RegisterPrefab(quest::kQuestPanelAddress, Prefab("QuestPanel", BuildQuestPanel));
  RegisterDailyRewardContent();
}

}  // namespace content
