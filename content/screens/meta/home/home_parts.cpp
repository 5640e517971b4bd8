/*
 * Builds two pieces of interface under an object the caller supplies and wires the children they
 * create into a behaviour component. Neither piece shows real values at first: the level text
 * starts empty and both amounts start at "0". LockMarker extends an existing button, while ExpBar
 * creates its own object and returns the component for the caller to keep.
 */
#include "content/screens/meta/home/home_parts.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/meta/home/home_feature_lock.h"

namespace content::home {

using namespace engine;
namespace gui = Palvex::GUI::Common;

void LockMarker(Button* button, Palvex::Define::FeatureUnlock feature) {
  auto* lock = button->gameObject()->AddComponent<Palvex::GUI::Home::HomeFeatureLock>();
  lock->feature = feature;
  // The component sits on the button and the shade is its child, so hiding the shade leaves the
  // component's own object active.
  Image* shade = kit::Picture("LockGroup", button->transform(), kit::kFill, style::kShade);
  lock->gojLockGroup = shade->gameObject();
  lock->textLevelToUnlock = kit::Label("TextLevelToUnlock", shade->transform(), "", style::kLabel, kit::kFill);
}

gui::ProgressBar2* ExpBar(const std::string& name, Transform* parent, const kit::Box& box) {
  GameObject* g = kit::Object(name, parent, box);
  auto* bar = g->AddComponent<gui::ProgressBar2>();
  Image* track = kit::Panel("Slider", g->transform(), kit::kFill, style::kTile);
  GameObject* area = kit::Object("FillArea", track->transform(), kit::kFill);
  Image* fill = kit::Picture("Fill", area->transform(), kit::kFill, style::kHighlight);
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->SetFillRect(RectOf(fill->gameObject()));
  // The bar only displays progress, so the player must not be able to drag it.
  slider->SetInteractable(false);
  bar->slider = slider;
  GameObject* texts = kit::Object("TextWrp", g->transform(), kit::kFill);
  bar->gojTextWrp = texts;
  // Each amount gets half the width less 20, leaving room for the slash in the middle. At a width
  // of 400, the current amount spans 0 to 180, the slash 190 to 210 and the total 220 to 400.
  const float half = box.size.x / 2;
  bar->textCurrentLoad =
      kit::Label("TextCurrentLoad", texts->transform(), "0", style::kSmall.Aligned(TextAnchor::MiddleRight),
                 {anchor::kLeft, {half / 2 - 10, 0}, {half - 20, box.size.y}});
  kit::Label("Slash", texts->transform(), "/", style::kSmall, {anchor::kCentre, {}, {20, box.size.y}});
  bar->textTotalLoad =
      kit::Label("TextTotalLoad", texts->transform(), "0", style::kSmall.Aligned(TextAnchor::MiddleLeft),
                 {anchor::kRight, {-half / 2 + 10, 0}, {half - 20, box.size.y}});
  return bar;
}

}  // namespace content::home
