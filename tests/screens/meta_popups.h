// What the tests of the quest popup, the daily-reward calendar and the mailbox share: opening a
// popup as the home hub does, the goods the reward popup shows, and an observer that records what
// a screen tells its resource observers.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/goods.h"
#include "gamedata/gui/common/reward_strip.h"
#include "testbed/screen_testbed.h"

namespace meta_test {

// Opens `address` as a popup closing on a click outside and lets its first frames run; its content
// component T (raises when the content has none).
template <class T>
T* OpenPopup(testbed::ScreenTestBed& bed, const char* address) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(address).SetCloseOnClickOutside().Show();
  T* content = popup->ContentGO()->GetComponent<T>();
  if (!content) throw std::logic_error(std::string("no such component in ") + address);
  bed.Settle();
  return content;
}

// The goods in the strip of the reward popup last opened; empty when none is open.
inline Palvex::GameData::Data::Reward RewardShown() {
  Palvex::GameData::Data::Reward shown;
  for (Kordan::Popup::PopupUICtrl* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
    if (popup->IsDestroying() || !popup->ContentGO()) continue;
    if (auto* strip = popup->ContentGO()->GetComponentInChildren<Palvex::GUI::Common::RewardHorizontalScrollView>()) {
      if (popup->ContentGO()->name().rfind("YouGotReward", 0) == 0) shown = strip->Reward();
    }
  }
  return shown;
}

// The server's claimed goods: `amount` of resource `resource` (subtype 0), no gear, no chest.
inline nlohmann::json Claimed(int32_t resource, int32_t amount) {
  return {{"claimed_resources", {{{"resource_id", resource}, {"resource_subtype_id", 0}, {"amount", amount}}}},
          {"claimed_gears", nlohmann::json::array()},
          {"claimed_chests", nlohmann::json::array()}};
}

// Every change a screen told its observers, in order.
class RecordedChanges : public Palvex::GUI::Common::Observer::IResourceChangeObserver {
 public:
  void OnResourcesChange(const std::vector<Palvex::GameData::Data::Resource>& resources) override {
    changes.insert(changes.end(), resources.begin(), resources.end());
  }
  std::vector<Palvex::GameData::Data::Resource> changes;
};

}  // namespace meta_test
