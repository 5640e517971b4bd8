// Parts the quest popup, the daily-reward calendar and the mailbox make beside the screen kit's:
// a bar (a slider with its fill), the progress bar with its two amounts (ProgressBar2) and a mark
// that starts hidden.
#pragma once

#include <string>

#include "content/kit/kit.h"
#include "foundation/gui/widgets.h"

namespace content::screens {

// A slider that shows a value from 0 to `maxValue` by its fill; the player cannot drag it.
engine::Slider* Bar(const std::string& name, engine::Transform* parent, const kit::Box& box, float maxValue);
// A bar with the amount done and the total written over it ("3", "/", "5").
Palvex::GUI::Common::ProgressBar2* ProgressBar(engine::Transform* parent, const kit::Box& box);
// A label that starts hidden (a "claimed" mark).
engine::GameObject* HiddenMark(const std::string& name, engine::Transform* parent, const std::string& text,
                               const kit::Box& box);

}  // namespace content::screens
