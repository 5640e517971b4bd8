// The quest popup (content kQuestPanelAddress, opened by the home hub with a close on a click
// outside): the daily-quest tab, the achievement tab and a red dot for each. Which tab shows is
// the content's (the popup selects none itself).
//
// QuestPanel, first frame: the daily dot checks a DailyQuestNotice and the achievement dot an
// AchievementNotice; each claim or re-sync of a tab checks that tab's dot again. SetCommonObsMng
// hands the home's resource observers (not owned) to both tabs; the home calls it right after
// opening the popup.
//
// DailyQuest (first frame: the chests' clicks wired, then Init), rebuilt whole by Init on its first
// frame and after every claim and re-sync:
//  - the rows of the last build are destroyed; the points bar shows the cycle's points (its range
//    comes with the content);
//  - one row per quest of the cycle, ready to claim first, then unfinished, then claimed (keys
//    "aa", "ab", "ba", "bb" in ordinal order, a stable sort, so the cycle's order holds within a
//    key), each with its claim and go clicks wired;
//  - chest j shows milestone j of the cycle (by position): Opened when claimed, else NotOpen below
//    the milestone row's points, else CanOpen.
// A quest's claim (QuestRestClient::ClaimQuestTask with the cycle's number; one client per
// handler) rebuilds the tab and raises OnClaimQuestPointEvent on 200; a chest's claim
// (ClaimQuestReward) opens the reward popup with the claimed goods, tells the observers of the
// claimed resources, rebuilds and raises OnClaimRewardEvent. A 400 with code 208 (the cycle has
// ended) reads the cycle again on the same client and, on 200 (merged by the client), rebuilds and
// raises OnRefreshCycleEvent. Anything else changes nothing here (the server connection has shown
// its reaction). A tab destroyed while its claim runs only lets the client apply the reply.
//
// The go button of a quest leads to where it is done: 2 the campaign (OpenCampaignId 1), 3 the
// bag, 4 the hero list, 7 the chests, 6 the gear combination and 8 the shop once their features
// are unlocked (else the localised toasts "You have not yet unlocked Mechanic" and "... Market"),
// 9 and 11 the arena once unlocked and with more than 5 heroes (else the toasts "You have not yet
// unlocked Arena" and "You need to have at least 6 heroes to get in Arena", shown as written); each
// scene loads asynchronously. 10 closes the quest popup and opens the daily-reward calendar as the
// home hub does (Daily::DailyReward::OpenAsHome with this tab's observers). Others do nothing.
//
// Achievement (Init on its first frame and after every claim): one row per category, claimable
// first, then in progress, then finished (keys "a", "b", "c"; a stable sort); the title is the
// category row's TitleFormat looked up with "{0}" replaced by the next milestone; the progress the
// smaller of the measure and the next milestone, out of the next milestone; the reward the goods of
// the category's milestone range. A claim (ClaimAchievementMilestone with the category's next
// milestone) opens the reward popup, tells the observers, rebuilds and raises OnClaimRewardEvent
// on 200; anything else changes nothing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "screens/meta/quest/quest_rows.h"

namespace Palvex::RestClient {
class QuestRestClient;
}

namespace Palvex::GUI::Quest {

class DailyQuest : public engine::Component {
 public:
  engine::Prefab prfPointsQuestRow;
  engine::Ref<engine::Transform> pointsQuestRowWrp;
  std::vector<engine::Ref<PointsQuestRow>> pointsQuestRows;
  engine::Ref<engine::Slider> slider;
  // Fixed in the content: as many as the cycle's milestones.
  std::vector<engine::Ref<QuestChestMilestone>> questChestMilestones;

  engine::Event<> OnClaimRewardEvent;
  engine::Event<> OnClaimQuestPointEvent;
  engine::Event<> OnRefreshCycleEvent;

  void Init();
  engine::Async OnBtnClaimPointClick(int32_t questId);
  engine::Async OnBtnChestClick(int32_t questMilestoneId);
  void OnBtnGoClick(int32_t questId);
  void SetCommonObsMng(Palvex::GUI::Common::Observer::ObserverManager* observerManager) {
    commonObsMng = observerManager;
  }

  void Start() override;

 private:
  // After a 208: the cycle read again on the claim's client; on 200 the tab rebuilt.
  engine::Task<void> ReSyncCycle(RestClient::QuestRestClient& client);

  Palvex::GUI::Common::Observer::ObserverManager* commonObsMng = nullptr;
};

class Achievement : public engine::Component {
 public:
  engine::Prefab prfQuestItem;
  engine::Ref<engine::Transform> questItemWrp;
  std::vector<engine::Ref<RewardQuestRow>> questItems;

  engine::Event<> OnClaimRewardEvent;

  void Init();
  engine::Async OnOnBtnClaimClick(int32_t achievementCategoryId);
  void SetCommonObsMng(Palvex::GUI::Common::Observer::ObserverManager* observerManager) {
    commonObsMng = observerManager;
  }

  void Start() override;

 private:
  Palvex::GUI::Common::Observer::ObserverManager* commonObsMng = nullptr;
};

class QuestPanel : public engine::Component {
 public:
  engine::Ref<DailyQuest> dailyQuest;
  engine::Ref<Achievement> achievement;
  engine::Ref<Palvex::GUI::Common::Notice::DotNoticeUI> dailyQuestDotNoticeUI;
  engine::Ref<Palvex::GUI::Common::Notice::DotNoticeUI> achievementDotNoticeUI;

  void SetCommonObsMng(Palvex::GUI::Common::Observer::ObserverManager* observerManager);
  void CheckNotice();

  void Start() override;
};

}  // namespace Palvex::GUI::Quest
