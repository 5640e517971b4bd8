// The user-interface and device operations of Helper.
#include <algorithm>
#include <vector>

#include "engine/platform/device.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/common/helper.h"
#include "foundation/define/color.h"

namespace Palvex::Common {

namespace {
constexpr float kImageFadeSeconds = 0.3f;
}  // namespace

// Each tween starts from the image's current opacity, so a visible fade-in needs the colour made
// transparent beforehand, as both load operations do. An empty list starts no tween.
void Helper::DoFadeImage(const std::vector<engine::Image*>& images) {
  for (engine::Image* image : images) {
    engine::Image* live = engine::Ref<engine::Image>(image).operator->();
    engine::tween::Fade(live, 1, kImageFadeSeconds).SetUpdate(true).SetLink(live->gameObject());
  }
}

Helper::SpriteHandle Helper::LoadImage(engine::Image* image, const std::string& address) {
  // The callback below can run long after this call returns, so it captures this Ref instead of
  // the raw pointer and can tell whether the image still exists.
  engine::Ref<engine::Image> ref(image);
  // Hiding the image before the load starts keeps its previous sprite from showing while the new
  // one is on its way.
  ref->SetColor(Palvex::Define::Color::WhiteTransparent);
  SpriteHandle handle = engine::Assets::LoadSprite(address);
  handle.OnCompleted([ref](const SpriteHandle& h) {
    if (h.Status() != engine::AsyncOperationStatus::Succeeded || !ref) return;
    ref->SetSprite(h.Result());
    DoFadeImage(ref.get());
  });
  return handle;
}

// The address is taken by value because the coroutine can outlive the caller's argument.
engine::Task<Helper::SpriteHandle> Helper::LoadImageAsync(engine::Image* image, std::string address,
                                                          engine::CancellationToken ct) {
  engine::Ref<engine::Image> ref(image);
  ref->SetColor(Palvex::Define::Color::WhiteTransparent);
  SpriteHandle handle = engine::Assets::LoadSprite(address);
  co_await handle.AsTask();
  // The token is read only here, once, after the load has completed: cancelling does not shorten
  // the wait. A cancelled call leaves the image invisible but still returns the handle, so the
  // caller can release it.
  if (!ct.IsCancellationRequested()) {
    ref->SetSprite(handle.Result());
    DoFadeImage(ref.get());
  }
  co_return handle;
}

namespace {

void TintButton(engine::Button* button, const engine::Color& colour) {
  engine::GameObject* g = button->gameObject();
  if (auto* image = g->GetComponent<engine::Image>()) image->SetColor(colour);
  // This search also yields a label on the button's own object, hence the test for a different
  // object. With one label on the button and two below it, only the first of the lower two is
  // tinted.
  for (engine::Text* label : g->GetComponentsInChildren<engine::Text>(true)) {
    if (label->gameObject() != g) {
      label->SetColor(colour);
      break;
    }
  }
}

}  // namespace

void Helper::DisableButton(engine::Button* button) {
  engine::Button* b = engine::Ref<engine::Button>(button).operator->();
  b->SetEnabled(false);
  TintButton(b, Palvex::Define::Color::GrayDisable);
}

void Helper::EnableButton(engine::Button* button) {
  engine::Button* b = engine::Ref<engine::Button>(button).operator->();
  b->SetEnabled(true);
  // The tint is set outright, so a button that had another colour before DisableButton comes back
  // white, not in its earlier colour.
  TintButton(b, Palvex::Define::Color::White);
}

bool Helper::CheckUIRayCast(engine::GameObject* gameObject) {
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) throw engine::NullReferenceException();
  engine::PointerEventData data(es);
  const engine::Vector3 p = engine::Input::mousePosition();
  data.position = {p.x, p.y};
  std::vector<engine::RaycastResult> hits;
  es->RaycastAll(data, hits);
  // The whole hit list is searched, so the object need not be the first hit. The match is exact: a
  // hit on a child of the object does not count.
  return std::any_of(hits.begin(), hits.end(), [gameObject](const engine::RaycastResult& r) {
    return r.gameObject.get() == gameObject;
  });
}

void Helper::SetAndStretchToParentSize(engine::RectTransform* rect, engine::RectTransform* parent) {
  engine::RectTransform* r = engine::Ref<engine::RectTransform>(rect).operator->();
  if (parent) {
    const engine::Vector3 p = parent->position();
    r->SetAnchoredPosition({p.x, p.y});
    r->SetParent(parent, true);
  }
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetPivot({0.5f, 0.5f});
  // With the anchors at the parent's corners, the size delta is the difference from the parent's
  // size, so zero gives a 400-wide parent a 400-wide child.
  r->SetSizeDelta({0, 0});
}

std::string Helper::GetDeviceUUID() { return engine::Device::uniqueId(); }

namespace {

// The centre of a rectangle in world space: its local position moved to the middle of its
// rectangle, through its parent.
engine::Vector3 WorldCentre(const engine::RectTransform* rect) {
  const engine::Rect r = rect->rect();
  const engine::Vector2 pivot = rect->pivot();
  engine::Vector3 local = rect->localPosition();
  // The local position is that of the pivot, so the shift depends on it: for a width of 200, pivot
  // 0 moves x by +100, 0.5 by 0 and 1 by -100.
  local.x += (0.5f - pivot.x) * r.width;
  local.y += (0.5f - pivot.y) * r.height;
  const engine::Transform* parent = rect->parent();
  return parent ? parent->TransformPoint(local) : local;
}

}  // namespace

void Helper::ScrollViewCenterOnItem(engine::ScrollRect* scrollView, engine::RectTransform* target) {
  engine::ScrollRect* scroll = engine::Ref<engine::ScrollRect>(scrollView).operator->();
  engine::RectTransform* own = scroll->rectTransform();
  engine::RectTransform* content = scroll->content();
  if (!own || !content) throw engine::NullReferenceException();
  // Both centres are brought into the scroll view's own space, so their difference has the same
  // units as the rectangle sizes it is divided by below.
  const engine::Vector3 targetCentre = own->InverseTransformPoint(WorldCentre(engine::Ref<engine::RectTransform>(target).operator->()));
  const engine::Vector3 viewportCentre = own->InverseTransformPoint(WorldCentre(scroll->viewport()));
  const engine::Vector3 d = viewportCentre - targetCentre;
  engine::Vector2 position = scroll->normalizedPosition();
  // A content no larger than the view along an axis has nothing to scroll there (and would
  // divide by zero).
  const float spanX = content->rect().width - own->rect().width;
  const float spanY = content->rect().height - own->rect().height;
  // Position 0 is the left or bottom end and 1 the right or top. With content 1000 wide in a view
  // of 400 the span is 600; a target 150 right of the centre gives d.x = -150, and the position
  // rises by 0.25.
  if (scroll->horizontal() && spanX != 0) position.x -= d.x / spanX;
  if (scroll->vertical() && spanY != 0) position.y -= d.y / spanY;
  // Near an end the target cannot reach the centre: 0.9 + 0.25 gives 1.15, which is cut to 1.
  if (scroll->movementType() != engine::ScrollRect::MovementType::Unrestricted) {
    position.x = std::clamp(position.x, 0.0f, 1.0f);
    position.y = std::clamp(position.y, 0.0f, 1.0f);
  }
  scroll->SetNormalizedPosition(position);
}

}  // namespace Palvex::Common
