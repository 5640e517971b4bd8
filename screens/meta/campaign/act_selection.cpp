/*
 * Shows one act tab and reports clicks on it, with the lock and selection setters sharing the
 * title's colour, so the last one called decides it.
 */
#include "screens/meta/campaign/act_selection.h"

#include <string>

#include "engine/content/locale.h"
#include "foundation/define/color.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/core/text_format.h"

namespace Palvex::GUI::TDCampaign {

void ActSelection::Awake() {
  if (button) button->onClick.AddListener([this] { OnClick(); }, this);
}

void ActSelection::InitUI(int32_t id, bool unlocked, bool selected) {
  actId = id;
  textActTitle->SetText(
      GameData::FormatText(engine::Localization::Get(Define::LocaleStringKey::ActTitle), {std::to_string(id)}));
  SetIsSelect(selected);
  SetIsUnLock(unlocked);
}

void ActSelection::SetIsSelect(bool value) {
  isSelect = value;
  textActTitle->SetColor(value ? engine::Color(Define::Color::White) : ColorNotSelect);
}

// Unlocking leaves the title colour as it is; call SetIsSelect afterwards to colour it by
// selection.
void ActSelection::SetIsUnLock(bool value) {
  isUnLock = value;
  imageLock->gameObject()->SetActive(!value);
  button->SetInteractable(value);
  if (!value) textActTitle->SetColor(ColorNotSelect);
}

void ActSelection::OnClick() {
  // The selection check keeps a click on the current tab from loading its page again.
  if (isUnLock && !isSelect) OnClickEvent.Invoke(actId);
}

}  // namespace Palvex::GUI::TDCampaign
