// Ready-made tweens of the canvas UI, built on the generic tween core (engine/tween.h). Each is
// bound to the component it animates (its target): kill-by-target finds it, and the component's
// death (or its object's) kills it without touching the component again. Start values are read
// when the tween starts (after any delay), as with the transform shortcuts.
//
//   tween::Fade(image, 1, 0.3f).SetUpdate(true);           // alpha of any graphic
//   tween::Fade(canvasGroup, 0, 0.3f).OnComplete(...);     // a canvas group's alpha
//   tween::AnchorPosX(rect, 120, 0.25f);                   // one axis of the anchored position
//
// A null component gives an empty handle (every call on it does nothing) and a warning.
#pragma once

#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectTransform;
class Slider;
class ScrollRect;

namespace tween {

// The alpha of a graphic's colour (images, text labels, any graphic).
Tween Fade(Graphic* graphic, float endAlpha, float duration);
// The whole colour of a graphic.
Tween Tint(Graphic* graphic, const Color& endColor, float duration);
// A canvas group's alpha.
Tween Fade(CanvasGroup* group, float endAlpha, float duration);

// A rectangle's anchored position, one axis of it, and its size delta.
Tween AnchorPos(RectTransform* rect, Vector2 end, float duration, bool snapping = false);
Tween AnchorPosX(RectTransform* rect, float end, float duration, bool snapping = false);
Tween AnchorPosY(RectTransform* rect, float end, float duration, bool snapping = false);
Tween SizeDelta(RectTransform* rect, Vector2 end, float duration, bool snapping = false);

// A slider's value (through SetValue, so its listeners hear each step).
Tween Value(Slider* slider, float end, float duration, bool snapping = false);

// A scroll view's normalised position, and its single axes.
Tween NormalizedPos(ScrollRect* scroll, Vector2 end, float duration);
Tween HorizontalNormalizedPos(ScrollRect* scroll, float end, float duration);
Tween VerticalNormalizedPos(ScrollRect* scroll, float end, float duration);

}  // namespace tween

}  // namespace engine
