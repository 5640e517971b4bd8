/*
 * Forwards each event of the screen to its own list, wrapping the event's values in a lambda that
 * calls the matching interface method. The lists do the walking, and nothing is stored or checked
 * on the way. Callers should change the data before they notify, since observers may read it again
 * instead of using the arguments.
 */
#include "screens/hero/detail/hero_detail_observer.h"

namespace Palvex::GUI::Hero::HeroDetail::Observer {

void ObserverManager::NotifyHeroLevelUpObservers(int32_t unlockedHeroId, int32_t heroLevel) {
  // Capturing by reference works because Notify finishes before this method returns.
  heroLevelUpObservers.Notify([&](IHeroLevelUpObserver* o) { o->OnHeroLevelUp(unlockedHeroId, heroLevel); });
}

void ObserverManager::NotifyHeroStarUpObservers(int32_t unlockedHeroId, int32_t heroStar) {
  heroStarUpObservers.Notify([&](IHeroStarUpObserver* o) { o->OnHeroStarUp(unlockedHeroId, heroStar); });
}

// The three ids share one type, so a swapped pair would compile without complaint.
void ObserverManager::NotifySkillUnlockObservers(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId) {
  skillUnlockObservers.Notify(
      [&](ISkillUnlockObserver* o) { o->OnSkillUnlock(unlockedHeroId, unlockedSkillId, skillId); });
}

void ObserverManager::NotifySkillLevelUpObservers(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId,
                                                  int32_t level) {
  skillLevelUpObservers.Notify(
      [&](ISkillLevelUpObserver* o) { o->OnSkillLevelUp(unlockedHeroId, unlockedSkillId, skillId, level); });
}

void ObserverManager::NotifyGearLevelUpObservers(int32_t ownedGearId, int32_t gearId, int32_t level) {
  gearLevelUpObservers.Notify([&](IGearLevelUpObserver* o) { o->OnGearLevelUp(ownedGearId, gearId, level); });
}

void ObserverManager::NotifyGearEquipObservers(int32_t ownedGearId, int32_t gearId) {
  gearEquipObservers.Notify([&](IGearEquipObserver* o) { o->OnGearEquip(ownedGearId, gearId); });
}

void ObserverManager::NotifyGearRemoveObservers(int32_t ownedGearId, int32_t gearId) {
  gearRemoveObservers.Notify([&](IGearRemoveObserver* o) { o->OnGearRemove(ownedGearId, gearId); });
}

// Carries no amounts; observers look up what they need.
void ObserverManager::NotifyOwnedResourceChangeObservers() {
  ownedResourceChangeObservers.Notify([](IOwnedResourceChangeObserver* o) { o->OnOwnedResourceChange(); });
}

}  // namespace Palvex::GUI::Hero::HeroDetail::Observer
