// Observer lists.
//
// Kordan::GenericObserver: a process-wide manager per listener and data type, with listeners
// that filter what they receive:
//
//   struct ScoreData : ObserverData { int32_t score = 0; };
//   class IScoreListener : public IObserverListener<ScoreData> {};
//   ObserverManager<IScoreListener, ScoreData>::Instance()->Attach(this);
//   ObserverManager<IScoreListener, ScoreData>::Instance()->Notify(data);
//
// Listeners must not attach or detach while a notification runs: a change to the list during
// Notify stops the walk with InvalidOperationException "Collection was modified; enumeration
// operation may not execute." (raised when the listener that made the change returns).
//
// Palvex::GUI::Common::Observer::ObserverManager: the resource-change list a screen keeps for
// the widgets that show owned resources.
//
// Both lists hold their listeners by pointer and do not own them. A listener that is an engine
// object (a component) and has been destroyed is skipped by the notifications.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/base/exceptions.h"
#include "foundation/common/resource.h"
#include "foundation/core/singleton.h"
#include "foundation/events/listener_ref.h"

namespace Kordan::GenericObserver {

// Base of all notification data.
class ObserverData {
 public:
  virtual ~ObserverData() = default;

 protected:
  ObserverData() = default;
  ObserverData(const ObserverData&) = default;
  ObserverData& operator=(const ObserverData&) = default;
};

template <class TData>
class IObserverListener {
 public:
  static_assert(std::is_base_of_v<ObserverData, TData>, "notification data derives from ObserverData");
  virtual ~IObserverListener() = default;
  // Whether this listener wants `data`.
  virtual bool Predicate(const TData& data) = 0;
  virtual void OnUpdate(const TData& data) = 0;
};

template <class TListener, class TData>
class IObserverManager {
 public:
  virtual ~IObserverManager() = default;
  virtual void Attach(TListener* eventListener) = 0;
  virtual void Detach(TListener* eventListener) = 0;
  virtual void Notify(const TData& data) = 0;
};

// The manager of one closed (listener, data) type, created on the first Instance() under a lock
// of its own, and kept for the rest of the process.
template <class TListener, class TData>
class ObserverManager : public IObserverManager<TListener, TData>,
                        public Kordan::Common::Singleton<ObserverManager<TListener, TData>> {
 public:
  static_assert(std::is_base_of_v<IObserverListener<TData>, TListener>, "listeners implement IObserverListener<TData>");

  ObserverManager() = default;

  // Appends the listener unless an equal one (the listeners' own equality when they have one,
  // identity otherwise) is in the list already.
  void Attach(TListener* eventListener) override {
    if (Find(eventListener) != eventListeners.size()) return;
    eventListeners.emplace_back(eventListener);
    ++version_;
  }

  // Removes the first equal listener, when there is one.
  void Detach(TListener* eventListener) override {
    size_t at = Find(eventListener);
    if (at == eventListeners.size()) return;
    eventListeners.erase(eventListeners.begin() + static_cast<std::ptrdiff_t>(at));
    ++version_;
  }

  // Walks the listeners in order: OnUpdate for each whose Predicate holds.
  void Notify(const TData& data) override {
    const uint64_t version = version_;
    for (size_t i = 0; i < eventListeners.size(); ++i) {
      TListener* listener = eventListeners[i].Live();
      if (listener && listener->Predicate(data)) listener->OnUpdate(data);
      if (version_ != version) {
        throw engine::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
      }
    }
  }

  int32_t Count() const { return static_cast<int32_t>(eventListeners.size()); }

 private:
  static bool Same(TListener* a, TListener* b) {
    if (a == b) return true;
    if constexpr (std::equality_comparable<TListener>) {
      return a && b && *a == *b;
    } else {
      return false;
    }
  }
  size_t Find(TListener* listener) const {
    for (size_t i = 0; i < eventListeners.size(); ++i) {
      if (Same(eventListeners[i].Raw(), listener)) return i;
    }
    return eventListeners.size();
  }

  std::vector<Kordan::Event::detail::ListenerRef<TListener>> eventListeners;
  uint64_t version_ = 0;
};

}  // namespace Kordan::GenericObserver

namespace Palvex::GUI::Common::Observer {

class IResourceChangeObserver {
 public:
  virtual ~IResourceChangeObserver() = default;
  // The owned resources that changed.
  virtual void OnResourcesChange(const std::vector<Palvex::GameData::Data::Resource>& resource) = 0;
};

// The resource-change list of one screen. Observers are told in registration order; the same
// observer registered twice is told twice.
class ObserverManager {
 public:
  void AddResourcesChangeObserver(IResourceChangeObserver* observer);
  // Removes the first occurrence, if any.
  void RemoveResourcesChangeObserver(IResourceChangeObserver* observer);
  void RemoveAllObserver();
  // Tells every observer by index from the first, reading the list's length before each step, so
  // an observer registered during the pass is told in the same pass.
  void NotifyResourcesChangeObservers(const std::vector<Palvex::GameData::Data::Resource>& resource);

  int32_t Count() const { return static_cast<int32_t>(resourcesChangeObserver.size()); }

 private:
  std::vector<Kordan::Event::detail::ListenerRef<IResourceChangeObserver>> resourcesChangeObserver;
};

}  // namespace Palvex::GUI::Common::Observer
