// A listener pointer that knows when its engine object died. Listener lists hold plain pointers
// to their listeners; when a listener is also an engine object (a component), the list skips it
// once it is destroyed instead of calling into an object whose memory may be gone.
#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace Kordan::Event::detail {

template <class T>
class ListenerRef {
 public:
  explicit ListenerRef(T* p) : ptr_(p) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      life_ = engine::Ref<engine::Object>(p);
      tracked_ = p != nullptr;
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (auto* o = p ? dynamic_cast<engine::Object*>(p) : nullptr) {
        life_ = engine::Ref<engine::Object>(o);
        tracked_ = true;
      }
    }
  }
  // The listener, or null once its engine object was destroyed.
  T* Live() const { return tracked_ && !life_ ? nullptr : ptr_; }
  // The pointer as registered (for identity comparisons).
  T* Raw() const { return ptr_; }

 private:
  T* ptr_;
  engine::Ref<engine::Object> life_;
  bool tracked_ = false;
};

}  // namespace Kordan::Event::detail
