// The owned resources and gears of ResourceManager: signed changes, the sorted orders and their
// keys, the queries, and operations that fail part-way leaving the state as it was; resource
// images and the not-enough message; the gear-type lookups.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/core/goods.h"
#include "gamedata/tables/resource_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using Gears = std::vector<std::shared_ptr<OwnedGear>>;

class ResourceStateTest : public gamedata_test::LoadedRulesTest {
 protected:
  // Returns the owned ids in list order. Ids are unique within the list, so two gears with equal
  // sort keys still show which of them stands first.
  std::vector<int32_t> GearOrder() {
    std::vector<int32_t> out;
    for (const auto& g : Resources().OwnedGears()) out.push_back(g->OwnedGearId);
    return out;
  }
  // The map indexes the list exactly.
  void ExpectMapsIndexTheLists() {
    const auto& r = Resources();
    // The sizes are compared first. With equal sizes and each list entry found under its own key
    // at its own index, no stale key can be left in the map.
    ASSERT_EQ(r.MapOwnedResources().size(), r.OwnedResources().size());
    for (std::size_t i = 0; i < r.OwnedResources().size(); ++i) {
      EXPECT_EQ(r.MapOwnedResources().at(OwnedResourceKey(r.OwnedResources()[i])), static_cast<int32_t>(i));
    }
    ASSERT_EQ(r.MapOwnedGears().size(), r.OwnedGears().size());
    for (std::size_t i = 0; i < r.OwnedGears().size(); ++i) {
      EXPECT_EQ(r.MapOwnedGears().at(r.OwnedGears()[i]->OwnedGearId), static_cast<int32_t>(i));
    }
  }
};

TEST_F(ResourceStateTest, ChangesAddTheirSignedAmountsAndUnownedKeysTakeTheirSortedPlace) {
  // Given out of order on purpose. Keys compare as text with the kind padded to two digits, so
  // "02" comes before "09" and "13"; unpadded, "13" would come before "2".
  Resources().SetOwnedResources({{13, 4, 1}, {2, 0, 30}, {9, 1, 6}});
  EXPECT_EQ(Resources().OwnedResources(), (std::vector<Resource>{{2, 0, 30}, {9, 1, 6}, {13, 4, 1}}));

  struct Case {
    Resource change;
    std::vector<Resource> owned;
  } cases[] = {
      // Costs may take a holding below 0; nothing clamps it, nothing moves.
      {{2, 0, -50}, {{2, 0, -20}, {9, 1, 6}, {13, 4, 1}}},
      // A key not owned is appended with its own amount and sorted in.
      {{1, 0, -5}, {{1, 0, -5}, {2, 0, -20}, {9, 1, 6}, {13, 4, 1}}},
      {{9, 12, 10}, {{1, 0, -5}, {2, 0, -20}, {9, 1, 6}, {9, 12, 10}, {13, 4, 1}}},
      // Sub-kinds of 100 and more sort by text: "09" "105" before "09" "12".
      {{9, 105, 2}, {{1, 0, -5}, {2, 0, -20}, {9, 1, 6}, {9, 105, 2}, {9, 12, 10}, {13, 4, 1}}},
      {{13, 4, 2}, {{1, 0, -5}, {2, 0, -20}, {9, 1, 6}, {9, 105, 2}, {9, 12, 10}, {13, 4, 3}}},
  };
  // The cases build on one another: each expected list is the state after all the changes so far,
  // so their order matters. Gold goes 30 - 50 = -20 in the first case and stays there through the
  // rest.
  for (const auto& c : cases) {
    Resources().ChangeOwnedResouce(c.change);
    EXPECT_EQ(Resources().OwnedResources(), c.owned) << c.change.ResourceId << "/" << c.change.ResourceSubtypeId;
    ExpectMapsIndexTheLists();
  }
  EXPECT_EQ(Resources().GetOwnedResource(9, 12), (Resource{9, 12, 10}));
  // Asking for a key that is not owned gives a resource with that key and amount 0, not an
  // exception.
  EXPECT_EQ(Resources().GetOwnedResource(7, 0), (Resource{7, 0, 0}));

  // One batch may name a key twice. The first 7/0 adds the entry with 3 and the second finds it
  // and makes it 4; 2/0 goes from -20 to 5.
  Resources().ChangeOwnedResouces({{2, 0, 25}, {7, 0, 3}, {7, 0, 1}});
  EXPECT_EQ(Resources().GetOwnedResource(2, 0).Amount, 5);
  EXPECT_EQ(Resources().GetOwnedResource(7, 0).Amount, 4);
}

TEST_F(ResourceStateTest, OwnedResourceQueriesAndARepeatedKeyLeavingTheListAsItWas) {
  Resources().SetOwnedResources({{13, 1, 0}, {9, 1, 6}, {9, 12, 0}, {9, 3, -2}, {2, 0, 100}});
  // The query by kind returns amounts above 0, so 9/12 with 0 and 9/3 with -2 are left out. The
  // overload without a kind, used below, returns all five entries.
  EXPECT_EQ(Resources().GetOwnedResources(9), (std::vector<Resource>{{9, 1, 6}}));
  EXPECT_TRUE(Resources().GetOwnedResources(13).empty());
  // The gem check goes by the presence of an entry: 13/1 counts although its amount is 0.
  EXPECT_TRUE(Resources().CheckHaveGem());
  // Goes through the shard table, where hero 2 has shard 12, so the sub-kind is not the hero id.
  // Hero 5 has no shard row there, hence the exception on the next line.
  EXPECT_EQ(Resources().GetOwnedHeroShardByHeroId(2), (Resource{9, 12, 0}));
  EXPECT_THROW(Resources().GetOwnedHeroShardByHeroId(5), engine::KeyNotFoundException);
  EXPECT_EQ(Resources().GetOwnedResources().size(), 5u);

  // A copy, not a reference: compared with a reference, the list would be checked against itself.
  const auto before = Resources().OwnedResources();
  EXPECT_THROW(Resources().SetOwnedResources({{2, 0, 1}, {9, 1, 1}, {2, 0, 2}}), engine::ArgumentException);
  EXPECT_EQ(Resources().OwnedResources(), before);
  ExpectMapsIndexTheLists();

  Resources().SetOwnedResources({{2, 0, 1}});
  EXPECT_FALSE(Resources().CheckHaveGem());
}

TEST_F(ResourceStateTest, GearsSortByTypeThenHigherQualityThenGearIdThenHigherLevelAndStably) {
  // The arguments are owned id, gear id, level and quality; a fifth, used in later tests, is the
  // unlocked hero who wears the gear.
  Resources().SetOwnedGears({
      NewGear(1, 1, 5, 3),    // weapon
      NewGear(2, 2, 1, 1),    // armor
      NewGear(3, 1, 2, 5),    // weapon, legendary: first of the weapons whatever its id
      NewGear(4, 6, 1, 1),    // gloves
      NewGear(5, 5, 1, 1),    // helmet
      NewGear(6, 3, 1, 1),    // boots
      NewGear(7, 4, 1, 1),    // ring
      NewGear(8, 11, 9, 3),   // weapon, higher gear id
      NewGear(9, 1, 9, 3),    // weapon, same gear and quality, higher level
      NewGear(10, 1, 5, 3),   // the same key as gear 1: keeps its place after it
  });
  // The types run boots, gloves, ring, helmet, armor, weapon, which is not the order of their ids.
  // Among the weapons, quality 5 puts 3 first; then gear id 1 comes before 11, and within gear id
  // 1 level 9 precedes the two of level 5.
  EXPECT_EQ(GearOrder(), (std::vector<int32_t>{6, 4, 7, 5, 2, 3, 9, 1, 10, 8}));
  ExpectMapsIndexTheLists();

  // A level change moves nothing until the next re-sort.
  Resources().ChangeOwnedGearLevel(1, 20);
  EXPECT_EQ(Resources().GetOwnedGearById(1)->Level, 20);
  EXPECT_EQ(GearOrder(), (std::vector<int32_t>{6, 4, 7, 5, 2, 3, 9, 1, 10, 8}));
  // Id 99 is not owned and is passed over. Removing re-sorts, so gear 1, now level 20, moves ahead
  // of gear 9 at level 9.
  Resources().RemoveOwnedGears({4, 5, 99});
  EXPECT_EQ(GearOrder(), (std::vector<int32_t>{6, 7, 2, 3, 1, 9, 10, 8}));
  // Gear 12 has quality 4, so it lands between quality 5 and the weapons of quality 3 in spite of
  // its level 1.
  Resources().AddOwnedGears({NewGear(11, 6, 3, 2), NewGear(12, 1, 1, 4)});
  EXPECT_EQ(GearOrder(), (std::vector<int32_t>{6, 11, 7, 2, 3, 12, 1, 9, 10, 8}));
  ExpectMapsIndexTheLists();
}

TEST_F(ResourceStateTest, GearOperationsThatFailLeaveTheGearsAsTheyWere) {
  Resources().SetOwnedGears({NewGear(1, 1, 5, 3), NewGear(2, 2, 1, 1)});
  // Copies the pointers, so the comparison below asks for the same gear objects in the same
  // places, not for equal values.
  const Gears before = Resources().OwnedGears();
  // A gear type outside 1 to 6 has no place in the order.
  EXPECT_THROW(Resources().AddOwnedGears({NewGear(3, 3, 1, 1), NewGear(4, 7, 1, 1)}), engine::NotImplementedException);
  // A list of one gives a sort nothing to compare, so the type has to be checked for the gear
  // itself.
  EXPECT_THROW(Resources().SetOwnedGears({NewGear(4, 7, 1, 1)}), engine::NotImplementedException);
  // Two gears with one owned id.
  EXPECT_THROW(Resources().AddOwnedGears({NewGear(2, 3, 1, 1)}), engine::ArgumentException);
  EXPECT_THROW(Resources().ChangeOwnedGear(NewGear(9, 1, 1, 1)), engine::KeyNotFoundException);
  EXPECT_THROW(Resources().ChangeOwnedGearLevel(9, 2), engine::KeyNotFoundException);
  EXPECT_THROW(Resources().GetOwnedGearById(9), engine::KeyNotFoundException);
  EXPECT_EQ(Resources().OwnedGears(), before);
  ExpectMapsIndexTheLists();

  // Replacing keeps the place and does not re-sort.
  auto combined = NewGear(2, 2, 1, 5, 44);
  // The gear to replace is found by owned id 2, which sits at index 0 because armor comes before
  // weapons.
  Resources().ChangeOwnedGear(combined);
  // Compares pointers: the list holds the very object that was passed in.
  EXPECT_EQ(Resources().OwnedGears()[0], combined);
  EXPECT_EQ(GearOrder(), (std::vector<int32_t>{2, 1}));
}

TEST_F(ResourceStateTest, GearQueriesByWearerAndType) {
  // Sorted, the list reads 5, 2, 1, 4, 3. The id lists expected below keep that order, since the
  // queries filter the list without re-sorting.
  Resources().SetOwnedGears({NewGear(1, 1, 5, 3, 501), NewGear(2, 2, 1, 1, 501), NewGear(3, 11, 1, 1), NewGear(4, 11, 2, 1, 502),
                             NewGear(5, 3, 1, 1)});
  auto ids = [](const Gears& gears) {
    std::vector<int32_t> out;
    for (const auto& g : gears) out.push_back(g->OwnedGearId);
    return out;
  };
  EXPECT_EQ(ids(Resources().GetOwnedGearWornByUnlockedHeroId(501)), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(ids(Resources().GetEquippedGearByHero(502)), (std::vector<int32_t>{4}));
  // The second argument is a gear type. A hero wearing nothing of that type gives a null pointer,
  // not an exception.
  EXPECT_EQ(Resources().GetOwnedGearWornByUnlockedHeroId(501, 1)->OwnedGearId, 1);
  EXPECT_EQ(Resources().GetOwnedGearWornByUnlockedHeroId(501, 3), nullptr);
  EXPECT_TRUE(Resources().CheckAnyWornGearByUnlockedHeroId(502));
  EXPECT_FALSE(Resources().CheckAnyWornGearByUnlockedHeroId(503));
  EXPECT_EQ(ids(Resources().GetOwnedGearsByGearType(1)), (std::vector<int32_t>{1, 4, 3}));
  // Of the weapons 1, 4 and 3, the first two have a wearer.
  EXPECT_EQ(ids(Resources().GetOwnedGearsNotWornByType(1)), (std::vector<int32_t>{3}));
  EXPECT_EQ(Resources().CountOwnedGear(), 5);
  EXPECT_EQ(Resources().CountOwnedGear(1), 3);
  EXPECT_EQ(Resources().CountOwnedGearWorn(), 3);
  EXPECT_EQ(Resources().CountOwnedGearWorn(2), 1);
  EXPECT_EQ(Resources().GetMaxOwnedGearLevel(), 5);
  // True here because gear 1 is at level 5 and gear 4 at level 2; below, a single gear at level 1
  // gives false.
  EXPECT_TRUE(Resources().CheckAtLeastGearLeveUp());

  Resources().SetOwnedGears({NewGear(1, 1, 1, 1)});
  EXPECT_FALSE(Resources().CheckAtLeastGearLeveUp());
  Resources().SetOwnedGears({});
  EXPECT_EQ(Resources().GetMaxOwnedGearLevel(), 0);
}

TEST_F(ResourceStateTest, ImagesMessagesAndGearTypeLookups) {
  struct Case {
    int32_t kind, subKind;
    std::string image;
  } cases[] = {
      {8, 2, "Chest_2.png"},  {9, 0, "HeroShard_NoSpecify.png"}, {9, 12, "Shard_12.png"}, {11, 1, "Book_1.png"},
      {12, 1, "Sword.png"},   {13, 1, "Gem_1.png"},              {10, 3, "Scroll.png"},   {2, 0, "Gold.png"},
  };
  // Chests, shards, books, gears and gems take the picture of their sub-kind's own row, with a
  // general picture for shard 0. Scroll and gold take the picture of the kind, so 10/3 ignores its
  // 3.
  for (const auto& c : cases) EXPECT_EQ(Resources().GetImage(c.kind, c.subKind), c.image) << c.kind << "/" << c.subKind;
  // The chest table holds ids 2 and 3, and a missing row has no fallback picture.
  EXPECT_THROW(Resources().GetImage(8, 9), engine::KeyNotFoundException);

  // No locale is loaded, so each text reads as its key.
  EXPECT_EQ(Resources().GetMsgDontHaveEnoughResource(9), "You don't have enough Hero Shard");

  EXPECT_EQ(Resources().GetDF_GearTypes().size(), 7u);
  // The belt has id 7 but slot 9, the one row where the two differ, so this tells a lookup by slot
  // from one by id.
  EXPECT_EQ(Resources().GetDF_GearTypeBySlot(9).Name, "Belt");
  // A slot without a row gives an empty row with id 0 where other lookups throw, so callers have
  // to test the id.
  const auto none = Resources().GetDF_GearTypeBySlot(8);
  EXPECT_EQ(none.Id, 0);
  EXPECT_TRUE(none.Name.empty());
  EXPECT_EQ(Resources().GetDF_GearTypeByGear(11).Id, 1);
  EXPECT_EQ(Resources().GetDF_GearNextQuality(2).Id, 3);
  // Quality 5 is the last row of the table, so it has no next one.
  EXPECT_THROW(Resources().GetDF_GearNextQuality(5), engine::KeyNotFoundException);
}

}  // namespace
