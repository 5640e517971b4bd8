/*
 * Fills the gear detail views and runs the batched level-up. A press on the upgrade button is
 * checked by the notice, applied to the local data at once, then shown on the pane and reported
 * through OnUpgradeEvent. The costs pile up in consumeResoures, and a single background call made
 * in OnDestroy confirms the whole rise from firstLevel to finalLevel. InitUI has to run before the
 * first press, because it sets the starting level and creates the notice that the press consults.
 */
#include "screens/hero/gear/gear_detail.h"

#include <algorithm>
#include <string>

#include "api/startup/api_call_bg.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/common/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/define/color.h"
#include "foundation/popup/alerts.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/helper/local_upgrade_helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Gear {

namespace {

using GameData::Data::GearAttributeValue;
using GameData::Data::Resource;
using GUI::Common::AttributeUI3;
using Palvex::Common::Helper;

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

void DestroyRows(AttributeRows& rows) {
  for (const auto& row : rows) {
    if (row) engine::Destroy(row->gameObject());
  }
  // Clearing the list keeps positions right: WriteRowValues pairs row i with value i, so old
  // entries left in front would shift each new row.
  rows.clear();
}

// One row per value, in order, rounded for display; appended to `rows`.
void AddRows(AttributeRows& rows, const engine::Prefab& prefab, const GUI::Common::AttributesUI& container,
             std::vector<GearAttributeValue> values) {
  // The values are this function's own copy, so rounding them does not alter the caller's data.
  Helper::RoundGearAttribute(values);
  GUI::Common::Attribute::Instantiate::GearAttributeInstantiate instantiate;
  for (const GearAttributeValue& value : values) {
    auto* row = instantiate.Instantiate(prefab, value, container.gojScrollViewContent->transform());
    rows.emplace_back(row->gameObject()->GetComponent<AttributeUI3>());
  }
}

// Row i's value text for attribute value i of the gear at `level`, rows matched by position.
void WriteRowValues(const AttributeRows& rows, int32_t gearId, int32_t level, int32_t quality) {
  const auto& resources = Resources();
  // The values are worked out afresh for the given level and written over the existing rows. This
  // holds only while a level changes the numbers and not which attributes there are or their
  // order.
  const std::vector<GearAttributeValue> values = resources.GetGearAttributeValues(gearId, level, quality);
  for (size_t i = 0; i < values.size() && i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const float value = Helper::RoundGearAttribute(values[i].GearAttributeId, values[i].Value);
    // A percent attribute only gains the sign after its number; the value is not scaled.
    const bool percent = resources.GetDF_GearAttribute(values[i].GearAttributeId).IsPercent;
    rows[i]->SetAttrValue("+ " + GUI::Common::DecimalText(value) + (percent ? "%" : ""));
  }
}

void SetActive(const engine::Ref<engine::Text>& text, bool active) {
  if (text) text->gameObject()->SetActive(active);
}

}  // namespace

// --- GearDetail ---

void GearDetail::InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId) {
  // Old rows and sprites go first, so the same pane can be filled again without doubling its rows.
  DestroyRows(attributeUI3s);
  ReleaseSpriteAsset();
  const auto& resources = Resources();
  textGearName->SetText(engine::Localization::Get(resources.GetDF_Gear(gearId).Name));
  textGearQuality->SetText(engine::Localization::Get(resources.GetDF_GearQuality(quality).Name));
  gearFrame->InitUI(gearId, level, quality, ownedGearId);
  AddRows(attributeUI3s, prfAttributeUI3, *attributesUI, resources.GetGearAttributeValues(gearId, level, quality));
}

void GearDetail::UpdateLevel(int32_t level) { gearFrame->UpdateLevel(level); }

void GearDetail::UpdatePanelAfterUpgrade(int32_t level) {
  gearFrame->UpdateLevel(level);
  WriteRowValues(attributeUI3s, GearId(), level, Quality());
}

void GearDetail::ReleaseAsset() { ReleaseSpriteAsset(); }

void GearDetail::ReleaseSpriteAsset() {
  if (gearFrame) gearFrame->ReleaseAsset();
}

// --- GearDetailPopup ---

void GearDetailPopup::Awake() { resourceDataMng = &Resources(); }

void GearDetailPopup::OnDestroy() {
  if (gearFrame) gearFrame->ReleaseAsset();
}

void GearDetailPopup::InitPanel() {
  const auto gear = resourceDataMng->GetOwnedGearById(OwnedGearId);
  const auto& quality = resourceDataMng->GetDF_GearQuality(gear->Quality);
  textName->SetText(engine::Localization::Get(resourceDataMng->GetDF_Gear(gear->GearId).Name));
  textLevel->SetText(GUI::Common::WholeText(gear->Level));
  textMaxlevel->SetText(GUI::Common::WholeText(quality.MaxLevel));
  textQuality->SetText(engine::Localization::Get(quality.Name));
  // Looks for the next quality up: a gear of quality 3 asks for 4. At the highest quality there is
  // no such row, so the line about the next maximum level is hidden.
  if (const auto* next = resourceDataMng->DF_GearQualities().Find(gear->Quality + 1)) {
    textNextQualityMaxLevel->SetText(
        GameData::FormatText(engine::Localization::Get("{0} to increase max level to {1}"),
                             {engine::Localization::Get(next->Name), GUI::Common::WholeText(next->MaxLevel)}));
  } else {
    SetActive(textNextQualityMaxLevel, false);
  }
  gearFrame->InitUI(gear->GearId, gear->Level, gear->Quality, gear->OwnedGearId);
  InitAttributes(gear->GearAttributeValues);
}

void GearDetailPopup::InitAttributes(std::vector<GearAttributeValue> gearAttributes) {
  // Rows are appended without clearing earlier ones, so InitPanel should run once per popup.
  AddRows(attributeUI3s, prfAttributeUI3, *attributesUI, std::move(gearAttributes));
}

void GearDetailPopup::UpdatePanelAfterUpgrade() {
  const auto gear = resourceDataMng->GetOwnedGearById(OwnedGearId);
  gearFrame->UpdateLevel(gear->Level);
  textLevel->SetText(GUI::Common::WholeText(gear->Level));
  // The first rows come from the values stored with the owned gear, while after an upgrade they
  // are recomputed from its id, level and quality.
  WriteRowValues(attributeUI3s, gear->GearId, gear->Level, gear->Quality);
}

// --- GearUpgradeResources ---

void GearUpgradeResources::InitUI(engine::Text* goldLabel, engine::Button* button) {
  // The label and button must be stored before the update below, which writes to the one and shows
  // or hides the other. ownedGearId must be set before this call.
  textNumGoldNeedToUpgrade = goldLabel;
  btnUpgrade = button;
  UpdateResourceToUpgradeGear();
  LoadScrollImage();
}

bool GearUpgradeResources::ApplyVisibility() {
  const auto gear = Resources().GetOwnedGearById(ownedGearId);
  // The comparison is strict: with a maximum of 20, a gear at 19 shows the costs and the button,
  // and a gear at 20 hides both.
  const bool canRise = gear->Level < Resources().GetDF_GearQuality(gear->Quality).MaxLevel;
  gameObject()->SetActive(canRise);
  if (btnUpgrade) btnUpgrade->gameObject()->SetActive(canRise);
  return canRise;
}

void GearUpgradeResources::UpdateResourceToUpgradeGear() {
  // At the maximum level there is no next level to price, so the cost lookup is skipped.
  if (!ApplyVisibility()) return;
  const auto& resources = Resources();
  const auto gear = resources.GetOwnedGearById(ownedGearId);
  for (const Resource& cost : resources.GetAmountForGearLevelUp(gear->GearId, gear->Level)) {
    if (cost.ResourceId == Define::Id(Define::Resource::Scroll)) {
      // Owning exactly the cost is enough: 100 owned for a cost of 100 stays white, 99 turns red.
      const int32_t owned = resources.GetOwnedResource(cost.ResourceId, cost.ResourceSubtypeId).Amount;
      textNumScrollNeedToUpgrade->SetText(GUI::Common::WholeText(cost.Amount));
      textNumPlayerHaveScroll->SetText(GUI::Common::WholeText(owned));
      textNumPlayerHaveScroll->SetColor(owned < cost.Amount ? Define::Color::Red : Define::Color::White);
    } else if (cost.ResourceId == Define::Id(Define::Resource::Gold)) {
      const int32_t owned = resources.GetOwnedResource(cost.ResourceId, 0).Amount;
      textNumGoldNeedToUpgrade->SetText(GUI::Common::WholeText(cost.Amount));
      textNumGoldNeedToUpgrade->SetColor(owned < cost.Amount ? Define::Color::Red : Define::Color::White);
    } else {
      // A cost of a third kind stops with an error instead of being left off the pane, where the
      // player would see too low a price.
      throw engine::NotImplementedException();
    }
  }
}

void GearUpgradeResources::LoadScrollImage() { ApplyVisibility(); }

// --- the batch ---

int32_t LevelUpLocally(int32_t ownedGearId, std::vector<Resource>& consumeResoures, std::vector<Resource>& spent) {
  // UpgradeGearLevel updates the running totals in place, so this copy is what allows the cost of
  // this one step to be worked out afterwards.
  std::vector<Resource> before = consumeResoures;
  int32_t levelReach = 0;
  GameData::Helper::LocalUpgradeHelper::UpgradeGearLevel(ownedGearId, levelReach, consumeResoures);
  spent.clear();
  for (const Resource& entry : consumeResoures) {
    auto old = std::find_if(before.begin(), before.end(), [&](const Resource& r) {
      return r.ResourceId == entry.ResourceId && r.ResourceSubtypeId == entry.ResourceSubtypeId;
    });
    // The step's cost is the new total minus the old one: Gold going from 300 to 450 gives 150. A
    // resource seen for the first time counts from 0, and one whose total did not move is left
    // out.
    const int32_t delta = entry.Amount - (old == before.end() ? 0 : old->Amount);
    if (delta != 0) spent.push_back({entry.ResourceId, entry.ResourceSubtypeId, delta});
  }
  return levelReach;
}

void ConfirmLevelUps(int32_t ownedGearId, int32_t firstLevel, int32_t finalLevel,
                     const std::vector<Resource>& consumeResoures) {
  // Sends nothing when the level did not rise. A gear opened at 5 and left at 8 makes one call
  // with level 8 and the costs of the whole batch.
  if (firstLevel < finalLevel) {
    Palvex::Common::APICallBg::Instance()->UpgradeGearLevel(ownedGearId, finalLevel, consumeResoures);
  }
}

void KeepLocalLevel(int32_t ownedGearId, int32_t finalLevel) {
  // Only ever raises the level: if the local gear is already at 8, a finalLevel of 6 changes
  // nothing.
  if (finalLevel > Resources().GetOwnedGearById(ownedGearId)->Level)
    Resources().ChangeOwnedGearLevel(ownedGearId, finalLevel);
}

void ShowRefusal(const GUI::Common::Notice::NoticeResult& result) {
  GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(result.Message.value_or("")).Show();
}

// --- GearDetailWithUpgrade ---

void GearDetailWithUpgrade::Awake() { gearDetail = GetComponent<GearDetail>(); }

void GearDetailWithUpgrade::Start() {
  buttonUpgrade->onClick.AddListener(
      [self = engine::Ref<GearDetailWithUpgrade>(this)] {
        if (self) self->OnClickButtonUpgrade();
      },
      this);
}

void GearDetailWithUpgrade::InitUI(int32_t id) {
  ownedGearId = id;
  // This is the base that OnDestroy compares with, so it must be read before any level-up. The
  // costs gathered so far are not reset here, so one component serves one gear.
  firstLevel = Resources().GetOwnedGearById(id)->Level;
  gearUpgradeResources->ownedGearId = id;
  gearUpgradeResources->InitUI(textNumGoldNeedToUpgrade.get(), buttonUpgrade.get());
  // The badge and the button share this one notice, so the badge and the refusal on a press follow
  // the same check.
  gearUpgradeNotice = std::make_shared<GUI::Common::Notice::GearUpgradeNotice>(id);
  noticeUpgrade->SetNoticeCtrl(gearUpgradeNotice);
  noticeUpgrade->CheckNotice();
}

void GearDetailWithUpgrade::OnClickButtonUpgrade() {
  // The check comes before any change, so a refused press leaves the level, the totals and
  // finalLevel as they were.
  const auto check = gearUpgradeNotice->CheckHaveNotice();
  if (!check.Pass) {
    ShowRefusal(check);
    return;
  }
  // The local data must rise first, because the cost display and the badge below read the gear's
  // new level. It also fills lastLevelUpCost before listeners of OnUpgradeEvent run.
  const int32_t levelReach = LevelUpLocally(ownedGearId, consumeResoures, lastLevelUpCost);
  finalLevel = levelReach;
  Audio::AudioManager::Instance()->PlayUpgradeGear();
  gearUpgradeResources->UpdateResourceToUpgradeGear();
  gearDetail->UpdatePanelAfterUpgrade(levelReach);
  AnimAfterUpgrade();
  noticeUpgrade->CheckNotice();
  try {
    // Raised last, so a listener that throws cannot keep the pane from being updated.
    OnUpgradeEvent.Invoke(ownedGearId, levelReach);
  } catch (const GUI::Common::Exceptions::NotHaveGearException&) {
    // The bag's listener finds no frame when the gear is not on the tab on display.
  }
}

void GearDetailWithUpgrade::AnimAfterUpgrade() {
  engine::Transform* frame = gearDetail->gearFrame->transform();
  // A press during the last shake would stop it midway and leave the frame tilted, so the rotation
  // is reset first. The scale needs no reset, since the new sequence starts by scaling to 1.5 and
  // ends its scaling at 1.
  frame->SetLocalRotation(engine::Quaternion::identity());
  sq1.Kill();
  sq1 = engine::tween::NewSequence();
  sq1.Append(engine::tween::Scale(frame, 1.5f, 0.2f))
      .Append(engine::tween::Scale(frame, 1.0f, 0.1f))
      .Append(engine::tween::ShakeRotation(frame, 0.3f, 10.0f, 200, 180, true))
      .SetLink(gameObject());
}

void GearDetailWithUpgrade::OnDestroy() {
  sq1.Kill();
  // Destroying the pane is what sends the batch; until then the level-ups made on it exist only in
  // the local data.
  ConfirmLevelUps(ownedGearId, firstLevel, finalLevel, consumeResoures);
}

}  // namespace Palvex::GUI::Gear
