/*
 * Keeps a screen's resource-change observers in registration order and passes a change on to those
 * whose engine object still exists.
 */
#include "foundation/events/observers.h"

namespace Palvex::GUI::Common::Observer {

void ObserverManager::AddResourcesChangeObserver(IResourceChangeObserver* observer) {
  resourcesChangeObserver.emplace_back(observer);
}

void ObserverManager::RemoveResourcesChangeObserver(IResourceChangeObserver* observer) {
  for (auto it = resourcesChangeObserver.begin(); it != resourcesChangeObserver.end(); ++it) {
    // Compares the registered pointer, not Live(), so an observer whose engine object is already
    // destroyed can still be found and removed.
    if (it->Raw() == observer) {
      resourcesChangeObserver.erase(it);
      return;
    }
  }
}

void ObserverManager::RemoveAllObserver() { resourcesChangeObserver.clear(); }

void ObserverManager::NotifyResourcesChangeObservers(const std::vector<Palvex::GameData::Data::Resource>& resource) {
  for (size_t i = 0; i < resourcesChangeObserver.size(); ++i) {
    IResourceChangeObserver* observer = resourcesChangeObserver[i].Live();
    if (observer) observer->OnResourcesChange(resource);
  }
}

}  // namespace Palvex::GUI::Common::Observer
