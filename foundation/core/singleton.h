// The studio's two ways of holding a process-wide service.
//
// Singleton<T>: a plain object created on first use of Instance(), at most once even when several
// threads ask at the same moment. The fast path reads the instance without the lock; otherwise one
// lock per closed type is taken and the instance is checked again inside it. A constructor that
// throws leaves the instance empty and its error reaches the caller (the lock is released); the
// next Instance() tries again.
//
//   class LocalDataManager : public Kordan::Common::Singleton<LocalDataManager> {
//    public:
//     LocalDataManager();  // public and parameterless
//   };
//   LocalDataManager::Instance()->HeroMng ...
//
// MonoSingleton<T> (foundation/core/mono_singleton.h) binds a service to a scene object instead.
// Both give their instance as a pointer that is never null, so callers write X::Instance()->...
// whichever kind X is.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/base/exceptions.h"
#include "foundation/core/type_name.h"

namespace Kordan::Common {

template <class T>
class Singleton {
 public:
  // The one instance, created through T's parameterless constructor on first access; never null.
  static T* Instance() {
    T* p = instance_.load(std::memory_order_acquire);
    if (p) return p;
    std::lock_guard<std::recursive_mutex> lock(syncLock_);
    p = instance_.load(std::memory_order_relaxed);
    if (!p) {
      // Only the creating thread can get here while creating_ is set (the lock is held):
      // the constructor asked for its own instance.
      if (creating_) {
        throw engine::InvalidOperationException("Instance of " + SimpleTypeName<T>() +
                                                " was asked for while it is being created.");
      }
      creating_ = true;
      try {
        p = new T();
      } catch (...) {
        creating_ = false;
        throw;
      }
      creating_ = false;
      instance_.store(p, std::memory_order_release);
    }
    return p;
  }

  // Test support only: drops the instance so that the next Instance() creates a fresh one. The
  // game never calls it (an instance lives for the rest of the process once created).
  static void ResetInstanceForTesting() {
    std::lock_guard<std::recursive_mutex> lock(syncLock_);
    delete instance_.exchange(nullptr, std::memory_order_acq_rel);
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::recursive_mutex syncLock_;
  static inline bool creating_ = false;  // guarded by syncLock_
};

}  // namespace Kordan::Common
