// The content addresses of the gear and bag screens, as the code that loads them spells them. The
// content builders (content/screens/hero/gear/) register their templates under these constants.
// Constants only; this header includes nothing.
#pragma once

namespace Palvex::GUI::Gear {

// The action popup of a worn gear: a GearDetailPopup, a GearDetailActionPopup and a close button
// carrying a ButtonClosePopup.
inline constexpr const char* kGearDetailWithActionAddress = "GUI_GearDetailPanel (With action)";
// The equip popup of a gear for an empty slot: a GearDetailPopup and a GearDetailEquipPopup.
inline constexpr const char* kGearDetailEquipActionAddress = "GUI_GearDetailPanel (Equip action)";
// The gear grid popup: a GridGearsForBag whose frame template carries a GearFrameForBag.
inline constexpr const char* kGridGearsPopupAddress = "GUI/GridGearsPopup";
// The compare popup: two GearDetailPopup panels and a GearComparePopup.
inline constexpr const char* kGearComparePanelAddress = "GUI_GearComparePanel";
// The shop's gear popup: a GearDetail, a GearDetailPopup2 and a GearDetailPopup2ForShop.
inline constexpr const char* kGearDetailPopup2ForShopAddress = "GearDetailPopup2 (For Shop)";

}  // namespace Palvex::GUI::Gear

namespace Palvex::GUI::Bag {

// The shop's resource popup: a ResourceDetailPopup, a ResourceDetailPopupForShop and a
// ResourceDetail on one object.
inline constexpr const char* kResourceDetailPopupForShopAddress = "ResourceDetailPopup (For Shop)";

}  // namespace Palvex::GUI::Bag
