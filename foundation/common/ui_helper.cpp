/*
 * Sizes containers for equal children, finds UI objects by name at a screen point and lists a
 * transform's children. The sizing overload that takes a child count computes a length and hands
 * it to the one that resizes the rectangle. Both raycast lookups share RearmostNamed and differ
 * just in the point they supply.
 */
#include "foundation/common/ui_helper.h"

#include "engine/ui/event_system.h"
#include "engine/ui/input.h"

namespace Kordan::Common {

float UIHelper::GetSizeByChild(int32_t numberOfChild, float oneChildSize, engine::RectTransform::Axis /*axis*/,
                               float padding, float spacing) {
  // Five children of 100 with padding 10 and spacing 4 need 500 + 20 + 16 = 536.
  return static_cast<float>(numberOfChild) * oneChildSize + 2 * padding +
         static_cast<float>(numberOfChild - 1) * spacing;
}

void UIHelper::SetSizeOfContentByChild(engine::GameObject* content, int32_t numberOfChild, float oneChildSize,
                                       engine::RectTransform::Axis axis, float padding, float spacing) {
  SetSizeOfContentByChild(content, GetSizeByChild(numberOfChild, oneChildSize, axis, padding, spacing), axis);
}

void UIHelper::SetSizeOfContentByChild(engine::GameObject* content, float newsize, engine::RectTransform::Axis axis) {
  engine::RectTransform* rect = engine::RectOf(engine::Ref<engine::GameObject>(content).operator->());
  // Raised here so that the message names the object, before the null rectangle is used.
  if (!rect) throw engine::MissingReferenceException("The content \"" + content->name() + "\" has no rectangle.");
  rect->SetSizeWithCurrentAnchors(axis, newsize);
}

int32_t UIHelper::CalculateChildByDevide(int32_t totalChild, int32_t devideNum) {
  // Rounds up: 10 items by 4 give 2 + 1 = 3, while 8 give 2. Testing the remainder avoids the
  // overflow that adding to a large total first could cause.
  return totalChild / devideNum + (totalChild % devideNum != 0 ? 1 : 0);
}

namespace {

engine::GameObject* RearmostNamed(const std::string& name, engine::Vector2 screenPoint) {
  engine::EventSystem* es = engine::EventSystem::current();
  // Without an event system this raises, so a null result means that no hit had the name.
  if (!es) throw engine::NullReferenceException();
  engine::PointerEventData data(es);
  data.position = screenPoint;
  std::vector<engine::RaycastResult> hits;
  es->RaycastAll(data, hits);
  engine::GameObject* found = nullptr;
  for (const auto& hit : hits) {
    // There is no early exit: a later match replaces an earlier one, so the last in the hit list
    // is returned.
    if (engine::GameObject* g = hit.gameObject.get(); g && g->name() == name) found = g;
  }
  return found;
}

}  // namespace

engine::GameObject* GraphicRaycastHelper::GetGameObject(const std::string& name) {
  const engine::Vector3 p = engine::Input::mousePosition();
  return RearmostNamed(name, {p.x, p.y});
}

engine::GameObject* GraphicRaycastHelper::GetGameObjectBehide(const std::string& name, engine::GameObject* goSurface) {
  // The world position is used as a screen point without conversion, and z is dropped.
  const engine::Vector3 p = engine::Ref<engine::GameObject>(goSurface)->transform()->position();
  return RearmostNamed(name, {p.x, p.y});
}

}  // namespace Kordan::Common

namespace Kordan::Extension {

std::vector<engine::Transform*> TransformExtension::GetTopLevelChildren(engine::Transform* Parent) {
  return engine::Ref<engine::Transform>(Parent)->children();
}

}  // namespace Kordan::Extension
