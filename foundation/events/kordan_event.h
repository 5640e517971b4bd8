// KordanEvent<Args...>: an event object with zero, one or two arguments (KordanEvent<>,
// KordanEvent<T>, KordanEvent<T0, T1>) that remembers its listeners so it can drop them all.
//
// Listeners are Callback values that compare like delegates: a free function equals the same
// function, an (object, member function) pair equals the same pair, and a callback made from a
// lambda or other function object equals only its own copies. Keep the Callback to remove it later:
//
//   KordanEvent<int32_t> changed;
//   Callback<int32_t> onChanged(this, &ResourceBar::OnChanged);
//   changed.AddListener(onChanged);
//   changed.RemoveListener(Callback<int32_t>(this, &ResourceBar::OnChanged));  // equal: removed
//
// Invoke calls the callbacks present when it starts, in the order added; adding or removing while
// it runs takes effect from the next Invoke. An error raised by a callback leaves Invoke at once.
// A member callback whose object is an engine object that has been destroyed is skipped.
// The callback list itself (`_event`) is changed by compare-and-swap; `eventHandlers` is a plain
// list, so listeners are added and removed on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace Kordan::Event {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(void (*fn)(Args...)) : impl_(fn ? std::make_shared<FunctionImpl>(fn) : nullptr) {}  // NOLINT
  template <class C>
  Callback(C* target, void (C::*method)(Args...)) : impl_(std::make_shared<MemberImpl<C, void (C::*)(Args...)>>(target, method)) {}
  template <class C>
  Callback(C* target, void (C::*method)(Args...) const)
      : impl_(std::make_shared<MemberImpl<C, void (C::*)(Args...) const>>(target, method)) {}
  // Any other callable: equal only to copies of this callback.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                              !std::is_same_v<std::decay_t<F>, void (*)(Args...)> &&
                                              std::is_invocable_v<F&, Args...>>>
  Callback(F&& f) : impl_(std::make_shared<FunctorImpl<std::decay_t<F>>>(std::forward<F>(f))) {}  // NOLINT

  explicit operator bool() const { return static_cast<bool>(impl_); }
  void operator()(Args... args) const {
    if (impl_) impl_->Call(args...);
  }
  bool operator==(const Callback& o) const {
    if (!impl_ || !o.impl_) return !impl_ && !o.impl_;
    return impl_ == o.impl_ || impl_->Equals(*o.impl_);
  }

 private:
  struct Impl {
    virtual ~Impl() = default;
    virtual void Call(Args... args) const = 0;
    virtual bool Equals(const Impl& o) const = 0;
  };
  struct FunctionImpl final : Impl {
    explicit FunctionImpl(void (*f)(Args...)) : fn(f) {}
    void (*fn)(Args...);
    void Call(Args... args) const override { fn(args...); }
    bool Equals(const Impl& o) const override {
      auto* other = dynamic_cast<const FunctionImpl*>(&o);
      return other && other->fn == fn;
    }
  };
  template <class C, class M>
  struct MemberImpl final : Impl {
    MemberImpl(C* t, M m) : target(t), method(m) {
      if constexpr (std::is_base_of_v<engine::Object, C>) life = engine::Ref<C>(t);
    }
    C* target;
    M method;
    std::conditional_t<std::is_base_of_v<engine::Object, C>, engine::Ref<C>, bool> life{};
    void Call(Args... args) const override {
      if constexpr (std::is_base_of_v<engine::Object, C>) {
        if (!life) return;  // the engine object died: nothing to call
      }
      (target->*method)(args...);
    }
    bool Equals(const Impl& o) const override {
      auto* other = dynamic_cast<const MemberImpl*>(&o);
      return other && other->target == target && other->method == method;
    }
  };
  template <class F>
  struct FunctorImpl final : Impl {
    template <class G>
    explicit FunctorImpl(G&& g) : f(std::forward<G>(g)) {}
    mutable F f;
    void Call(Args... args) const override { f(args...); }
    bool Equals(const Impl& o) const override { return this == &o; }
  };

  std::shared_ptr<const Impl> impl_;
};

template <class... Args>
class KordanEvent {
 public:
  using CallbackType = Callback<Args...>;

  KordanEvent() = default;
  KordanEvent(const KordanEvent&) = delete;
  KordanEvent& operator=(const KordanEvent&) = delete;

  // Adds `call` (added twice, it runs twice per Invoke).
  void AddListener(const CallbackType& call) {
    Combine(call);
    eventHandlers.push_back(call);
  }

  // Removes the last occurrence of `call` from the callback list and the first from the handler
  // list; a callback that was never added changes nothing.
  void RemoveListener(const CallbackType& call) {
    RemoveLast(call);
    for (auto it = eventHandlers.begin(); it != eventHandlers.end(); ++it) {
      if (*it == call) {
        eventHandlers.erase(it);
        break;
      }
    }
  }

  void RemoveAllListeners() {
    for (const CallbackType& call : eventHandlers) RemoveLast(call);
    eventHandlers.clear();
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = _event.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const CallbackType& call : *snapshot) call(args...);
  }

 private:
  using List = std::vector<CallbackType>;

  void Combine(const CallbackType& call) {
    std::shared_ptr<const List> seen = _event.load(std::memory_order_acquire);
    while (true) {
      auto next = std::make_shared<List>(seen ? *seen : List{});
      next->push_back(call);
      if (_event.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)), std::memory_order_acq_rel))
        return;
    }
  }

  void RemoveLast(const CallbackType& call) {
    std::shared_ptr<const List> seen = _event.load(std::memory_order_acquire);
    while (seen) {
      auto next = std::make_shared<List>(*seen);
      bool found = false;
      for (size_t i = next->size(); i-- > 0;) {
        if ((*next)[i] == call) {
          next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
          found = true;
          break;
        }
      }
      if (!found) return;
      std::shared_ptr<const List> value = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
      if (_event.compare_exchange_weak(seen, value, std::memory_order_acq_rel)) return;
    }
  }

  // The multicast callback list; empty (null) until the first listener is added.
  std::atomic<std::shared_ptr<const List>> _event{nullptr};
  // The callbacks added through AddListener, in the order added (duplicates kept).
  std::vector<CallbackType> eventHandlers;
};

}  // namespace Kordan::Event
