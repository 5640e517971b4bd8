/*
 * Shows the daily-reward calendar from the cycle cached in LocalDataManager and claims the current
 * day's goods. Start fills the tiles and then queues the tutorial step on the first one. A tile's
 * click travels as an event to OnClaimItemClick, which asks the server and on 200 records the
 * claim in the cache before it touches the popup. When the server says the reward has expired, the
 * cycle is loaded again and the calendar reopened. Days count from 1, so a day's cached entry sits
 * at the day minus one.
 */
#include "screens/meta/quest/daily_reward.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/reward_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "api/startup/one_use_client.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/text_format.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "screens/meta/home/home_panel.h"
#include "screens/meta/quest/addresses.h"

namespace Palvex::GUI::Daily {

namespace {

using GameData::LocalDataManager;
using Palvex::GUI::Common::Observer::ObserverManager;

constexpr int32_t kClaimDailyRewardQuest = static_cast<int32_t>(Define::Quest::ClaimDailyReward);

}  // namespace

// ---- DailyRewardItem ----

void DailyRewardItem::Awake() {
  imageClaimed->SetActive(false);
  imageFocus->SetActive(false);
}

void DailyRewardItem::Start() {
  button->onClick.AddListener(
      [this] {
        // The current day is looked up at each click, so a tile of a past or future day, or one
        // already claimed, raises nothing.
        if (!isClaimed && day == LocalDataManager::Instance()->DailyRewardMng.CycleInfo.DayInCycle) {
          OnClaimItemClickEvent.Invoke(day);
        }
      },
      this);
}

void DailyRewardItem::SetIsClaimed(bool value) {
  isClaimed = value;
  imageClaimed->SetActive(value);
}

void DailyRewardItem::SetDayInCycle(int32_t value) {
  day = value;
  // The focus mark is decided here once. It doesn't follow a later change of the cached cycle
  // until the day is set again.
  imageFocus->SetActive(value == LocalDataManager::Instance()->DailyRewardMng.CycleInfo.DayInCycle);
  textDay->SetText(engine::Localization::Get(GameData::FormatText("Day {0}", {std::to_string(value)})));
}

void DailyRewardItem::ClearFrames() {
  for (const auto& frame : frames) {
    // An empty reference is skipped. Clearing the list afterwards lets InitUI run repeatedly on
    // one tile without piling up frames.
    if (frame) engine::Destroy(frame.get());
  }
  frames.clear();
}

void DailyRewardItem::AddGearFrame(const GameData::Data::Gear& gear) {
  auto* frame = engine::Instantiate<Palvex::GUI::Common::GearFrame>(prfGearFrame, frameWrp.get());
  frame->InitUI(gear.GearId, gear.Level, gear.Quality, 0);
  frames.emplace_back(frame->gameObject());
}

void DailyRewardItem::AddResourceFrame(const GameData::Data::Resource& resource) {
  auto* frame = engine::Instantiate<Palvex::GUI::Common::ResourceFrame>(prfResourceFrame, frameWrp.get());
  frame->InitUI(resource.ResourceId, resource.ResourceSubtypeId, resource.Amount);
  frames.emplace_back(frame->gameObject());
}

void DailyRewardItemSingle::InitUI() {
  // Checked before the old frames are cleared, because front() on an empty list below would be
  // undefined behaviour.
  if (Reward.Gears.empty() && Reward.Resources.empty()) {
    throw engine::InvalidOperationException("A daily reward without goods");
  }
  ClearFrames();
  // A single tile shows one item, and gear wins: a reward of one gear and two resources shows just
  // the gear.
  if (!Reward.Gears.empty()) {
    AddGearFrame(Reward.Gears.front());
  } else {
    AddResourceFrame(Reward.Resources.front());
  }
}

// Unlike a single tile, this one shows all its goods, resources before gears, and accepts an empty
// reward.
void DailyRewardItemGroup::InitUI() {
  ClearFrames();
  for (const auto& resource : Reward.Resources) AddResourceFrame(resource);
  for (const auto& gear : Reward.Gears) AddGearFrame(gear);
}

// ---- DailyReward ----

void DailyReward::Start() {
  InitUIRt();
  CheckTutorial();
}

// Day 1 maps to single tile 0, and days past kSingleTiles share the group tile. Zero, a negative
// day or a tile that isn't there gives null, so callers must test the result.
DailyRewardItem* DailyReward::TileOfDay(int32_t dayInCycle) const {
  if (dayInCycle >= 1 && static_cast<size_t>(dayInCycle) <= kSingleTiles) {
    const auto at = static_cast<size_t>(dayInCycle - 1);
    return at < dailyRewardItemSingles.size() ? dailyRewardItemSingles[at].get() : nullptr;
  }
  return dayInCycle > static_cast<int32_t>(kSingleTiles) ? dailyRewardItemGroup.get() : nullptr;
}

void DailyReward::InitUIRt() {
  gojOverlay->SetActive(true);
  const auto& days = LocalDataManager::Instance()->DailyRewardMng.DailyRewards;
  // Tiles that already have a claim handler. All days past the single tiles land on the group
  // tile, and a second handler there would start two claims from one click.
  std::vector<const DailyRewardItem*> wired;
  for (size_t j = 0; j < days.size(); ++j) {
    DailyRewardItem* tile = j < kSingleTiles ? static_cast<DailyRewardItem*>(TileOfDay(static_cast<int32_t>(j + 1)))
                                             : dailyRewardItemGroup.get();
    if (!tile) continue;
    // Reward has to be set before InitUI, which builds the frames from it. When several days share
    // the group tile, the last one's values stay on show.
    tile->Reward = days[j].Reward;
    tile->SetIsClaimed(days[j].IsClaimed);
    tile->SetDayInCycle(days[j].DayInCycle);
    tile->InitUI();
    if (std::find(wired.begin(), wired.end(), tile) == wired.end()) {
      tile->OnClaimItemClickEvent.Add([this](int32_t day) { OnClaimItemClick(day); }, this);
      wired.push_back(tile);
    }
  }
  gojOverlay->SetActive(false);
}

void DailyReward::CheckTutorial() {
  constexpr auto kStep = static_cast<int32_t>(Define::TutorialStep::ClaimDailyReward_ClickButtonDay1);
  if (dailyRewardItemSingles.empty() || !dailyRewardItemSingles.front()) return;
  // The step is queued only while the tutorial manager accepts it and the first tile exists.
  if (!LocalDataManager::Instance()->TutorialManager.CheckStepIsValid(kStep)) return;
  VSBattle::Lobby::QueueButtonFocusStep(kStep, dailyRewardItemSingles.front()->button);
}

engine::Async DailyReward::OnClaimItemClick(int32_t dayInCycle) {
  // This refers to the manager's own data, not the popup's, so it is still used after the wait
  // even if the calendar has been closed.
  GameData::DailyRewardManager& daily = LocalDataManager::Instance()->DailyRewardMng;
  if (dayInCycle != daily.CycleInfo.DayInCycle) co_return;
  // The overlay stays up while the server calls run.
  gojOverlay->SetActive(true);
  Palvex::Common::OneUseClient<RestClient::RewardRestClient> client;
  auto response = co_await client->ClaimDailyReward(daily.CycleInfo.CycleNumber, dayInCycle);
  if (response.HttpStatusCode == 200) {
    // The game state follows the grant whatever became of the popup.
    if (dayInCycle >= 1 && static_cast<size_t>(dayInCycle) <= daily.DailyRewards.size()) {
      // Claiming day 3 marks entry 2. The bounds test above keeps a day outside the cached list
      // from writing past it.
      daily.DailyRewards[static_cast<size_t>(dayInCycle - 1)].IsClaimed = true;
      daily.SaveToDisk();
    }
    LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(kClaimDailyRewardQuest);
    // The popup may have been destroyed during the wait, so its members are used only after this
    // check.
    if (!IsAlive()) co_return;
    Ads::ShowClaimedGoods(response.Data.claimed_goods, commonObsMng);
    if (DailyRewardItem* tile = TileOfDay(dayInCycle)) tile->SetIsClaimed(true);
    gojOverlay->SetActive(false);
    co_return;
  }
  // Error may be absent, so it is tested before its code is read. Any other failure just lowers
  // the overlay and leaves the cached claim state as it was.
  const bool expired =
      response.Error && response.Error->code == static_cast<int32_t>(RestClient::Define::ErrorCode::DailyRewardExpired);
  if (!expired) {
    if (IsAlive()) gojOverlay->SetActive(false);
    co_return;
  }
  const bool synced = co_await Palvex::Common::APICallHelper::LoadDailyReward();
  if (!IsAlive()) co_return;
  // If the reload fails, the present calendar stays open.
  if (!synced) {
    gojOverlay->SetActive(false);
    co_return;
  }
  // The tiles were filled from the old cycle, so the popup is closed and a new one opened on the
  // reloaded data.
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
  OpenAsHome(commonObsMng);
}

Kordan::Popup::PopupUICtrl* DailyReward::Show(ObserverManager* observers) {
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder(Quest::kDailyRewardAddress).SetCloseOnClickOutside().Show();
  // The popup is returned even when its content has no DailyReward component; the observers are
  // then not handed over.
  if (auto* calendar = popup->ContentGO()->GetComponent<DailyReward>()) calendar->SetCommonObsMng(observers);
  return popup;
}

// With a home screen present, opening is left to it and the observers argument goes unused.
// Otherwise the popup is shown directly with them.
void DailyReward::OpenAsHome(ObserverManager* observers) {
  if (auto* home = engine::FindObjectOfType<Home::HomePanel>()) {
    home->ShowDailyReward();
  } else {
    Show(observers);
  }
}

}  // namespace Palvex::GUI::Daily
