// The market's countdown section (ShopContentLayout2ForMarket), on the root of the market content
// beside its grid (ShopContentLayout2): the time left in the cycle, the price of a forced refresh
// and the refresh button.
//
//  - TimeUntilNextRefresh writes the time left as hours, minutes and seconds, two digits each at
//    least, joined by colons, the hours counting whole days too (30 hours read "30:00:00").
//  - First frame: the price label from the configuration value "MarketForcedRefreshDiamonds", the
//    countdown started, the refresh button wired.
//  - The countdown runs in real time, whatever the game's time scale: each second it takes one
//    second off; once less than a second is left it waits one second more and raises
//    OnCountdownZeroEvent. The screen then destroys the section, which ends the countdown.
//  - The refresh button raises OnClickForceRefreshEvent only while more than one second is left.
//  - Regaining focus: the time since the stored cycle was stamped (the market's
//    UTCTimeSaveCache) is compared with the stored cycle's TimeUntilNextRefresh; past it, the
//    countdown stops and OnCountdownZeroEvent is raised at once; before it, the label jumps to the
//    stored cycle's time left and the countdown goes on from there. A cycle without a readable
//    stamp leaves the countdown as it is. OnCountdownZeroEvent is raised at most once.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI::Shop {

class ShopContentLayout2ForMarket : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Button> buttonRefresh;
  engine::Ref<engine::Text> textTime;
  engine::Ref<engine::Text> textPriceDiamond;

  engine::Event<> OnCountdownZeroEvent;
  engine::Event<> OnClickForceRefreshEvent;

  engine::TimeSpan TimeUntilNextRefresh() const { return timeUntilNextRefresh; }
  void SetTimeUntilNextRefresh(engine::TimeSpan value);

  // The label's text of a time left (negative times read as zero).
  static std::string TimeText(engine::TimeSpan value);

  engine::Routine CountdownRt();

  void Start() override;
  void OnApplicationFocus(bool focused) override;

 private:
  void OnClickRefresh();
  void RaiseCountdownZero();

  engine::TimeSpan timeUntilNextRefresh{};
  engine::Coroutine countdownRt;
  bool countdownZeroRaised = false;
};

}  // namespace Palvex::GUI::Shop
