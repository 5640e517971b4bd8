// The battle's damage observers: one list per battle scene, made by the battle's scene controller
// and handed to every combatant and monster pool. Every damage and heal of every combatant
// (heroes included, despite the name) is reported to it, and it tells each observer in
// registration order, synchronously, inside the frame that caused it. An observer added during a
// pass is told in the same pass; the same observer registered twice is told twice. An observer
// that is an engine object and has been destroyed is skipped.
#pragma once

#include <vector>

#include "battle/core/contracts.h"
#include "engine/core/object.h"

namespace Palvex::Battle {

class ObserverManager {
 public:
  ObserverManager() = default;
  ObserverManager(const ObserverManager&) = delete;
  ObserverManager& operator=(const ObserverManager&) = delete;

  // Appends, with no duplicate test.
  void AddMonsterTakenDamageObserver(IOnMonsterTakenDamage* observer);
  // Removes the first occurrence.
  void RemoveMonsterTakenDamageObserver(IOnMonsterTakenDamage* observer);
  void NotifyMonsterTakenDamageObservers(engine::GameObject* goj, engine::Vector3 position, DamageInfo damageInfo);
  size_t Count() const { return monsterTakenDamageObservers.size(); }

 private:
  struct Entry {
    IOnMonsterTakenDamage* observer;
    // Set when the observer is an engine object (a screen component): its liveness.
    engine::Ref<engine::Object> object;
    bool isObject;
  };
  std::vector<Entry> monsterTakenDamageObservers;
};

}  // namespace Palvex::Battle
