// The parts the home screens' builders share beside the screen kit: the lock overlay of a feature
// button and the EXP bar.
#pragma once

#include <string>

#include "content/kit/kit.h"
#include "foundation/gui/widgets.h"
#include "gamedata/core/define.h"

namespace content::home {

// The lock marker of a feature button: a shade over the button ("LockGroup") with the unlock
// level ("TextLevelToUnlock"), shown and filled by the marker.
void LockMarker(engine::Button* button, Palvex::Define::FeatureUnlock feature);
// A bar of current and total amounts ("TextCurrentLoad" / "TextTotalLoad") over its track.
Palvex::GUI::Common::ProgressBar2* ExpBar(const std::string& name, engine::Transform* parent, const kit::Box& box);
// Registers the lucky wheel's popup (RegisterHomeContent calls it).
void RegisterLuckySpinContent();

}  // namespace content::home
