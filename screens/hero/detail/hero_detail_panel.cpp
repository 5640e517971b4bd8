/*
 * Runs the screen around one hero: it makes the observer hub, installs controllers for an unlocked
 * or a locked hero, loads the 3D model and handles leaving. Awake has to run first because the
 * controllers are handed the hub it makes; SetUnlockedHeroId or SetHeroId then installs them and
 * ends in InitPanel, which fills the header, tabs and resource bar. Later changes arrive as hub
 * notices and are answered with sound, effects and numbers read again from the hero manager.
 * Previous and next do not refill this object but open another one and hand it their settings.
 * Destruction runs as a coroutine, because it waits for unsent level-ups.
 */
#include "screens/hero/detail/hero_detail_panel.h"

#include <utility>

#include "engine/base/exceptions.h"
#include "engine/content/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/tables/hero_tables.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_steps.h"
#include "screens/hero/detail/hero_model.h"
#include "screens/hero/detail/not_unlock_hero_detail_ui_ctrl.h"
#include "screens/hero/detail/unlock_hero_panel.h"
#include "screens/hero/detail/unlocked_hero_detail_ui_ctrl.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;
using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;
namespace AnimShowUI = Common::AnimShowUI;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }
constexpr int32_t kHomeScene = Define::Id(Define::SceneEnum::Home);
// Index reported by the tab menu's change event; choosing this tab is what makes OnTabChanged send
// the waiting level-ups.
constexpr int32_t kSkillTab = 1;
// Given in the hero model's local space, since the effect is made as a child of the model.
const engine::Vector3 kPowerUpEffectPlace{-0.37f, 0.49f, 0.04f};

GameData::HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }

// Keeps the memory of engine objects until the sequence holding it ends.
class PinnedObjects {
 public:
  // Null entries are skipped, so a caller may pass a tab that is not there, and the destructor
  // unpins exactly what was pinned.
  explicit PinnedObjects(std::initializer_list<engine::Object*> objects) {
    for (engine::Object* o : objects) {
      if (o) {
        o->Pin();
        pinned.push_back(o);
      }
    }
  }
  // A copy would unpin the same objects a second time when it is destroyed.
  PinnedObjects(const PinnedObjects&) = delete;
  PinnedObjects& operator=(const PinnedObjects&) = delete;
  ~PinnedObjects() {
    for (engine::Object* o : pinned) o->Unpin();
  }

 private:
  std::vector<engine::Object*> pinned;
};

}  // namespace

// --- creation and set-up ---

void HeroDetailPanel::Awake() {
  // The hub must exist before the set-up calls, which pass it on to the controllers. Registering
  // here also puts the screen and the skill tab ahead of the controllers, which join later.
  observerManager = std::make_shared<Observer::ObserverManager>();
  observerManager->AddOwnedResourceChangeObserver(this);
  observerManager->AddHeroLevelUpObserver(this);
  observerManager->AddHeroStarUpObserver(this);
  observerManager->AddSkillLevelUpObserver(this);
  observerManager->AddSkillUnlockObserver(this);
  if (heroDetailPanel_Skill) {
    observerManager->AddSkillUnlockObserver(heroDetailPanel_Skill.get());
    observerManager->AddSkillLevelUpObserver(heroDetailPanel_Skill.get());
    observerManager->AddOwnedResourceChangeObserver(heroDetailPanel_Skill.get());
  }
  // The canvas gives the plane distance for the popups opened from here. Without an enclosing
  // popup, or if that popup has no canvas, the nearest canvas among the parents is used.
  if (PopupUICtrl* popup = EnclosingPopup()) popupCanvas = popup->PopupCanvas();
  if (!popupCanvas) popupCanvas = GetComponentInParent<engine::Canvas>();
}

PopupUICtrl* HeroDetailPanel::EnclosingPopup() const { return GetComponentInParent<PopupUICtrl>(); }

// The cast yields null both for a locked hero's controller and before any controller is installed.
UnlockedHeroDetailPanelUICtrl* HeroDetailPanel::UnlockedUICtrl() const {
  return dynamic_cast<UnlockedHeroDetailPanelUICtrl*>(heroDetailPanelUICtrl.get());
}

void HeroDetailPanel::InstallUnlockedControllers(int32_t unlockedHeroId) {
  // Made in this order, so the hub tells them in it.
  heroDetailPanelUICtrl = std::make_shared<UnlockedHeroDetailPanelUICtrl>(this, unlockedHeroId, observerManager);
  heroDetailPanel_Skill->SetUICtrl(std::make_shared<UnlockedHeroDetailPanel_SkillUICtrl>(heroDetailPanel_Skill.get(),
                                                                                         unlockedHeroId,
                                                                                         observerManager));
  heroDetailPanel_Characteristics->SetUICtrl(
      std::make_shared<UnlockedHeroDetailPanel_CharacteristicUICtrl>(heroDetailPanel_Characteristics.get(),
                                                                     unlockedHeroId, observerManager));
}

void HeroDetailPanel::BindTabNotices(int32_t unlockedHeroId) {
  characteristicsNotice->SetNoticeCtrl(std::make_shared<Common::Notice::CharacteristicsNotice>(unlockedHeroId));
  skillPanelNotice->SetNoticeCtrl(std::make_shared<Common::Notice::SkillListPanelNotice>(unlockedHeroId));
}

// Takes the id of the player's own hero record, not the hero table id, and looks the table id up.
// HeroId is set first because InitPanel copies it into both tabs and the model load reads it.
void HeroDetailPanel::SetUnlockedHeroId(int32_t unlockedHeroId) {
  HeroId = Heroes().GetUnlockedHero(unlockedHeroId)->HeroId();
  InstallUnlockedControllers(unlockedHeroId);
  BindTabNotices(unlockedHeroId);
  StartCoroutine(InstantiateHero());
  InitPanel();
}

// Takes the hero table id directly, as a hero that is not owned has no unlocked record to look up.
void HeroDetailPanel::SetHeroId(int32_t heroId) {
  HeroId = heroId;
  // Kept under its concrete type for a moment because the unlock event is not part of the basic
  // controller's interface.
  auto basic = std::make_shared<NotUnlockHeroDetailPanelUICtrl>(this, observerManager);
  heroDetailPanelUICtrl = basic;
  heroDetailPanel_Skill->SetUICtrl(std::make_shared<NotUnlockHeroDetailPanel_SkillUICtrl>(heroDetailPanel_Skill.get()));
  heroDetailPanel_Characteristics->SetUICtrl(
      std::make_shared<NotUnlockHeroDetailPanel_CharacteristicUICtrl>(heroDetailPanel_Characteristics.get()));
  // The handler holds a Ref and tests it, so an unlock reported after the screen has gone is
  // ignored.
  basic->OnUnlockHeroSuccessEvent.Add([self = engine::Ref<HeroDetailPanel>(this)](int32_t unlockedHeroId, int32_t id) {
    if (self) self->OnUnlockHeroSuccess(unlockedHeroId, id);
  });
  StartCoroutine(InstantiateHero());
  InitPanel();
}

// Needs HeroId and all three controllers in place. Unlocking on the screen does not come back
// through here; UpdateUIWhenUnlockHero refreshes the regions instead, so the bar is not built
// again and the tab listener is not added twice.
void HeroDetailPanel::InitPanel() {
  heroDetailPanelUICtrl->InitBasicInfo();
  heroDetailPanelUICtrl->InitGear();
  heroDetailPanelUICtrl->InitUnlockUI();
  // Each tab gets the hero before its own set-up starts, because that set-up reads its rows by
  // this id.
  heroDetailPanel_Characteristics->HeroId = HeroId;
  heroDetailPanel_Characteristics->InitUI();
  heroDetailPanel_Skill->HeroId = HeroId;
  // Run by the screen: the skill tab's content is inactive until its tab is chosen.
  StartCoroutine(heroDetailPanel_Skill->InitUIRt());
  InitStatsAllUI();
  tabMenu->OnTabChangedEvent.Add([self = engine::Ref<HeroDetailPanel>(this)](int32_t index) {
    if (self) self->OnTabChanged(index);
  });
}

// Every index other than the skill tab returns at once; for the skill tab the characteristics tab
// is asked to send its level-ups.
engine::Async HeroDetailPanel::OnTabChanged(int32_t index) {
  if (index != kSkillTab) co_return;
  co_await heroDetailPanel_Characteristics->CheckCallAPIUpgradeHeroLevel();
}

// The order gold, potion, shard is shared by InitStatsAllUI and OnOwnedResourceChange. Keep it
// fixed, so an update lists the amounts in the order the bar was built with.
std::vector<GameData::Data::Resource> HeroDetailPanel::BarResources() const {
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  return {resources.GetOwnedResource(Define::Id(Define::Resource::Gold), 0),
          resources.GetOwnedResource(Define::Id(Define::Resource::XPotion), 0),
          resources.GetOwnedHeroShardByHeroId(HeroId)};
}

void HeroDetailPanel::InitStatsAllUI() { statsAllUI->Instantiate(BarResources()); }

void HeroDetailPanel::Start() {
  engine::Ref<HeroDetailPanel> self(this);
  btnBack->onClick.AddListener(
      [self] {
        if (self) self->OnBtnBackClick();
      },
      this);
  btnHome->onClick.AddListener(
      [self] {
        if (self) self->OnBtnHomeClick();
      },
      this);
  btnPrev->onClick.AddListener(
      [self] {
        if (self) self->OnBtnPrevClick();
      },
      this);
  btnNext->onClick.AddListener(
      [self] {
        if (self) self->OnBtnNextClick();
      },
      this);
  AnimationShowUI();
}

void HeroDetailPanel::AnimationShowUI() {
  AnimShowUI::AnimButtonHomeShowUI(btnHome.get()).Show();
  AnimShowUI::AnimButtonBackShowUI(btnBack.get()).Show();
  AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
  AnimShowUI::AnimHeroDetailShowUI(textHeroName->gameObject(), gojLevel.get(), stars->gameObject(),
                                   objDetailPanel.get(), gojUnlock.get(), gojAllGearAction.get())
      .Show();
  for (const auto& slot : gearSlots) {
    engine::GameObject* panel = slot->Panel.get();
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    // Each slot starts invisible and 100 lower than its place, then fades in and rises after 0.3
    // seconds. A slot at y 40 starts at -60 and is back at 40 after 0.8 seconds, while its fade
    // ends at 1.3.
    group->SetAlpha(0);
    engine::tween::Fade(group, 1, 1).SetDelay(0.3f).SetLink(panel);
    engine::Transform* t = panel->transform();
    // Read before the shift, because it is the height the move has to end at.
    const engine::Vector3 place = t->localPosition();
    t->SetLocalPosition(place - engine::Vector3(0, 100, 0));
    engine::tween::LocalMoveY(t, place.y, 0.5f).SetDelay(0.3f).SetLink(panel);
  }
}

// --- the model and the power-up effect ---

engine::Routine HeroDetailPanel::InstantiateHero() {
  // HeroId is read only after this wait, so it must be set by the end of the frame in which the
  // routine starts.
  co_await engine::WaitForEndOfFrame{};
  oloadHero3D = InstantiateHeroModel(HeroId);
  engine::Ref<HeroDetailPanel> self(this);
  oloadHero3D.OnCompleted([self](const engine::AssetHandle<engine::GameObject*>& handle) {
    // A failed load, an empty result or a screen already gone leaves objHero3D unset, and
    // ShowPowerUpEffect then does nothing.
    if (!self || handle.Status() != engine::AsyncOperationStatus::Succeeded || !handle.Result()) return;
    self->objHero3D = handle.Result();
    PlaceHeroModel(handle.Result(), self->gojHeroLocation.get(), kHeroModelScale, kHeroModelDepth, true);
  });
}

// Leaving calls this and DestroySequence calls it again, so it relies on the handle accepting a
// repeated release.
void HeroDetailPanel::ReleaseHeroModel() { oloadHero3D.Release(); }

// Without a loaded model there is nothing to attach the effect to, so a level-up during loading
// gives sound and numbers only.
void HeroDetailPanel::ShowPowerUpEffect() {
  if (!objHero3D || refPowerUpEffect.empty()) return;
  auto effect = engine::Assets::InstantiateAsync(refPowerUpEffect, objHero3D->transform());
  // Stored before the load ends, so that DestroySequence can also release an effect that is still
  // loading.
  powerUpEffects.push_back(effect);
  engine::Ref<HeroDetailPanel> self(this);
  effect.OnCompleted([self](const engine::AssetHandle<engine::GameObject*>& handle) {
    if (!self || handle.Status() != engine::AsyncOperationStatus::Succeeded || !handle.Result()) return;
    handle.Result()->transform()->SetLocalPosition(kPowerUpEffectPlace);
    // The two seconds are counted from the moment the effect has loaded, not from the request.
    self->StartCoroutine(self->HidePowerUpEffect(handle));
  });
}

// The handle is taken by value because the routine outlives the completion callback whose
// reference it was started with.
engine::Routine HeroDetailPanel::HidePowerUpEffect(engine::AssetHandle<engine::GameObject*> effect) {
  co_await engine::WaitForSeconds{kPowerUpEffectSeconds};
  effect.Release();
}

// --- the hub ---

void HeroDetailPanel::OnOwnedResourceChange() { statsAllUI->UpdateAmount(BarResources()); }

void HeroDetailPanel::OnHeroLevelUp(int32_t unlockedHeroId, int32_t) {
  Audio::AudioManager::Instance()->PlayUpgradeHeroLevel();
  ShowPowerUpEffect();
  // The level is read from the hero record; the level argument of the notice is not used.
  textLevel->SetText(Common::WholeText(Heroes().GetUnlockedHero(unlockedHeroId)->Level()));
  engine::Transform* label = textLevel->transform();
  engine::tween::Scale(label, 2.0f, 0.2f);
  // The delay equals the length of the first tween, so the label grows to double size in 0.2
  // seconds and then shrinks back, ending at 0.5.
  engine::tween::Scale(label, 1.0f, 0.3f).SetDelay(0.2f);
}

void HeroDetailPanel::OnHeroStarUp(int32_t unlockedHeroId, int32_t) {
  Audio::AudioManager::Instance()->PlayUpgradeHeroStar();
  ShowPowerUpEffect();
  stars->UpStarWithEffect(Heroes().GetUnlockedHero(unlockedHeroId)->Star());
}

// Shakes the detail panel for 0.2 seconds. The 0.6 second delay lets the skill tab's frame
// animation, 0.5 seconds long, finish first.
void HeroDetailPanel::OnSkillLevelUp(int32_t, int32_t, int32_t, int32_t) {
  auto* group = objDetailPanel->GetComponent<engine::CanvasGroup>();
  engine::Transform* t = group->transform();
  // Read before the reset to identity on the next line. The shake strength is built from these
  // quaternion components, not from degrees: an unrotated panel gives (0, 0, 2).
  const engine::Quaternion q = t->localRotation();
  t->SetLocalRotation(engine::Quaternion::identity());
  engine::tween::ShakeRotation(t, 0.2f, engine::Vector3(q.x, q.y, q.z + 2), 100, 180, true).SetDelay(0.6f);
}

// --- leaving ---

void HeroDetailPanel::OnBtnBackClick() {
  // Blocks a second press while the screen is being left.
  btnBack->SetInteractable(false);
  ReleaseHeroModel();
  // The local pointer keeps the event alive past DestroyPopup, which may take this screen and its
  // own pointer with it.
  const auto back = OnButtonBackClickEvent;
  if (BtnBackIsLikeBtnHome) {
    engine::SceneManager::LoadScene(kHomeScene);
  } else if (PopupUICtrl* popup = EnclosingPopup()) {
    popup->DestroyPopup();
  }
  // Raised on both paths, and also when there is no popup to close.
  back->Invoke();
}

void HeroDetailPanel::OnBtnHomeClick() {
  btnHome->SetInteractable(false);
  ReleaseHeroModel();
  // Only this setting is looked at, so with both settings on, home closes the popup while back
  // loads the home scene. The back event is raised only in the branch that acts as back.
  if (BtnHomeIsLikeBtnBack) {
    const auto back = OnButtonBackClickEvent;
    if (PopupUICtrl* popup = EnclosingPopup()) popup->DestroyPopup();
    back->Invoke();
  } else {
    engine::SceneManager::LoadScene(kHomeScene);
  }
}

void HeroDetailPanel::OnBtnPrevClick() {
  // DestroySequence passes this flag on, which lets listeners tell a move to another hero from a
  // real exit.
  isBtnPrevNextClick = true;
  btnPrev->SetInteractable(false);
  OpenNeighbour(-1);
}

void HeroDetailPanel::OnBtnNextClick() {
  isBtnPrevNextClick = true;
  btnNext->SetInteractable(false);
  OpenNeighbour(1);
}

void HeroDetailPanel::OpenNeighbour(int32_t offset) {
  const auto& heroes = Heroes();
  const auto rows = heroes.GetDF_HeroesByDefaultSort();
  // Also keeps the remainder below from dividing by zero.
  if (rows.empty()) return;
  const int32_t count = static_cast<int32_t>(rows.size());
  int32_t index = 0;
  while (index < count && rows[static_cast<size_t>(index)].Id != HeroId) ++index;
  // A hero missing from the list counts as the first row: next then opens the second row and
  // previous the last.
  if (index == count) index = 0;
  // Wraps at both ends; count is added because the remainder of a negative number is negative.
  // With 5 heroes, previous from index 0 gives (-1 + 5) % 5 = 4, and next from index 4 gives 0.
  const int32_t target = ((index + offset) % count + count) % count;
  const int32_t heroId = rows[static_cast<size_t>(target)].Id;
  GameData::HeroManager::UnlockedHeroPtr unlocked;
  // Ownership decides which set-up the new screen gets, and with it which id is passed: the
  // unlocked record's or the table's.
  if (heroes.TryGetUnlockedHeroByHeroId(heroId, unlocked)) {
    ShowUnlockedHeroDetail(unlocked->UnlockedHeroId());
  } else {
    ShowNotUnlockedHeroDetail(heroId);
  }
}

// Opens the same popup at this one's plane distance and returns its panel, still without a hero;
// the caller must set one right away.
HeroDetailPanel* HeroDetailPanel::OpenNewScreen() {
  PopupUICtrl* popup =
      PopupUIBuilder(kHeroDetailPanelAddress).SetCanvasPlaneDistance(popupCanvas->planeDistance()).Show();
  auto* next = popup->ContentGO()->GetComponent<HeroDetailPanel>();
  engine::Ref<HeroDetailPanel> self(this);
  // This popup closes only when the new one reports that it has shown, so there is no gap between
  // them. The Ref is tested because this screen may have gone by then.
  popup->OnShowedEvent.Add([self](PopupUICtrl*) {
    if (!self) return;
    if (PopupUICtrl* mine = self->EnclosingPopup()) mine->DestroyPopup();
  });
  return next;
}

void HeroDetailPanel::ShowUnlockedHeroDetail(int32_t unlockedHeroId) {
  HeroDetailPanel* next = OpenNewScreen();
  next->SetUnlockedHeroId(unlockedHeroId);
  // Setting these after the hero is fine, since only the back and home handlers read them. Sharing
  // the event pointer keeps the first opener's listeners connected through any number of moves.
  next->BtnHomeIsLikeBtnBack = BtnHomeIsLikeBtnBack;
  next->BtnBackIsLikeBtnHome = BtnBackIsLikeBtnHome;
  next->OnButtonBackClickEvent = OnButtonBackClickEvent;
  // The next screen waits for the end of the frame before loading, so this model is given back
  // before the other load starts.
  ReleaseHeroModel();
}

void HeroDetailPanel::ShowNotUnlockedHeroDetail(int32_t heroId) {
  HeroDetailPanel* next = OpenNewScreen();
  next->SetHeroId(heroId);
  next->BtnHomeIsLikeBtnBack = BtnHomeIsLikeBtnBack;
  next->BtnBackIsLikeBtnHome = BtnBackIsLikeBtnHome;
  next->OnButtonBackClickEvent = OnButtonBackClickEvent;
  // Released at the same point as in ShowUnlockedHeroDetail, ahead of the next screen's load.
  ReleaseHeroModel();
}

// --- unlocking on the screen ---

void HeroDetailPanel::OnUnlockHeroSuccess(int32_t unlockedHeroId, int32_t heroId) {
  // Smaller distance means nearer to the camera: with this screen's canvas at 100, the celebration
  // stands at 90 and covers the swap of controllers behind it.
  PopupUICtrl* popup = PopupUIBuilder(kUnlockHeroPanelAddress)
                           .SetCanvasPlaneDistance(popupCanvas->planeDistance() - kUnlockPopupNearer)
                           .Show();
  auto* unlockPanel = popup->ContentGO()->GetComponent<UnlockHeroPanel>();
  unlockPanel->SetHeroId(heroId);
  engine::Ref<UnlockHeroPanel> celebration(unlockPanel);
  // The step waits until the close button has appeared, because it points at that button.
  unlockPanel->OnBtnCloseShowed.Add([celebration] {
    const int32_t step = Step(TutorialStep::UnlockNewHero_ClickButtonCloseUnlockHeroPanel);
    if (celebration && Valid(step)) QueueFocusStep(step, celebration->BtnClose());
  });
  engine::Ref<HeroDetailPanel> self(this);
  popup->OnDestroyEvent.Add([self](PopupUICtrl*) {
    // Runs when the celebration closes, after the controllers have been swapped. Valid is asked
    // about the first step only; the other two are queued behind it in the order the player is to
    // follow.
    if (!self || !Valid(Step(TutorialStep::UnlockNewHero_ClickToUpgradeLevel))) return;
    const Instruction bottomRight{UnlockedHeroDetailPanelUICtrl::kInstructionWidth, InstructionPlace::RightBot};
    QueueFocusStep(Step(TutorialStep::UnlockNewHero_ClickToUpgradeLevel),
                   self->heroDetailPanel_Characteristics->buttonUpgradeLevel.get(), bottomRight);
    QueueFocusStep(Step(TutorialStep::UnlockNewHero_ClickToEquipAllGear), self->btnWearAllGear.get(), bottomRight);
    QueueFocusStep(Step(TutorialStep::UnlockNewHero_ClickToHome), self->btnHome.get());
  });
  // Sent before the swap, so the new controllers do not hear it; they take their values from their
  // own update calls instead.
  observerManager->NotifyOwnedResourceChangeObservers();
  UpdateUIWhenUnlockHero(unlockedHeroId);
}

void HeroDetailPanel::UpdateUIWhenUnlockHero(int32_t unlockedHeroId) {
  // The locked controller's shard icon is not shown any more.
  if (auto* releasing = dynamic_cast<Palvex::Common::IReleaseAsset*>(heroDetailPanelUICtrl.get())) {
    releasing->ReleaseAsset();
  }
  HeroId = Heroes().GetUnlockedHero(unlockedHeroId)->HeroId();
  // All three are made before any is installed, and in this order, because making them is what
  // registers them with the hub.
  auto basic = std::make_shared<UnlockedHeroDetailPanelUICtrl>(this, unlockedHeroId, observerManager);
  auto skill = std::make_shared<UnlockedHeroDetailPanel_SkillUICtrl>(heroDetailPanel_Skill.get(), unlockedHeroId,
                                                                     observerManager);
  auto characteristics =
      std::make_shared<UnlockedHeroDetailPanel_CharacteristicUICtrl>(heroDetailPanel_Characteristics.get(),
                                                                     unlockedHeroId, observerManager);
  BindTabNotices(unlockedHeroId);
  // Replaces the last pointer the screen has to the locked controller, which is why its assets are
  // released above.
  heroDetailPanelUICtrl = basic;
  heroDetailPanel_Skill->SetUICtrl(skill);
  heroDetailPanel_Characteristics->SetUICtrl(characteristics);
  // These update calls belong to the concrete types, hence the typed local pointers. They stand in
  // for InitPanel here.
  basic->UpdateBasicInfoWhenUnlockHero();
  basic->UpdateGearWhenUnlockHero();
  basic->UpdateUnlockUIWhenUnlockHero();
  skill->UpdatePanelWhenUnlockHero();
  characteristics->UpdateUIWhenUnlockHero();
}

// --- destruction ---

void HeroDetailPanel::OnDestroy() { destroySequence = DestroySequence(); }

engine::Task<void> HeroDetailPanel::DestroySequence() {
  // The tabs are released after the flush, so their memory is kept until then.
  PinnedObjects tabs{heroDetailPanel_Characteristics.get(), heroDetailPanel_Skill.get()};
  // Plain pointers are taken before the wait, so the code after it does not go back through the
  // Refs; the pins keep the memory behind them.
  HeroDetailPanel_Characteristics* characteristics = heroDetailPanel_Characteristics.get();
  HeroDetailPanel_Skill* skill = heroDetailPanel_Skill.get();
  // The leaving handlers release the model; a screen that goes another way (a scene change) gives
  // it back here, with the effects still shown.
  ReleaseHeroModel();
  for (auto& effect : powerUpEffects) effect.Release();
  if (auto* releasing = dynamic_cast<Palvex::Common::IReleaseAsset*>(heroDetailPanelUICtrl.get())) {
    releasing->ReleaseAsset();
  }
  // The request must finish before the tabs are released, since the characteristics tab is still
  // at work during it. A tab that was not there is skipped.
  if (characteristics) co_await characteristics->CheckCallAPIUpgradeHeroLevel();
  if (skill) skill->ReleaseAsset();
  if (characteristics) characteristics->ReleaseAsset();
  // Comes last, so listeners run after the level-ups have been sent and the loads given back.
  OnPopupHeroDetailDestroyEvent.Invoke(isBtnPrevNextClick);
}

}  // namespace Palvex::GUI::Hero::HeroDetail
