// ChestDetailPanel: the content of the chest detail popup ("GUI_ChestDetailPanel.prefab"), opened
// by the chest list for one owned chest: its name, closed picture and effect, the time left before
// it expires, the keys it needs and the keys owned. Open spends the keys on the server, plays the
// opening and lays the rewards out around the chest; back closes the popup.
//
// Rules it keeps:
//  - Init shows the chest (the row of the chest table) and starts the countdown, refreshed once a
//    second of real time (and at once when the application regains focus); once it finds the
//    countdown at zero it waits one more second, disables Open and stops. Open is disabled from
//    the start, and the owned count red, when the keys owned are fewer than the chest needs;
//  - Open on an expired chest shows the alert "Chest is expired." (OK closes it and the popup) and
//    sends nothing. Otherwise back, Open, the countdown and the keys are hidden while the request
//    runs;
//  - on 200, in this order: the opening sound (the music lowered while it plays, AudioManager), the
//    observers told of the keys spent, OnChestOpenedEvent (the list drops the tile), the trigger
//    "Open" on the chest's animator, 1.3 s of real time, the rewards laid out, the back button
//    shown again, the daily quest OpenChestOnce counted;
//  - any other status (the response policy has reacted): everything hidden comes back as it was,
//    so the opening can be tried again or the popup closed; no event is fired;
//  - the rewards: gears first, then resources (claimed chests are not shown), each a copy of its
//    template made at the chest's place and moved to the next reward position (from the first one
//    again after the last), fading in over 0.6 s while it moves for 0.75 s; every gear starts
//    after 0.15 s, the i-th resource after i x 0.3 s. The tweens are bound to the panel;
//  - the two pictures and the effect are given back when the popup goes;
//  - the open-chest tutorial's step 92 focuses Open (the instruction 832 wide at the bottom left).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "foundation/gui/buttons.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/messages/shared.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::GUI::Chest {

class ChestDetailPanel : public engine::Component {
 public:
  static constexpr const char* kOpenTrigger = "Open";
  static constexpr int32_t kWaitOpeningMs = 1300;
  static constexpr float kGearDelay = 0.15f;
  static constexpr float kResourceStep = 0.3f;
  static constexpr float kFadeSeconds = 0.6f;
  static constexpr float kMoveSeconds = 0.75f;

  // Set in the content.
  engine::Ref<engine::GameObject> gojChest;
  engine::Ref<engine::GameObject> gojFxAnchor;
  engine::Ref<engine::Image> imgChestClose;
  engine::Ref<engine::Image> imgChestOpen;
  engine::Ref<engine::Text> textCountdown;
  engine::Ref<engine::Text> textKeysNeed;
  engine::Ref<engine::Text> textKeysOwned;
  engine::Ref<engine::GameObject> gojKey;
  engine::Prefab prfResourceFrame;
  engine::Prefab prfGearFrame;
  engine::Ref<engine::Text> textChestName;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnOpen;
  engine::Ref<Common::ButtonEnableDisable> btnOpenEnable;
  std::vector<engine::Ref<engine::Transform>> rewardPositions;

  // Raised once the server has confirmed the opening.
  engine::Event<const GameData::Data::OwnedChest&> OnChestOpenedEvent;

  void Init(const GameData::Data::OwnedChest& ownedChest, Common::Observer::ObserverManager* observerManager);
  engine::Async OnBtnOpenClick();
  void HandleReward(const RestClient::Response::ClaimedGood& claimedGood);

  const GameData::Data::OwnedChest& OwnedChest() const { return ownedChest; }
  bool IsCountdowning() const { return countdownRt.IsRunning(); }

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void RefreshCountdown();
  void CountdownZero();
  void ShowExpired();
  // The buttons, countdown and keys while a request runs (false) and after it (true).
  void ShowControls(bool shown);
  void AnimReward(engine::GameObject* reward, engine::Vector3 position, float delay);

  GameData::Data::OwnedChest ownedChest;
  Common::Observer::ObserverManager* commonObsMng = nullptr;
  int32_t keysToUnlock = 0;
  engine::Coroutine countdownRt;
  Palvex::Common::Helper::SpriteHandle oloadClose;
  Palvex::Common::Helper::SpriteHandle oloadOpen;
  engine::AssetHandle<engine::GameObject*> oloadFx;
};

// On the chest object of the detail popup, beside its animator: the opening clip's event
// "ShowOpenImage" hides the closed picture and shows the open one.
class ChestOpenAnimation : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kShowOpenImage = "ShowOpenImage";

  engine::Ref<engine::Image> imgChestClose;
  engine::Ref<engine::Image> imgChestOpen;

  void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace Palvex::GUI::Chest
