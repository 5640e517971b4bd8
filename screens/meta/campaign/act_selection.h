// ActSelection: one act tab of the campaign screen, made from the screen's tab template.
//
//  - InitUI(actId, isUnLock, isSelect): the act id; the title "Act {0}" (localised, then "{0}"
//    replaced by the id in decimal); then IsSelect, then IsUnLock, in that order, so that a locked
//    tab shows the not-selected colour even when it is the selected one.
//  - IsSelect: the title white when selected, else ColorNotSelect.
//  - IsUnLock: the lock image shown exactly when locked; the button interactable exactly when
//    unlocked; a locked tab's title takes ColorNotSelect.
//  - A click raises OnClickEvent(ActId) only on a tab that is unlocked and not selected.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI::TDCampaign {

class ActSelection : public engine::Component {
 public:
  static constexpr engine::Color kColorNotSelect = engine::Color::FromBytes(103, 107, 118, 255);

  // Set in the template.
  engine::Ref<engine::Text> textActTitle;
  engine::Ref<engine::Image> imageLock;
  engine::Ref<engine::Button> button;
  engine::Color ColorNotSelect = kColorNotSelect;

  engine::Event<int32_t> OnClickEvent;

  void InitUI(int32_t actId, bool isUnLock, bool isSelect);

  int32_t ActId() const { return actId; }
  void SetActId(int32_t value) { actId = value; }
  bool IsSelect() const { return isSelect; }
  void SetIsSelect(bool value);
  bool IsUnLock() const { return isUnLock; }
  void SetIsUnLock(bool value);

  void Awake() override;

 private:
  void OnClick();

  int32_t actId = 0;
  bool isUnLock = false;
  bool isSelect = false;
};

}  // namespace Palvex::GUI::TDCampaign
