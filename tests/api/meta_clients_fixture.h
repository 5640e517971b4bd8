// Shared set-up of the shop, mail and reward client tests: the game API fixture (the fixture server
// as the game server, the UI kit, the cache folder) with the resource tables of the rules fixture
// loaded (gears 1 sword, 2 plate, 4 ring, 7 belt; gear 8 is unknown) and a player
// who holds 100 diamonds, 500 gold and the owned gears 900 (sword) and 901 (ring), an advert
// chain of cycle 4 with rows 1 (claimed) and 2, and one owned chest.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {

using Palvex::GameData::Data::AdsViewChainReward;
using Palvex::GameData::Data::AdsViewChainRewardRow;
using Palvex::GameData::Data::Resource;

inline constexpr const char* kChainFile = "Cache/AdsViewChainReward.json.bytes";

// What the clients may change: owned resources, owned gears (id, gear, level, quality, wearer),
// owned chests, the advert chain in memory and its cache file; and what they must leave to their
// callers: the market cycle, the daily-reward cycle, the mails.
struct PlayerState {
  std::vector<Resource> resources;
  std::vector<std::vector<int32_t>> gears;
  std::vector<int32_t> chests;
  int32_t chainCycle = 0;
  std::vector<AdsViewChainRewardRow> chainRows;
  int32_t chainSecondsLeft = 0;
  std::optional<std::string> chainFile;
  int32_t marketCycle = 0;
  Palvex::GameData::Data::DailyRewardCycleInfo dailyCycle;
  size_t mails = 0;
  bool operator==(const PlayerState&) const = default;
};

class MetaClientsTest : public ApiFixture {
 protected:
  void SetUp() override;
  // The player of the fixture again, with no advert chain file.
  static void ResetPlayer();
  static Palvex::GameData::ResourceManager& Resources();
  static int32_t Owned(int32_t kind, int32_t subtype = 0);

  static PlayerState State();

  // The advert chain as its cache file holds it, as JSON text; none without a file.
  static std::optional<std::string> ChainFile();
  // The owned-gear ids in stored order.
  static std::vector<int32_t> GearIds(const PlayerState& s);
  static int32_t Amount(const PlayerState& s, int32_t kind, int32_t subtype = 0);
  // The advert chain its cache file holds.
  static AdsViewChainReward ChainInFile();

  // Runs a client call to its end (the reports it started included); the call's exception, if
  // any, is raised here.
  template <class T>
  Result<T> Run(const engine::Task<Result<T>>& task) {
    harness.RunUntil([&] { return task.IsCompleted(); }, 60);
    Settle();
    return task.Result();
  }
};

}  // namespace api_test
