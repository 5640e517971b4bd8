// The gear screens' tests: the wear and strip calls as the fixture server receives them and the
// answers that play the server's part, written "strip GEAR HERO" and "wear GEAR HERO".
#pragma once

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/local_data_manager.h"
#include "testbed/screen_testbed.h"

namespace gear_test {

// The server's record of an owned gear worn by `wearer` (0: nobody).
inline nlohmann::json GearRecord(int32_t ownedGearId, int32_t wearer) {
  const auto& gear = testbed::ScreenTestBed::Data().ResourceMng.GetOwnedGearById(ownedGearId);
  return {{"owned_gear_id", ownedGearId},
          {"gear_id", gear->GearId},
          {"level", gear->Level},
          {"gear_quality_id", gear->Quality},
          {"worn_unlocked_hero_id", wearer}};
}

// What the server reports consumed: Gold and Scrolls (kinds 2 and 10, sub-kind 0).
inline nlohmann::json GoldAndScrolls(int32_t gold, int32_t scrolls) {
  return {{{"resource_id", 2}, {"resource_subtype_id", 0}, {"amount", gold}},
          {{"resource_id", 10}, {"resource_subtype_id", 0}, {"amount", scrolls}}};
}

// The answer to a gear level's confirmation.
inline testbed::Answer UpgradedGear(const nlohmann::json& record, int32_t gold, int32_t scrolls) {
  return testbed::ScreenTestBed::Json(
      {{"upgraded_gear", record}, {"consumed_resources", GoldAndScrolls(gold, scrolls)}});
}

// The wear and strip calls the server received, in order.
inline std::vector<std::string> WearCalls(const testbed::ScreenTestBed& bed) {
  std::vector<std::string> calls;
  for (const auto& r : bed.Requests()) {
    const std::string kind = r.path == "asset/strip_off_gear" ? "strip" : r.path == "asset/wear_gear" ? "wear" : "";
    if (kind.empty()) continue;
    calls.push_back(kind + " " + std::to_string(r.body["owned_gear_id"].get<int>()) + " " +
                    std::to_string(r.body["unlocked_hero_id"].get<int>()));
  }
  return calls;
}

// Answers each call with the gear's record after it; the call at `refusedAt` is refused.
inline void AnswerWearCalls(testbed::ScreenTestBed& bed, const std::vector<std::string>& calls,
                            size_t refusedAt = std::numeric_limits<size_t>::max()) {
  std::vector<testbed::Answer> strips, wears;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::istringstream call(calls[i]);
    std::string kind;
    int32_t gear = 0, hero = 0;
    call >> kind >> gear >> hero;
    const bool strip = kind == "strip";
    (strip ? strips : wears)
        .push_back(i == refusedAt ? testbed::ScreenTestBed::Refusal(400, 250, "Not yours")
                   : strip        ? testbed::ScreenTestBed::Json({{"stripped_off_gear", GearRecord(gear, 0)}})
                                  : testbed::ScreenTestBed::Json({{"worn_gear", GearRecord(gear, hero)}}));
  }
  if (!strips.empty()) bed.Answers("POST", "asset/strip_off_gear", strips);
  if (!wears.empty()) bed.Answers("POST", "asset/wear_gear", wears);
}

}  // namespace gear_test
