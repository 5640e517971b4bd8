#include "content/screens/meta/home/home_parts.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/meta/home/home_feature_lock.h"

namespace content::home {

namespace {

using namespace engine;
namespace gui = Palvex::GUI::Common;

constexpr Vector2 kRedDotSize{32, 32};
constexpr Vector2 kRedDotAt{-16, -16};
constexpr Vector2 kSwitchSize{160, 70};
constexpr Vector2 kKnobSize{60, 60};

}  // namespace

gui::Notice::DotNoticeUI* RedDot(Transform* parent) {
  GameObject* holder = kit::Object("RedDot", parent, {anchor::kTopRight, kRedDotAt, kRedDotSize});
  auto* dot = holder->AddComponent<gui::Notice::DotNoticeUI>();
  dot->imageDot = kit::Picture("Dot", holder->transform(), kit::kFill, style::kRedDot);
  dot->imageDot->gameObject()->SetActive(false);
  return dot;
}

void LockMarker(Button* button, Palvex::Define::FeatureUnlock feature) {
  auto* lock = button->gameObject()->AddComponent<Palvex::GUI::Home::HomeFeatureLock>();
  lock->feature = feature;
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
  slider->SetInteractable(false);
  bar->slider = slider;
  GameObject* texts = kit::Object("TextWrp", g->transform(), kit::kFill);
  bar->gojTextWrp = texts;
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

gui::ToggleSwitchUI* Switch(const std::string& name, Transform* parent, kit::At at) {
  Image* track = kit::Panel(name, parent, at.Sized(kSwitchSize), style::kDisabled);
  auto* toggle = track->gameObject()->AddComponent<gui::ToggleSwitchUI>();
  toggle->backgroundImage = track;
  toggle->onColor = style::kConfirm;
  toggle->offColor = style::kDisabled;
  // The switch slides its knob from the track's left end (off) to its right end (on).
  Image* knob = kit::Picture("Indicator", track->transform(), {anchor::kLeft, {kKnobSize.x / 2, 0}, kKnobSize});
  toggle->toggleIndicator = RectOf(knob->gameObject());
  return toggle;
}

gui::ButtonEnableDisable* EnableDisableButton(const std::string& name, Transform* parent, const std::string& caption,
                                              const style::ButtonStyle& style, kit::At at) {
  GameObject* g = kit::Object(name, parent, at.Sized(style.size));
  g->AddComponent<gui::AnimatedScaleButton>();
  auto* looks = g->AddComponent<gui::ButtonEnableDisable>();
  looks->imageEnable = kit::Panel("ImageEnable", g->transform(), kit::kFill, style.colour);
  looks->imageDisable = kit::Panel("ImageDisable", g->transform(), kit::kFill, style::kDisabled);
  kit::Label(style.captionName, g->transform(), caption, style.caption, kit::kFill);
  return looks;
}

}  // namespace content::home
