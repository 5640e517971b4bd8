// The skill tab of the hero detail screen (the second tab, index 1): a fixed row of skill frames
// (SkillFrameForHeroDetail), one selected; for the selected skill its name, where it is used, its
// description with the attribute values of the level shown, and a lower block that is the upgrade
// block with its cost, the maximum-level block, or the hero level at which the skill becomes
// available. The tab content (HeroDetailPanel_Skill) draws what both hero states share and
// delegates the rest to the controller the screen installs (IHeroDetailPanel_SkillUICtrl).
//
// Rules it keeps:
//  - the tab is set up once per screen, 0.5 s of game time after the screen starts its routine:
//    frame j shows skill row j of the hero (table order) at level 1, surplus frames are destroyed,
//    frame currentIndexSelected (0 at first) is selected; the selection survives an unlock;
//  - a tap on the selected frame does nothing; another selects it and redraws name, usage,
//    description and the controller's part;
//  - the description replaces every occurrence of each value's placeholder (`Format`) with the
//    absolute value in plain digits, "%" after a percent attribute;
//  - upgrading (unlocked hero only) checks SkillLevelUpNotice first (its reason in the warning
//    toast), then asks the server ("asset/upgrade_skill"); on 200 the hub hears resource change,
//    then skill level-up with the reply's values; other answers change nothing;
//  - the tab hears the hub before its controller: a level-up sets the selected frame's level,
//    plays the upgrade sound and punches the frame; a skill unlock clears the lock of every frame
//    showing the skill and plays the unlock sound.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "gamedata/notices/hero_notices.h"
#include "screens/hero/detail/hero_detail_observer.h"

namespace Palvex::GUI::Hero::HeroDetail {

class IHeroDetailPanel_SkillUICtrl {
 public:
  virtual ~IHeroDetailPanel_SkillUICtrl() = default;
  virtual void InitUI() = 0;
  virtual void OnSkillClick() = 0;
};

class HeroDetailPanel_Skill : public engine::Component,
                              public Palvex::Common::IReleaseAsset,
                              public Observer::ISkillUnlockObserver,
                              public Observer::ISkillLevelUpObserver,
                              public Observer::IOwnedResourceChangeObserver {
 public:
  static constexpr float kSetUpDelaySeconds = 0.5f;
  static constexpr const char* kUsedInTowerDefense = "Used only in Tower Defense mode";
  static constexpr const char* kUsedInArena = "Used only in Arena mode";
  static constexpr const char* kUsedInBoth = "Used in both TD and Arena modes";
  static constexpr const char* kAvailableAtHeroLevel = "Available at Hero level {0}";

  // Set in the content.
  std::vector<engine::Ref<Common::SkillFrameForHeroDetail>> skillFrames;
  engine::Ref<engine::Text> skillName;
  engine::Ref<engine::Text> textSkillUsage;
  engine::Ref<engine::Text> skillDesc;
  engine::Ref<engine::GameObject> gojMaxLevel;
  engine::Ref<engine::GameObject> gojUpgrade;
  engine::Ref<engine::Image> imageBookToUpgrade;
  engine::Ref<engine::Text> textNumBookNeedToUpgrade;
  engine::Ref<engine::Text> textNumGoldNeedToUpgrade;
  engine::Ref<engine::Text> textNumBookHaveOnUpgrade;
  engine::Ref<engine::Button> buttonUpgrade;
  engine::Ref<Common::Notice::DotNoticeUI> noticeUpgrade;
  engine::Ref<engine::GameObject> gojTextUnlock;
  engine::Ref<engine::Text> textUnlock;

  std::shared_ptr<IHeroDetailPanel_SkillUICtrl> heroDetailPanel_SkillUICtrl;
  // Set by the screen before the routine starts.
  int32_t HeroId = 0;
  int32_t currentIndexSelected = 0;
  int32_t currentSkillIdSelected = 0;

  // The set-up routine the screen starts.
  engine::Routine InitUIRt();
  void SetUICtrl(std::shared_ptr<IHeroDetailPanel_SkillUICtrl> controller);
  // The controller's loads, then every frame's icon.
  void ReleaseAsset() override;
  void OnSkillClick(int32_t skillId);
  // The selected skill's description at the level its frame shows.
  void LoadSkillDesc();
  // "Available at Hero level {0}" with the selected skill's unlock level.
  void WriteUnlockText();
  // The selected frame; null until the tab is set up.
  Common::SkillFrameForHeroDetail* SelectedFrame() const;

  void OnSkillUnlock(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId) override;
  void OnSkillLevelUp(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId, int32_t level) override;
  void OnOwnedResourceChange() override {}

  // The localised usage text of a SkillUsage value; empty for an unknown one.
  static std::string UsageText(int32_t skillUsage);

  void OnDestroy() override { ReleaseAsset(); }

 private:
  void WriteNameAndUsage();
  void AnimUpgrade();
};

class UnlockedHeroDetailPanel_SkillUICtrl : public IHeroDetailPanel_SkillUICtrl,
                                            public Palvex::Common::IReleaseAsset,
                                            public Observer::ISkillLevelUpObserver,
                                            public Observer::ISkillUnlockObserver,
                                            public Observer::IOwnedResourceChangeObserver,
                                            public std::enable_shared_from_this<UnlockedHeroDetailPanel_SkillUICtrl> {
 public:
  // Registers with the hub (skill level-up, skill unlock, resource change) and makes its notice.
  UnlockedHeroDetailPanel_SkillUICtrl(HeroDetailPanel_Skill* tab, int32_t unlockedHeroId,
                                      std::shared_ptr<Observer::ObserverManager> hub);

  void InitUI() override;
  void OnSkillClick() override;
  // Runs InitUI again against the frames as they are (after an unlock on the screen).
  void UpdatePanelWhenUnlockHero() { InitUI(); }
  void ReleaseAsset() override;
  engine::Async OnUpgradeSkillClick();

  void OnSkillLevelUp(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId, int32_t level) override;
  void OnSkillUnlock(int32_t, int32_t, int32_t) override {}
  void OnOwnedResourceChange() override;

  std::shared_ptr<Observer::ObserverManager> observerManager;
  engine::Ref<HeroDetailPanel_Skill> heroDetailPanel_Skill;
  Palvex::Common::Helper::SpriteHandle oloadBook;
  std::shared_ptr<Common::Notice::SkillLevelUpNotice> skillLevelUpNotice;
  int32_t unlockedHeroId = 0;

 private:
  void LoadUngradeOrUnlock();
  void LoadResourceToLevelUp();
  void CheckNotice();
};

class NotUnlockHeroDetailPanel_SkillUICtrl : public IHeroDetailPanel_SkillUICtrl {
 public:
  explicit NotUnlockHeroDetailPanel_SkillUICtrl(HeroDetailPanel_Skill* tab);
  void InitUI() override;
  void OnSkillClick() override;

  engine::Ref<HeroDetailPanel_Skill> heroDetailPanel_Skill;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
