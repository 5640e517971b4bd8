// The gear blocks: the parts of screen and popup contents that show one gear and raise its level.
//
//  - GearDetail: name, quality, gear frame and attribute rows of a gear given by its ids (an
//    owned-gear id of 0 for a gear nobody owns, as in the shop). InitUI replaces the rows;
//    UpdatePanelAfterUpgrade rewrites their values for a new level (rows matched by position,
//    locked rows keep their lock mark).
//  - GearDetailPopup: the panel of the gear popups, fed with an owned gear (OwnedGearId, then
//    InitPanel): adds the level, the quality's maximum level and the hint on the next quality
//    ("{0} to increase max level to {1}", hidden for the highest quality). Its rows are added once
//    and never cleared.
//  - GearUpgradeResources: the cost of the next level of an owned gear (its scrolls against the
//    owned ones, its gold; a label turns Color.Red when the player holds less, else Color.White)
//    and the visibility of the cost display (its own object) and the upgrade button: both hidden
//    at the quality's maximum level. A cost line other than Gold or Scroll is a table error
//    (NotImplementedException).
//  - GearDetailWithUpgrade: the batched upgrade beside a GearDetail (the bag's gear pane).
//
// Attribute values are those of ResourceManager::GetGearAttributeValues cut by
// Helper::RoundGearAttribute (attribute 2 keeps two decimals, every other one a whole number),
// written "+ value" with "%" after a percent attribute.
//
// The batched upgrade (GearDetailWithUpgrade here, GearDetailActionPopup in gear_popups.h): each
// click on the upgrade button asks the gear's GearUpgradeNotice (a refusal shows its message in
// the error toast and changes nothing), then levels the gear on the device at once
// (LocalUpgradeHelper::UpgradeGearLevel: the cost spent from the owned resources and summed into
// consumeResoures, the level raised, the attribute values recomputed), refreshes the block, plays
// the sound and the animation, checks the red dot again and raises OnUpgradeEvent. A level-up the
// helper refuses spends nothing (the helper checks every cost before it spends one) and leaves the
// batch as it was, so the confirmation never carries what the device did not spend. When the host
// is destroyed, and only when the level rose, one background confirmation goes to the server with
// the level reached and the summed consumption (APICallBg::UpgradeGearLevel, which reloads the
// game when the server refuses or consumed other amounts). One host serves one owned gear for its
// whole life: GearDetail::InitUI, then GearDetailWithUpgrade::InitUI once.
//
// LastLevelUpCost() is what the last level-up spent (negative amounts, one entry per resource),
// for a screen whose resource bar follows the level-ups (the bag's gold counter).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/resource.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "gamedata/notices/gear_notices.h"

namespace Palvex::GameData {
class ResourceManager;
}

namespace Palvex::GUI::Gear {

using AttributeRows = std::vector<engine::Ref<GUI::Common::AttributeUI3>>;

class GearDetail : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  // Set in the content.
  engine::Ref<engine::Text> textGearName;
  engine::Ref<engine::Text> textGearQuality;
  engine::Ref<GUI::Common::GearFrame> gearFrame;
  engine::Ref<GUI::Common::AttributesUI> attributesUI;
  engine::Prefab prfAttributeUI3;

  // The rows made, in the order of the attribute values.
  AttributeRows attributeUI3s;

  // The frame's values.
  int32_t OwnedGearId() const { return gearFrame->OwnedGearId; }
  int32_t GearId() const { return gearFrame->GearId; }
  int32_t Level() const { return gearFrame->Level(); }
  int32_t Quality() const { return gearFrame->Quality; }
  int32_t GearTypeId() const { return gearFrame->GearTypeId; }

  void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId);
  // The level on the frame only.
  void UpdateLevel(int32_t level);
  // The level on the frame and every row's value at that level.
  void UpdatePanelAfterUpgrade(int32_t level);
  void ReleaseAsset() override;
  void ReleaseSpriteAsset();

  void OnDestroy() override { ReleaseAsset(); }
};

class GearDetailPopup : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textMaxlevel;
  engine::Ref<engine::Text> textQuality;
  engine::Ref<engine::Text> textNextQualityMaxLevel;
  engine::Prefab prfAttributeUI3;
  engine::Ref<GUI::Common::AttributesUI> attributesUI;
  engine::Ref<GUI::Common::GearFrame> gearFrame;
  // The visible body; the upgrade animation of the action popup shakes it.
  engine::Ref<engine::CanvasGroup> popupCg;

  AttributeRows attributeUI3s;
  GameData::ResourceManager* resourceDataMng = nullptr;
  // The owned gear to show; set by the opener before InitPanel.
  int32_t OwnedGearId = 0;

  void InitPanel();
  // One row per value, in order, after the rows already made; the values shown are rounded (the
  // owned gear's own values are left as they are).
  void InitAttributes(std::vector<GameData::Data::GearAttributeValue> gearAttributes);
  // The owned gear's current level and attribute values.
  void UpdatePanelAfterUpgrade();

  void Awake() override;
  void OnDestroy() override;
};

class GearUpgradeResources : public engine::Component {
 public:
  // Set in the content; the gold label and the button are the host's (InitUI).
  engine::Ref<engine::Text> textNumPlayerHaveScroll;
  engine::Ref<engine::Text> textNumScrollNeedToUpgrade;
  engine::Ref<engine::Text> textNumGoldNeedToUpgrade;
  engine::Ref<engine::Button> btnUpgrade;
  // Set by the host.
  int32_t ownedGearId = 0;

  void InitUI(engine::Text* textNumGoldNeedToUpgrade, engine::Button* btnUpgrade);
  void UpdateResourceToUpgradeGear();
  void LoadScrollImage();

 private:
  // Shows or hides the cost display and the button; false at the quality's maximum level.
  bool ApplyVisibility();
};

// One local level-up of a batch: spends the next level's cost, raises the level and sums the cost
// into `consumeResoures`; returns the level reached and leaves in `spent` what this level-up spent.
// The helper's refusal changes nothing and raises.
int32_t LevelUpLocally(int32_t ownedGearId, std::vector<GameData::Data::Resource>& consumeResoures,
                       std::vector<GameData::Data::Resource>& spent);
// The confirmation of a host's batch: once, when the level rose.
void ConfirmLevelUps(int32_t ownedGearId, int32_t firstLevel, int32_t finalLevel,
                     const std::vector<GameData::Data::Resource>& consumeResoures);
// A strip or wear answer replaces the local record of a gear with the server's, which has not
// heard of the level-ups still waiting for their confirmation: puts the gear back at the level a
// host reached (`finalLevel`) when that is above the record's.
void KeepLocalLevel(int32_t ownedGearId, int32_t finalLevel);
// The notice's message of a refused level-up, in the error toast.
void ShowRefusal(const GUI::Common::Notice::NoticeResult& result);

class GearDetailWithUpgrade : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<GearUpgradeResources> gearUpgradeResources;
  engine::Ref<engine::Text> textNumGoldNeedToUpgrade;
  engine::Ref<engine::Button> buttonUpgrade;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> noticeUpgrade;

  std::shared_ptr<GUI::Common::Notice::GearUpgradeNotice> gearUpgradeNotice;
  // The block on the same object, found when created.
  engine::Ref<GearDetail> gearDetail;
  // Raised after each local level-up with the owned-gear id and the level reached; a
  // NotHaveGearException of a listener is swallowed.
  engine::Event<int32_t, int32_t> OnUpgradeEvent;
  engine::Sequence sq1;

  int32_t ownedGearId = 0;
  int32_t firstLevel = 0;
  int32_t finalLevel = 0;
  std::vector<GameData::Data::Resource> consumeResoures;

  // Binds the block to the owned gear GearDetail shows.
  void InitUI(int32_t ownedGearId);
  void OnClickButtonUpgrade();
  void AnimAfterUpgrade();

  const std::vector<GameData::Data::Resource>& LastLevelUpCost() const { return lastLevelUpCost; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<GameData::Data::Resource> lastLevelUpCost;
};

}  // namespace Palvex::GUI::Gear
