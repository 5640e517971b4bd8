/*
 * Shows one quest, achievement category or chest each, and passes clicks on as events carrying the
 * stored id. Init stores the values and then sets the state through the setters, which switch
 * buttons and images. The click listeners are added once in Start and read the id at the click, so
 * a later Init needs no new wiring. No server call is made here: the tab that listens sends the
 * claim and calls Init with the outcome.
 */
#include "screens/meta/quest/quest_rows.h"

#include <utility>

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"

namespace Palvex::GUI::Quest {

// ---- PointsQuestRow ----

void PointsQuestRow::Start() {
  button->onClick.AddListener([this] { OnBtnClaimPointClick.Invoke(questId); }, this);
  buttonGo->onClick.AddListener([this] { OnBtnGoClickEvent.Invoke(questId); }, this);
}

void PointsQuestRow::Init(int32_t id, const std::string& titleKey, int32_t points, int32_t numActionCompleted,
                          int32_t totalAction, bool claimed) {
  questId = id;
  textTitle->SetText(engine::Localization::Get(titleKey));
  textPoints->SetText("x" + std::to_string(points));
  progressBar->SetTotalLoad(static_cast<float>(totalAction));
  progressBar->SetCurrentLoad(static_cast<float>(numActionCompleted));
  SetIsClaimed(claimed);
  // Skipped for a claimed quest, because SetCanClaim switches one of the two buttons on and would
  // undo the hiding just done.
  if (!claimed) SetCanClaim(numActionCompleted == totalAction);
}

// False removes only the mark; the buttons are left for SetCanClaim to set.
void PointsQuestRow::SetIsClaimed(bool value) {
  isClaimed = value;
  imageClaimed->SetActive(value);
  if (value) {
    button->gameObject()->SetActive(false);
    buttonGo->gameObject()->SetActive(false);
  }
}

// Exactly one button shows afterwards: claim at 3 of 3 actions, go at 2 of 3.
void PointsQuestRow::SetCanClaim(bool value) {
  canClaim = value;
  button->gameObject()->SetActive(value);
  buttonGo->gameObject()->SetActive(!value);
}

// ---- RewardQuestRow ----

void RewardQuestRow::Awake() {
  // SetCanClaim uses this component, so the row must have woken before Init is called for an
  // unclaimed category.
  if (button) buttonEnableDisable = button->GetComponent<Palvex::GUI::Common::ButtonEnableDisable>();
}

void RewardQuestRow::Start() {
  button->onClick.AddListener([this] { OnBtnClaimClick.Invoke(id); }, this);
}

void RewardQuestRow::Init(int32_t categoryId, float progressCurrent, float progressTotal, bool claimed,
                          GameData::Data::Reward goods) {
  id = categoryId;
  reward = std::move(goods);
  progressBar->SetTotalLoad(progressTotal);
  progressBar->SetCurrentLoad(progressCurrent);
  rewardHorizontalScrollView->InstantiateReward(GameData::Data::Reward(reward));
  SetIsClaimed(claimed);
  if (!claimed) SetCanClaim(progressCurrent == progressTotal);
}

void RewardQuestRow::SetTitle(std::string value) {
  title = std::move(value);
  textTitle->SetText(title);
}

void RewardQuestRow::SetCanClaim(bool value) {
  canClaim = value;
  buttonEnableDisable->SetBtnEnable(value);
}

// Works in both directions, unlike the setter of PointsQuestRow: false brings the claim button
// back.
void RewardQuestRow::SetIsClaimed(bool value) {
  isClaimed = value;
  imageClaimed->SetActive(value);
  button->gameObject()->SetActive(!value);
}

// ---- QuestChestMilestone ----

std::string StatusName(QuestChestMilestone::MilestneStatus status) {
  using S = QuestChestMilestone::MilestneStatus;
  switch (status) {
    case S::None:
      return "None";
    case S::NotOpen:
      return "NotOpen";
    case S::CanOpen:
      return "CanOpen";
    case S::Opened:
      return "Opened";
  }
  return std::to_string(static_cast<int32_t>(status));
}

void QuestChestMilestone::Start() {
  btnChest->onClick.AddListener(
      [this] {
        if (status == MilestneStatus::CanOpen) OnBtnChestClick.Invoke(questMilestoneId);
      },
      this);
}

void QuestChestMilestone::Init(int32_t milestoneId, int32_t points, MilestneStatus value) {
  questMilestoneId = milestoneId;
  textPoints->SetText(std::to_string(points));
  SetStatus(value);
}

void QuestChestMilestone::StopPulse() {
  // The running pulse is killed before the pose is reset; otherwise its next step would overwrite
  // the rest scale and turn.
  if (sequence.IsActive()) sequence.Kill();
  sequence = engine::Sequence();
  if (engine::Transform* t = btnChest ? btnChest->transform() : nullptr) {
    t->SetLocalScale(engine::Vector3::one());
    t->SetLocalRotation(engine::Quaternion::identity());
  }
}

// The check comes before any change, so a refused value leaves the old status, pulse and images in
// place. When called from Init, the new id and points are already set by then.
void QuestChestMilestone::SetStatus(MilestneStatus value) {
  if (value != MilestneStatus::NotOpen && value != MilestneStatus::CanOpen && value != MilestneStatus::Opened) {
    throw engine::Exception("Invalid quest milestone status. " + StatusName(value));
  }
  status = value;
  StopPulse();
  btnChest->gameObject()->SetActive(value != MilestneStatus::Opened);
  imageChestOpened->SetActive(value == MilestneStatus::Opened);
  btnChest->SetInteractable(value == MilestneStatus::CanOpen);
  if (value != MilestneStatus::CanOpen) return;
  engine::Transform* t = btnChest->transform();
  const auto turn = [t](float degrees) { return engine::tween::LocalRotate(t, {0, 0, degrees}, kPulseTurnSeconds); };
  // One round takes 0.5 + 3 x 0.25 + 0.5 = 1.75 seconds. It ends at scale 1 and no turn, where
  // StopPulse had put the button, so the next round starts without a jump.
  sequence = engine::tween::NewSequence();
  sequence.Append(engine::tween::Scale(t, kPulseScale, kPulseScaleSeconds))
      .Append(turn(kPulseTurnDegrees))
      .Append(turn(-kPulseTurnDegrees))
      .Append(turn(0))
      .Append(engine::tween::Scale(t, 1.0f, kPulseScaleSeconds))
      .SetLoops(-1)
      .SetLink(gameObject());
}

}  // namespace Palvex::GUI::Quest
