// Parts the quest popup, the daily-reward calendar and the mailbox make beside the screen kit's:
// a bar (a slider with its fill), the progress bar with its two amounts (ProgressBar2), a red dot,
// a button with enabled and disabled looks (ButtonEnableDisable) and a mark that starts hidden.
#pragma once

#include <string>

#include "content/kit/kit.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/widgets.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace content::screens {

// A slider that shows a value from 0 to `maxValue` by its fill; the player cannot drag it.
engine::Slider* Bar(const std::string& name, engine::Transform* parent, const kit::Box& box, float maxValue);
// A bar with the amount done and the total written over it ("3", "/", "5").
Palvex::GUI::Common::ProgressBar2* ProgressBar(engine::Transform* parent, const kit::Box& box);
// "RedDot" in the top right corner of `parent`, hidden until its notice passes.
Palvex::GUI::Common::Notice::DotNoticeUI* RedDot(engine::Transform* parent);
// A caption button with an enabled and a disabled look.
Palvex::GUI::Common::ButtonEnableDisable* EnableDisableButton(const std::string& name, engine::Transform* parent,
                                                              const std::string& caption,
                                                              const style::ButtonStyle& style, kit::At at);
// A label that starts hidden (a "claimed" mark).
engine::GameObject* HiddenMark(const std::string& name, engine::Transform* parent, const std::string& text,
                               const kit::Box& box);

}  // namespace content::screens
