// The challenge picker, the content of "Assets/Prefabs/GUI/Challenge/ChallengeSelect.prefab" that
// the challenge lobby opens (close on a click outside):
//  - ChallengeSelect::Init(selected) makes one ChallengeSelectItem per row of the challenge table,
//    in table order, under the scroll view's content: challenges above the player's last challenge
//    (Challenge.LastChallengeId) are locked, the selected one is focused. A click on an unlocked
//    item closes the picker's popup and raises OnChallengeItemClick with its id (LobbyPicker for
//    the reveal and the close).
//  - ChallengeSelectItem::Init(id, isLock, isFocus): one monster frame with its count per monster
//    group of the challenge, in table order; the lock image and no click listener when locked
//    (the item stays inert), otherwise its own button raises OnClickEvent(id); the focus image
//    follows IsFocus; the name is the localised "Challenge {0}" with the id.
// The picker needs a monster row for every challenge row; a selected challenge above 1 must be a
// row (the centring needs its item). Main thread only.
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

namespace Palvex::VSBattle {

inline constexpr const char* kChallengeSelectAddress = content::kChallengeSelectAddress;

// The localised name of a challenge ("Challenge {0}" with its id).
std::string ChallengeName(int32_t challengeId);

class ChallengeSelectItem : public engine::Component {
 public:
  // Set in the template.
  engine::Prefab prfMonsterFrameWithAmount;
  engine::Ref<engine::Image> imgLock;
  engine::Ref<engine::Image> imgFocus;
  engine::Ref<engine::Text> textChallengeName;
  engine::Ref<engine::Transform> MonstersWrp;

  // Raised with the challenge id when an unlocked item is clicked.
  engine::Event<int32_t> OnClickEvent;

  void Init(int32_t challengeId, bool isLock, bool isFocus);

  int32_t ChallengeId() const { return challengeId; }
  bool IsLock() const { return isLock; }
  bool IsFocus() const { return isFocus; }
  void SetIsFocus(bool value);

 private:
  int32_t challengeId = 0;
  bool isLock = false;
  bool isFocus = false;
};

class ChallengeSelect : public LobbyPicker {
 public:
  // Set in the content.
  engine::Prefab prfChallengeSelectItem;
  engine::Ref<engine::ScrollRect> scrollRect;

  // Raised with the picked challenge id, after the picker's popup has begun to close.
  engine::Event<int32_t> OnChallengeItemClick;

  // Filled by Init.
  std::vector<engine::Ref<ChallengeSelectItem>> challengeSelectItems;
  engine::Ref<ChallengeSelectItem> challengeItemActive;

  void Init(int32_t selectChallengeId);
};

}  // namespace Palvex::VSBattle
