// The daily-reward calendar (content kDailyRewardAddress, opened by the home hub as a popup that
// closes on a click outside, with the home's resource observers): one tile per day of the current
// cycle (DailyRewardManager), the claimed ones marked, today's highlighted; only today's tile,
// unclaimed, claims.
//
// DailyReward, first frame: the calendar is built under the overlay (gojOverlay), day d of the
// cycle on single tile d for days 1 to 6 and on the group tile from day 7 on (a later day replaces
// what the group tile showed), each tile's click wired once; then the tutorial step 75
// (ClaimDailyReward_ClickButtonDay1) is queued on the first single tile's button when it is valid.
//
// A claim (OnClaimItemClick) of another day than today's does nothing. Otherwise, under the
// overlay, RewardRestClient::ClaimDailyReward with the cycle's number and the day:
//  - 200: the day is marked claimed in DailyRewardManager and saved and the daily quest
//    ClaimDailyReward counted (the game state follows the grant even when the popup is gone);
//    then the reward popup shows the claimed goods, the observers hear of the claimed resources,
//    the tile shows its mark and the overlay goes;
//  - a refusal with code 206 (the cycle has ended): the cycle is brought up to the server's
//    (APICallHelper::LoadDailyReward); when both reads answered, this popup closes and the
//    calendar opens again as the home hub opens it (OpenAsHome with the same observers);
//    otherwise the overlay goes and the calendar keeps what it showed, as does the game state;
//  - anything else: the overlay goes.
//
// OpenAsHome opens the calendar the way the home hub does: through the hub's own opening
// (HomePanel::ShowDailyReward, which checks its red dots again when the calendar closes) when the
// hub stands in the scene; otherwise Show with the given observers. Show opens the content as a
// popup closing on a click outside and hands it the observers.
//
// DailyRewardItem (the base of both tile kinds): the claimed mark and the highlight are hidden when
// the tile is made; IsClaimed shows the mark; DayInCycle keeps the day, highlights the tile when it
// is today's and writes the localised "Day {0}" with the day put in before the lookup (the key of
// day 3 is "Day 3"); its button raises OnClaimItemClickEvent with the day only while the tile is
// today's and unclaimed. InitUI shows the tile's Reward under frameWrp, replacing what it showed:
// a single tile the first gear, or without gears the first resource (neither raises
// InvalidOperationException); the group tile every resource, then every gear.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/core/goods.h"

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::GUI::Daily {

class DailyRewardItem : public engine::Component {
 public:
  engine::Ref<engine::Transform> frameWrp;
  engine::Ref<engine::GameObject> imageClaimed;
  engine::Ref<engine::GameObject> imageFocus;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> textDay;
  // A GearFrame and a ResourceFrame template.
  engine::Prefab prfGearFrame;
  engine::Prefab prfResourceFrame;

  engine::Event<int32_t> OnClaimItemClickEvent;

  GameData::Data::Reward Reward;

  bool IsClaimed() const { return isClaimed; }
  void SetIsClaimed(bool value);
  int32_t DayInCycle() const { return day; }
  void SetDayInCycle(int32_t value);
  engine::Button* Button() const { return button.get(); }

  virtual void InitUI() = 0;

  void Awake() override;
  void Start() override;

 protected:
  // The frames of the last InitUI destroyed.
  void ClearFrames();
  void AddGearFrame(const GameData::Data::Gear& gear);
  void AddResourceFrame(const GameData::Data::Resource& resource);

 private:
  std::vector<engine::Ref<engine::GameObject>> frames;
  bool isClaimed = false;
  int32_t day = 0;
};

class DailyRewardItemSingle : public DailyRewardItem {
 public:
  void InitUI() override;
};

class DailyRewardItemGroup : public DailyRewardItem {
 public:
  void InitUI() override;
};

class DailyReward : public engine::Component {
 public:
  static constexpr size_t kSingleTiles = 6;

  std::vector<engine::Ref<DailyRewardItemSingle>> dailyRewardItemSingles;
  engine::Ref<DailyRewardItemGroup> dailyRewardItemGroup;
  engine::Ref<engine::GameObject> gojOverlay;

  void InitUIRt();
  engine::Async OnClaimItemClick(int32_t dayInCycle);
  void CheckTutorial();
  void SetCommonObsMng(Palvex::GUI::Common::Observer::ObserverManager* observerManager) {
    commonObsMng = observerManager;
  }

  // The tile that shows a day (single tile d - 1 up to day 6, else the group tile); none when the
  // content lacks it.
  DailyRewardItem* TileOfDay(int32_t dayInCycle) const;

  static Kordan::Popup::PopupUICtrl* Show(Palvex::GUI::Common::Observer::ObserverManager* commonObsMng);
  static void OpenAsHome(Palvex::GUI::Common::Observer::ObserverManager* commonObsMng);

  void Start() override;

 private:
  Palvex::GUI::Common::Observer::ObserverManager* commonObsMng = nullptr;
};

}  // namespace Palvex::GUI::Daily
