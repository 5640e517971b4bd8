/*
 * Stores each observer's pointer beside an engine reference taken at registration, so that a pass
 * can tell a destroyed engine object before calling it.
 */
#include "battle/core/observer_manager.h"

namespace Palvex::Battle {

void ObserverManager::AddMonsterTakenDamageObserver(IOnMonsterTakenDamage* observer) {
  // A plain observer and a destroyed object both have an empty reference; isObject tells them
  // apart. A plain observer must therefore be removed before it dies.
  auto* object = dynamic_cast<engine::Object*>(observer);
  monsterTakenDamageObservers.push_back(Entry{observer, engine::Ref<engine::Object>(object), object != nullptr});
}

void ObserverManager::RemoveMonsterTakenDamageObserver(IOnMonsterTakenDamage* observer) {
  for (auto it = monsterTakenDamageObservers.begin(); it != monsterTakenDamageObservers.end(); ++it) {
    if (it->observer == observer) {
      monsterTakenDamageObservers.erase(it);
      return;
    }
  }
}

void ObserverManager::NotifyMonsterTakenDamageObservers(engine::GameObject* goj, engine::Vector3 position,
                                                        DamageInfo damageInfo) {
  // By index: observers added during the pass are told in it.
  for (size_t i = 0; i < monsterTakenDamageObservers.size(); ++i) {
    // A copy, because an observer added during the call can reallocate the vector.
    const Entry entry = monsterTakenDamageObservers[i];
    if (entry.isObject && !entry.object) continue;
    entry.observer->OnTakenDamage(goj, position, damageInfo);
  }
}

}  // namespace Palvex::Battle
