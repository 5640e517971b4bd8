// HeroDetailPanel: the content of the hero detail popup ("HeroDetailPanel.prefab"): one hero's
// model, name, level, stars and six gear slots, the resource bar, the characteristics and skill
// tabs, previous/next navigation and the back and home buttons. The hero list opens it for a
// tapped hero; previous and next open a fresh copy of it for the neighbouring hero.
//
// The screen draws nothing hero-specific itself: it owns the screen's observer hub
// (hero_detail_observer.h) and installs a trio of controllers chosen by the hero's state, each
// filling one region: the basic controller (IHeroDetailPanelUICtrl: header, gear slots, unlock
// block) and one controller in each tab.
//
//   hero state   basic controller                  characteristics tab                           skill tab
//   unlocked     UnlockedHeroDetailPanelUICtrl     UnlockedHeroDetailPanel_CharacteristicUICtrl
//   UnlockedHeroDetailPanel_SkillUICtrl locked       NotUnlockHeroDetailPanelUICtrl
//   NotUnlockHeroDetailPanel_CharacteristicUICtrl NotUnlockHeroDetailPanel_SkillUICtrl
//
// The unlocked controllers register with the hub when made, in the order basic, skill,
// characteristics, which fixes the order in which they hear it; the locked ones never do. When a
// locked hero is unlocked on the screen the screen swaps in the unlocked trio in place (the model
// is not loaded again) and opens the celebration popup ("GUI/UnlockHeroPanel.prefab").
//
// Rules it keeps:
//  - when created it makes the hub and registers itself (resource change, hero level-up, hero
//    star-up, skill level-up, skill unlock), then the skill tab (skill unlock, skill level-up,
//    resource change); the opener then calls SetUnlockedHeroId or SetHeroId in the same frame;
//  - every switch to the skill tab first sends the hero level-ups made on this screen and not yet
//    confirmed (the characteristics tab's CheckCallAPIUpgradeHeroLevel); so does destruction,
//    after which the tabs release their loads and OnPopupHeroDetailDestroyEvent is raised with
//    whether previous or next was pressed;
//  - back, home, previous and next release the model load (and destruction does, for a screen
//    taken down by a scene change); previous/next carry the two button settings and the very
//    OnButtonBackClickEvent object to the next screen, and this popup closes once the new one has
//    shown;
//  - the model is the hero row's Prefab, instantiated without a parent at the end of the frame the
//    screen was set up in, scaled by 3.3, placed 10 in front of gojHeroLocation and turned to face
//    the main camera (hero_model.h).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "screens/hero/detail/hero_detail_characteristics.h"
#include "screens/hero/detail/hero_detail_observer.h"
#include "screens/hero/detail/hero_detail_skill.h"

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::GUI::Hero::HeroDetail {

// The basic controller of the screen: header, gear slots and unlock block. The screen calls
// InitBasicInfo, InitGear, InitUnlockUI, in this order.
class IHeroDetailPanelUICtrl {
 public:
  virtual ~IHeroDetailPanelUICtrl() = default;
  virtual void InitUnlockUI() = 0;
  virtual void InitBasicInfo() = 0;
  virtual void InitGear() = 0;
};

class UnlockedHeroDetailPanelUICtrl;

class HeroDetailPanel : public engine::Component,
                        public Observer::IOwnedResourceChangeObserver,
                        public Observer::IHeroLevelUpObserver,
                        public Observer::IHeroStarUpObserver,
                        public Observer::ISkillLevelUpObserver,
                        public Observer::ISkillUnlockObserver {
 public:
  static constexpr float kHeroModelScale = 3.3f;
  static constexpr float kHeroModelDepth = 10;
  static constexpr float kPowerUpEffectSeconds = 2;
  // The unlock popup stands this much nearer than the screen's popup.
  static constexpr float kUnlockPopupNearer = 10;

  // Set in the content.
  engine::Ref<Common::TabMenu1> tabMenu;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::GameObject> gojHeroLocation;
  engine::Ref<engine::GameObject> objDetailPanel;
  engine::Ref<Common::StatsAllUI> statsAllUI;
  // The canvas of the popup that holds the screen (looked up when created).
  engine::Ref<engine::Canvas> popupCanvas;
  engine::Ref<Common::Notice::DotNoticeUI> characteristicsNotice;
  engine::Ref<Common::Notice::DotNoticeUI> skillPanelNotice;
  engine::Ref<engine::Button> btnPrev;
  engine::Ref<engine::Button> btnNext;
  // The address of the power-up effect.
  std::string refPowerUpEffect;
  engine::Ref<engine::Text> textHeroName;
  engine::Ref<engine::GameObject> gojLevel;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textMaxLevel;
  engine::Ref<Common::StarsUI> stars;
  std::vector<engine::Ref<Common::GearSlot>> gearSlots;
  // The unlock block (the locked hero's controller).
  engine::Ref<engine::GameObject> gojUnlock;
  engine::Ref<engine::Text> textGoldNeedToUnlock;
  engine::Ref<engine::Text> textHeroShardNeedToUnlock;
  engine::Ref<engine::Image> imageHeroShardNeedToUnlock;
  engine::Ref<engine::Button> buttonUnlockHero;
  engine::Ref<Common::Notice::DotNoticeUI> noticeUnlockHero;
  // The all-gear block (the unlocked hero's controller).
  engine::Ref<engine::GameObject> gojAllGearAction;
  engine::Ref<engine::Button> btnWearAllGear;
  engine::Ref<Common::Notice::DotNoticeUI> noticeWearAllGear;
  engine::Ref<engine::Button> btnUpgradeAllGear;
  engine::Ref<Common::Notice::DotNoticeUI> noticeUpgradeAllGear;
  engine::Ref<engine::Button> btnRemoveAllGear;
  engine::Ref<HeroDetailPanel_Skill> heroDetailPanel_Skill;
  engine::Ref<HeroDetailPanel_Characteristics> heroDetailPanel_Characteristics;

  // Made when the screen is created.
  std::shared_ptr<Observer::ObserverManager> observerManager;
  std::shared_ptr<IHeroDetailPanelUICtrl> heroDetailPanelUICtrl;
  engine::AssetHandle<engine::GameObject*> oloadHero3D;
  engine::Ref<engine::GameObject> objHero3D;
  bool isBtnPrevNextClick = false;
  // Raised when the screen is left by back (and by home when home acts as back); shared with the
  // screens reached by previous and next.
  std::shared_ptr<engine::Event<>> OnButtonBackClickEvent = std::make_shared<engine::Event<>>();
  // Raised at the end of the destruction sequence with isBtnPrevNextClick.
  engine::Event<bool> OnPopupHeroDetailDestroyEvent;
  // The hero table id of the hero shown.
  int32_t HeroId = 0;
  // Settings of the content; carried to the next screen by previous and next.
  bool BtnHomeIsLikeBtnBack = false;
  bool BtnBackIsLikeBtnHome = false;

  engine::Button* BtnHome() const { return btnHome.get(); }
  engine::Button* BtnNextHero() const { return btnNext.get(); }
  // The unlocked hero's basic controller; null while a locked hero is shown.
  UnlockedHeroDetailPanelUICtrl* UnlockedUICtrl() const;

  // Shows an unlocked hero. Called by the opener right after the popup is shown.
  void SetUnlockedHeroId(int32_t unlockedHeroId);
  // Shows a hero the player does not own.
  void SetHeroId(int32_t heroId);

  void OnOwnedResourceChange() override;
  void OnHeroLevelUp(int32_t unlockedHeroId, int32_t level) override;
  void OnHeroStarUp(int32_t unlockedHeroId, int32_t star) override;
  void OnSkillLevelUp(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId, int32_t level) override;
  void OnSkillUnlock(int32_t, int32_t, int32_t) override {}

  void OnBtnBackClick();
  void OnBtnHomeClick();
  void OnBtnPrevClick();
  void OnBtnNextClick();

  // Completes when the destruction sequence has (its flush included).
  const engine::Task<void>& DestroySequenceTask() const { return destroySequence; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InstallUnlockedControllers(int32_t unlockedHeroId);
  void BindTabNotices(int32_t unlockedHeroId);
  void InitPanel();
  void InitStatsAllUI();
  std::vector<GameData::Data::Resource> BarResources() const;
  engine::Routine InstantiateHero();
  void ShowPowerUpEffect();
  engine::Routine HidePowerUpEffect(engine::AssetHandle<engine::GameObject*> effect);
  engine::Async OnTabChanged(int32_t index);
  void ReleaseHeroModel();
  void OpenNeighbour(int32_t offset);
  void ShowUnlockedHeroDetail(int32_t unlockedHeroId);
  void ShowNotUnlockedHeroDetail(int32_t heroId);
  HeroDetailPanel* OpenNewScreen();
  void OnUnlockHeroSuccess(int32_t unlockedHeroId, int32_t heroId);
  void UpdateUIWhenUnlockHero(int32_t unlockedHeroId);
  void AnimationShowUI();
  Kordan::Popup::PopupUICtrl* EnclosingPopup() const;
  engine::Task<void> DestroySequence();

  std::vector<engine::AssetHandle<engine::GameObject*>> powerUpEffects;
  engine::Task<void> destroySequence;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
