// The parts the home screens' builders share beside the screen kit: the red dot on a button, the
// lock overlay of a feature button, the EXP bar, an on/off switch and a button with enabled and
// disabled looks.
#pragma once

#include <string>

#include "content/kit/kit.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/widgets.h"
#include "gamedata/core/define.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace content::home {

// A red dot at the top right corner of `parent`, hidden until its notice passes.
Palvex::GUI::Common::Notice::DotNoticeUI* RedDot(engine::Transform* parent);
// The lock marker of a feature button: a shade over the button ("LockGroup") with the unlock
// level ("TextLevelToUnlock"), shown and filled by the marker.
void LockMarker(engine::Button* button, Palvex::Define::FeatureUnlock feature);
// A bar of current and total amounts ("TextCurrentLoad" / "TextTotalLoad") over its track.
Palvex::GUI::Common::ProgressBar2* ExpBar(const std::string& name, engine::Transform* parent, const kit::Box& box);
// An on/off switch whose knob slides from the left end (off) to the right end (on).
Palvex::GUI::Common::ToggleSwitchUI* Switch(const std::string& name, engine::Transform* parent, kit::At at);
// A caption button whose enabled and disabled looks are two faces under the caption.
Palvex::GUI::Common::ButtonEnableDisable* EnableDisableButton(const std::string& name, engine::Transform* parent,
                                                              const std::string& caption,
                                                              const style::ButtonStyle& style, kit::At at);

// Registers the lucky wheel's popup (RegisterHomeContent calls it).
void RegisterLuckySpinContent();

}  // namespace content::home
