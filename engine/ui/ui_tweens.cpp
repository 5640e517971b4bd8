/*
 * Builds tweens for properties of UI components. Each public function gives the tween library a
 * getter, a setter, an end value and a duration, then passes the result through Bind, which makes
 * the component the tween's target. A null component logs a warning and yields a default Tween
 * instead. The lambdas capture the raw component pointer, which does not keep the component alive.
 */
#include "engine/ui/ui_tweens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine::tween {

namespace {

// `what` is the name of the public function, so the warning tells which call got null; both Fade
// overloads report "Fade".
Tween Unbound(const char* what) {
  Log::Warning(std::string(what) + ": no UI component to tween.");
  return Tween();
}

// Snapping is touched only when asked for, so otherwise the tween keeps the setting it was created
// with.
Tween Bind(Tween t, Object* target, bool snapping) {
  t.SetTarget(target);
  if (snapping) t.SetSnapping(true);
  return t;
}

}  // namespace

// The accessors carry the whole colour while the end value is a single alpha, hence ToAlpha rather
// than To.
Tween Fade(Graphic* graphic, float endAlpha, float duration) {
  if (!graphic) return Unbound("Fade");
  return Bind(ToAlpha([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); }, endAlpha,
                      duration),
              graphic, false);
}

// The end colour includes its alpha. This and the Fade of a graphic both write through SetColor,
// so running them together on one graphic makes them compete.
Tween Tint(Graphic* graphic, const Color& endColor, float duration) {
  if (!graphic) return Unbound("Tint");
  return Bind(To([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); }, endColor,
                 duration),
              graphic, false);
}

// Changes only the group's own alpha; the colours of the graphics below it are not written.
Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) return Unbound("Fade");
  return Bind(To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha, duration),
              group, false);
}

Tween AnchorPos(RectTransform* rect, Vector2 end, float duration, bool snapping) {
  if (!rect) return Unbound("AnchorPos");
  return Bind(To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end,
                 duration),
              rect, snapping);
}

// The last argument of ToAxis picks the component to move: 0 for x here, 1 for y in AnchorPosY.
// The accessors still pass the whole vector, and `end` is a value for that one axis.
Tween AnchorPosX(RectTransform* rect, float end, float duration, bool snapping) {
  if (!rect) return Unbound("AnchorPosX");
  return Bind(ToAxis([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                     end, duration, 0),
              rect, snapping);
}

Tween AnchorPosY(RectTransform* rect, float end, float duration, bool snapping) {
  if (!rect) return Unbound("AnchorPosY");
  return Bind(ToAxis([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                     end, duration, 1),
              rect, snapping);
}

Tween SizeDelta(RectTransform* rect, Vector2 end, float duration, bool snapping) {
  if (!rect) return Unbound("SizeDelta");
  return Bind(To([rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration),
              rect, snapping);
}

// Each step goes through SetValue, so whatever that setter does on a change happens during the
// tween too, not just at its end.
Tween Value(Slider* slider, float end, float duration, bool snapping) {
  if (!slider) return Unbound("Value");
  return Bind(To([slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); }, end, duration),
              slider, snapping);
}

// Writes both axes at each step, so it competes with a horizontal or vertical tween running on the
// same scroll view.
Tween NormalizedPos(ScrollRect* scroll, Vector2 end, float duration) {
  if (!scroll) return Unbound("NormalizedPos");
  return Bind(To([scroll] { return scroll->normalizedPosition(); },
                 [scroll](Vector2 v) { scroll->SetNormalizedPosition(v); }, end, duration),
              scroll, false);
}

// Uses the accessors of one axis, so `end` is a single number and the vertical position is not
// passed through here.
Tween HorizontalNormalizedPos(ScrollRect* scroll, float end, float duration) {
  if (!scroll) return Unbound("HorizontalNormalizedPos");
  return Bind(To([scroll] { return scroll->horizontalNormalizedPosition(); },
                 [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, end, duration),
              scroll, false);
}

Tween VerticalNormalizedPos(ScrollRect* scroll, float end, float duration) {
  if (!scroll) return Unbound("VerticalNormalizedPos");
  return Bind(To([scroll] { return scroll->verticalNormalizedPosition(); },
                 [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, end, duration),
              scroll, false);
}

}  // namespace engine::tween
