// Small helpers of the content builders: UI objects made and placed in a line each.
#pragma once

#include <string>

#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace content::build {

// A rectangle anchored at `anchor` of its parent, at `position` with `size`.
inline engine::RectTransform* Place(engine::GameObject* g, engine::Vector2 anchor, engine::Vector2 position,
                                    engine::Vector2 size) {
  engine::RectTransform* rt = engine::RectOf(g);
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

inline engine::GameObject* Stretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* g = engine::CreateUIObject(name, parent);
  engine::RectOf(g)->StretchToParent();
  return g;
}

inline engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  auto* label = engine::CreateUIObjectWith<engine::Text>(name, parent);
  Place(label->gameObject(), anchor, position, size);
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};

}  // namespace content::build
