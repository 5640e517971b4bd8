// MonoSingleton<T>: a process-wide service bound to a scene object that survives scene loads.
//
// The first object of the type to wake registers itself and is kept across scene loads; any later
// copy destroys its whole scene object at once (inside its Awake, not at the end of the frame).
// Instance() never creates one: without a live registered instance it raises a
// NullReferenceException "Get Instance Of <T> is null." (or "... when application quitting." once
// the application is quitting).
//
// Subclasses that override Awake call the base first and go on only while they are still alive:
//
//   class AudioManager : public Kordan::Common::MonoSingleton<AudioManager> {
//    protected:
//     void Awake() override {
//       MonoSingleton::Awake();
//       if (!IsAlive()) return;  // a duplicate: already destroyed
//       ...
//     }
//   };
#pragma once

#include <string>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/core/type_name.h"

namespace Kordan::Common {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  // The registered instance while it is alive; raises NullReferenceException otherwise.
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    throw engine::NullReferenceException(
        "Get Instance Of " + SimpleTypeName<T>() +
        (Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting() ? " when application quitting." : " is null."));
  }
  // Whether a live instance is registered (for code that runs while scenes are torn down).
  static bool HasInstance() { return instance_.get() != nullptr; }

 protected:
  MonoSingleton() = default;

  void Awake() override {
    if (instance_) {
      engine::DestroyImmediate(gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    engine::DontDestroyOnLoad(gameObject());
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace Kordan::Common
