/*
 * Counts the market's remaining time down in a coroutine and rewrites the label after each step.
 * Regaining focus recomputes that time from the stored UTC stamp, and both paths end in the same
 * guarded raise of the zero event. The starting time comes from the owner through
 * SetTimeUntilNextRefresh; until then it is zero.
 */
#include "screens/meta/shop/shop_market_section.h"

#include <cstdint>
#include <cstdio>

#include "gamedata/local_data_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/system_config_manager.h"

namespace Palvex::GUI::Shop {

namespace {

const engine::TimeSpan kOneSecond = engine::TimeSpan::FromSeconds(1);

}  // namespace

std::string ShopContentLayout2ForMarket::TimeText(engine::TimeSpan value) {
  // Fractions of a second are cut off, so 3725.9 seconds read "01:02:05".
  const int64_t seconds = value.ticks > 0 ? value.ticks / engine::TimeSpan::TicksPerSecond : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void ShopContentLayout2ForMarket::SetTimeUntilNextRefresh(engine::TimeSpan value) {
  timeUntilNextRefresh = value;
  textTime->SetText(TimeText(value));
}

void ShopContentLayout2ForMarket::Start() {
  textPriceDiamond->SetText(
      GameData::LocalDataManager::Instance()->SystemConfigMng.GetSystemConfigValueByKey<std::string>(
          "MarketForcedRefreshDiamonds"));
  countdownRt = StartCoroutine(CountdownRt());
  buttonRefresh->onClick.AddListener(
      [self = engine::Ref<ShopContentLayout2ForMarket>(this)] {
        if (self) self->OnClickRefresh();
      },
      this);
}

engine::Routine ShopContentLayout2ForMarket::CountdownRt() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1);
    // From 3 seconds the label steps through 2, 1 and 0, and the event follows one more second
    // after the 0.
    SetTimeUntilNextRefresh(timeUntilNextRefresh - kOneSecond);
    if (timeUntilNextRefresh < kOneSecond) break;
  }
  co_await engine::WaitForSecondsRealtime(1);
  // Cleared before the event, so a focus change finds no finished routine to stop.
  countdownRt = {};
  RaiseCountdownZero();
}

void ShopContentLayout2ForMarket::RaiseCountdownZero() {
  // The flag is not reset, so a second focus return cannot ask for another reload.
  if (countdownZeroRaised) return;
  countdownZeroRaised = true;
  OnCountdownZeroEvent.Invoke();
}

void ShopContentLayout2ForMarket::OnClickRefresh() {
  if (timeUntilNextRefresh > kOneSecond) OnClickForceRefreshEvent.Invoke();
}

void ShopContentLayout2ForMarket::OnApplicationFocus(bool focused) {
  if (!focused) return;
  const GameData::Data::MarketRefreshCycle& cycle =
      GameData::LocalDataManager::Instance()->ShopManager.Market.MarketRefreshCycle;
  const std::optional<engine::DateTime> stamped = cycle.ReadUTCTimeSaveCache();
  if (!stamped) return;
  const engine::TimeSpan elapsed = engine::DateTime::UtcNow() - *stamped;
  if (elapsed.TotalSeconds() > cycle.TimeUntilNextRefresh) {
    if (countdownRt.IsValid()) StopCoroutine(countdownRt);
    countdownRt = {};
    RaiseCountdownZero();
    return;
  }
  // A stored 600 seconds stamped 200 seconds ago gives 400.
  SetTimeUntilNextRefresh(engine::TimeSpan::FromSeconds(cycle.TimeUntilNextRefresh) - elapsed);
}

}  // namespace Palvex::GUI::Shop
