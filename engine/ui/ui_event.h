// The listener list of a widget (a button's click, a toggle's value change): listeners are added and
// removed by token, by owner or all at once, and run in the order they were added.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/event.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // `owner` lets the adder remove its listeners later without keeping the token.
  EventToken AddListener(Listener listener, const void* owner = nullptr) {
    return event_.Add(std::move(listener), owner);
  }
  bool RemoveListener(EventToken token) { return event_.Remove(token); }
  int RemoveListeners(const void* owner) { return event_.RemoveAllByOwner(owner); }
  void RemoveAllListeners() { event_.RemoveAll(); }
  // Errors of a listener reach the caller, and the listeners after it do not run.
  void Invoke(Args... args) const { event_.Invoke(args...); }
  size_t listenerCount() const { return event_.Count(); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
