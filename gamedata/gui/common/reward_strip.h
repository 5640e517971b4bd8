// RewardHorizontalScrollView, the reward strip: a row of gear frames followed by resource frames
// showing a bundle of goods. InstantiateReward clears the strip and builds it again: the gears in
// the bundle's order, then the resources ordered by kind (chests, hero shards, books, gems,
// scrolls, diamonds, then every other kind; equal kinds keep their order). The resources of the
// caller's bundle are reordered in place. At most five frames are made per rendered frame: the
// count starts again at the first resource, and the first gear and the first resource each wait
// for the end of a rendered frame. Resources without an amount (-1) show none.
// ClearRewardGoj stops a running build and destroys every frame made; destroying the strip does
// the same.
// Main thread only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "gamedata/core/goods.h"

namespace Palvex::GUI::Common {

class RewardHorizontalScrollView : public engine::Component {
 public:
  // Frames made per rendered frame.
  static constexpr size_t kFramesPerFrame = 5;

  // Parent of the frames (the scroll view's content).
  engine::Ref<engine::GameObject> gojRewardWrp;
  engine::Ref<engine::GameObject> gojViewport;
  engine::Prefab prfGearFrame;
  engine::Prefab prfResourceFrame;

  // The bundle shown.
  const GameData::Data::Reward& Reward() const { return reward; }
  // One slot per good: the gears' frames, then the resources'; none before the first build and
  // after clearing.
  const std::optional<std::vector<engine::Ref<engine::GameObject>>>& RewardItems() const { return rewardItems; }

  // Orders `bundle`'s resources in place and builds the strip for it.
  void InstantiateReward(GameData::Data::Reward& bundle);
  void InstantiateReward(GameData::Data::Reward&& bundle) { InstantiateReward(bundle); }
  void ClearRewardGoj();
  bool HaveLoadRewardGoj() const { return rewardItems && !rewardItems->empty(); }

  // The order letter of a resource kind ("a" chests ... "f" diamonds, "z" the others).
  static std::string_view OrderLetter(int32_t resourceId);

  // Logs "gojRewardWrp is null" when unbound.
  void OnValidate() const;

  void OnDestroy() override { ClearRewardGoj(); }

 private:
  engine::Routine InstantiateRewardRt();
  void StopBuild();

  GameData::Data::Reward reward;
  std::optional<std::vector<engine::Ref<engine::GameObject>>> rewardItems;
  engine::Coroutine instantiateRewardRt;
};

}  // namespace Palvex::GUI::Common
