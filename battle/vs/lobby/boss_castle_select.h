// The boss-castle picker, the content of "Assets/Prefabs/GUI/BossCastle/BossCastleSelect.prefab"
// that the boss-castle lobby opens (close on a click outside):
//  - BossCastleSelect::Init(selected) makes one BossCastleSelectItem per row of the castle table,
//    in table order, under the scroll view's content: castles above the last one reached
//    (BossCastle.Progress.LastBossCastleId) are locked; castles more than the replay window
//    ("MaxPassedBossCastlesToReplay") below it are disabled; the selected one is focused. A click
//    on an item that is neither closes the picker's popup and raises OnBossCastleItemClick with
//    its id (LobbyPicker for the reveal and the close). With the last castle 10 and a window of 3,
//    castles 1 to 6 are disabled, 7 to 10 can be picked, those above 10 are locked.
//  - BossCastleSelectItem::Init(id, isLock, isFocus, isDisable): the boss (the castle's first
//    monster) in the item's monster frame, the lock, disable and focus images, the localised name
//    "Boss Castle {0}" and the castle's ticket cost; its own button raises OnClickEvent(id) only
//    when the castle is neither locked nor disabled (otherwise it has no listener).
// The picker needs a monster row with at least one monster for every castle row; a selected castle
// above 1 must be a row (the centring needs its item). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/vs/addresses.h"
#include "battle/vs/lobby/lobby_picker.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "gamedata/gui/common/monster_skill_frames.h"

namespace Palvex::VSBattle {

inline constexpr const char* kBossCastleSelectAddress = content::kBossCastleSelectAddress;

// The localised name of a castle ("Boss Castle {0}" with its id).
std::string BossCastleName(int32_t bossCastleId);

class BossCastleSelectItem : public engine::Component {
 public:
  // Set in the template.
  engine::Ref<GUI::Common::MonsterFrame> monsterFrame;
  engine::Ref<engine::Image> imgLock;
  engine::Ref<engine::Image> imgFocus;
  engine::Ref<engine::Image> imgDisable;
  engine::Ref<engine::Text> textBossCastleName;
  engine::Ref<engine::Text> textTicket;

  // Raised with the castle id when an item that is neither locked nor disabled is clicked.
  engine::Event<int32_t> OnClickEvent;

  void Init(int32_t bossCastleId, bool isLock, bool isFocus, bool isDisable);

  int32_t BossCastleId() const { return bossCastleId; }
  bool IsLock() const { return isLock; }
  void SetIsLock(bool value);
  bool IsFocus() const { return isFocus; }
  void SetIsFocus(bool value);
  bool IsDisable() const { return isDisable; }
  void SetIsDisable(bool value);

 private:
  int32_t bossCastleId = 0;
  bool isLock = false;
  bool isFocus = false;
  bool isDisable = false;
};

class BossCastleSelect : public LobbyPicker {
 public:
  // Set in the content.
  engine::Prefab prfBossCastleSelectItem;
  engine::Ref<engine::ScrollRect> scrollView;

  // Raised with the picked castle id, after the picker's popup has begun to close.
  engine::Event<int32_t> OnBossCastleItemClick;

  // Filled by Init.
  std::vector<engine::Ref<BossCastleSelectItem>> bossCastleSelectItems;
  engine::Ref<BossCastleSelectItem> bossCastleItemActive;

  void Init(int32_t selectBossCastleId);
};

}  // namespace Palvex::VSBattle
