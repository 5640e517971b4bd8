#include "content/gamedata/kit.h"

#include "gamedata/gui/common/widget_addresses.h"

namespace content::kit {

namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

gui::StatsAllUI* ResourceBar(engine::Transform* screen) {
  auto* bar = Widget<gui::StatsAllUI>(addr::kStatsAllUIAddress, screen,
                                      {anchor::kTopRight, style::kResourceBarAt, style::kResourceBarSize});
  bar->gameObject()->AddComponent<engine::CanvasGroup>();
  return bar;
}

gui::ItemFrame::GridGears* GearGrid(engine::Transform* parent, const Box& box) {
  return Widget<gui::ItemFrame::GridGears>(addr::kGridGearsAddress, parent, box);
}

gui::ItemFrame::GridResources* ResourceGrid(engine::Transform* parent, const Box& box) {
  return Widget<gui::ItemFrame::GridResources>(addr::kGridResourcesAddress, parent, box);
}

gui::RewardHorizontalScrollView* RewardStrip(engine::Transform* parent, const Box& box) {
  return Widget<gui::RewardHorizontalScrollView>(addr::kRewardHorizontalScrollViewAddress, parent, box);
}

}  // namespace content::kit
