/*
 * Takes one advert-paid spin from the daily quota to the claimed reward. Init fills the slots and
 * wires the start button; a click draws the slot, then hands over to the advert surface, which
 * comes back through ClaimView. That turns the wheel, waits on spinDone until the wheel's
 * completion event resolves it, and claims. The drawn slot waits in the wheel's itemNumber
 * meanwhile, so SetResultOfSpin must run before StartSpinWheel.
 */
#include "screens/meta/home/lucky_spin.h"

#include <string>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/reward_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/math/random.h"
#include "engine/content/locale.h"
#include "foundation/define/color.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"

namespace Palvex::GUI::LuckySpin {

namespace {

using GameData::LocalDataManager;

// The first resource of a reward; none when it has none.
const RestClient::Response::Resource* FirstResource(const RestClient::Response::ReviewedGood& reward) {
  return reward.reviewed_resources.empty() ? nullptr : &reward.reviewed_resources.front();
}

}  // namespace

// ---- SpinWheelSlot ----

void SpinWheelSlot::Init(int32_t resourceId, int32_t amount) {
  // Init can run again on the same slot, so the earlier sprite handle is released before it is
  // overwritten.
  if (oloadImage.IsValid()) oloadImage.Release();
  oloadImage = Palvex::Common::Helper::LoadImage(imgReward.get(),
                                                 LocalDataManager::Instance()->ResourceMng.GetImage(resourceId, 0));
  if (txtAmount) {
    txtAmount->SetText(std::to_string(amount));
    txtAmount->SetColor(Define::Color::White);
  }
}

void SpinWheelSlot::SetInfoTransparent() {
  if (imgReward) imgReward->SetColor(Define::Color::WhiteTransparent);
  if (txtAmount) txtAmount->SetColor(Define::Color::WhiteTransparent);
}

void SpinWheelSlot::OnDestroy() {
  if (oloadImage.IsValid()) oloadImage.Release();
}

// ---- SpinWheel ----

void SpinWheel::Start() {
  spinning = false;
  anglePerItem = prize.empty() ? 0.0f : 360.0f / static_cast<float>(prize.size());
}

int32_t SpinWheel::SetResultOfSpin() {
  const auto count = static_cast<int32_t>(prize.size());
  // The upper bound is exclusive: 8 prizes draw 0 to 7. Without prizes the result is 0 and nothing
  // is drawn.
  itemNumber = count > 0 ? engine::Random::Range(0, count) : 0;
  return itemNumber;
}

void SpinWheel::StartSpinWheel() {
  if (spinning) return;
  randomTime = kSpinSeconds;
  const auto count = static_cast<float>(prize.size());
  // Five full turns backwards plus the slots from the drawn one to the end. With 8 prizes (45
  // degrees each) and slot 3 drawn: -1800 - 45 x 5 = -2025, which is 135 modulo 360, or 45 x 3.
  const float maxAngle =
      -360.0f * static_cast<float>(randomTime) - anglePerItem * (count - static_cast<float>(itemNumber));
  StartCoroutine(SpinTheWheel(static_cast<float>(randomTime), maxAngle));
}

engine::Routine SpinWheel::SpinTheWheel(float time, float maxAngle) {
  spinning = true;
  float timer = 0;
  const float startAngle = spin->eulerAngles().z;
  // One turn below the current angle looks the same on screen; total is the way from there to
  // maxAngle. From 30 degrees to -2025: start is -330, total is -1695, and their sum is -2025
  // again.
  const float start = startAngle - 360.0f;
  const float total = maxAngle + (360.0f - startAngle);
  const engine::AnimationCurve curve =
      animationCurves.empty() ? engine::AnimationCurve::Linear(0, 0, 1, 1)
                              : animationCurves[static_cast<size_t>(
                                    engine::Random::Range(0, static_cast<int32_t>(animationCurves.size())))];
  while (timer < time) {
    spin->SetEulerAngles({0, 0, total * curve.Evaluate(timer / time) + start});
    timer += engine::Time::deltaTime();
    co_await engine::WaitForEndOfFrame();
  }
  // The loop ends once the time is used up, without drawing that last step, so the exact end angle
  // is set here.
  spin->SetEulerAngles({0, 0, total + start});
  spinning = false;
  OnSpinCompleted.Invoke();
}

// ---- PopupLuckySpin ----

void PopupLuckySpin::Awake() {
  AdsSurface::Awake();
  if (spinWheel) spinWheel->OnSpinCompleted.Add([this] { OnSpinCompleted(); }, this);
  for (const auto& slot : spinSlots) {
    if (slot) slot->SetInfoTransparent();
  }
  if (txtRemaningSpins) txtRemaningSpins->gameObject()->SetActive(false);
}

void PopupLuckySpin::OnDestroy() {
  // Set before spinDone is resolved, because the resumed ClaimView tests it to leave without
  // claiming.
  destroying = true;
  AdsSurface::OnDestroy();
  // A spin under way ends its road here: nothing is claimed.
  if (spinDone) spinDone->TrySetResult();
}

engine::Task<void> PopupLuckySpin::Init(GUI::Common::Observer::ObserverManager* observers) {
  commonObserver = observers;
  Palvex::Common::OneUseClient<RestClient::RewardRestClient> client;
  auto quota = co_await client->GetAdsQuota(kPlacement);
  if (!IsAlive() || quota.HttpStatusCode != 200) co_return;
  remainingSpins = quota.Data.remained_quota;
  ShowRemainingSpins();

  auto rewards = co_await client->GetListAdsWheelReward();
  if (!IsAlive() || rewards.HttpStatusCode != 200) co_return;
  luckyWheelReward = std::move(rewards.Data.reviewed_rewards);
  // The popup's slots and the server's list may differ in length; the shorter one bounds the loop.
  for (size_t j = 0; j < spinSlots.size() && j < luckyWheelReward.size(); ++j) {
    const auto* resource = FirstResource(luckyWheelReward[j]);
    if (spinSlots[j] && resource) spinSlots[j]->Init(resource->resource_id, resource->amount);
  }
  if (remainingSpins <= 0) {
    if (btnStartSpin) btnStartSpin->SetBtnEnable(false);
  } else if (btnStartSpin && !startWired) {
    // Keeps a second Init from adding a second listener, which would handle each click twice.
    startWired = true;
    btnStartSpin->GetComponent<engine::Button>()->onClick.AddListener([this] { OnBtnStartSpinClick(); }, this);
  }
}

void PopupLuckySpin::ShowRemainingSpins() {
  if (!txtRemaningSpins) return;
  txtRemaningSpins->SetText(
      GameData::FormatText(engine::Localization::Get(kTextRemainedToday), {std::to_string(remainingSpins)}));
  txtRemaningSpins->gameObject()->SetActive(true);
}

void PopupLuckySpin::OnBtnStartSpinClick() {
  if (ViewUnderway() || remainingSpins <= 0 || !spinWheel) return;
  // The advert for this view has been watched already, so the click repeats the claim and draws no
  // new slot.
  if (claimPending) {
    ClaimViewAgain();
    return;
  }
  const int32_t slot = spinWheel->SetResultOfSpin();
  std::optional<RestClient::Response::ReviewedGood> preview;
  // The slot number is drawn from the wheel's own prize count, not from the server's list, so it
  // may lie beyond the rewards; the advert then starts without a preview.
  if (slot < static_cast<int32_t>(luckyWheelReward.size())) {
    if (const auto* resource = FirstResource(luckyWheelReward[static_cast<size_t>(slot)])) {
      preview = RestClient::Response::ReviewedGood::CreateReviewGood(resource->resource_id,
                                                                     resource->resource_subtype_id, resource->amount);
    }
  }
  WatchAdvert(kPlacement, std::move(preview));
}

void PopupLuckySpin::OnSpinCompleted() {
  if (spinDone) spinDone->TrySetResult();
}

engine::Task<void> PopupLuckySpin::ClaimView() {
  // A repeated claim skips the turn and goes straight to the server with the same adsHistoryId.
  if (!claimPending && spinWheel) {
    // Made before the wheel starts, so that OnSpinCompleted finds a source to resolve.
    spinDone.emplace();
    const engine::Task<void> stopped = spinDone->GetTask();
    spinWheel->StartSpinWheel();
    co_await stopped;
    spinDone.reset();
    if (destroying || !IsAlive()) co_return;
  }
  Palvex::Common::OneUseClient<RestClient::RewardRestClient> client;
  auto claimed = co_await client->ClaimAdsNormalOrWheelReward(adsHistoryId);
  if (destroying || !IsAlive()) co_return;
  claimPending = claimed.HttpStatusCode != 200;
  if (claimPending) co_return;
  Ads::ShowClaimedGoods(claimed.Data.claimed_goods, commonObserver);
  remainingSpins -= 1;
  ShowRemainingSpins();
  if (remainingSpins <= 0 && btnStartSpin) btnStartSpin->SetBtnEnable(false);
}

}  // namespace Palvex::GUI::LuckySpin
