// The observer hub of one hero detail screen (Palvex::GUI::Hero::HeroDetail::Observer): eight
// lists, one per event of the screen, carrying what the screen, its tab contents and its
// controllers change (the hero, its skills, its gear, the owned resources) to every part that
// shows it. Each hero detail screen makes its own hub; it is not the resource-change list of
// foundation/events/observers.h and shares nothing with it.
//
// Rules it keeps:
//  - add appends (no check for null or for a second registration: an observer added twice is told
//    twice); remove takes out the first occurrence, if any;
//  - notify walks the list by index from the first element, reading the list's length before each
//    call, so an observer added during a pass of the same event is told in that pass;
//  - observers are told strictly in registration order, synchronously: every observer has run
//    when a notify returns; an event without observers does nothing;
//  - the hub holds its observers by plain reference and owns none; an observer that is an engine
//    object (a screen component) and has been destroyed is skipped.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/events/listener_ref.h"

namespace Palvex::GUI::Hero::HeroDetail::Observer {

class IHeroLevelUpObserver {
 public:
  virtual ~IHeroLevelUpObserver() = default;
  virtual void OnHeroLevelUp(int32_t unlockedHeroId, int32_t level) = 0;
};

class IHeroStarUpObserver {
 public:
  virtual ~IHeroStarUpObserver() = default;
  virtual void OnHeroStarUp(int32_t unlockedHeroId, int32_t star) = 0;
};

class ISkillUnlockObserver {
 public:
  virtual ~ISkillUnlockObserver() = default;
  virtual void OnSkillUnlock(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId) = 0;
};

class ISkillLevelUpObserver {
 public:
  virtual ~ISkillLevelUpObserver() = default;
  virtual void OnSkillLevelUp(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId, int32_t level) = 0;
};

class IGearLevelUpObserver {
 public:
  virtual ~IGearLevelUpObserver() = default;
  virtual void OnGearLevelUp(int32_t ownedGearId, int32_t gearId, int32_t level) = 0;
};

class IGearEquipObserver {
 public:
  virtual ~IGearEquipObserver() = default;
  virtual void OnGearEquip(int32_t ownedGearId, int32_t gearId) = 0;
};

class IGearRemoveObserver {
 public:
  virtual ~IGearRemoveObserver() = default;
  virtual void OnGearRemove(int32_t ownedGearId, int32_t gearId) = 0;
};

class IOwnedResourceChangeObserver {
 public:
  virtual ~IOwnedResourceChangeObserver() = default;
  virtual void OnOwnedResourceChange() = 0;
};

// One event's list.
template <class T>
class ObserverList {
 public:
  void Add(T* observer) { observers.emplace_back(observer); }
  void Remove(T* observer) {
    for (auto it = observers.begin(); it != observers.end(); ++it) {
      if (it->Raw() == observer) {
        observers.erase(it);
        return;
      }
    }
  }
  // `call(observer)` for each observer, by index, the length read again before each call.
  template <class Call>
  void Notify(Call call) const {
    for (size_t i = 0; i < observers.size(); ++i) {
      if (T* observer = observers[i].Live()) call(observer);
    }
  }
  size_t Count() const { return observers.size(); }

 private:
  std::vector<Kordan::Event::detail::ListenerRef<T>> observers;
};

class ObserverManager {
 public:
  void AddHeroLevelUpObserver(IHeroLevelUpObserver* observer) { heroLevelUpObservers.Add(observer); }
  void RemoveHeroLevelUpObserver(IHeroLevelUpObserver* observer) { heroLevelUpObservers.Remove(observer); }
  void NotifyHeroLevelUpObservers(int32_t unlockedHeroId, int32_t heroLevel);

  void AddHeroStarUpObserver(IHeroStarUpObserver* observer) { heroStarUpObservers.Add(observer); }
  void RemoveHeroStarUpObserver(IHeroStarUpObserver* observer) { heroStarUpObservers.Remove(observer); }
  void NotifyHeroStarUpObservers(int32_t unlockedHeroId, int32_t heroStar);

  void AddSkillUnlockObserver(ISkillUnlockObserver* observer) { skillUnlockObservers.Add(observer); }
  void RemoveSkillUnlockObserver(ISkillUnlockObserver* observer) { skillUnlockObservers.Remove(observer); }
  void NotifySkillUnlockObservers(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId);

  void AddSkillLevelUpObserver(ISkillLevelUpObserver* observer) { skillLevelUpObservers.Add(observer); }
  void RemoveSkillLevelUpObserver(ISkillLevelUpObserver* observer) { skillLevelUpObservers.Remove(observer); }
  void NotifySkillLevelUpObservers(int32_t unlockedHeroId, int32_t unlockedSkillId, int32_t skillId, int32_t level);

  void AddGearLevelUpObserver(IGearLevelUpObserver* observer) { gearLevelUpObservers.Add(observer); }
  void RemoveGearLevelUpObserver(IGearLevelUpObserver* observer) { gearLevelUpObservers.Remove(observer); }
  void NotifyGearLevelUpObservers(int32_t ownedGearId, int32_t gearId, int32_t level);

  void AddGearEquipObserver(IGearEquipObserver* observer) { gearEquipObservers.Add(observer); }
  void RemoveGearEquipObserver(IGearEquipObserver* observer) { gearEquipObservers.Remove(observer); }
  void NotifyGearEquipObservers(int32_t ownedGearId, int32_t gearId);

  void AddGearRemoveObserver(IGearRemoveObserver* observer) { gearRemoveObservers.Add(observer); }
  void RemoveGearRemoveObserver(IGearRemoveObserver* observer) { gearRemoveObservers.Remove(observer); }
  void NotifyGearRemoveObservers(int32_t ownedGearId, int32_t gearId);

  void AddOwnedResourceChangeObserver(IOwnedResourceChangeObserver* observer) {
    ownedResourceChangeObservers.Add(observer);
  }
  void RemoveOwnedResourceChangeObserver(IOwnedResourceChangeObserver* observer) {
    ownedResourceChangeObservers.Remove(observer);
  }
  void NotifyOwnedResourceChangeObservers();

  // The lists, in declaration order.
  ObserverList<IHeroLevelUpObserver> heroLevelUpObservers;
  ObserverList<IHeroStarUpObserver> heroStarUpObservers;
  ObserverList<ISkillUnlockObserver> skillUnlockObservers;
  ObserverList<ISkillLevelUpObserver> skillLevelUpObservers;
  ObserverList<IGearLevelUpObserver> gearLevelUpObservers;
  ObserverList<IGearEquipObserver> gearEquipObservers;
  ObserverList<IGearRemoveObserver> gearRemoveObservers;
  ObserverList<IOwnedResourceChangeObserver> ownedResourceChangeObservers;
};

}  // namespace Palvex::GUI::Hero::HeroDetail::Observer
