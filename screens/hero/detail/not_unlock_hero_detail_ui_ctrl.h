// NotUnlockHeroDetailPanelUICtrl: the basic controller the hero detail screen installs for a hero
// the player does not own. The header previews the hero at level 1 with one lit star out of its
// quality's maximum, the gear slots are empty and ignore taps, the all-gear block is hidden, and
// the unlock block shows the unlock cost in hero shards and gold with a red dot when both are
// held (HeroUnlockNotice, checked when the controller is made) and the unlock button.
//
// Rules it keeps:
//  - only the HeroShard and Gold entries of the hero's unlock cost are shown and compared;
//    canUnlock is decided once, when the unlock block is set up;
//  - a tap while short shows the warning toast "You don't have enough resource to unlock hero" and
//    sends nothing; otherwise "asset/unlock_hero" is asked (the client adds the hero and its skills
//    and spends the cost on 200) and on 200 OnUnlockHeroSuccessEvent is raised with the reply's
//    unlocked-hero id and hero id; other answers change nothing and the button can be tapped again;
//  - tutorial step 40 focuses the unlock button (instruction panel 1180 wide at the bottom right)
//    when the hero can be unlocked and the step is valid.
// A plain object made by the screen; it keeps the shard icon's load until ReleaseAsset.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "foundation/common/helper.h"
#include "gamedata/gui/common/release_asset.h"
#include "screens/hero/detail/hero_detail_observer.h"
#include "screens/hero/detail/hero_detail_panel.h"

namespace Palvex::GUI::Hero::HeroDetail {

class NotUnlockHeroDetailPanelUICtrl : public IHeroDetailPanelUICtrl,
                                       public Palvex::Common::IReleaseAsset,
                                       public std::enable_shared_from_this<NotUnlockHeroDetailPanelUICtrl> {
 public:
  static constexpr const char* kNotEnoughToUnlock = "You don't have enough resource to unlock hero";
  static constexpr float kInstructionWidth = 1180;

  // A missing screen raises ArgumentNullException naming "heroDetailPanel"; the hub is not used.
  NotUnlockHeroDetailPanelUICtrl(HeroDetailPanel* heroDetailPanel, std::shared_ptr<Observer::ObserverManager> hub);

  void InitUnlockUI() override;
  void InitBasicInfo() override;
  void InitGear() override;
  void ReleaseAsset() override;

  engine::Async OnUnlockClick();

  engine::Ref<HeroDetailPanel> heroDetailPanel;
  Palvex::Common::Helper::SpriteHandle oloadHeroShard;
  bool canUnlock = true;
  // Raised with (unlocked-hero id, hero id) after a successful unlock.
  engine::Event<int32_t, int32_t> OnUnlockHeroSuccessEvent;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
