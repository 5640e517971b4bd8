// The characteristics tab of the hero detail screen (the first tab): the hero's category,
// quality, power and attribute rows, and for an unlocked hero the level-up and star-up blocks
// with their costs, red dots and buttons; for a locked hero a level-1, star-1 preview and the
// hero's history text. The tab content (HeroDetailPanel_Characteristics) draws what both states
// share and delegates the rest to the controller the screen installs
// (IHeroDetailPanel_CharacteristicsUICtrl).
//
// Level-ups are optimistic and batched. Each tap is checked (HeroLevelUpNotice) and applied at
// once (LocalUpgradeHelper: resources spent, level raised), the hub told (resource change, then
// hero level-up); the unlocked controller keeps the level the server last confirmed
// (firstHeroLevel), the level reached (finalHeroLevel) and the summed spending (consumeResources:
// one negative entry per kind and sub-kind). Level-ups are pending exactly when
// firstHeroLevel < finalHeroLevel. CheckCallAPIUpgradeHeroLevel confirms them in one background
// call that sends only the final level (APICallBg: the server's consumed amounts are compared with
// the local sum, and any difference or failure reloads the loading scene); intermediate levels and
// the amounts are never sent. It is called when a level-up reaches a level at which skills unlock,
// before a star-up, before the upgrade of all worn gear, on the switch to the skill tab and when
// the screen is destroyed.
//
// A level that unlocks skills opens the new-skill popup ("GUI_NewSkillAvailable.prefab",
// screen-space overlay) naming every skill it unlocks, confirms the level-ups and then tells the
// hub one skill unlock per such skill found in the reply. Star-up is a plain server call whose
// result the client applies on 200; the hub hears resource change, then hero star-up.
//
// Rules it keeps:
//  - attribute rows are built one per rendered frame (the first at the end of the frame the build
//    starts in), values rounded for display (Helper::RoundHeroAttribute); after an unlock on the
//    screen the rows the locked controller built get the unlocked hero's values, none are added;
//  - a failing notice shows its reason in the warning toast and changes nothing;
//  - the controller hears each hub event last of the screen's observers: the resource change
//    re-checks its red dots before a level or star event redraws the costs.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "foundation/common/resource.h"
#include "gamedata/data/hero.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/messages/account_asset_system.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "gamedata/notices/hero_notices.h"
#include "screens/hero/detail/hero_detail_observer.h"

namespace Palvex::GUI::Hero::HeroDetail {

class IHeroDetailPanel_CharacteristicsUICtrl {
 public:
  virtual ~IHeroDetailPanel_CharacteristicsUICtrl() = default;
  virtual void InitUI() = 0;
};

class HeroDetailPanel_Characteristics : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  // Set in the content.
  engine::Ref<Common::AttributesUI> attributesUI;
  engine::Ref<engine::Text> textCategory;
  engine::Ref<engine::Image> imageCategory;
  engine::Ref<engine::Image> imageRoundCategory;
  engine::Ref<engine::Text> textQuality;
  engine::Prefab prfAttributeUI2;
  engine::Ref<engine::Text> textPower;
  engine::Ref<engine::Text> textHistory;
  engine::Ref<engine::GameObject> gojHistory;
  engine::Ref<engine::GameObject> gojLevelUp;
  engine::Ref<engine::GameObject> gojPanelLevelUpGoldNeed;
  engine::Ref<engine::GameObject> gojPanelLevelUpXPotionNeed;
  engine::Ref<engine::Text> textLevelUpGoldNeed;
  engine::Ref<engine::Text> textLevelUpXPotionNeed;
  engine::Ref<engine::Button> buttonUpgradeLevel;
  engine::Ref<Common::Notice::DotNoticeUI> noticeUpgradeLevel;
  engine::Ref<engine::GameObject> gojPanelLevelMax;
  engine::Ref<engine::GameObject> gojStarUp;
  engine::Ref<engine::Image> imageHeroShard;
  engine::Ref<engine::GameObject> gojPanelStarUpGoldNeed;
  engine::Ref<engine::GameObject> gojPanelStarUpHeroShardNeed;
  engine::Ref<engine::Text> textStarUpGoldNeed;
  engine::Ref<engine::Text> textStarUpHeroShardNeed;
  engine::Ref<engine::Button> buttonUpgradeStar;
  engine::Ref<Common::Notice::DotNoticeUI> noticeUpgradeStar;
  engine::Ref<engine::GameObject> gojPanelStarMax;

  std::shared_ptr<IHeroDetailPanel_CharacteristicsUICtrl> heroDetailPanel_CharacteristicsUICtrl;
  std::unique_ptr<Common::Attribute::Instantiate::IAttributeInstantiate<GameData::Data::HeroAttribute>>
      AttributeInstantiate;
  Palvex::Common::Helper::SpriteHandle oloadCategory;
  // The attribute rows, in attribute order (a slot stays empty until its row is made).
  std::vector<engine::Ref<Common::AttributeUI2>> heroAttributes;
  // Set by the screen before InitUI.
  int32_t HeroId = 0;

  void SetUICtrl(std::shared_ptr<IHeroDetailPanel_CharacteristicsUICtrl> controller);
  // Category, quality, then the controller's InitUI.
  void InitUI();
  // Sends the pending level-ups when the unlocked controller is installed; completes at once
  // otherwise.
  engine::Task<void> CheckCallAPIUpgradeHeroLevel();
  // The controller's loads, then the category icon.
  void ReleaseAsset() override;

  // Rounds the attributes and builds one row per attribute, one per rendered frame.
  void StartInitHeroAttributes(std::vector<GameData::Data::HeroAttribute> attributes);
  // Rounds the attributes and writes value i into row i; rows are neither added nor removed.
  void UpdateHeroAttributes(std::vector<GameData::Data::HeroAttribute> attributes);

  void Awake() override;

 private:
  engine::Routine InitHeroAttributes(std::vector<GameData::Data::HeroAttribute> attributes);
};

class UnlockedHeroDetailPanel_CharacteristicUICtrl
    : public IHeroDetailPanel_CharacteristicsUICtrl,
      public Palvex::Common::IReleaseAsset,
      public Observer::IHeroLevelUpObserver,
      public Observer::IHeroStarUpObserver,
      public Observer::IOwnedResourceChangeObserver,
      public Observer::IGearEquipObserver,
      public Observer::IGearRemoveObserver,
      public Observer::IGearLevelUpObserver,
      public Observer::ISkillLevelUpObserver,
      public Observer::ISkillUnlockObserver,
      public std::enable_shared_from_this<UnlockedHeroDetailPanel_CharacteristicUICtrl> {
 public:
  // Registers with the hub (hero level-up, hero star-up, resource change, gear equip, gear
  // level-up, gear remove, skill level-up, skill unlock) and binds the tab's two red dots.
  UnlockedHeroDetailPanel_CharacteristicUICtrl(HeroDetailPanel_Characteristics* tab, int32_t unlockedHeroId,
                                               std::shared_ptr<Observer::ObserverManager> hub);

  void InitUI() override;
  // Instead of InitUI after an unlock on the screen: the existing rows get new values.
  void UpdateUIWhenUnlockHero();
  // Confirms the pending level-ups; completes with the reply, or with nothing when none were
  // pending.
  engine::Task<std::optional<RestClient::Response::UpgradeHero>> CheckCallAPIUpgradeHeroLevel();
  void ReleaseAsset() override;

  engine::Async OnUpgradeLevelClick();
  engine::Async OnUpgradeStarClick();

  void OnHeroLevelUp(int32_t unlockedHeroId, int32_t level) override;
  void OnHeroStarUp(int32_t unlockedHeroId, int32_t star) override;
  void OnOwnedResourceChange() override { CheckNotice(); }
  void OnGearEquip(int32_t, int32_t) override { RefreshPowerAndAttributes(unlockedHeroId); }
  void OnGearRemove(int32_t, int32_t) override { RefreshPowerAndAttributes(unlockedHeroId); }
  void OnGearLevelUp(int32_t, int32_t, int32_t) override { RefreshPowerAndAttributes(unlockedHeroId); }
  void OnSkillLevelUp(int32_t heroId, int32_t, int32_t, int32_t) override { RefreshPowerAndAttributes(heroId); }
  void OnSkillUnlock(int32_t heroId, int32_t, int32_t) override { RefreshPowerAndAttributes(heroId); }

  std::shared_ptr<Observer::ObserverManager> observerManager;
  engine::Ref<HeroDetailPanel_Characteristics> heroDetailPanel_Characteristics;
  Palvex::Common::Helper::SpriteHandle oloadHeroShard;
  std::shared_ptr<Common::Notice::HeroLevelUpNotice> heroLevelUpNotice;
  std::shared_ptr<Common::Notice::HeroStarUpNotice> heroStarUpNotice;
  int32_t unlockedHeroId = 0;
  int32_t firstHeroLevel = 0;
  int32_t finalHeroLevel = 0;
  std::vector<GameData::Data::Resource> consumeResources;

 private:
  // The unlocked hero's blocks, costs, dots and buttons, with the rows built (InitUI) or the rows
  // already there given their values (after an unlock).
  void Fill(bool buildRows);
  void InitResourceToLevelUp();
  void InitResourceToStarUp();
  void CheckNotice();
  void WritePower(int32_t heroId);
  void RefreshPowerAndAttributes(int32_t heroId);
  void WireButtons();
};

class NotUnlockHeroDetailPanel_CharacteristicUICtrl : public IHeroDetailPanel_CharacteristicsUICtrl {
 public:
  explicit NotUnlockHeroDetailPanel_CharacteristicUICtrl(HeroDetailPanel_Characteristics* tab);
  void InitUI() override;

  engine::Ref<HeroDetailPanel_Characteristics> heroDetailPanel_Characteristics;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
