// The parts the gear popups and the bag's panes share, each filled in on the component that
// shows it: the gear block (GearDetail), the gear panel of the popups (GearDetailPopup), the cost
// display with its upgrade button, gold cost and red dot, and the resource block
// (ResourceDetail). Sizes come from the style table; the layout numbers of these parts are here.
#pragma once

#include <string>

#include "content/kit/kit.h"
#include "engine/ui/graphic.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "screens/hero/gear/gear_detail.h"
#include "screens/hero/gear/resource_detail.h"

namespace content::gear_parts {

// The body of a gear panel or block: a frame with its name as the title.
inline constexpr engine::Vector2 kPanelSize{1000, 820};
// The bag's detail pane.
inline constexpr engine::Vector2 kPaneSize{800, 780};
inline constexpr style::ButtonStyle kActionButton = style::kPopupButton.Sized({260, 110});

// GearDetail on `root` (a frame of kPanelSize or the pane), its name in `name`.
Palvex::GUI::Gear::GearDetail* GearBlock(engine::GameObject* root, engine::Text* name);
// GearDetailPopup on `root`, its name in `name`; the canvas group on `root` is the body it shakes.
Palvex::GUI::Gear::GearDetailPopup* GearPanel(engine::GameObject* root, engine::Text* name);

// The upgrade: the cost display (scrolls held / needed) above the upgrade button, which carries
// the gold cost and the red dot.
struct UpgradeParts {
  Palvex::GUI::Gear::GearUpgradeResources* costs;
  engine::Button* button;
  engine::Text* gold;
  Palvex::GUI::Common::Notice::DotNoticeUI* dot;
};
UpgradeParts Upgrade(engine::Transform* parent, kit::At at);

// ResourceDetail on `root`, its name in `name`.
Palvex::GUI::Bag::ResourceDetail* ResourceBlock(engine::GameObject* root, engine::Text* name);

// A popup's button with a caption.
engine::Button* ActionButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                             kit::At at);

}  // namespace content::gear_parts
