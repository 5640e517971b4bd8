/*
 * Turns a bundle of goods into instantiated frames, using one coroutine whose handle is kept so
 * that it can be stopped. InstantiateReward clears the old strip, sorts, stores a copy and starts
 * the coroutine, which creates the slots and fills them in two passes. Clearing stops the build
 * before dropping the slots, because a running build writes into them after each wait.
 */
#include "gamedata/gui/common/reward_strip.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "gamedata/core/define.h"
#include "gamedata/gui/common/gear_resource_frames.h"

namespace Palvex::GUI::Common {

std::string_view RewardHorizontalScrollView::OrderLetter(int32_t resourceId) {
  using Kind = Define::Resource;
  switch (static_cast<Kind>(resourceId)) {
    case Kind::Chest:
      return "a";
    case Kind::HeroShard:
      return "b";
    case Kind::Book:
      return "c";
    case Kind::Gem:
      return "d";
    case Kind::Scroll:
      return "e";
    case Kind::Diamond:
      return "f";
    default:
      return "z";
  }
}

void RewardHorizontalScrollView::InstantiateReward(GameData::Data::Reward& bundle) {
  if (HaveLoadRewardGoj()) ClearRewardGoj();
  // Letters compare alphabetically: Gem, Chest, Book become d, a, c and end up as Chest, Book,
  // Gem.
  std::stable_sort(bundle.Resources.begin(), bundle.Resources.end(),
                   [](const GameData::Data::Resource& a, const GameData::Data::Resource& b) {
                     return OrderLetter(a.ResourceId) < OrderLetter(b.ResourceId);
                   });
  reward = bundle;
  // Still needed after the clear above, which is skipped when there are no slots yet or the last
  // bundle was empty.
  StopBuild();
  instantiateRewardRt = StartCoroutine(InstantiateRewardRt());
}

engine::Routine RewardHorizontalScrollView::InstantiateRewardRt() {
  const GameData::Data::Reward shown = reward;
  rewardItems.emplace(static_cast<size_t>(shown.Count()));
  const size_t gears = shown.Gears.size();
  for (size_t i = 0; i < gears; ++i) {
    // Waits at indexes 0, 5, 10 and so on: seven gears come in batches of five and two.
    if (i % kFramesPerFrame == 0) co_await engine::WaitForEndOfFrame{};
    const auto& gear = shown.Gears[i];
    auto* frame = engine::Instantiate<GearFrame>(prfGearFrame, gojRewardWrp->transform());
    (*rewardItems)[i] = frame->gameObject();
    frame->InitUI(gear.GearId, gear.Level, gear.Quality, 0);
  }
  for (size_t j = 0; j < shown.Resources.size(); ++j) {
    if (j % kFramesPerFrame == 0) co_await engine::WaitForEndOfFrame{};
    const auto& resource = shown.Resources[j];
    auto* frame = engine::Instantiate<ResourceFrame>(prfResourceFrame, gojRewardWrp->transform());
    (*rewardItems)[gears + j] = frame->gameObject();
    frame->InitUI(resource.ResourceId, resource.ResourceSubtypeId, resource.Amount);
  }
}

void RewardHorizontalScrollView::StopBuild() {
  if (instantiateRewardRt.IsRunning()) StopCoroutine(instantiateRewardRt);
  instantiateRewardRt = engine::Coroutine();
}

void RewardHorizontalScrollView::ClearRewardGoj() {
  StopBuild();
  if (!rewardItems) return;
  for (const auto& item : *rewardItems) {
    // A slot is empty when the build was stopped before reaching it.
    if (item) engine::Destroy(item.get());
  }
  rewardItems.reset();
}

void RewardHorizontalScrollView::OnValidate() const {
  if (!gojRewardWrp) engine::Log::Error("gojRewardWrp is null");
}

}  // namespace Palvex::GUI::Common
