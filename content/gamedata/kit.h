// The screen kit's parts over the game state (the rest is content/kit/kit.h): the item widgets'
// templates a screen places, one call each.
#pragma once

#include "content/kit/kit.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace content::kit {

// The top resource bar, top right of the screen, with a canvas group for its entrance
// (AnimStatsAllShowUI); the screen fills it (StatsAllUI::Instantiate) and makes it an observer.
Palvex::GUI::Common::StatsAllUI* ResourceBar(engine::Transform* screen);
// A red dot "RedDot" in `box` of its parent (a button's or a tile's top right corner unless placed
// elsewhere), hidden until its notice passes.
inline constexpr Box kRedDotCorner{anchor::kTopRight, {-14, -14}, style::kRedDotSize};
Palvex::GUI::Common::Notice::DotNoticeUI* RedDot(engine::Transform* parent, const Box& box = kRedDotCorner);
// The item grids (a scroll view of gear or resource frames, five to a row) and the reward strip,
// placed in `box`.
Palvex::GUI::Common::ItemFrame::GridGears* GearGrid(engine::Transform* parent, const Box& box);
Palvex::GUI::Common::ItemFrame::GridResources* ResourceGrid(engine::Transform* parent, const Box& box);
Palvex::GUI::Common::RewardHorizontalScrollView* RewardStrip(engine::Transform* parent, const Box& box);

}  // namespace content::kit
