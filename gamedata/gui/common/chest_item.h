// ChestItem: the tile of one owned chest: its picture, its localised name (when the label is
// bound) and the time left until it expires, refreshed once a second of real time. When the
// countdown has run out the tile removes the chest from the owned chests and raises
// OnCountdownZero, one to two seconds after zero (one second after the first tick that finds it
// at zero), or at once when the application regains focus after zero. The expiry may run again
// (focus regained after it): the removal then finds nothing and the event is raised again.
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/data/owned_chest.h"

namespace Palvex::GUI::Common {

// The countdown of a chest on the screen (its tile, its detail): `refresh` after each second of
// real time while time is left; once a check finds `countdown` at zero, one second more, then
// `atZero`, and the routine ends. `countdown` belongs to the component that runs the routine.
engine::Routine TickUntilExpired(const GameData::Data::TimeCountdown& countdown, std::function<void()> refresh,
                                 std::function<void()> atZero);

class ChestItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgChest;
  engine::Ref<engine::Text> timeCountdown;
  // May be left unbound.
  engine::Ref<engine::Text> textChestName;
  engine::Ref<engine::Button> button;

  engine::Event<const GameData::Data::OwnedChest&> OnClickEvent;
  engine::Event<const GameData::Data::OwnedChest&> OnCountdownZero;

  engine::Button* Button() const { return button.get(); }
  const GameData::Data::OwnedChest& OwnedChest() const { return ownedChest; }

  // Shows the chest and starts its countdown.
  void Init(const GameData::Data::OwnedChest& chest);

  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void RefreshCountdown();
  // Removes the chest from the owned chests, raises OnCountdownZero and stops the countdown.
  void CountdownZero();

  GameData::Data::OwnedChest ownedChest;
  Palvex::Common::Helper::SpriteHandle oloadImg;
  engine::Coroutine countdownRt;
};

}  // namespace Palvex::GUI::Common
