// GridChestPanel: the screen of the chest scene (SceneEnum Chest, 11). One tile (ChestItem) per
// chest the player owns, in the order of the owned chests, each with its picture, name and the
// time left before it expires; the keys owned; a button to the loot fight (where chests are won)
// and one to get more keys. A tap on a tile opens the chest detail popup (ChestDetailPanel), where
// the chest is opened.
//
// Rules it keeps:
//  - the tiles are made once, on the first frame, after the expired chests are dropped; a chest
//    gained while the screen is open gets no tile;
//  - a tile goes when its chest is opened (the popup's OnChestOpenedEvent, which follows the
//    server's confirmation) or when its countdown ends (the tile has already dropped the chest);
//    removing a tile that is gone does nothing; the others keep their order; the empty-list object
//    is shown exactly when no tile is left;
//  - the key bar (resource Key, sub-kind 0) follows the screen's observer list, which the detail
//    popup and the get-key popup (placement "ChestList") tell of keys spent or gained;
//  - the loot-fight button loads the loot fight when the feature is unlocked, and otherwise shows
//    the alert with the level that unlocks it;
//  - the open-chest tutorial's step 91 focuses the first tile when the step is valid and a tile
//    exists (with no tile the step is not queued).
// The screen makes no server calls of its own. Main thread only.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/gui/common/chest_item.h"
#include "gamedata/gui/common/stats_ui.h"

namespace Palvex::GUI::Chest {

class GridChestPanel : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<Common::StatsAllUI> statsAllUI;
  engine::Ref<engine::GameObject> gojChestItemWrp;
  engine::Prefab prfChestItem;
  engine::Ref<engine::GameObject> gojNotHaveChest;
  engine::Ref<engine::Button> btnLootFight;
  engine::Ref<engine::Button> btnGetKey;

  // The tiles on screen, in the order of the owned chests.
  std::vector<engine::Ref<Common::ChestItem>> gridChestItems;
  Common::Observer::ObserverManager commonObsMng;

  void OnChestItemClick(const GameData::Data::OwnedChest& ownedChest);
  void OnChestItemCountdownZero(const GameData::Data::OwnedChest& ownedChest);
  void RemoveGojChestItem(int32_t ownedChestId);
  void CheckShowNotHaveChest();
  engine::Async OnBtnGetKeyClick();
  void OnBtnLootFightClick();

  void Start() override;

 private:
  std::mutex syncLockRemoveGojChestItem;
};

}  // namespace Palvex::GUI::Chest
