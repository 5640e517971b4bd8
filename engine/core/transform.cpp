/*
 * Keeps the tree of transforms and turns local position, rotation and scale into world values and
 * back. Each child stores its slot in the parent's list; removal may leave null gaps there, which
 * are closed when children() is next asked for the list. World matrices and their inverses are
 * computed when needed and kept until a change in the node or above it marks them stale. Code that
 * walks children_ directly must therefore expect nulls, and code that changes a local value must
 * go through the Store methods, so that stale matrices are dropped.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/internal/object_model.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw IndexOutOfRangeException("Transform child out of bounds");
  return children()[static_cast<size_t>(index)];
}

// The list must have no gaps from this index on, since each entry is dereferenced.
void Transform::RenumberChildren(size_t from) const {
  for (size_t i = from; i < children_.size(); ++i) children_[i]->siblingSlot_ = static_cast<int>(i);
}

// Children before the first gap keep their slots, so only the rest is renumbered: [A, null, B,
// null, C] becomes [A, B, C], with B now in slot 1 and C in slot 2.
void Transform::CloseChildGaps() const {
  size_t first = 0;
  while (first < children_.size() && children_[first]) ++first;
  std::erase(children_, nullptr);
  childGaps_ = 0;
  RenumberChildren(first);
}

int Transform::GetSiblingIndex() const {
  // A root has no parent list, so its index is the number of roots of the same scene that come
  // before it.
  if (!parent_) {
    int i = 0;
    for (GameObject* g : detail::Objects().Roots()) {
      if (g->transform() == this) return i;
      if (g->sceneHandle() == gameObject()->sceneHandle()) ++i;
    }
    return 0;
  }
  parent_->children();  // closes the gaps, so the slot is the sibling index
  return siblingSlot_;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Closes the gaps first, so that siblingSlot_ is a true position and the clamp below counts only
  // real children.
  parent_->children();
  const int from = siblingSlot_;
  sib.erase(sib.begin() + from);
  // Clamped after the erase, so index is the final position: moving A to 2 in [A, B, C, D] gives
  // [B, C, A, D].
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  parent_->RenumberChildren(static_cast<size_t>(std::min(from, index)));
  parent_->OnChildrenChanged(std::min(from, index));
}

void Transform::SetAsLastSibling() {
  // The size may still count gaps, but any value past the end is clamped to the last place.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Takes the first child of the given name at each level and does not go back: if two children are
// called A and only the second has a B, "A/B" gives null. An empty path returns this transform,
// and a slash at the end is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children()) {
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
  // A copy, because each SetParent() call changes the child list.
  std::vector<Transform*> kids = children();
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
  const auto slot = static_cast<size_t>(child->siblingSlot_);
  // Does nothing when the stored slot does not hold this child.
  if (slot >= children_.size() || children_[slot] != child) return;
  if (slot + 1 == children_.size()) {
    children_.pop_back();
    // Gaps left at the end go with it, so removing from the back never leaves any.
    while (!children_.empty() && !children_.back()) {
      children_.pop_back();
      --childGaps_;
    }
    return;
  }
  // Leaves a null instead of shifting, so the other children keep valid slots. Taking B from [A,
  // B, C] gives [A, null, C]; taking C next also drops the null and leaves [A].
  children_[slot] = nullptr;
  ++childGaps_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  if (!detail::Objects().MayReparent(this, parent)) return;
  Vector3 worldPos{};
  Quaternion worldRot{};
  Vector3 worldScale{};
  // The world pose must be read before parent_ changes, as it is derived from the parent chain.
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  Transform* old = parent_;
  // Saved now because siblingSlot_ is used for the place under the new parent at the end.
  const int oldSlot = siblingSlot_;
  if (old) old->RemoveChild(this);
  parent_ = parent;
  if (parent) parent->AddChild(this);
  Moved();
  if (worldPositionStays) {
    // Turned back into local values under the new parent. When the world pose is not kept, the
    // local values stay and the object may jump.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // Avoids dividing by zero when a parent axis is flat. Otherwise a world scale of 6 under a
    // parent scale of 2 is stored as 3.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    StoreScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  detail::Objects().OnParentChanged(gameObject(), old);
  // Set before OnParentChanged() runs, so the value already belongs to this change.
  parentChangeKeptWorld_ = worldPositionStays;
  OnParentChanged();
  // The notices above come first, so the old parent is checked for being alive before it is told.
  if (old && old->IsAlive()) old->OnChildrenChanged(oldSlot);
  if (parent) parent->OnChildrenChanged(siblingSlot_);
}

void Transform::ForgetWorld() {
  worldValid_ = false;
  inverseValid_ = false;
  for (Transform* c : children_) {
    // Nulls are gaps left by RemoveChild(); they are skipped here, not closed.
    if (c) c->Moved();
  }
}

void Transform::StoreRotation(Quaternion q) {
  // An unchanged value returns before Moved(), which spares the matrices of this node and its
  // descendants.
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  Moved();
}

void Transform::StoreScale(Vector3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  Moved();
}

const Matrix4x4& Transform::MakeWorldMatrix() const {
  if (!cache_) cache_ = std::make_unique<WorldCache>();
  WorldCache& kept = *cache_;
  if (!worldValid_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The local matrix applies first and the parent's second, so the parent's world matrix has to
    // be up to date; asking for it works up the tree as far as needed.
    kept.world = parent_ ? parent_->WorldMatrix() * local : local;
    worldValid_ = true;
  }
  return kept.world;
}

const Matrix4x4& Transform::MakeWorldInverse() const {
  // Must come before cache_ is dereferenced, since the cache is created on the way to the world
  // matrix.
  const Matrix4x4& world = WorldMatrix();
  WorldCache& kept = *cache_;
  if (!inverseValid_) {
    kept.inverse = world.inverse();
    inverseValid_ = true;
  }
  return kept.inverse;
}

void Transform::SetLocalPosition(Vector3 p) { StorePosition(p); }

void Transform::SetLocalRotation(const Quaternion& q) {
  StoreRotation(q.normalized());
  eulerHintValid_ = false;
}

// Returns the angles as they were last set, as a quaternion cannot keep them: a yaw of 370 reads
// back as 370, not 10. Setting the rotation as a quaternion drops the hint.
Vector3 Transform::localEulerAngles() const { return eulerHintValid_ ? eulerHint_ : localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(Vector3 e) {
  StoreRotation(Quaternion::Euler(e));
  eulerHint_ = e;
  eulerHintValid_ = true;
}

void Transform::SetLocalScale(Vector3 s) { StoreScale(s); }

// This and the two position methods below dereference parent_, so they may be called only on a
// transform that has a parent.
Quaternion Transform::RotationUnderParent() const { return parent_->rotation() * localRotation_; }

Vector3 Transform::PositionUnderParent() const { return parent_->WorldMatrix().MultiplyPoint3x4(localPosition_); }

void Transform::SetPositionUnderParent(Vector3 p) { StorePosition(parent_->WorldInverse().MultiplyPoint3x4(p)); }

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the local one is the parent's inverse times q.
  StoreRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized());
  eulerHintValid_ = false;
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies the scales axis by axis up the chain and ignores rotation, so skew from a rotated
// child under an uneven scale is not shown.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion r = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, then the object itself by the same angle. From (2,0,0), half
  // a turn about the y axis through (1,0,0) ends at the origin.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it is.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace engine
