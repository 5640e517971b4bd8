/*
 * Builds the quest popup's two lists from the data in QuestManager and turns their clicks into
 * server claims, scene loads or another popup. A tab's Init makes no request: it draws what
 * QuestManager holds at that moment, so a claim handler waits for its reply first and calls Init
 * afterwards. The handlers are coroutines that can outlive their tab, so each checks IsAlive after
 * a wait before touching members. Tabs report a finished claim or re-sync through events, and
 * QuestPanel answers by checking that tab's red dot. The observers must be handed over before the
 * first claim, as the handlers read that pointer when the reply arrives.
 */
#include "screens/meta/quest/quest_panel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/quest_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "gamedata/tables/quest_tables.h"
#include "screens/meta/quest/daily_reward.h"

namespace Palvex::GUI::Quest {

namespace {

using Define::FeatureUnlock;
using Define::SceneEnum;
using GameData::LocalDataManager;
using Palvex::Common::OneUseClient;
using RestClient::QuestRestClient;

// Returns the live manager rather than a copy, so a call made after a wait sees whatever the reply
// has changed.
GameData::QuestManager& Quests() { return LocalDataManager::Instance()->QuestManager; }

// Error is tested before its code is read, so a 400 without an error body counts as an ordinary
// failure and starts no re-sync.
template <class T>
bool IsExpiredCycle(const Kordan::RestClient::Response<T>& response) {
  return response.HttpStatusCode == 400 && response.Error &&
         response.Error->code == static_cast<int32_t>(RestClient::Define::ErrorCode::ExpiredDailyQuestCycle);
}

void LoadScene(SceneEnum scene) { engine::SceneManager::LoadSceneAsync(Define::Id(scene)); }

void ShowError(const std::string& message) {
  Palvex::GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(message).Show();
}

// Destroys the rows of the last build.
template <class TRow>
void DestroyRows(std::vector<engine::Ref<TRow>>& rows) {
  // An entry whose object is already gone is skipped; clearing the vector afterwards leaves no
  // reference to a destroyed row.
  for (const auto& row : rows) {
    if (row) engine::Destroy(row->gameObject());
  }
  rows.clear();
}

// A stable sort of `items` by the text key each is given, in ordinal order.
template <class T, class Key>
std::vector<T> SortedByKey(const std::vector<T>& items, Key key) {
  // Works on copies, so the manager's own order stays as it was. The key is computed once per
  // item, and the comparison looks at the key alone: items with equal keys keep their order, and T
  // needs no ordering of its own.
  std::vector<std::pair<std::string, T>> keyed;
  keyed.reserve(items.size());
  for (const T& item : items) keyed.emplace_back(key(item), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> sorted;
  sorted.reserve(keyed.size());
  for (auto& [k, item] : keyed) sorted.push_back(std::move(item));
  return sorted;
}

}  // namespace

// ---- DailyQuest ----

void DailyQuest::Start() {
  // Wired here and not in Init because the chests stay while Init runs again and again; wiring
  // there would add a handler per rebuild and send several claims for one click. The rows are new
  // in each build, so Init wires those.
  for (const auto& chest : questChestMilestones) {
    chest->OnBtnChestClick.Add([this](int32_t milestoneId) { OnBtnChestClick(milestoneId); }, this);
  }
  Init();
}

void DailyQuest::Init() {
  using Status = QuestChestMilestone::MilestneStatus;
  const GameData::QuestManager& quests = Quests();
  const GameData::Data::DailyQuestCycle& cycle = quests.DailyQuestCycle;
  DestroyRows(pointsQuestRows);
  slider->SetValue(static_cast<float>(cycle.TotalPoints));

  // An unclaimed quest with 3 of 3 actions gets "aa", one with 1 of 3 gets "ab", and a claimed one
  // with 3 of 3 gets "ba". The exact match is the same test PointsQuestRow::Init uses, so the rows
  // sorted to the top are those that show a claim button.
  const auto ordered = SortedByKey(cycle.Quests, [&quests](const GameData::Data::DailyQuestCycle::Quest& q) {
    const bool done = q.ActionsCompleted == quests.GetDF_Quest(q.Id).Actions;
    return std::string(q.IsClaimed ? "b" : "a") + (done ? "a" : "b");
  });
  for (const auto& quest : ordered) {
    const GameData::Data::DF_QuestTask row = quests.GetDF_Quest(quest.Id);
    auto* widget = engine::Instantiate<PointsQuestRow>(prfPointsQuestRow, pointsQuestRowWrp.get());
    widget->Init(quest.Id, row.Name, row.Points, quest.ActionsCompleted, row.Actions, quest.IsClaimed);
    widget->OnBtnClaimPointClick.Add([this](int32_t questId) { OnBtnClaimPointClick(questId); }, this);
    widget->OnBtnGoClickEvent.Add([this](int32_t questId) { OnBtnGoClick(questId); }, this);
    pointsQuestRows.emplace_back(widget);
  }

  // The shorter list sets the limit, which keeps both indexes in range. A chest beyond the cycle's
  // milestones keeps its earlier look, and a milestone beyond the chests is not drawn.
  const size_t chests = std::min(questChestMilestones.size(), cycle.Milestones.size());
  for (size_t j = 0; j < chests; ++j) {
    const auto& milestone = cycle.Milestones[j];
    const int32_t points = quests.GetDF_QuestMilestone(milestone.Id).Points;
    // The claimed flag is tested first, so an opened chest stays open whatever the points.
    // Reaching the threshold is enough: for a milestone of 40 points, a total of 39 gives NotOpen
    // and 40 gives CanOpen.
    const Status status = milestone.IsClaimed          ? Status::Opened
                          : cycle.TotalPoints < points ? Status::NotOpen
                                                       : Status::CanOpen;
    questChestMilestones[j]->Init(milestone.Id, points, status);
  }
}

// The cycle number is the one held at the click, which lets the server refuse a claim made from a
// tab still showing an ended cycle.
engine::Async DailyQuest::OnBtnClaimPointClick(int32_t questId) {
  OneUseClient<QuestRestClient> client;
  auto response = co_await client->ClaimQuestTask(Quests().DailyQuestCycle.CycleNumber, questId);
  // The tab may have been destroyed during the wait, and Init would then work on dead widgets.
  if (!IsAlive()) co_return;
  if (response.HttpStatusCode == 200) {
    Init();
    OnClaimQuestPointEvent.Invoke();
  } else if (IsExpiredCycle(response)) {
    // ReSyncCycle takes the client by reference; awaiting it here keeps this coroutine, and the
    // client it owns, alive until the second request is done.
    co_await ReSyncCycle(*client.shared());
  }
}

engine::Async DailyQuest::OnBtnChestClick(int32_t questMilestoneId) {
  OneUseClient<QuestRestClient> client;
  auto response = co_await client->ClaimQuestReward(Quests().DailyQuestCycle.CycleNumber, questMilestoneId);
  if (!IsAlive()) co_return;
  if (response.HttpStatusCode == 200) {
    Ads::ShowClaimedGoods(response.Data.claimed_goods, commonObsMng);
    Init();
    OnClaimRewardEvent.Invoke();
  } else if (IsExpiredCycle(response)) {
    co_await ReSyncCycle(*client.shared());
  }
}

// Only the cycle is read again; the refused claim is not repeated, so the player chooses anew from
// the rebuilt rows. If the read fails, the tab keeps its old content and no event is raised.
engine::Task<void> DailyQuest::ReSyncCycle(QuestRestClient& client) {
  auto status = co_await client.GetDailyQuestCycleStatus();
  if (!IsAlive() || status.HttpStatusCode != 200) co_return;
  Init();
  OnRefreshCycleEvent.Invoke();
}

void DailyQuest::OnBtnGoClick(int32_t questId) {
  LocalDataManager& data = *LocalDataManager::Instance();
  const GameData::SystemConfigManager& config = data.SystemConfigMng;
  switch (static_cast<Define::Quest>(questId)) {
    case Define::Quest::LightCampaign:
      // Set before the load starts, so the value is in place when the campaign scene comes up.
      data.TDBattleManager.OpenCampaignId = 1;
      LoadScene(SceneEnum::Campaign);
      break;
    case Define::Quest::UpgradeGearLevel:
      LoadScene(SceneEnum::Bag);
      break;
    case Define::Quest::UpgradeHeroLevel:
      LoadScene(SceneEnum::HeroList);
      break;
    case Define::Quest::CombineGear:
      if (config.IsUnlockFeature(FeatureUnlock::Mechanic)) {
        LoadScene(SceneEnum::Mechanic);
      } else {
        ShowError(engine::Localization::Get("You have not yet unlocked Mechanic"));
      }
      break;
    case Define::Quest::OpenChestOnce:
      LoadScene(SceneEnum::Chest);
      break;
    case Define::Quest::BuyShop:
      if (config.IsUnlockFeature(FeatureUnlock::Market)) {
        LoadScene(SceneEnum::Shop);
      } else {
        ShowError(engine::Localization::Get("You have not yet unlocked Market"));
      }
      break;
    case Define::Quest::Arena:
    case Define::Quest::ClaimArenaReward:
      // The unlock is tested before the hero count, so a player who lacks both is told about the
      // unlock. With 5 heroes the arena stays shut, with 6 it opens.
      if (!config.IsUnlockFeature(FeatureUnlock::Arena)) {
        ShowError("You have not yet unlocked Arena");
      } else if (data.HeroMng.CountUnlockedHeroes() > 5) {
        LoadScene(SceneEnum::Arena);
      } else {
        ShowError("You need to have at least 6 heroes to get in Arena");
      }
      break;
    case Define::Quest::ClaimDailyReward:
      // When no popup is found among the parents, the close is skipped and the calendar still
      // opens.
      if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
      Daily::DailyReward::OpenAsHome(commonObsMng);
      break;
    default:
      break;
  }
}

// ---- Achievement ----

void Achievement::Start() { Init(); }

void Achievement::Init() {
  using Category = GameData::Data::Achievement::AchievementCategory;
  const GameData::QuestManager& quests = Quests();
  DestroyRows(questItems);
  const auto& held = quests.Achievement.AchievementCategories;
  // The old rows are gone by now, so without category data the list is left empty.
  if (!held) return;
  const auto ordered = SortedByKey(*held, [](const Category& c) -> std::string {
    if (c.CanClaim()) return "a";
    return c.IsClaimedMaximum() ? "c" : "b";
  });
  for (const Category& category : ordered) {
    const GameData::Data::DF_AchievementCategory row = quests.GetDF_AchievementCategory(category.AchievementCategoryId);
    auto* widget = engine::Instantiate<RewardQuestRow>(prfQuestItem, questItemWrp.get());
    // The format is looked up first and filled afterwards, so the text key holds "{0}" itself and
    // one entry serves every milestone number.
    widget->SetTitle(GameData::FormatText(engine::Localization::Get(row.TitleFormat),
                                          {std::to_string(category.NextMilestoneClaim)}));
    // The cap makes progress past the milestone count as complete: 70 done towards 50 is passed as
    // 50 of 50, which RewardQuestRow::Init finds equal and so claimable, while 30 stays 30 of 50.
    widget->Init(category.AchievementCategoryId,
                 static_cast<float>(std::min(category.MilestoneCompleted, category.NextMilestoneClaim)),
                 static_cast<float>(category.NextMilestoneClaim), category.IsClaimedMaximum(),
                 quests.GetDF_AchievementRewardResource(category.AchievementMilesontRangeId).Goods);
    widget->OnBtnClaimClick.Add([this](int32_t id) { OnOnBtnClaimClick(id); }, this);
    questItems.emplace_back(widget);
  }
}

engine::Async Achievement::OnOnBtnClaimClick(int32_t achievementCategoryId) {
  // Copied before the request, so the milestone sent is the one held at the click.
  const auto category = Quests().Achievement.GetAchievementCategory(achievementCategoryId);
  OneUseClient<QuestRestClient> client;
  auto response = co_await client->ClaimAchievementMilestone(achievementCategoryId, category.NextMilestoneClaim);
  if (!IsAlive() || response.HttpStatusCode != 200) co_return;
  Ads::ShowClaimedGoods(response.Data.claimed_goods, commonObsMng);
  Init();
  OnClaimRewardEvent.Invoke();
}

// ---- QuestPanel ----

void QuestPanel::Start() {
  namespace Notice = Palvex::GUI::Common::Notice;
  // Both dots get their notice before CheckNotice below asks them for a state.
  dailyQuestDotNoticeUI->SetNoticeCtrl(std::make_shared<Notice::DailyQuestNotice>());
  achievementDotNoticeUI->SetNoticeCtrl(std::make_shared<Notice::AchievementNotice>());
  CheckNotice();
  achievement->OnClaimRewardEvent.Add([this] { achievementDotNoticeUI->CheckNotice(); }, this);
  // One handler serves all three daily events, since a claimed quest, an opened chest and a new
  // cycle can each change what is left to claim.
  const auto checkDaily = [this] { dailyQuestDotNoticeUI->CheckNotice(); };
  dailyQuest->OnClaimRewardEvent.Add(checkDaily, this);
  dailyQuest->OnClaimQuestPointEvent.Add(checkDaily, this);
  dailyQuest->OnRefreshCycleEvent.Add(checkDaily, this);
}

// Just passes the pointer on, so it works before or after Start; both tab references must be set.
void QuestPanel::SetCommonObsMng(Palvex::GUI::Common::Observer::ObserverManager* observerManager) {
  dailyQuest->SetCommonObsMng(observerManager);
  achievement->SetCommonObsMng(observerManager);
}

void QuestPanel::CheckNotice() {
  dailyQuestDotNoticeUI->CheckNotice();
  achievementDotNoticeUI->CheckNotice();
}

}  // namespace Palvex::GUI::Quest
