// The home screen's registry of the observers of the player's name: the hub creates it, registers
// its player header in it and hands it to the settings popup, which tells it the new name after a
// successful rename.
//
// Observers are told in registration order; the same observer registered twice is told twice. The
// list holds its observers by pointer and does not own them; an observer that is an engine object
// (a component) and has been destroyed is skipped. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/events/listener_ref.h"

namespace Palvex::GUI::Home::Observer {

class IChangePlayerNameObserver {
 public:
  virtual ~IChangePlayerNameObserver() = default;
  virtual void OnChangePlayerName(const std::string& playerName) = 0;
};

class ObserverManager {
 public:
  void AddChangePlayerNameObserver(IChangePlayerNameObserver* observer);
  // Removes the first occurrence, if any.
  void RemoveChangePlayerNameObserver(IChangePlayerNameObserver* observer);
  void NotifyChangePlayerNameObservers(const std::string& playerName);

  int32_t Count() const { return static_cast<int32_t>(changePlayerNameObservers.size()); }

 private:
  std::vector<Kordan::Event::detail::ListenerRef<IChangePlayerNameObserver>> changePlayerNameObservers;
};

}  // namespace Palvex::GUI::Home::Observer
