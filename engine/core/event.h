// Multicast events. Raising one calls the handlers present when it was raised, in the order
// they were added; handlers may add or remove handlers (of this or any event) while it runs:
// an added one is called from the next raise on, a removed one still finishes this raise.
// A raise holds the list it started with; adding or removing changes the list in place while no
// raise holds it, and changes a copy while one does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; `owner` lets the adder remove it later by identity.
  EventToken Add(Handler handler, const void* owner = nullptr) {
    EventToken token = ++lastToken_;
    Writable().push_back(Entry{token, owner, std::move(handler)});
    return token;
  }
  EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

  bool Remove(EventToken token) {
    return RemoveIf([token](const Entry& e) { return e.token == token; }, true) > 0;
  }
  // Removes the handler added last by `owner`, as removing a delegate by identity does.
  bool RemoveByOwner(const void* owner) {
    return owner && RemoveIf([owner](const Entry& e) { return e.owner == owner; }, true) > 0;
  }
  // Removes every handler added by `owner`.
  int RemoveAllByOwner(const void* owner) {
    return owner ? RemoveIf([owner](const Entry& e) { return e.owner == owner; }, false) : 0;
  }
  void RemoveAll() { list_.reset(); }

  void Invoke(Args... args) const {
    const std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  size_t Count() const { return list_ ? list_->size() : 0; }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    EventToken token;
    const void* owner;
    Handler handler;
  };
  using List = std::vector<Entry>;

  // The list to change: the one in place while no raise holds it, else a copy that takes its place.
  List& Writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }

  template <class Pred>
  int RemoveIf(Pred pred, bool lastOnly) {
    if (!list_) return 0;
    size_t i = list_->size();
    while (i-- > 0 && !pred((*list_)[i])) {
    }
    if (i == static_cast<size_t>(-1)) return 0;
    List& list = Writable();
    int removed = 0;
    for (++i; i-- > 0;) {
      if (pred(list[i])) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
        if (lastOnly) break;
      }
    }
    if (list.empty()) list_.reset();
    return removed;
  }

  std::shared_ptr<List> list_;
  EventToken lastToken_ = 0;
};

}  // namespace engine
