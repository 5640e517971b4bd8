/*
 * Plays the entrance of the two result popups: a sound for both, and for a success two overlapping
 * text swells as well.
 */
#include "screens/hero/gear/mechanic_result.h"

#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"

namespace Palvex::GUI::Mechanic {

namespace {

// Up to `scale` and back, each way in `seconds`, after `delay`.
void Swell(engine::Transform* text, float scale, float seconds, float delay) {
  engine::tween::NewSequence()
      .Append(engine::tween::Scale(text, scale, seconds))
      .Append(engine::tween::Scale(text, 1, seconds))
      .SetDelay(delay)
      .SetLink(text);
}

}  // namespace

void MechanicSuccess::Start() {
  Swell(GearDetail->textGearName->transform(), kNameScale, kScaleSeconds, 0);
  // Starts at 0.15 s, while the name is still growing until 0.25 s, and is back to normal size at
  // 0.65 s.
  Swell(GearDetail->textGearQuality->transform(), kQualityScale, kScaleSeconds, kQualityDelay);
  Palvex::Audio::AudioManager::Instance()->PlayMechanicSuccess();
}

void MechanicFail::Start() { Palvex::Audio::AudioManager::Instance()->PlayMechanicFail(); }

}  // namespace Palvex::GUI::Mechanic
