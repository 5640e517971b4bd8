/*
 * Fills the rows that show one named value each, and builds such rows from hero and gear
 * attributes. A builder clones the template, looks up the attribute's table row, then writes the
 * localised name and the formatted value through the row's setters. The setters use their bound
 * references without a check, so a template has to have them bound; OnValidate only logs the ones
 * that are missing. The builders also need LocalDataManager to hold the hero or resource tables
 * before they run.
 */
#include "gamedata/gui/common/attribute_ui.h"

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/define/color.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common {

void AttributeUI::SetAttrName(std::string value) {
  attrName = std::move(value);
  TextName->SetText(attrName);
}

void AttributeUI::SetAttrValue(std::string value) {
  attrValue = std::move(value);
  if (attrValue.empty()) {
    TextValue->gameObject()->SetActive(false);
  } else {
    TextValue->SetText(attrValue);
  }
}

// Each reference is tested on its own, so one pass reports everything that is unbound.
void AttributeUI::OnValidate() const {
  if (!TextName) engine::Log::Error("TextName is not bind");
  if (!TextValue) engine::Log::Error("TextValue is not bind");
}

void AttributeUI2::SetIcon(const std::string& image) { Palvex::Common::ReplaceImage(loadImage, imageIcon.get(), image); }

void AttributeUI2::ReleaseAsset() { Palvex::Common::ReleaseLoad(loadImage); }

void AttributeUI2::OnValidate() const {
  // The base check has to be called explicitly, or an unbound name or value label would go
  // unreported for icon rows.
  AttributeUI::OnValidate();
  if (!imageIcon) engine::Log::Error("imageIcon is not bind");
}

void AttributeUI3::SetIsUnlock(bool value) {
  isUnlock = value;
  textUnlockAt->gameObject()->SetActive(!value);
  if (!value) TextValue->SetColor(Palvex::Define::Color::Gray);
}

void AttributeUI3::SetUnlockAt(std::string value) {
  unlockAt = std::move(value);
  textUnlockAt->SetText(unlockAt);
}

void AttributeUI4::SetAdditionValue(float value) {
  additionValue = value;
  // 5 gives "+5", while 0 and -2 give an empty text; AdditionValue() still returns the number that
  // was set, even when nothing is shown.
  textAdditionValue->SetText(value > 0 ? "+" + DecimalText(value) : std::string());
}

void AttributeUI4::OnValidate() const {
  AttributeUI2::OnValidate();
  if (!textAdditionValue) engine::Log::Error("textAdditionValue is not bind");
}

void AttributesUI::OnValidate() const {
  if (!gojScrollViewContent) engine::Log::Error("gojScrollViewContent is not bind");
}

namespace Attribute::Instantiate {

namespace {

template <class TRow>
TRow* CloneRow(const engine::Prefab& prfAttributeUI, engine::Transform* parent) {
  engine::GameObject* g = engine::Instantiate(prfAttributeUI, parent);
  auto* row = g->GetComponent<TRow>();
  // Throwing here lets the builders use the row without a null check; it means the template lacks
  // the component type the builder asked for.
  if (!row) throw engine::NullReferenceException();
  return row;
}

}  // namespace

AttributeUI* HeroAttributeInstantiate::Instantiate(const engine::Prefab& prfAttributeUI,
                                                   const GameData::Data::HeroAttribute& data, engine::Transform* parent) {
  auto* row = CloneRow<AttributeUI2>(prfAttributeUI, parent);
  const auto& attribute = GameData::LocalDataManager::Instance()->HeroMng.GetDF_HeroAttribute(data.HeroAttributeId);
  row->SetAttrName(engine::Localization::Get(attribute.Name));
  row->SetAttrValue(DecimalText(data.Value));
  // A hidden attribute still gets its name and value and is still returned, so the caller receives
  // a row for it either way; only the sprite load is skipped.
  if (attribute.IsVisible) {
    row->SetIcon(attribute.Image);
  } else {
    row->gameObject()->SetActive(false);
  }
  return row;
}

AttributeUI* GearAttributeInstantiate::Instantiate(const engine::Prefab& prfAttributeUI,
                                                   const GameData::Data::GearAttributeValue& data,
                                                   engine::Transform* parent) {
  auto* row = CloneRow<AttributeUI3>(prfAttributeUI, parent);
  const auto& resources = GameData::LocalDataManager::Instance()->ResourceMng;
  const auto& attribute = resources.GetDF_GearAttribute(data.GearAttributeId);
  row->SetAttrName(engine::Localization::Get(attribute.Title));
  // A value of 12 reads "+ 12%" for a percent attribute and "+ 12" otherwise; the space after the
  // plus sign is part of the text.
  row->SetAttrValue("+ " + DecimalText(data.Value) + (attribute.IsPercent ? "%" : ""));
  if (data.IsUnlock) {
    row->SetIsUnlock(true);
  } else {
    row->SetIsUnlock(false);
    // The quality is looked up only for a locked attribute, so QualityToUnlock is not read when
    // the attribute is unlocked.
    const std::string quality = engine::Localization::Get(resources.GetDF_GearQuality(data.QualityToUnlock).Name);
    // The pattern is localised before the quality name is put in, so a translation can place {0}
    // where its grammar needs it. The English text is also the lookup key, so rewording it here
    // changes which entry is looked up.
    row->SetUnlockAt(GameData::FormatText(engine::Localization::Get("Unlock at {0}"), {quality}));
  }
  return row;
}

}  // namespace Attribute::Instantiate

}  // namespace Palvex::GUI::Common
