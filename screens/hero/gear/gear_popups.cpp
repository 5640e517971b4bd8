/*
 * Runs the gear popups, turning button clicks into events for the opener and applying level-ups on
 * the device. The action popup leads the chain: its replace button fills a grid, a grid item opens
 * a comparison, and the comparison's equip button comes back as the action popup's replace event.
 * SetOwnedGearId has to come before any upgrade click, since it records the starting level and
 * creates the notice that the click asks. Level-ups add to one running total, which is handed over
 * when the action popup is destroyed.
 */
#include "screens/hero/gear/gear_popups.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "screens/hero/detail/hero_detail_steps.h"
#include "screens/hero/gear/addresses.h"

namespace Palvex::GUI::Gear {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

// A reference can still be set while its popup is already closing, so both are tested. A popup
// that was never opened counts as closed.
bool IsOpen(const engine::Ref<PopupUICtrl>& popup) { return popup && !popup->IsDestroying(); }

template <class T>
T* Content(PopupUICtrl* popup) {
  return popup->ContentGO()->GetComponentInChildren<T>(true);
}

}  // namespace

// --- GearDetailActionPopup ---

void GearDetailActionPopup::Awake() {
  gearDetailPanel = GetComponent<GearDetailPopup>();
  // Points into the singleton's own manager and is not owned here. SetOwnedGearId reads through
  // it, so this has to run first.
  resourceDataMng = &LocalDataManager::Instance()->ResourceMng;
}

void GearDetailActionPopup::Start() {
  selfPopup = GetComponentInParent<PopupUICtrl>();
  // The handlers capture this reference and test it, so a click that arrives after the popup is
  // gone does nothing.
  engine::Ref<GearDetailActionPopup> self(this);
  ButtonUpgrade->onClick.AddListener(
      [self] {
        if (self) self->OnClickButtonUpgrade();
      },
      this);
  ButtonReplace->onClick.AddListener(
      [self] {
        if (self) self->OnClickButtonReplace();
      },
      this);
  ButtonRemove->onClick.AddListener(
      [self] {
        if (self) self->OnRemoveEvent.Invoke(self->ownedGearId);
      },
      this);
}

void GearDetailActionPopup::SetOwnedGearId(int32_t id) {
  ownedGearId = id;
  gearUpgradeNotice = std::make_shared<GUI::Common::Notice::GearUpgradeNotice>(id);
  // Taken before any level-up, as the baseline that OnDestroy compares with the level reached.
  firstLevel = resourceDataMng->GetOwnedGearById(id)->Level;
  // The id goes in before InitUI so that the cost block already knows which gear it serves.
  gearUpgradeResources->ownedGearId = id;
  gearUpgradeResources->InitUI(textNumGoldNeedToUpgrade.get(), ButtonUpgrade.get());
  noticeUpgrade->SetNoticeCtrl(gearUpgradeNotice);
  // Produces the result that the end-of-frame callback below reads.
  noticeUpgrade->CheckNotice();

  // At the end of the frame: a tap the weapon slot's mask passed on opens this popup before the
  // mask has reported its step.
  engine::Engine::Get().RequestAtEndOfFrame([self = engine::Ref<GearDetailActionPopup>(this)] {
    // The popup may be gone by the end of the frame, and the result is tested for null before its
    // Pass is read.
    if (!self || !self->noticeUpgrade->NoticeResult() || !self->noticeUpgrade->NoticeResult()->Pass) return;
    const auto& tutorials = LocalDataManager::Instance()->TutorialManager;
    if (!tutorials.CheckTutorialProgress_StepsIsCompleted(Step(TutorialStep::WearAllGear_ClickToWeaponSlot))) return;
    Hero::QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToUpgradeWeapon), self->ButtonUpgrade.get(),
                         Hero::Instruction{kTutorialInstructionWidth, Hero::InstructionPlace::RightBot});
  });
}

void GearDetailActionPopup::OnClickButtonUpgrade() {
  // Asked afresh on each click, because the previous level-up has spent resources and raised the
  // level.
  const auto check = gearUpgradeNotice->CheckHaveNotice();
  if (!check.Pass) {
    ShowRefusal(check);
    return;
  }
  // The total grows with each click, while lastLevelUpCost holds this click's cost only. If the
  // helper raises, finalLevel keeps its value and none of the steps below run.
  finalLevel = LevelUpLocally(ownedGearId, consumeResoures, lastLevelUpCost);
  Audio::AudioManager::Instance()->PlayUpgradeGear();
  // Reads the level and attributes back from the owned gear, so it must follow the level-up.
  gearDetailPanel->UpdatePanelAfterUpgrade();
  AnimAfterUpgrade();
  gearUpgradeResources->UpdateResourceToUpgradeGear();
  noticeUpgrade->CheckNotice();
  OnUpgradeEvent.Invoke(ownedGearId);
}

void GearDetailActionPopup::AnimAfterUpgrade() {
  // Fast clicks can arrive mid-animation. Both sequences end at an absolute scale of 1.0, so a
  // restart from a half-grown size still settles at normal size.
  sq1.Kill();
  sq2.Kill();
  engine::Transform* level = gearDetailPanel->textLevel->transform();
  sq1 = engine::tween::NewSequence();
  sq1.Append(engine::tween::Scale(level, 4.0f, 0.2f))
      .Append(engine::tween::Scale(level, 1.0f, 0.2f))
      .SetLink(gameObject());
  engine::Transform* body = gearDetailPanel->popupCg->transform();
  // A shake killed halfway can leave the body tilted, and the new shake would then start from that
  // tilt.
  body->SetLocalRotation(engine::Quaternion::identity());
  engine::Transform* frame = gearDetailPanel->gearFrame->transform();
  sq2 = engine::tween::NewSequence();
  // The steps run one after another: 0.2 s growing, 0.2 s shrinking, then 0.2 s of shaking, 0.6 s
  // in total.
  sq2.Append(engine::tween::Scale(frame, 1.5f, 0.2f))
      .Append(engine::tween::Scale(frame, 1.0f, 0.2f))
      .Append(engine::tween::ShakeRotation(body, 0.2f, 2.0f, 100, 180, true))
      .SetLink(gameObject());
}

void GearDetailActionPopup::OnClickButtonReplace() {
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(kGridGearsPopupAddress).SetCloseOnClickOutside().Show();
  gridGearsPopup = popup;
  auto* grid = Content<GridGearsForBag>(popup);
  const auto gear = resourceDataMng->GetOwnedGearById(ownedGearId);
  auto gears = resourceDataMng->GetOwnedGearsByGearType(gear->GearTypeId);
  // The list by type includes the gear being replaced, which must not be offered as its own
  // replacement.
  std::erase_if(gears, [this](const auto& g) { return g->OwnedGearId == ownedGearId; });
  // Must be filled before InstantiateItemFrames, which makes the frames from this list.
  grid->OwnedDatas = std::move(gears);
  grid->OnItemClickEvent.Add([self = engine::Ref<GearDetailActionPopup>(this)](int32_t candidate, int32_t gearId) {
    if (self) self->OpenPopupCompare(candidate, gearId);
  });
  grid->InstantiateItemFrames();
}

void GearDetailActionPopup::OpenPopupCompare(int32_t ownedGearSelectedId, int32_t) {
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(kGearComparePanelAddress).SetCloseOnClickOutside().Show();
  // Overwrites the reference to an earlier comparison, so DestroyPopup can reach only the latest
  // one.
  comparePopup = popup;
  auto* compare = Content<GearComparePopup>(popup);
  compare->SetId(ownedGearId, ownedGearSelectedId);
  compare->OnEquipReplaceClickEvent.Add(
      [self = engine::Ref<GearDetailActionPopup>(this)](int32_t current, int32_t candidate) {
        if (self) self->OnReplaceEvent.Invoke(current, candidate);
      });
}

void GearDetailActionPopup::DestroyPopup() {
  const bool gridOpen = IsOpen(gridGearsPopup);
  // The opener may close the popup before Start has looked up the shell.
  if (!selfPopup) selfPopup = GetComponentInParent<PopupUICtrl>();
  if (selfPopup) selfPopup->DestroyPopup();
  if (gridOpen) {
    // Stays empty when the grid was opened but no candidate was picked.
    if (comparePopup) comparePopup->DestroyPopup();
    gridGearsPopup->DestroyPopup();
  }
}

void GearDetailActionPopup::OnDestroy() {
  if (sq1.IsActive()) sq1.Kill();
  if (sq2.IsActive()) sq2.Kill();
  // Without a level-up finalLevel is still 0, so nothing counts as risen. Three upgrades from
  // level 5 give 5 and 8, with the three costs summed into one confirmation.
  ConfirmLevelUps(ownedGearId, firstLevel, finalLevel, consumeResoures);
}

// --- GearComparePopup ---

void GearComparePopup::Awake() { resourceDataMng = &LocalDataManager::Instance()->ResourceMng; }

void GearComparePopup::Start() {
  ButtonEquip->onClick.AddListener(
      [self = engine::Ref<GearComparePopup>(this)] {
        if (self) self->OnEquipReplaceClickEvent.Invoke(self->currentOwnedGearId, self->compareOwnedGearId);
      },
      this);
}

// Each panel needs its id before InitPanel. Call this once per popup, because InitPanel adds
// attribute rows without clearing earlier ones.
void GearComparePopup::SetId(int32_t current, int32_t compare) {
  currentOwnedGearId = current;
  compareOwnedGearId = compare;
  Current->OwnedGearId = current;
  Current->InitPanel();
  Compare->OwnedGearId = compare;
  Compare->InitPanel();
}

// --- GearDetailEquipPopup ---

void GearDetailEquipPopup::Start() {
  buttonEquip->onClick.AddListener(
      [self = engine::Ref<GearDetailEquipPopup>(this)] {
        // The id is read from the panel at click time, so this component keeps no copy that could
        // differ from the gear on show.
        if (self) self->OnClickEquipEvent.Invoke(self->objGearDetailPanel->OwnedGearId);
      },
      this);
}

// --- the shop's gear popup ---

void GearDetailPopup2::InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId) {
  gearDetail->InitUI(gearId, level, quality, ownedGearId);
}

void GearDetailPopup2ForShop::Start() {
  btnBuy->onClick.AddListener(
      [self = engine::Ref<GearDetailPopup2ForShop>(this)] {
        if (self) self->OnBtnBuyClickEvent.Invoke();
      },
      this);
}

// --- GridGearsForBag ---

void GridGearsForBag::BeforeInstantiateItemFramesRt() {
  // Sizes the list up front and empties old slots, so that each frame can be stored at its own
  // index.
  gearFrameForBags.assign(OwnedDatas.size(), engine::Ref<GUI::Common::GearFrameForBag>());
}

GUI::Common::GearFrame* GridGearsForBag::InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                                              int32_t index) {
  GUI::Common::GearFrame* frame = GridGears::InstantiateItemFrame(data, index);
  auto* forBag = frame->GetComponent<GUI::Common::GearFrameForBag>();
  // A negative index turns into a huge unsigned value and fails this test too, so it is never used
  // to write.
  if (static_cast<size_t>(index) < gearFrameForBags.size()) gearFrameForBags[static_cast<size_t>(index)] = forBag;
  // An id of 0 means nobody wears the gear, and its frame stays unmarked.
  if (data->WornUnlockedHeroId > 0) forBag->SetHeroWorn(data->WornUnlockedHeroId);
  return frame;
}

}  // namespace Palvex::GUI::Gear
