// Shared set-up of the battle, quest and arena client tests: the asset fixture (the fixture server
// as the game server, every request recorded, and the rules tests' world loaded through the
// managers' own loaders) with an achievement ladder, a seeded player state, a snapshot of every
// piece of state these clients write, and a runner for tables of endpoints.
//
// Seeded state (ResetState): Diamond 100, Gold 1000, MemorySphere 9, CombatEnergy 50,
// BossCastleTicket 3; the owned gear 500 (a plate, gear 2); campaign 1 with act 1 (open) and act 2
// (locked), chapter 101 (act 1, open, no stars, next 102) and chapter 102 (act 2, locked); the
// daily-quest cycle 7 with 5 points, quests 1 (one action done), 2 and 5, milestones 1 and 3; the
// achievement category 1 (campaign chapters) at milestone 0, next 1 of range 11, never measured
// (-1). No cache file. Tables: the rules world of tests/gamedata/rules_fixture.h (heroes 1 to 5,
// gears 1 to 7 and 11, the power formula) and the ladder of category 1 {11: 1..5 by 1, 12: 10..50
// by 10}.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {

using namespace Palvex::GameData;
using Palvex::GameData::Data::Resource;

// Everything the battle, quest and arena clients write, comparable as a whole. Countdowns are
// compared by the seconds they were stamped with.
struct Snapshot {
  std::vector<Resource> resources;
  std::vector<int32_t> gears;                                // owned-gear ids, in stored order
  std::vector<std::tuple<int32_t, int32_t, double>> chests;  // owned id, chest id, seconds
  std::vector<Data::Act> acts;
  std::vector<Data::Chapter> chapters;
  std::vector<Data::Campaign> campaigns;
  Data::TDBattleMagicMeta chapterProof;
  Data::ArenaBattleMagicMeta lootProof, challengeProof, bossProof, arenaProof;
  std::vector<Data::SquadPosition> fightSquad;
  std::vector<Data::OpponentSquadFullDetail> lootSquad;
  int32_t lootPower = 0;
  double lootRefresh = 0;
  int32_t currentChallenge = 0, lastChallenge = 0;
  std::optional<std::vector<VS::Challenge::PlayedChallenge>> challengeHistories;
  Data::BossCastleProgress bossCastle;
  std::vector<Data::SquadPosition> arenaSquad;
  Data::RewardClaimStatus rewardStatus;
  std::vector<Data::ArenaPotentialOpponent> opponents;
  double waitTime = 0;
  std::vector<Data::ArenaHistory> defenseLogs, attackLogs;
  Data::ArenaStats arenaStats;
  std::string season;
  double seasonTime = 0;
  Data::DailyQuestCycle cycle;
  Data::Achievement achievement;
  std::vector<std::string> cacheFiles;  // names under "Cache", sorted
};

// The owned amount of a resource in a snapshot (0 when not owned); `Add` changes it, adding the
// record in its sorted place when it is new.
Resource& Owned(Snapshot& s, int32_t kind, int32_t subtype = 0);
void Add(Snapshot& s, int32_t kind, int32_t amount, int32_t subtype = 0);

// One endpoint: what the client sends and what a 200 reply does to the state. `arrange` runs
// before the state is taken as the baseline; `effect` turns the baseline into the expected state.
struct Endpoint {
  std::string name;
  std::string method;
  std::string target;               // path and query as sent
  std::string reply;                // the 200 body
  std::optional<std::string> body;  // the golden request body; none for a GET
  std::function<engine::Task<int32_t>()> call;
  std::function<void(Snapshot&)> effect = [](Snapshot&) {};
  std::function<void()> arrange = [] {};
};

// A 200 reply that cannot be converted or applied: the call fails and nothing changes.
struct Refused {
  std::string name;
  std::string method;
  std::string target;
  std::string reply;
  std::function<engine::Task<int32_t>()> call;
  std::function<void()> arrange = [] {};
};

// A 400 reply with `code` and the message "refused": what the player is shown ("Toast:refused" or
// nothing), how many server-bug reports go out; nothing changes.
struct Refusal {
  std::string method;
  std::string target;
  int32_t code = 0;
  std::vector<std::string> shown;
  size_t reports = 0;
  std::function<engine::Task<int32_t>()> call;
};

class BattleClientsFixture : public AssetFixture {
 protected:
  BattleClientsFixture();

  // A new game state: the tables loaded, no cache file, the seeded player state.
  void ResetState();

  static Snapshot Snap();

  // Each part of the state as expected, named when it differs.
  static void ExpectState(const Snapshot& expected);

  // Every endpoint twice: answered 200 (one request with the golden body, the reply applied and
  // nothing else changed), then answered 400 (nothing changes).
  void RunEndpoints(const std::vector<Endpoint>& endpoints);

  // Each reply on a fresh state: one request, the call failed, the state as it was.
  void RunRefused(const std::vector<Refused>& refused);

  void RunRefusals(const std::vector<Refusal>& refusals);

  // Runs the call to its end, which must be a failure; lets the reports it started finish.
  void FinishFaulted(const engine::Task<int32_t>& call);
};

}  // namespace api_test
