// The rows and chests of the quest popup (quest_panel.h), each made by its tab and set by Init.
//
// PointsQuestRow: one daily quest. Init writes the localised title (the quest row's Name as the
// key), "x" and the points, the progress (total, then done), then IsClaimed and, when not claimed,
// CanClaim (done equals total, so a quest of no actions is claimable at once). Claimed: the claimed
// mark, no claim or go button. Claimable: the claim button, no go button; otherwise the go button.
// The claim button raises OnBtnClaimPointClick, the go button OnBtnGoClickEvent, both with the
// quest id; building a row raises neither.
//
// RewardQuestRow: one achievement category. Init keeps the id and reward, sets the progress (total,
// then current), fills the reward strip (a copy: the strip orders what it is given), then IsClaimed
// and, when not claimed, CanClaim (current equals total). Claimed: the claimed mark, no claim
// button; CanClaim enables the claim button (ButtonEnableDisable, found on the button when the row
// wakes), whose click raises OnBtnClaimClick with the category id.
//
// QuestChestMilestone: one chest along the points bar, fixed in the content. Init keeps the
// milestone id, writes the points, then the status: Opened hides the chest button and shows the
// opened image; CanOpen pulses the button without end (scale 1.2 in 0.5 s, a turn about the view
// axis to +5 degrees, -5 and back to 0 in 0.25 s each, scale 1 in 0.5 s; bound to the chest) and
// enables it; NotOpen shows it disabled. Every status first stops a running pulse and puts the
// button back to its rest scale and turn. None or an unknown value raises "Invalid quest milestone
// status. " with its name. The button raises OnBtnChestClick only while the status is CanOpen.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/widgets.h"
#include "gamedata/core/goods.h"
#include "gamedata/gui/common/reward_strip.h"

namespace Palvex::GUI::Quest {

class PointsQuestRow : public engine::Component {
 public:
  engine::Ref<Palvex::GUI::Common::ProgressBar2> progressBar;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textPoints;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> buttonGo;
  engine::Ref<engine::GameObject> imageClaimed;

  engine::Event<int32_t> OnBtnClaimPointClick;
  engine::Event<int32_t> OnBtnGoClickEvent;

  void Init(int32_t questId, const std::string& title, int32_t points, int32_t numActionCompleted, int32_t totalAction,
            bool isClaimed);

  int32_t QuestId() const { return questId; }
  bool IsClaimed() const { return isClaimed; }
  void SetIsClaimed(bool value);
  bool CanClaim() const { return canClaim; }
  void SetCanClaim(bool value);

  void Start() override;

 private:
  int32_t questId = 0;
  bool isClaimed = false;
  bool canClaim = false;
};

class RewardQuestRow : public engine::Component {
 public:
  engine::Ref<Palvex::GUI::Common::ProgressBar2> progressBar;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<Palvex::GUI::Common::RewardHorizontalScrollView> rewardHorizontalScrollView;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> imageClaimed;
  // Found on the claim button when the row wakes.
  engine::Ref<Palvex::GUI::Common::ButtonEnableDisable> buttonEnableDisable;

  engine::Event<int32_t> OnBtnClaimClick;

  void Init(int32_t id, float progressCurrent, float progressTotal, bool isClaimed, GameData::Data::Reward reward);

  int32_t Id() const { return id; }
  const GameData::Data::Reward& Reward() const { return reward; }
  const std::string& Title() const { return title; }
  void SetTitle(std::string value);
  bool CanClaim() const { return canClaim; }
  void SetCanClaim(bool value);
  bool IsClaimed() const { return isClaimed; }
  void SetIsClaimed(bool value);

  void Awake() override;
  void Start() override;

 private:
  int32_t id = 0;
  GameData::Data::Reward reward;
  std::string title;
  bool canClaim = false;
  bool isClaimed = false;
};

class QuestChestMilestone : public engine::Component {
 public:
  enum class MilestneStatus { None = 0, NotOpen = 1, CanOpen = 2, Opened = 3 };

  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseScaleSeconds = 0.5f;
  static constexpr float kPulseTurnDegrees = 5;
  static constexpr float kPulseTurnSeconds = 0.25f;

  engine::Ref<engine::Button> btnChest;
  engine::Ref<engine::GameObject> imageChestOpened;
  engine::Ref<engine::Text> textPoints;

  engine::Event<int32_t> OnBtnChestClick;

  void Init(int32_t questMilestoneId, int32_t points, MilestneStatus status);

  int32_t QuestMilestoneId() const { return questMilestoneId; }
  MilestneStatus Status() const { return status; }
  void SetStatus(MilestneStatus value);
  // Whether the pulse runs.
  bool IsPulsing() const { return sequence.IsActive(); }

  void Start() override;

 private:
  void StopPulse();

  int32_t questMilestoneId = 0;
  engine::Sequence sequence;
  MilestneStatus status = MilestneStatus::None;
};

// The name of a status ("CanOpen"), or its number for a value outside the enumeration.
std::string StatusName(QuestChestMilestone::MilestneStatus status);

}  // namespace Palvex::GUI::Quest
