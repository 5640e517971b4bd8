/*
 * Assembles small widgets from kit pieces and returns the component or object that the caller
 * keeps and updates. ProgressBar builds on Bar with a range of 0 to 1, so its slider holds a share
 * of the total while the two amounts are separate texts. HiddenMark switches its label off before
 * returning it, so the caller must activate it when it applies.
 */
#include "content/screens/meta/quest_mail_parts.h"

namespace content::screens {

using namespace engine;

Slider* Bar(const std::string& name, Transform* parent, const kit::Box& box, float maxValue) {
  Image* back = kit::Picture(name, parent, box, style::kBarBack);
  GameObject* area = kit::Object("FillArea", back->transform(), kit::kFill);
  Image* fill = kit::Picture("Fill", area->transform(), kit::kFill, style::kBarFill);
  auto* slider = back->gameObject()->AddComponent<Slider>();
  slider->SetFillRect(RectOf(fill));
  slider->SetInteractable(false);
  slider->SetTransition(Selectable::Transition::None);
  slider->SetMaxValue(maxValue);
  return slider;
}

Palvex::GUI::Common::ProgressBar2* ProgressBar(Transform* parent, const kit::Box& box) {
  Slider* slider = Bar("ProgressBar", parent, box, 1);
  auto* bar = slider->gameObject()->AddComponent<Palvex::GUI::Common::ProgressBar2>();
  bar->slider = slider;
  GameObject* amounts = kit::Object("Amounts", slider->transform(), kit::kFill);
  bar->gojTextWrp = amounts;
  // For a box of 560 by 36, half is 270 by 36 and the labels are offset 125 from the left and
  // right edges. Their texts align towards the middle, so the amounts stay next to the slash
  // however many digits they have.
  const Vector2 half{box.size.x / 2 - 10, box.size.y};
  bar->textCurrentLoad =
      kit::Label("Current", amounts->transform(), "0", style::kSmall.Aligned(TextAnchor::MiddleRight),
                 {anchor::kLeft, {half.x / 2 - 10, 0}, half});
  kit::Label("Slash", amounts->transform(), "/", style::kSmall, {anchor::kCentre, {}, {20, box.size.y}});
  bar->textTotalLoad = kit::Label("Total", amounts->transform(), "0", style::kSmall.Aligned(TextAnchor::MiddleLeft),
                                  {anchor::kRight, {-half.x / 2 + 10, 0}, half});
  return bar;
}

GameObject* HiddenMark(const std::string& name, Transform* parent, const std::string& text, const kit::Box& box) {
  GameObject* mark = kit::Label(name, parent, text, style::kCaption.Coloured(style::kHighlight), box)->gameObject();
  mark->SetActive(false);
  return mark;
}

}  // namespace content::screens
