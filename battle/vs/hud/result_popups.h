// The result popups of the squad battle: ArenaBattleVictory (the arena's win, with the stars the
// server granted), ArenaBattleDefeat (the loss of every mode) and LootFightBattleVictory (the loot
// fight's win: the chest, keys and boss-castle tickets won). Each plays one entrance sequence on
// its first frame, bound to the popup's life; its close button does nothing until the sequence
// has completed:
//
//   ArenaBattleVictory (unscaled time, 1.9 s): banner rises 1.5 and fades in (0.5 s, in-quintic)
//     at scale 1.2; effect layer fades in (0.3 s) as the banner settles to 1; caption (0.3 s);
//     stars rise 0.5 and fade in (0.3 s) at scale 1.5, settle (0.2 s); close button (0.3 s). Then
//     the close button loads the arena scene (9) asynchronously.
//   ArenaBattleDefeat (game time, 1.7 s): banner rises 1.5 and fades in (0.5 s, in-quintic) at
//     scale 1.2, settles (0.3 s); middle block fades in (0.3 s) at scale 1.3, settles (0.3 s);
//     close button (0.3 s). Then the close button raises OnBtnCloseClickEvent.
//   LootFightBattleVictory (unscaled time, 1.9 s): as the arena's victory up to the caption, then
//     the reward block (0.5 s) and the close button (0.3 s). Then the close button raises
//     OnButtonCloseClickEvent.
//
// LootFightBattleVictory::Init shows the chest (its tile hidden when the reward holds none), and
// "+N" keys and tickets, each entry hidden at 0 or less. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "battle/vs/addresses.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/gui/common/chest_item.h"
#include "gamedata/gui/common/stars_ui.h"

namespace Palvex::VSBattle {

// What the three popups share: the close button, which works once the entrance has played.
class EntrancePopup : public engine::Component {
 public:
  engine::Ref<engine::Button> btnClose;

  bool IsRevealed() const { return revealed; }

 protected:
  // Plays `entrance` on unscaled or game time, bound to the popup; once it has completed, a click
  // of the close button runs `onClose`.
  void Play(engine::Sequence entrance, bool unscaledTime, std::function<void()> onClose);

 private:
  engine::Sequence sequence;
  bool revealed = false;
};

class ArenaBattleVictory : public EntrancePopup {
 public:
  static constexpr const char* kAddress = content::kArenaBattleVictoryAddress;

  engine::Ref<engine::Image> imageVictory;
  engine::Ref<engine::CanvasGroup> fxCg;
  engine::Ref<engine::Text> textVictory;
  engine::Ref<GUI::Common::StarsUI> starsUI;

  void Init(int32_t star);

  void Start() override;
};

class ArenaBattleDefeat : public EntrancePopup {
 public:
  static constexpr const char* kAddress = content::kArenaBattleDefeatAddress;

  engine::Ref<engine::Image> imageDefeat;
  engine::Ref<engine::CanvasGroup> canvasgroupMiddle;

  engine::Event<> OnBtnCloseClickEvent;

  void Start() override;
};

class LootFightBattleVictory : public EntrancePopup {
 public:
  static constexpr const char* kAddress = content::kLootFightBattleVictoryAddress;

  engine::Ref<engine::Image> imageVictory;
  engine::Ref<engine::CanvasGroup> fxCg;
  engine::Ref<engine::Text> textVictory;
  engine::Ref<engine::CanvasGroup> ChestNKeyReward;
  engine::Ref<GUI::Common::ChestItem> chestItem;
  engine::Ref<engine::Text> textKeyReward;
  engine::Ref<engine::GameObject> keyReward;
  engine::Ref<engine::Text> textBossCastleTicketReward;
  engine::Ref<engine::GameObject> bossCastleTicketReward;

  engine::Event<> OnButtonCloseClickEvent;

  void Init(const std::optional<GameData::Data::OwnedChest>& chest, int32_t keyAmount, int32_t bossCastleTicketAmount);

  void Start() override;
};

}  // namespace Palvex::VSBattle
