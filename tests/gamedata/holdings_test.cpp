// The holdings test of the upgrade and unlock checks: costs walked in order, each compared alone,
// Gold always read with sub-kind 0, the check's own kind with the cost's sub-kind, other kinds
// skipped or raising when reached.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/holdings.h"
#include "notices_fixture.h"

namespace {

using namespace Palvex::GameData;
constexpr auto kPotions = Palvex::Define::Resource::XPotion;
using Costs::OtherKinds;

using HoldingsTest = gamedata_test::NoticesTest;

TEST_F(HoldingsTest, TheFirstCostNotHeldInOrder) {
  Hold({{2, 0, 100}, {3, 2, 5}, {10, 0, 1}});
  struct Case {
    std::string what;
    std::vector<Data::Resource> costs;
    OtherKinds other;
    std::optional<std::size_t> notHeld;  // index of the cost; none: all held
  } cases[] = {
      {"none", {}, OtherKinds::Raise, std::nullopt},
      {"held", {{2, 0, 100}, {3, 2, 5}}, OtherKinds::Raise, std::nullopt},
      {"each compared alone", {{2, 0, 100}, {2, 0, 100}}, OtherKinds::Raise, std::nullopt},
      {"Gold of any sub-kind reads sub-kind 0", {{2, 7, 100}}, OtherKinds::Raise, std::nullopt},
      {"potions by their sub-kind", {{3, 0, 1}}, OtherKinds::Raise, 0},
      {"the second short", {{3, 2, 5}, {2, 0, 101}, {3, 2, 6}}, OtherKinds::Raise, 1},
      {"another kind skipped", {{10, 0, 50}, {2, 0, 100}}, OtherKinds::Skip, std::nullopt},
      {"a shortfall before another kind", {{2, 0, 101}, {10, 0, 1}}, OtherKinds::Raise, 0},
  };
  for (const auto& c : cases) {
    const auto* cost = Costs::FirstCostNotHeld(c.costs, kPotions, c.other);
    const std::optional<std::size_t> index =
        cost ? std::optional<std::size_t>(static_cast<std::size_t>(cost - c.costs.data())) : std::nullopt;
    EXPECT_EQ(index, c.notHeld) << c.what;
  }
  const std::vector<Data::Resource> scrolls = {{2, 0, 100}, {10, 0, 1}};
  EXPECT_THROW(Costs::FirstCostNotHeld(scrolls, kPotions, OtherKinds::Raise), engine::NotImplementedException);
}

}  // namespace
