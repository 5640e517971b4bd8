/*
 * Fills the detail screen of an unlocked hero from the local data and keeps its red dots and
 * tutorial steps current. InitGear binds and checks the gear dots, and CheckTutorial, reached
 * through InitUnlockUI, reads the stored results, so gear has to be set up before the unlock
 * block. Later changes arrive through observer callbacks, which recheck dots or start the skill
 * tutorial without rebuilding the screen. Button, slot and tab handlers hold the controller
 * weakly, so a shared_ptr must own it before they are added.
 */
#include "screens/hero/detail/unlocked_hero_detail_ui_ctrl.h"

#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Common::WholeText;
using Define::TutorialStep;
using GameData::LocalDataManager;
namespace Notice = Common::Notice;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }
constexpr int32_t Tutorial(Define::Tutorial tutorial) { return static_cast<int32_t>(tutorial); }

// Reads the result stored by the dot's last check and evaluates nothing itself; a null dot or one
// without a result yet counts as not passed.
bool Passed(const Notice::DotNoticeUI* dot) { return dot && dot->NoticeResult() && dot->NoticeResult()->Pass; }

bool Passes(const Notice::INotice& notice) { return notice.CheckHaveNotice().Pass; }

}  // namespace

UnlockedHeroDetailPanelUICtrl::UnlockedHeroDetailPanelUICtrl(HeroDetailPanel* panel, int32_t unlockedHeroId,
                                                             std::shared_ptr<Observer::ObserverManager> hub)
    : heroDetailPanel(panel), observerManager(std::move(hub)), unlockedHeroId(unlockedHeroId) {
  if (!panel) throw engine::ArgumentNullException("heroDetailPanel");
  panel->noticeWearAllGear->SetNoticeCtrl(std::make_shared<Notice::AnyGearEquipNotice>(unlockedHeroId));
  panel->noticeUpgradeAllGear->SetNoticeCtrl(std::make_shared<Notice::AnyGearUpgradeNotice>(unlockedHeroId));
  // The hub parameter was moved from in the initialiser list and is empty here, so registration
  // goes through the member, which must not be null.
  observerManager->AddOwnedResourceChangeObserver(this);
  observerManager->AddSkillUnlockObserver(this);
  observerManager->AddHeroLevelUpObserver(this);
}

UnlockedHeroDetailPanelUICtrl::~UnlockedHeroDetailPanelUICtrl() {
  // A token of 0 means there is nothing to remove. The tab handler zeroes it when it unsubscribes,
  // so the same token is not removed a second time here.
  if (skillTabToken != 0 && heroDetailPanel && heroDetailPanel->tabMenu) {
    heroDetailPanel->tabMenu->OnTabChangedEvent.Remove(skillTabToken);
  }
}

void UnlockedHeroDetailPanelUICtrl::InitBasicInfo() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  const auto& heroes = LocalDataManager::Instance()->HeroMng;
  // The panel's HeroId selects the table row with name and quality, while unlockedHeroId selects
  // the player's own record with level and stars; the two ids are not interchangeable.
  const auto& row = heroes.GetDF_Hero(panel->HeroId);
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const auto& quality = heroes.GetDF_HeroQuality(row.Quality);
  panel->textHeroName->SetText(engine::Localization::Get(row.Name));
  panel->textLevel->SetText(WholeText(hero->Level()));
  panel->textMaxLevel->SetText(WholeText(quality.MaxLevel));
  panel->stars->SetTotalStar(quality.MaxStar, false);
  panel->stars->SetStar(hero->Star());
  CheckTabHeaderNotice();
}

void UnlockedHeroDetailPanelUICtrl::CheckTabHeaderNotice() {
  if (!heroDetailPanel) return;
  heroDetailPanel->characteristicsNotice->CheckNotice();
  heroDetailPanel->skillPanelNotice->CheckNotice();
}

// Adds listeners without clearing earlier ones, so it may run once per panel: after a second run
// one click would start the gear action twice. Either InitGear or UpdateGearWhenUnlockHero calls
// it.
void UnlockedHeroDetailPanelUICtrl::WireAllGearButtons() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  panel->gojAllGearAction->SetActive(true);
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  panel->btnWearAllGear->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnBtnWearAllGearClick();
  });
  panel->btnUpgradeAllGear->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnBtnUpgradeAllGearClick();
  });
  panel->btnRemoveAllGear->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnBtnRemoveAllGearClick();
  });
}

// Works in two passes: worn gears claim their slots, then the unclaimed indexes are shown empty.
// With slot numbers 1, 2, 3 and one gear whose type has slot 3, the first pass fills index 2 and
// the second empties 0 and 1. It expects at most one worn gear per slot number, since a second
// would fill the same index again and add another click handler.
void UnlockedHeroDetailPanelUICtrl::InitGear() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  WireAllGearButtons();
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  std::vector<bool> filled(panel->gearSlots.size(), false);
  for (const auto& gear : resources.GetOwnedGearWornByUnlockedHeroId(unlockedHeroId)) {
    const int32_t slotNumber = resources.GetDF_GearTypeByGear(gear->GearId).Slot;
    for (size_t i = 0; i < panel->gearSlots.size(); ++i) {
      if (panel->gearSlots[i]->Slot != slotNumber) continue;
      InstantiateGearSlot(i, gear.get());
      filled[i] = true;
      break;
    }
  }
  for (size_t i = 0; i < panel->gearSlots.size(); ++i) {
    if (!filled[i]) InstantiateGearSlot(i, nullptr);
  }
  CheckGearNotice();
}

// The four gear fields are written before Instantiate so that the slot already has them. Without
// gear none of them is written here, and the equip dot takes its type from the slot itself.
void UnlockedHeroDetailPanelUICtrl::InstantiateGearSlot(size_t i, const GameData::Data::OwnedGear* ownedGear) {
  Common::GearSlot* slot = heroDetailPanel->gearSlots[i].get();
  if (ownedGear) {
    slot->GearId = ownedGear->GearId;
    slot->OwnedGearId = ownedGear->OwnedGearId;
    slot->GearLevel = ownedGear->Level;
    slot->GearQuality = ownedGear->Quality;
    slot->Instantiate();
    slot->noticeUI->SetNoticeCtrl(std::make_shared<Notice::GearUpgradeNotice>(slot->OwnedGearId));
  } else {
    slot->Instantiate();
    slot->noticeUI->SetNoticeCtrl(std::make_shared<Notice::GearEquipNotice>(slot->GearType()));
  }
  AddSlotClickHandler(slot);
}

void UnlockedHeroDetailPanelUICtrl::AddSlotClickHandler(Common::GearSlot* slot) {
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  slot->OnClickEvent.Add([weak](int32_t ownedGearId, int32_t gearId, int32_t slotNumber) {
    if (auto self = weak.lock()) self->OnGearSlotClick(ownedGearId, gearId, slotNumber);
  });
}

void UnlockedHeroDetailPanelUICtrl::CheckGearNotice() {
  if (!heroDetailPanel) return;
  HeroDetailPanel* panel = heroDetailPanel.get();
  for (const auto& slot : panel->gearSlots) slot->noticeUI->CheckNotice();
  panel->noticeWearAllGear->CheckNotice();
  panel->noticeUpgradeAllGear->CheckNotice();
}

void UnlockedHeroDetailPanelUICtrl::InitUnlockUI() {
  heroDetailPanel->gojUnlock->SetActive(false);
  CheckTutorial();
}

void UnlockedHeroDetailPanelUICtrl::OnOwnedResourceChange() {
  CheckTabHeaderNotice();
  CheckGearNotice();
}

// Ignores which hero levelled up and to what level: the notice is evaluated afresh for this
// controller's own hero, and the step must still be valid.
void UnlockedHeroDetailPanelUICtrl::OnHeroLevelUp(int32_t, int32_t) {
  if (!heroDetailPanel) return;
  if (Valid(Step(TutorialStep::UpgradeSkill_ClickToSkillTab)) &&
      Passes(Notice::HeroHaveSkillLevelUpNotice(unlockedHeroId))) {
    ShowTutUpgradeSkill();
  }
}

void UnlockedHeroDetailPanelUICtrl::UpdateBasicInfoWhenUnlockHero() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  const auto hero = LocalDataManager::Instance()->HeroMng.GetUnlockedHero(unlockedHeroId);
  panel->gojLevel->SetActive(true);
  panel->textLevel->SetText(WholeText(hero->Level()));
  panel->stars->SetStar(hero->Star());
  CheckTabHeaderNotice();
}

void UnlockedHeroDetailPanelUICtrl::UpdateGearWhenUnlockHero() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  WireAllGearButtons();
  // No worn gear is looked up: a hero unlocked a moment ago is treated as wearing nothing, so
  // every slot gets an equip dot.
  for (const auto& slot : panel->gearSlots) {
    AddSlotClickHandler(slot.get());
    slot->noticeUI->SetNoticeCtrl(std::make_shared<Notice::GearEquipNotice>(slot->GearType()));
  }
  CheckGearNotice();
}

void UnlockedHeroDetailPanelUICtrl::UpdateUnlockUIWhenUnlockHero() { heroDetailPanel->gojUnlock->SetActive(false); }

// Takes the button from the gear frame if there is one, else from the empty placeholder; null when
// there are no slots or the first has neither.
engine::Button* UnlockedHeroDetailPanelUICtrl::FirstSlotButton() const {
  if (heroDetailPanel->gearSlots.empty()) return nullptr;
  Common::GearSlot* first = heroDetailPanel->gearSlots.front().get();
  if (first->GearFrame()) return first->GearFrame()->buttonFrame.get();
  return first->GearEmptySlot() ? first->GearEmptySlot()->Button.get() : nullptr;
}

bool UnlockedHeroDetailPanelUICtrl::FirstSlotDotPassed() const {
  return !heroDetailPanel->gearSlots.empty() && Passed(heroDetailPanel->gearSlots.front()->noticeUI.get());
}

// Walks one if-else chain, so a level or wear-all tutorial in progress blocks those after it for
// this run, even when its branch only marks it completed. For example, with UpgradeHeroLevel in
// progress and a hero that cannot level up, that tutorial is force-completed and WearAllGear is
// not looked at.
void UnlockedHeroDetailPanelUICtrl::CheckTutorial() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  auto& tutorials = Tutorials();
  engine::Button* upgradeLevel = panel->heroDetailPanel_Characteristics->buttonUpgradeLevel.get();
  const Instruction bottomRight{kInstructionWidth, InstructionPlace::RightBot};
  if (tutorials.CheckTutIsInProgress(Tutorial(Define::Tutorial::UpgradeHeroLevel))) {
    const bool canLevelUp = Passes(Notice::HeroLevelUpNotice(unlockedHeroId));
    // Tells the two rounds of the level tutorial apart: the first upgrade is followed by the next
    // button, the second by the home button.
    const bool nextDone = DoneInProgress(Step(TutorialStep::UpgradeHeroLevel_ClickToNextHero));
    if (!nextDone && canLevelUp && Valid(Step(TutorialStep::UpgradeHeroLevel_ClickToUpgradeLevel))) {
      QueueFocusStep(Step(TutorialStep::UpgradeHeroLevel_ClickToUpgradeLevel), upgradeLevel);
      QueueFocusStep(Step(TutorialStep::UpgradeHeroLevel_ClickToNextHero), panel->btnNext.get());
    } else if (nextDone && canLevelUp && Valid(Step(TutorialStep::UpgradeHeroLevel_ClickToUpgradeLevel2))) {
      QueueFocusStep(Step(TutorialStep::UpgradeHeroLevel_ClickToUpgradeLevel2), upgradeLevel);
      QueueFocusStep(Step(TutorialStep::UpgradeHeroLevel_ClickToHome), panel->btnHome.get());
    } else {
      tutorials.ForceSetTutorialCompleted(Tutorial(Define::Tutorial::UpgradeHeroLevel));
    }
  } else if (tutorials.CheckTutIsInProgress(Tutorial(Define::Tutorial::WearAllGear))) {
    // Relies on CheckGearNotice having run: a dot without a result counts as not passed, and with
    // both dots unchecked this branch would end in the forced completion.
    if (Valid(Step(TutorialStep::WearAllGear_ClickToEquipAllGear)) && Passed(panel->noticeWearAllGear.get())) {
      QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToEquipAllGear), panel->btnWearAllGear.get(), bottomRight);
    } else if (Valid(Step(TutorialStep::WearAllGear_ClickToWeaponSlot)) && FirstSlotDotPassed()) {
      QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToWeaponSlot), FirstSlotButton());
    } else {
      tutorials.ForceSetTutorialCompleted(Tutorial(Define::Tutorial::WearAllGear));
    }
  } else if (DoneInProgress(Step(TutorialStep::UpgradeHeroStar_ClickToHeroDetails))) {
    QueueMaskStep(Step(TutorialStep::UpgradeHeroStar_Information1));
    QueueMaskStep(Step(TutorialStep::UpgradeHeroStar_Information2));
    QueueFocusStep(Step(TutorialStep::UpgradeHeroStar_ClickToUpgradeStar),
                   panel->heroDetailPanel_Characteristics->buttonUpgradeStar.get());
    QueueFocusStep(Step(TutorialStep::UpgradeHeroStar_ClickToHome), panel->btnHome.get());
  } else if (DoneInProgress(Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroDetails)) &&
             Valid(Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToUpgradeLevel))) {
    QueueFocusStep(Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToUpgradeLevel), upgradeLevel);
  } else if (Valid(Step(TutorialStep::UpgradeSkill_ClickToSkillTab)) &&
             Passes(Notice::HeroHaveSkillLevelUpNotice(unlockedHeroId))) {
    ShowTutUpgradeSkill();
  }
}

void UnlockedHeroDetailPanelUICtrl::ShowTutUpgradeSkill() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  QueueFocusStep(Step(TutorialStep::UpgradeSkill_ClickToSkillTab), panel->tabMenu->LastButtonHeader());
  // The focus step above is queued on every call; only the subscription is limited to one, with
  // the token as its marker.
  if (skillTabToken != 0) return;
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  skillTabToken = panel->tabMenu->OnTabChangedEvent.Add([weak](int32_t index) {
    auto self = weak.lock();
    // Index 1 is the skills tab. Switches to other tabs leave the subscription in place, so the
    // steps still wait for the right one.
    if (!self || index != 1 || !self->heroDetailPanel) return;
    HeroDetailPanel* screen = self->heroDetailPanel.get();
    // The steps are queued once: the subscription ends with its first switch to the skills tab.
    screen->tabMenu->OnTabChangedEvent.Remove(std::exchange(self->skillTabToken, 0));
    QueueMaskStep(Step(TutorialStep::UpgradeSkill_Information));
    QueueFocusStep(Step(TutorialStep::UpgradeSkill_ClickToUpgrade), screen->heroDetailPanel_Skill->buttonUpgrade.get(),
                   Instruction{kSkillInstructionWidth, InstructionPlace::LeftBot});
  });
}

}  // namespace Palvex::GUI::Hero::HeroDetail
