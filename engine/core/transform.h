// Placement and hierarchy of scene objects.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

namespace detail {
class ObjectModel;
}

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
 public:
  Transform() = default;
  bool IsBehaviour() const override { return false; }
  // Whether this is a rectangle of the canvas UI (a RectTransform).
  bool isRectTransform() const { return isRect_; }

  // Hierarchy, children in sibling order.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()) - childGaps_; }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const {
    if (childGaps_) CloseChildGaps();
    return children_;
  }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t == other) return true;
    }
    return false;
  }
  // A descendant by a slash-separated path of names ("Content/Button"), or null.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Local placement.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 e);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // World placement.
  Vector3 position() const { return parent_ ? PositionUnderParent() : localPosition_; }
  void SetPosition(Vector3 p) {
    if (parent_) {
      SetPositionUnderParent(p);
    } else {
      StorePosition(p);
    }
  }
  Quaternion rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 worldToLocalMatrix() const { return WorldInverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space relativeTo = Space::Self) {
    SetPosition(position() + (relativeTo == Space::World ? delta : TransformDirection(delta)));
  }
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

 protected:
  explicit Transform(bool isRect) : isRect_(isRect) {}
  // Called after this transform's parent changed (also when it is created under a parent), and on
  // a parent when its children changed: the children from slot `fromSlot` on may differ (an entry
  // added, removed, moved or activated there; the children before it are the same as before).
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged(int fromSlot) { static_cast<void>(fromSlot); }
  // Called on a rectangle when its local position changed.
  virtual void OnRectMoved() {}
  // This transform's place among its parent's children: its sibling index while the parent has no
  // gaps, and never less than it.
  int siblingSlot() const { return siblingSlot_; }
  // Inside OnParentChanged: whether the change kept the world placement (false on creation).
  bool parentChangeKeptWorld() const { return parentChangeKeptWorld_; }

 private:
  friend class GameObject;
  friend class detail::ObjectModel;
  // Children are kept in sibling order; each knows its slot. A removal leaves a gap (O(1), so
  // taking many children from one parent is linear); the gaps close when the children are next read.
  void AddChild(Transform* child) {
    child->siblingSlot_ = static_cast<int>(children_.size());
    children_.push_back(child);
  }
  void RemoveChild(Transform* child);
  void CloseChildGaps() const;
  void RenumberChildren(size_t from) const;
  // The local-to-world matrix and its inverse, computed when first asked for after a change of
  // this transform or of one above it (Moved forgets them, down the hierarchy). A transform keeps
  // them only while its parent keeps its own, so Moved stops where nothing is kept.
  // (Kept ones are read inline: a kept inverse goes with a kept matrix, and both with the cache.)
  const Matrix4x4& WorldMatrix() const { return worldValid_ ? cache_->world : MakeWorldMatrix(); }
  const Matrix4x4& WorldInverse() const { return inverseValid_ ? cache_->inverse : MakeWorldInverse(); }
  const Matrix4x4& MakeWorldMatrix() const;
  const Matrix4x4& MakeWorldInverse() const;
  Vector3 PositionUnderParent() const;
  // Out of line, so that rotation() itself stays small enough to be inlined where it is read.
  Quaternion RotationUnderParent() const;
  void SetPositionUnderParent(Vector3 p);
  void Moved() {
    if (worldValid_) ForgetWorld();
  }
  void ForgetWorld();
  void StorePosition(Vector3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Moved();
    if (isRect_) OnRectMoved();
  }
  // The same bits (a value set again leaves the kept matrices alone; -0 and 0 differ).
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  void StoreRotation(Quaternion q);
  void StoreScale(Vector3 s);

  // What a move reads and writes lies together at the front: the local values, the parent and
  // whether the kept matrices hold (every change of the local values reads it, so a change reaches
  // the matrices only when they hold).
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Transform* parent_ = nullptr;
  mutable bool worldValid_ = false;
  mutable bool inverseValid_ = false;
  bool eulerHintValid_ = true;
  bool parentChangeKeptWorld_ = false;
  bool isRect_ = false;
  Vector3 localScale_ = Vector3::one();
  mutable std::vector<Transform*> children_;  // null where a child was removed (a gap)
  mutable int childGaps_ = 0;
  mutable int siblingSlot_ = 0;  // this transform's place in its parent's children_
  // The kept matrices, made the first time this transform's world matrix is asked for: most
  // transforms (UI rectangles, short-lived objects) never ask, and stay small.
  struct WorldCache {
    Matrix4x4 world;
    Matrix4x4 inverse;
  };
  mutable std::unique_ptr<WorldCache> cache_;
  Vector3 eulerHint_{};
};

}  // namespace engine
