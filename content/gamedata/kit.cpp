/*
 * Places item widgets on a screen by handing the kit's Widget template an address, a parent and a
 * box, and returns the typed component for the caller to fill. The red dot is put together here
 * from an empty object and a picture.
 */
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

gui::Notice::DotNoticeUI* RedDot(engine::Transform* parent, const Box& box) {
  engine::GameObject* holder = Object("RedDot", parent, box);
  auto* dot = holder->AddComponent<gui::Notice::DotNoticeUI>();
  // The picture is centred in the holder with no offset of its own: passing `box` again would
  // apply the default (-14, -14) twice.
  dot->imageDot = Picture("Dot", holder->transform(), {anchor::kCentre, {}, box.size}, style::kRedDot);
  dot->imageDot->gameObject()->SetActive(false);
  return dot;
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
