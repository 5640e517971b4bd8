// The lucky wheel: a popup ("PopupLuckySpin.prefab") opened from the home screen. Each spin costs
// one rewarded advert of the placement "LuckyWheel" within a daily quota the server keeps; the
// server lists one reward per slot, the client draws the winning slot, tells the advert network
// the goods through the advert's server parameters, spins the wheel to that slot once the advert
// has closed with its reward, and then claims.
//
// PopupLuckySpin (an advert surface, api/ads/ads_surface.h):
//  - Created: every slot blanked (transparent image and amount), the remaining count hidden.
//  - Init (awaited by the home screen): the quota ("Remained today: {0}", shown), then the wheel's
//    rewards, slot j showing the first resource of reward j (a slot without one stays blank); with
//    no spin left the start button is disabled, otherwise wired. A refused quota ends it with blank
//    slots and a dead button; a refused list with the count shown and the button not wired.
//  - Start: the slot drawn (SpinWheel::SetResultOfSpin), then the advert road with a preview of
//    the drawn reward's first resource: the input blocker, the view registered, the advert shown.
//  - Only a rewarded close spins: the wheel turns to the drawn slot, then the view is claimed
//    (ClaimAdsNormalOrWheelReward, asked again while the server waits for the advert network). On
//    200 the reward popup and the observers (claimed EXP starts the header's level-up check), one
//    spin less ("Remained today: {0}" again; none left disables the button). A refused claim keeps
//    the spin: the count stays, and the next start claims the same view again (the advert already
//    watched) without a new advert.
//  - The blocker is lowered on every way out: a refused registration, no advert ready, a failed
//    show, a close without a reward, the claim's end, or the popup closing (a spin or claim under
//    way then shows nothing more).
//
// SpinWheel: the turning part. Its slot count is the size of `prize`; anglePerItem is 360 / count
// (0 for none). SetResultOfSpin draws any slot, 0 to count - 1, uniformly (the engine's global
// generator). StartSpinWheel (ignored while spinning) runs SpinTheWheel for 5 s to
// -360 x 5 - anglePerItem x (count - drawn): per frame on scaled time along one of the easing
// curves picked at random (linear without any), it always stops at exactly that angle, whatever it
// started from, which is anglePerItem x drawn modulo 360, then raises OnSpinCompleted.
//
// SpinWheelSlot: a reward's icon (faded in once loaded) and amount, in white.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "api/ads/ads_surface.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/graphic.h"
#include "foundation/common/helper.h"
#include "foundation/events/observers.h"
#include "foundation/gui/buttons.h"
#include "gamedata/messages/shared.h"

namespace Palvex::GUI::LuckySpin {

class SpinWheelSlot : public engine::Component {
 public:
  // Set in the content.
  int32_t Order = 0;
  engine::Ref<engine::Image> imgReward;
  engine::Ref<engine::Text> txtAmount;

  void Init(int32_t resourceId, int32_t amount);
  void SetInfoTransparent();

  void OnDestroy() override;

 private:
  Palvex::Common::Helper::SpriteHandle oloadImage;
};

class SpinWheel : public engine::Component {
 public:
  static constexpr int32_t kSpinSeconds = 5;

  // Set in the content.
  engine::Ref<engine::Transform> spin;
  std::vector<int32_t> prize;
  std::vector<engine::AnimationCurve> animationCurves;

  bool spinning = false;
  float anglePerItem = 0;
  int32_t randomTime = 0;
  int32_t itemNumber = 0;
  engine::Event<> OnSpinCompleted;

  int32_t SetResultOfSpin();
  void StartSpinWheel();
  engine::Routine SpinTheWheel(float time, float maxAngle);

  void Start() override;
};

class PopupLuckySpin : public Ads::AdsSurface {
 public:
  static constexpr const char* kPlacement = "LuckyWheel";
  static constexpr const char* kTextRemainedToday = "Remained today: {0}";

  // Set in the content.
  engine::Ref<GUI::Common::ButtonEnableDisable> btnStartSpin;
  engine::Ref<SpinWheel> spinWheel;
  std::vector<engine::Ref<SpinWheelSlot>> spinSlots;
  engine::Ref<engine::Text> txtRemaningSpins;

  GUI::Common::Observer::ObserverManager* commonObserver = nullptr;
  std::vector<RestClient::Response::ReviewedGood> luckyWheelReward;
  int32_t remainingSpins = 0;

  engine::Task<void> Init(GUI::Common::Observer::ObserverManager* observers);
  void OnBtnStartSpinClick();
  // The wheel stopped.
  void OnSpinCompleted();

  // Whether the last view's claim was refused and waits for the next start.
  bool ClaimPending() const { return claimPending; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  bool ClaimsCloseWithoutReward() const override { return false; }
  engine::Task<void> ClaimView() override;

 private:
  void ShowRemainingSpins();

  bool startWired = false;
  bool claimPending = false;
  bool destroying = false;
  std::optional<engine::TaskCompletionSource<void>> spinDone;
};

}  // namespace Palvex::GUI::LuckySpin
