// The contents of the gear combination's result popups, opened by MechanicPanel after the server's
// answer (both close on a click outside):
//  - MechanicSuccess: the combined gear's detail block (the screen fills it with GearDetail::InitUI);
//    on its first frame the gear's name swells to twice its size and back (0.25 s each way), the
//    quality text to one and a half times 0.15 s later, then the success sound plays;
//  - MechanicFail: the failure sound on its first frame.
// Both tweens are bound to the texts they scale. Main thread only.
#pragma once

#include "engine/core/object.h"
#include "screens/hero/gear/gear_detail.h"

namespace Palvex::GUI::Mechanic {

class MechanicSuccess : public engine::Component {
 public:
  static constexpr float kNameScale = 2;
  static constexpr float kQualityScale = 1.5f;
  static constexpr float kQualityDelay = 0.15f;
  static constexpr float kScaleSeconds = 0.25f;

  // Set in the content.
  engine::Ref<Gear::GearDetail> GearDetail;

  void Start() override;
};

class MechanicFail : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Palvex::GUI::Mechanic
