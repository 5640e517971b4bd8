#include "engine/ui/rect_transform.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_camera.h"

namespace engine {

namespace {

constexpr int kUiLayer = 5;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A rectangle anchored so in `parent`: the point of the anchor span at the pivot's fraction, and
// the part of its size that the anchors' span takes from the parent.
Vector2 ReferencePointIn(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, const Rect& parent) {
  Vector2 a = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
  return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}
Vector2 SpanIn(Vector2 anchorMin, Vector2 anchorMax, const Rect& parent) {
  return {parent.width * (anchorMax.x - anchorMin.x), parent.height * (anchorMax.y - anchorMin.y)};
}

// Equal, and to the bit (a zero's sign counts; NaN is never equal).
template <class V>
bool Identical(const V& a, const V& b) {
  return a == b && std::memcmp(&a, &b, sizeof a) == 0;
}

// Children below this many are looked at one by one on every change, without a survey.
constexpr int kSurveyedChildren = 16;
// Anchorings a survey keeps apart; children anchored in more ways are looked at one by one.
constexpr size_t kSurveyedAnchorings = 4;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

RectTransform* RectTransform::parentRectTransform() const { return AsRectTransform(parent()); }

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  return Rect{};
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
  const Vector2 span = SpanIn(anchorMin_, anchorMax_, parent);
  Vector2 size{span.x + sizeDelta_.x, span.y + sizeDelta_.y};
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
  return ReferencePointIn(anchorMin_, anchorMax_, pivot_, parent);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  std::array<Vector3, 4> out;
  GetWorldCorners(out.data());
  return out;
}

Vector3 RectTransform::worldCenter() const { return TransformPoint(Vector3(rect().center())); }

// ---------------------------------------------------------------------------------------------
// Keeping the transform and the rectangle in step

void RectTransform::MarkLayoutChanged() const {
  ++layoutVersion_;
  const RectTransform* below = this;
  for (const RectTransform* p = parentRectTransform(); p; below = p, p = p->parentRectTransform()) {
    ++p->layoutVersion_;
    p->NoteChildChange(below->siblingSlot());
    if (p->layoutGroups_ == 0) break;
  }
}

void RectTransform::OnRectMoved() {
  if (const RectTransform* p = parentRectTransform()) p->NoteChildChange(siblingSlot());
}

void RectTransform::Sync() const {
  Vector3 local = localPosition();
  if (local.x != placedLocal_.x || local.y != placedLocal_.y) {
    anchored_ = Vector2(local.x, local.y) - placedReference_;
    placedLocal_ = {local.x, local.y};
    MarkLayoutChanged();
  }
}

void RectTransform::Refresh(bool keepWorldPlacement) {
  MarkLayoutChanged();
  Sync();
  Rect pr = parentRect();
  Vector2 ref = ReferencePoint(pr);
  Vector3 local = localPosition();
  if (keepWorldPlacement) {
    anchored_ = Vector2(local.x, local.y) - ref;
  } else {
    local.x = ref.x + anchored_.x;
    local.y = ref.y + anchored_.y;
    SetLocalPosition(local);
  }
  placedReference_ = ref;
  placedLocal_ = {local.x, local.y};

  // Stored even when equal, so that rect() gives exactly what computing it would (a zero's sign).
  Rect r = ComputeRect(pr);
  const bool same = r == knownRect_;
  const Rect was = knownRect_;
  knownRect_ = r;
  if (same) return;
  std::vector<Transform*> kids;
  if (const size_t from = FirstChildToLookAt(was, r); from < children().size()) {
    kids.assign(children().begin() + static_cast<std::ptrdiff_t>(from), children().end());
  }
  for (Transform* c : kids) {
    auto* rc = AsRectTransform(c);
    if (!rc || !rc->IsAlive()) continue;
    // A child that this change leaves where it was, at the size it was (one anchored to an edge
    // or corner that did not move), keeps its count of changes: the layouts that read it have
    // nothing new to read, and a grid that grows by a row does not look at its other cells again.
    rc->Sync();
    const Vector2 ref = rc->ReferencePoint(r);
    const Vector3 at = rc->localPosition();
    const Rect childRect = rc->ComputeRect(r);
    if (ref == rc->placedReference_ && at.x == ref.x + rc->anchored_.x && at.y == ref.y + rc->anchored_.y &&
        childRect == rc->knownRect_) {
      // (Stored all the same, as Refresh stores them: the values computed, a zero's sign included.)
      rc->placedReference_ = ref;
      rc->knownRect_ = childRect;
      continue;
    }
    rc->Refresh(false);
  }
  if (!IsAlive()) return;
  std::vector<Component*> comps = gameObject()->components();
  for (Component* c : comps) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* ui = ComponentCast<UIBehaviour>(c)) ui->OnRectTransformDimensionsChange();
  }
}

void RectTransform::OnParentChanged() { Refresh(parentChangeKeptWorld()); }

// A child stays put under a change when its reference point and its rectangle come out as they
// were (to the bit, as the look at each child stores them) and it stands exactly where its anchored
// position puts it. Its reference point and rectangle are those computed in the rectangle as it was
// (every change of the rectangle stores them in each child, or finds them unchanged), so for the
// children anchored one way it is enough to compare that anchoring's point and span in both; the
// children before the first of an anchoring that moves (and before the first that does not stand
// where its anchoring places it) all stay put.
size_t RectTransform::FirstChildToLookAt(const Rect& was, const Rect& now) const {
  if (childCount() < kSurveyedChildren) return 0;
  if (!survey_) {
    survey_ = std::make_unique<ChildSurvey>();
    firstUnsurveyedChild_ = 0;
  }
  SurveyChildren(was);
  int first = survey_->firstUnplaced;
  for (const ChildAnchoring& a : survey_->anchorings) {
    if (a.firstSlot >= first) break;
    if (!Identical(ReferencePointIn(a.anchorMin, a.anchorMax, a.pivot, was),
                   ReferencePointIn(a.anchorMin, a.anchorMax, a.pivot, now)) ||
        !Identical(SpanIn(a.anchorMin, a.anchorMax, was), SpanIn(a.anchorMin, a.anchorMax, now))) {
      first = a.firstSlot;
    }
  }
  return static_cast<size_t>(first);
}

// Brings the survey up to date from the first child noted since the last one: every change of a
// child that the survey reads (its placement, its values, a move by the plain transform calls, the
// children added, removed or reordered from a slot on) notes its slot here.
void RectTransform::SurveyChildren(const Rect& placedIn) const {
  ChildSurvey& survey = *survey_;
  const int from = firstUnsurveyedChild_;
  firstUnsurveyedChild_ = kNoChildChanged;
  std::erase_if(survey.anchorings, [from](const ChildAnchoring& a) { return a.firstSlot >= from; });
  if (survey.firstUnplaced >= from) survey.firstUnplaced = kNoChildChanged;
  const std::vector<Transform*>& kids = children();
  for (size_t slot = static_cast<size_t>(from); slot < kids.size() && survey.firstUnplaced == kNoChildChanged; ++slot) {
    auto* rc = AsRectTransform(kids[slot]);
    if (!rc || !rc->IsAlive()) continue;
    const Vector2 ref = ReferencePointIn(rc->anchorMin_, rc->anchorMax_, rc->pivot_, placedIn);
    const Vector3 at = rc->localPosition();
    const bool placed = !rc->MovedSincePlacement() && Identical(ref, rc->placedReference_) &&
                        Identical(rc->ComputeRect(placedIn), rc->knownRect_) && at.x == ref.x + rc->anchored_.x &&
                        at.y == ref.y + rc->anchored_.y;
    auto same = [rc](const ChildAnchoring& a) {
      return Identical(a.anchorMin, rc->anchorMin_) && Identical(a.anchorMax, rc->anchorMax_) &&
             Identical(a.pivot, rc->pivot_);
    };
    const bool known = std::any_of(survey.anchorings.begin(), survey.anchorings.end(), same);
    if (!placed || (!known && survey.anchorings.size() == kSurveyedAnchorings)) {
      survey.firstUnplaced = static_cast<int>(slot);
    } else if (!known) {
      survey.anchorings.push_back({rc->anchorMin_, rc->anchorMax_, rc->pivot_, static_cast<int>(slot)});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Setters

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  Sync();
  anchorMin_ = v;
  Refresh(false);
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  Sync();
  anchorMax_ = v;
  Refresh(false);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh(false);
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  Sync();
  pivot_ = v;
  Refresh(false);
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  if (v == anchored_) return;
  anchored_ = v;
  Refresh(false);
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  Vector3 local = localPosition();
  if (local.z != v.z) {
    Sync();
    local.z = v.z;
    SetLocalPosition(local);
  }
  SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  Sync();
  sizeDelta_ = v;
  Refresh(false);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Sync();
  Vector2 offset = v - (anchored_ - Vector2::Scale(sizeDelta_, pivot_));
  sizeDelta_ -= offset;
  anchored_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Refresh(false);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Sync();
  Vector2 offset = v - (anchored_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
  sizeDelta_ += offset;
  anchored_ += Vector2::Scale(offset, pivot_);
  Refresh(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Rect pr = parentRect();
  Vector2 parentSize{pr.width, pr.height};
  Vector2 next = sizeDelta_;
  At(next, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
  SetSizeDelta(next);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  Sync();
  float anchor = end ? 1.0f : 0.0f;
  At(anchorMin_, axis) = anchor;
  At(anchorMax_, axis) = anchor;
  At(sizeDelta_, axis) = size;
  At(anchored_, axis) = end ? -inset - size * (1 - At(pivot_, axis)) : inset + size * At(pivot_, axis);
  Refresh(false);
}

void RectTransform::StretchToParent() {
  Sync();
  anchorMin_ = Vector2::zero();
  anchorMax_ = Vector2::one();
  sizeDelta_ = Vector2::zero();
  anchored_ = Vector2::zero();
  Refresh(false);
}

// ---------------------------------------------------------------------------------------------
// Helpers

RectTransform* UIBehaviour::rectTransform() const { return AsRectTransform(transform()); }

void UIBehaviour::MarkLayoutChanged() const {
  if (!IsAlive()) return;
  if (RectTransform* rt = rectTransform()) rt->MarkLayoutChanged();
}

RectTransform* RectOf(const GameObject* object) {
  return object && object->IsAlive() ? AsRectTransform(object->transform()) : nullptr;
}

RectTransform* RectOf(const Component* component) {
  return component && component->IsAlive() ? AsRectTransform(component->transform()) : nullptr;
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
  GameObject* g = GameObject::CreateWith<RectTransform>(std::move(name), parent);
  g->SetLayer(kUiLayer);
  return g;
}

namespace {

bool ScreenRay(const ICanvasCamera* camera, Vector2 sp, float planeZ, Vector3& origin, Vector3& dir) {
  if (!camera) {
    origin = {sp.x, sp.y, planeZ - 1000.0f};
    dir = Vector3::forward();
    return true;
  }
  Vector3 a = camera->ScreenToWorldPoint({sp.x, sp.y, 0});
  Vector3 b = camera->ScreenToWorldPoint({sp.x, sp.y, 1});
  dir = b - a;
  if (dir.sqrMagnitude() < 1e-12f) return false;
  dir = dir.normalized();
  origin = a;
  return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const ICanvasCamera* camera, Vector3& worldPoint) {
  if (!rect) return false;
  Vector3 planePoint = rect->position();
  Vector3 origin, dir;
  if (!ScreenRay(camera, screenPoint, planePoint.z, origin, dir)) return false;
  Vector3 normal = rect->rotation() * Vector3::back();
  float denom = Vector3::Dot(dir, normal);
  if (std::fabs(denom) < 1e-8f) return false;
  float t = Vector3::Dot(planePoint - origin, normal) / denom;
  if (t < 0) return false;
  worldPoint = origin + dir * t;
  if (!camera) {
    // Overlay rays run straight along z: keep x and y exact.
    worldPoint.x = screenPoint.x;
    worldPoint.y = screenPoint.y;
  }
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const ICanvasCamera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vector3 local = rect->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const ICanvasCamera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const ICanvasCamera* camera, Vector3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform* rect, const ICanvasCamera* camera) {
  return WorldToScreenPoint(camera, rect->worldCenter());
}

}  // namespace engine
