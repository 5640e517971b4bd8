/*
 * Keeps an ordered list of observers and passes a new player name to those still alive. Destroyed
 * observers are skipped when telling, but their entries stay in the list until removed.
 */
#include "screens/meta/home/home_observer.h"

namespace Palvex::GUI::Home::Observer {

void ObserverManager::AddChangePlayerNameObserver(IChangePlayerNameObserver* observer) {
  changePlayerNameObservers.emplace_back(observer);
}

void ObserverManager::RemoveChangePlayerNameObserver(IChangePlayerNameObserver* observer) {
  for (auto it = changePlayerNameObservers.begin(); it != changePlayerNameObservers.end(); ++it) {
    if (it->Raw() == observer) {
      changePlayerNameObservers.erase(it);
      // Leaves at once, as the erase has invalidated the iterator.
      return;
    }
  }
}

void ObserverManager::NotifyChangePlayerNameObservers(const std::string& playerName) {
  // Walks by index and rereads the size, so an observer that registers another during its callback
  // does not break the loop; the newcomer is told in the same pass.
  for (size_t i = 0; i < changePlayerNameObservers.size(); ++i) {
    if (IChangePlayerNameObserver* observer = changePlayerNameObservers[i].Live())
      observer->OnChangePlayerName(playerName);
  }
}

}  // namespace Palvex::GUI::Home::Observer
