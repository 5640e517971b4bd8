// APICallHelper: loaders that compose domain-client calls into one step that other code awaits:
// the data of the features that unlock with the player level (shop, loot fight, challenge, boss
// castle), the arena data, the quests, the ads-view chain, and the player level-up that follows a
// gain of experience.
//
// Rules every loader keeps:
//  - it makes the client it needs for its own use and releases it when it ends, however it ends;
//  - a reply other than 200 ends it quietly (the response policy has shown its reaction) and the
//    state that call would have filled keeps its value; exceptions that are not server failures
//    (a programming error, a missing table row) reach the caller;
//  - calls are awaited one after another, except the arena's five reads and the two quest reads,
//    which are in flight together and awaited together.
//
// LoadShop: exchange listing (saved), then store listing (saved), then the market's refresh cycle
// (in memory only), then the market quotes of that cycle (saved with the cycle); a failed listing
// ends the chain there. LoadChallenge sends the challenge-progress read whatever the squad read
// answered. CheckToCallUpgradePlayerLevel asks the server for one level-up when the owned EXP
// (kind 4) reaches what the next level needs and the player is below "MaxPlayerLevel"; on 200 it
// loads what the new level unlocks (CheckLevelUpCrossFeature: market, loot fight, challenge, boss
// castle, in that order, each when prevLevel < its unlock level <= currentLevel). LoadAdsChainReward
// asks for the rows only when the cycle number changed from the stored one.
//
// LoadDailyReward brings the held daily-reward cycle (DailyRewardManager) up to the server's: a new
// cycle number asks for that cycle's rewards and stores the cycle and its rewards together (saved)
// only once both reads answered, so a refused read keeps the cycle and rewards held before, in
// memory and on disk, and the next load asks again; the same cycle on another day stores the day
// (saved). It completes with true when the held cycle is the server's, false when a read failed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/task.h"
#include "gamedata/messages/shared.h"

namespace Palvex::Common {

class APICallHelper {
 public:
  APICallHelper() = delete;

  static engine::Task<void> LoadShop();
  static engine::Task<void> LoadArenaData();
  static engine::Task<void> LoadQuest();
  static engine::Task<void> CheckToCallUpgradePlayerLevel();
  static engine::Task<void> CheckLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel);
  static engine::Task<void> LoadLootFight();
  static engine::Task<void> LoadChallenge();
  static engine::Task<void> LoadBossCastle();
  static engine::Task<void> LoadAdsChainReward();
  static engine::Task<bool> LoadDailyReward();

#if PALVEX_DEVELOPMENT_BUILD
  // Development build only: the reward client's forged grant for the player; on 200 the callback
  // gets the placement name. Nothing of the game calls these.
  static engine::Task<void> Fake_s2s_GrantReward(std::string placementName, int32_t adsHistoryId,
                                                 std::function<void(const std::string&)> OnRewardedVideoAdRewardedEvent);
  static engine::Task<void> Fake_s2s_GrantReward(std::string placementName, int32_t adsHistoryId,
                                                 RestClient::Response::ReviewedGood reviewedGood,
                                                 std::function<void(const std::string&)> OnRewardedVideoAdRewardedEvent);
#endif
};

}  // namespace Palvex::Common
