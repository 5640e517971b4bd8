/*
 * Builds the world the item widget tests run in, and the small tools they drive it with. Tables
 * are written as JSON text and loaded before each case, and their pictures are served as sprites
 * named after their own address, so a test can compare an image with a file name. Set-up goes from
 * data to content to services to the screen; tear-down destroys the screen first and then checks
 * that nothing was left behind. Time moves only through the harness, which keeps counts taken
 * frame by frame repeatable.
 */
#include "tests/gamedata/item_widgets_fixture.h"

#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/td_battle_tables.h"

namespace gamedata_test {

// The list is kept by hand beside the tables: a row that names a new picture needs its address
// here too, or no sprite is put in place for it. Some names, such as Shard_12.png and Chest_2.png,
// stand in no row below.
std::vector<std::string> PictureAddresses() {
  std::vector<std::string> out = {"Diamond.png",
                                  "Gold.png",
                                  "XPotion.png",
                                  "CombatEnergy.png",
                                  "Key.png",
                                  "HeroShard.png",
                                  "Scroll.png",
                                  "Book.png",
                                  "Gem.png",
                                  "Ticket.png",
                                  "HeroShard_NoSpecify.png",
                                  "Shard_1.png",
                                  "Shard_12.png",
                                  "Chest_2.png",
                                  "Chest_3.png",
                                  "Book_1.png",
                                  "Gem_1.png",
                                  "Attribute_1.png",
                                  "Attribute_3.png",
                                  "Skill_1.png",
                                  "Skill_2.png",
                                  "Monster_1.png",
                                  "Monster_2.png"};
  // Heroes and gear qualities share a loop because both tables have five rows; if one table grows,
  // the loop has to be split.
  for (int i = 1; i <= 5; ++i) {
    out.push_back("Hero_" + std::to_string(i) + ".png");
    out.push_back("GearQuality_" + std::to_string(i) + ".png");
  }
  for (int i = 1; i <= 3; ++i) {
    out.push_back("Category_" + std::to_string(i) + ".png");
    out.push_back("HeroQuality_" + std::to_string(i) + ".png");
  }
  // Gear ids jump from 6 to 11, so this is a list and not a range.
  for (int i : {1, 2, 3, 4, 5, 6, 11}) out.push_back("Gear_" + std::to_string(i) + ".png");
  for (int i = 1; i <= 6; ++i) out.push_back("GearType_" + std::to_string(i) + ".png");
  return out;
}

// Only hands over the texts, so it must run before LoadTables. Rows refer to each other by id: a
// hero's Quality and Category, a gear's Type and a skill's HeroId must each name a row that
// exists.
void ProvidePictureTables() {
  using namespace Palvex::GameData::Data;
  // Heroes 2 and 5 differ in name only by letter case and agree in quality and category, so an
  // order by those fields has a tie to settle.
  ProvideTable<DF_Hero>(R"([{"Id":1,"Name":"Ember","Image":"Hero_1.png","Quality":1,"Category":1},)"
                        R"({"Id":2,"Name":"ash","Image":"Hero_2.png","Quality":3,"Category":2},)"
                        R"({"Id":3,"Name":"Brine","Image":"Hero_3.png","Quality":2,"Category":1},)"
                        R"({"Id":4,"Name":"Cinder","Image":"Hero_4.png","Quality":1,"Category":3},)"
                        R"({"Id":5,"Name":"Ash","Image":"Hero_5.png","Quality":3,"Category":2}])");
  ProvideTable<DF_HeroCategory>(
      R"([{"Id":1,"Name":"Figu","Image":"Category_1.png"},{"Id":2,"Name":"Fro","Image":"Category_2.png"},)"
      R"({"Id":3,"Name":"Tund","Image":"Category_3.png"}])");
  ProvideTable<DF_HeroQuality>(R"([{"Id":1,"MaxStar":5,"MaxLevel":40,"Image":"HeroQuality_1.png"},)"
                               R"({"Id":2,"MaxStar":6,"MaxLevel":50,"Image":"HeroQuality_2.png"},)"
                               R"({"Id":3,"MaxStar":7,"MaxLevel":60,"Image":"HeroQuality_3.png"}])");
  // Rows 2, 4, 5, 6 and 7 leave out IsVisible and Image, so those fields take their defaults when
  // the row is read.
  ProvideTable<DF_HeroAttribute>(
      R"([{"Id":1,"Name":"HP","IsVisible":true,"Image":"Attribute_1.png"},{"Id":2,"Name":"ATK Speed"},)"
      R"({"Id":3,"Name":"ATK","IsVisible":true,"Image":"Attribute_3.png"},{"Id":4,"Name":"DEF"},)"
      R"({"Id":5,"Name":"CRIT Rate"},{"Id":6,"Name":"CRIT DMG","IsCompound":true},)"
      R"({"Id":7,"Name":"Burst","IsCompound":true}])");
  // Both skills belong to hero 1 and unlock at levels 1 and 3, so at level 2 the first is unlocked
  // and the second is not.
  ProvideTable<DF_Skill>(
      R"([{"Id":1,"HeroId":1,"SkillType":1,"Image":"Skill_1.png","HeroLevelToUnlock":1,"HeroLevelToUpgradeFormula":"level","MaxLevel":10},)"
      R"({"Id":2,"HeroId":1,"SkillType":1,"Image":"Skill_2.png","HeroLevelToUnlock":3,"HeroLevelToUpgradeFormula":"level","MaxLevel":10}])");
  ProvideTable<DF_SkillAttributeValue>(R"([{"SkillId":1,"AttributeValues":[]},{"SkillId":2,"AttributeValues":[]}])");
  // The ids have gaps at 4, 5, 8 and 12, so a row's position cannot stand in for its id.
  ProvideTable<DF_Resource>(
      R"([{"Id":1,"Name":"Diamond","Image":"Diamond.png"},{"Id":2,"Name":"Gold","Image":"Gold.png"},)"
      R"({"Id":3,"Name":"XPotion","Image":"XPotion.png"},{"Id":6,"Name":"Combat Energy","Image":"CombatEnergy.png"},)"
      R"({"Id":7,"Name":"Key","Image":"Key.png"},{"Id":9,"Name":"Hero Shard","Image":"HeroShard.png"},)"
      R"({"Id":10,"Name":"Scroll","Image":"Scroll.png"},{"Id":11,"Name":"Book","Image":"Book.png"},)"
      R"({"Id":13,"Name":"Gem","Image":"Gem.png"},{"Id":14,"Name":"Ticket","Image":"Ticket.png"}])");
  ProvideTable<DF_GearType>(
      R"([{"Id":1,"Name":"Weapon","Slot":1,"Image":"GearType_1.png"},{"Id":2,"Name":"Armor","Slot":2,"Image":"GearType_2.png"},)"
      R"({"Id":3,"Name":"Boots","Slot":3,"Image":"GearType_3.png"},{"Id":4,"Name":"Ring","Slot":4,"Image":"GearType_4.png"},)"
      R"({"Id":5,"Name":"Helmet","Slot":5,"Image":"GearType_5.png"},{"Id":6,"Name":"Gloves","Slot":6,"Image":"GearType_6.png"}])");
  // Gears 1 and 11 share type 1 but differ in class, 3 against 1.
  ProvideTable<DF_Gear>(
      R"([{"Id":1,"Name":"Sword","Image":"Gear_1.png","Type":1,"Class":3},{"Id":2,"Name":"Plate","Image":"Gear_2.png","Type":2,"Class":1},)"
      R"({"Id":3,"Name":"Boots","Image":"Gear_3.png","Type":3,"Class":2},{"Id":4,"Name":"Ring","Image":"Gear_4.png","Type":4,"Class":1},)"
      R"({"Id":5,"Name":"Helm","Image":"Gear_5.png","Type":5,"Class":1},{"Id":6,"Name":"Gloves","Image":"Gear_6.png","Type":6,"Class":1},)"
      R"({"Id":11,"Name":"Great Sword","Image":"Gear_11.png","Type":1,"Class":1}])");
  // Gear 1 lists the attribute that unlocks at quality 4 before the one that unlocks at quality 1,
  // so row order is not unlock order. At level 20 the formulas give 4 and 50.
  ProvideTable<DF_GearAttributeValue>(
      R"([{"GearId":1,"AttributeValues":[{"UnlockGearQualityId":4,"GearAttributeId":8,"ValueByLevelFormula":"2+level/10"},)"
      R"({"UnlockGearQualityId":1,"GearAttributeId":3,"ValueByLevelFormula":"10+2*level"}]},)"
      R"({"GearId":2,"AttributeValues":[]},{"GearId":3,"AttributeValues":[]},{"GearId":4,"AttributeValues":[]},)"
      R"({"GearId":5,"AttributeValues":[]},{"GearId":6,"AttributeValues":[]},{"GearId":11,"AttributeValues":[]}])");
  ProvideTable<DF_GearQuality>(
      R"([{"Id":1,"Name":"Normal","Image":"GearQuality_1.png","MaxLevel":20,"MultiplyFactor":1},)"
      R"({"Id":2,"Name":"Good","Image":"GearQuality_2.png","MaxLevel":30,"MultiplyFactor":1.25},)"
      R"({"Id":3,"Name":"Rare","Image":"GearQuality_3.png","MaxLevel":40,"MultiplyFactor":1.6},)"
      R"({"Id":4,"Name":"Epic","Image":"GearQuality_4.png","MaxLevel":50,"MultiplyFactor":2},)"
      R"({"Id":5,"Name":"Legendary","Image":"GearQuality_5.png","MaxLevel":60,"MultiplyFactor":2.5}])");
  ProvideTable<DF_GearAttribute>(
      R"([{"Id":1,"Name":"HP","Title":"HP title"},{"Id":3,"Name":"ATK","Title":"ATK title"},)"
      R"({"Id":8,"Name":"ATK %","Title":"ATK % title","IsPercent":true}])");
  ProvideTable<DF_Monster>(
      R"([{"Id":1,"Name":"Slime","Image":"Monster_1.png"},{"Id":2,"Name":"Golem","Image":"Monster_2.png"}])");
  ProvideTable<DF_MonsterAttribute>(R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"Speed"},{"Id":3,"Name":"ATK"}])");
  // Slime lists speed ahead of HP, so HP has to be found by its attribute id and not by place; at
  // level 3 it comes to 3000.
  ProvideTable<DF_MonsterAttributeValue>(
      R"([{"MonsterId":1,"Attributes":[{"AttributeId":2,"AttributeValueFormula":"2"},{"AttributeId":1,"AttributeValueFormula":"1000*level"}]},)"
      R"({"MonsterId":2,"Attributes":[{"AttributeId":3,"AttributeValueFormula":"50"}]}])");
}

// The order matters: the base makes the data root, the tables are provided before they are loaded,
// and the content is registered before services are made from it.
void ItemWidgetsTest::SetUp() {
  RulesTest::SetUp();
  ProvidePictureTables();
  LoadTables();
  harness_.Await(Root().TDBattleManager.LoadDatabaseData());
  // The flag is shared by the whole process, so it is reset here and again in TearDown; a case
  // neither inherits it nor passes it on.
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  content::RegisterFoundationContent();
  content::RegisterGamedataContent();
  content::InstantiateFoundationServices();
  for (const std::string& address : PictureAddresses()) {
    // The sprite is named after its address, which is what Picture later reads back.
    engine::AssetCatalog::OverrideSprite(address, engine::Sprite{address});
  }
  screen = engine::CreateCanvas("Screen", engine::RenderMode::ScreenSpaceOverlay);
}

void ItemWidgetsTest::TearDown() {
  // The screen is still null if SetUp stopped before its last step. Destroying the canvas takes
  // along the widgets that Make placed under it.
  if (screen) engine::Destroy(screen->gameObject());
  // Gives the destroyed widgets frames in which to hand back their loads before the handles are
  // counted.
  harness_.RunFrames(2);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
  EXPECT_EQ(harness_.CountLogs(engine::LogType::Exception), 0);
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  RulesTest::TearDown();
}

// The list passed on is built from this call alone, so a case names all its heroes at once.
void ItemWidgetsTest::Unlock(const std::vector<Owned>& heroes) {
  std::vector<std::shared_ptr<Palvex::GameData::Data::UnlockedHero>> records;
  for (const auto& h : heroes) {
    records.push_back(
        std::make_shared<Palvex::GameData::Data::UnlockedHero>(h.unlockedHeroId, h.heroId, h.level, h.star,
                                                               std::vector<Palvex::GameData::Data::HeroAttribute>{}));
  }
  Heroes().SetUnlockedHeroes(records);
}

std::string ItemWidgetsTest::Picture(const engine::Image* image) { return image->spriteName(); }

// Looks at the whole chain of parents, so a widget that is itself switched on counts as hidden
// under a parent that is off.
bool ItemWidgetsTest::Shown(const engine::Component* c) { return c->gameObject()->activeInHierarchy(); }

// At two item frames per rendered frame, five frames cover a grid of up to ten items; a longer
// build needs its own RunFrames.
void ItemWidgetsTest::Settle() { harness_.RunFrames(5); }

std::vector<size_t> ItemWidgetsTest::CountPerFrame(const std::function<size_t()>& count, int frames) {
  // The count before the first frame shows what the starting call did by itself.
  std::vector<size_t> out = {count()};
  for (int i = 0; i < frames; ++i) {
    harness_.Frame();
    out.push_back(count());
  }
  return out;
}

void ItemWidgetsTest::Tap(const engine::Component* target) {
  input.Click(target);
  // Without this wait a second tap straight after the first would still meet the click lock.
  harness_.Advance(0.3);
}

}  // namespace gamedata_test
