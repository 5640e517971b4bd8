// The checks catch the faults they are for: each case breaks one thing in an otherwise sound set
// of tables (the authored database) and expects the problem reported under its table.
#include <functional>
#include <set>
#include <string>

#include "engine/content/sprite_list.h"
#include "tests/tools/tables_test_util.h"
#include "tools/tables/checks.h"
#include "tools/tables/table_images.h"
#include "tools/tables/table_set.h"

namespace {

using namespace Palvex::TablesTool;
namespace Data = Palvex::GameData::Data;
using namespace tables_test;

// The authored tables are loaded and checked once, on the first call, and then shared by the tests
// that start from sound tables. The reference is const, so a test that breaks something copies the
// set first. The lambda returns a value, which rules out ASSERT here: with EXPECT, unsound tables
// are reported once, by whichever test calls first, and the run goes on.
const TableSet& Baseline() {
  static const TableSet set = [] {
    FolderSource source(SourceDir() / "data" / "tables");
    Report report;
    TableSet t = LoadTables(source, report);
    CheckTables(t, report);
    EXPECT_TRUE(report.Ok()) << "the baseline tables should be sound:\n" << report.Text();
    return t;
  }();
  return set;
}

// The table name must match exactly, while the message need only contain the text, so a case can
// quote just the telling part. Other issues in the report are passed over; a test that wants no
// extra issues has to count them itself.
bool Reported(const Report& r, std::string_view table, std::string_view text) {
  for (const auto& i : r.Issues()) {
    if (i.table == table && i.message.find(text) != std::string::npos) return true;
  }
  return false;
}

// Returns a reference into the set's own rows, so assigning through it changes the table; it must
// not be kept across adding or erasing rows. Row cannot be deduced from a lambda passed as
// std::function, so callers name it. The first match wins.
template <class Row>
Row& Find(TableSet& t, std::function<bool(const Row&)> which) {
  for (auto& r : t.MutableRows<Row>()) {
    if (which(r)) return r;
  }
  // There is no row to refer to. Throwing makes a case fail loudly when the authored data no
  // longer has the row it wants to break.
  throw std::runtime_error("fixture row not found");
}

// One fault: breakIt changes a private copy of the sound tables, and the check must then report an
// issue under the table named here whose message contains the expected text. The what text only
// labels a failure.
struct Case {
  const char* what;
  std::function<void(TableSet&)> breakIt;
  const char* table;
  const char* expected;
};

TEST(TablesCheck, ReportsEachBrokenRuleUnderItsTable) {
  // Many cases pick rows by position or by an authored id, and the expected texts carry numbers
  // from the data, so changes to the tables may need changes here. For example, cutting the last
  // MaxLevel to 58 leaves levels 59 and 60 without experience, hence "59 to 60" in the message.
  const Case cases[] = {
      {"a skill of a hero that does not exist",
       [](TableSet& t) { Find<Data::DF_Skill>(t, [](auto& s) { return s.Id == 7; }).HeroId = 99; }, "Skill",
       "hero 99 has no row"},
      {"a chapter reward naming a gear that does not exist",
       [](TableSet& t) { t.MutableRows<Data::DF_ChapterReward>()[0].BonusGoods.Gears.push_back({999, 1, 1}); },
       "ChapterReward", "gear 999 has no row"},
      {"a shown monster that does not fight in the chapter",
       [](TableSet& t) { t.MutableRows<Data::DF_ChapterMonster>()[0].Monsters.push_back({3, 1}); }, "ChapterMonster",
       "does not fight in the chapter"},
      {"hero levels without a level-up cost",
       [](TableSet& t) { t.MutableRows<Data::DF_HeroLevelUpResource>().pop_back(); }, "HeroLevelUpResource",
       "no row covers hero level 51 to 60"},
      {"a star without its player level",
       [](TableSet& t) {
         std::erase_if(t.MutableRows<Data::DF_HeroStarUpPlayerLevel>(), [](auto& r) { return r.Star == 7; });
       },
       "HeroStarUpPlayerLevel", "no row for star 7"},
      {"player levels without experience",
       [](TableSet& t) { t.MutableRows<Data::DF_PlayerLevelUpExp>().back().MaxLevel = 58; }, "PlayerLevelUpExp",
       "no row covers player level 59 to 60"},
      {"a monster formula that does not parse",
       [](TableSet& t) { t.MutableRows<Data::DF_MonsterAttributeValue>()[0].Attributes[0].AttributeValueFormula = "90*(1+"; },
       "MonsterAttributeValue", "does not parse"},
      {"a hero formula reading a variable its rule does not pass",
       [](TableSet& t) { t.MutableRows<Data::DF_HeroAttributeValue>()[0].Attributes[0].AttributeValueFormula = "400+40*lvl"; },
       "HeroAttributeValue", "reads \"lvl\""},
      {"a critical-damage formula reading itself",
       [](TableSet& t) {
         // Index 5 is the sixth attribute of the first row, so the case depends on that row's
         // order. The formula also reads ATK, but the expected message names only the attribute's
         // reading of itself.
         t.MutableRows<Data::DF_HeroAttributeValue>()[0].Attributes[5].AttributeValueFormula = "CRIT_DMG+ATK";
       },
       "HeroAttributeValue", "reads \"CRIT_DMG\""},
      {"a cost that falls as the level rises",
       [](TableSet& t) { t.MutableRows<Data::DF_HeroLevelUpResource>()[1].Resources[0].AmountByLevelFormula = "10*level"; },
       "HeroLevelUpResource", "the cost falls"},
      {"a tutorial without a key step",
       [](TableSet& t) {
         // The flag is cleared on every step of tutorial 6, because a single key step left
         // standing would satisfy the rule.
         for (auto& s : t.MutableRows<Data::DF_TutorialStep>()) {
           if (s.TutorialId == 6) s.IsKey = false;
         }
       },
       "TutorialStep", "tutorial 6 has no key step"},
      {"a step named apart from what the screens queue",
       [](TableSet& t) { Find<Data::DF_TutorialStep>(t, [](auto& s) { return s.Id == 5; }).Name = "FightChapter1_Drag2"; },
       "TutorialStep", "step 5 should be named FightChapter1_DragHero2"},
      {"a repeated dictionary key",
       [](TableSet& t) { t.MutableRows<Data::DF_Hero>().push_back(t.MutableRows<Data::DF_Hero>()[0]); }, "Hero",
       "Id 1 is repeated"},
      {"a hero without its star-up row",
       [](TableSet& t) { std::erase_if(t.MutableRows<Data::DF_HeroStarUpResource>(), [](auto& r) { return r.HeroId == 5; }); },
       "HeroStarUpResource", "hero 5 has no star-up row"},
      {"an attribute named apart from what the battle reads",
       [](TableSet& t) { t.MutableRows<Data::DF_HeroAttribute>()[1].Name = "AtkSpeed"; }, "HeroAttribute",
       "the battle rules read it as \"ATK_Speed\""},
      {"a spell without the placeholder its rule reads",
       [](TableSet& t) {
         // Only the value formatted as {3} loses its placeholder. The other values of skill 4 stay
         // as authored, so the complaint can be tied to {3}.
         for (auto& v : Find<Data::DF_SkillAttributeValue>(t, [](auto& r) { return r.SkillId == 4; }).AttributeValues) {
           if (v.Format == "{3}") v.Format = "";
         }
       },
       "SkillAttributeValue", "needs a value with placeholder {3}"},
      {"a wave naming a spawn point the chapter does not enable",
       [](TableSet& t) { t.MutableRows<Data::DF_ChapterPlay>()[0].MonsterWaves[0].MonsterGenerators[0].MapSource = "Source9"; },
       "ChapterPlay", "spawn point \"Source9\" is not enabled"},
      {"a missing configuration key",
       [](TableSet& t) {
         std::erase_if(t.MutableRows<Data::DF_SystemConfig>(), [](auto& r) { return r.Name == "MemorySpherePerUse"; });
       },
       "SystemConfig", "key \"MemorySpherePerUse\" is missing"},
      {"a missing feature row",
       [](TableSet& t) { std::erase_if(t.MutableRows<Data::DF_FeatureUnlock>(), [](auto& r) { return r.Id == 9; }); },
       "FeatureUnlock", "no row for feature 9"},
      {"an arena tier leaving a gap of ranks",
       [](TableSet& t) { t.MutableRows<Data::DF_ArenaRankTier>()[2].From = 5; }, "ArenaRankTier", "starts at rank 5"},
      {"an achievement ladder that cannot be climbed in steps",
       [](TableSet& t) { t.MutableRows<Data::DF_AchieveMilestoneRange>()[0].MilestoneRanges[1].To = 22; },
       "AchieveMilestoneRange", "reachable in steps"},
  };
  // Each case gets a fresh copy and a fresh report, so one fault cannot hide or cause another's.
  // The expected issue only has to be among those reported, since one change may break several
  // rules at once.
  for (const auto& c : cases) {
    TableSet t = Baseline();
    c.breakIt(t);
    Report report;
    CheckTables(t, report);
    EXPECT_TRUE(Reported(report, c.table, c.expected))
        << c.what << ": expected \"" << c.expected << "\" under " << c.table << ", got:\n" << report.Text();
  }
}

// A passive skill attribute that is no percent changes its hero attribute by its value (a flat
// change), which the hero rules support: the check accepts it.
TEST(TablesCheck, APassiveAttributeThatIsNoPercentIsSound) {
  // Here the whole report has to be empty, not just free of one message, so the flat change must
  // upset no other check either.
  TableSet t = Baseline();
  Find<Data::DF_SkillAttribute>(t, [](auto& a) { return a.Id == 8; }).IsPercent = false;
  Report report;
  CheckTables(t, report);
  EXPECT_TRUE(report.Ok()) << report.Text();
}

// A picture a row names that the sprites list lacks would fail to load in every widget that shows
// the row: the check reports it under the row's table.
TEST(TablesCheck, ReportsPicturesMissingFromTheSpritesList) {
  // Addresses are gathered as full strings, so a picture in the wrong folder counts as missing
  // even when its file name is right.
  std::set<std::string> listed;
  for (const auto& e : engine::ParseSpriteList(ReadFile(SourceDir() / "data" / "sprites.json"), "data/sprites.json")) {
    listed.insert(e.address);
  }
  const Case cases[] = {
      {"a new hero whose picture is not listed",
       [](TableSet& t) {
         // The row is copied by value and given an unused id before it is added. Hero 26 gets no
         // skills or attribute rows, which does not matter because this test runs only the picture
         // check.
         Data::DF_Hero hero = t.Rows<Data::DF_Hero>()[0];
         hero.Id = 26;
         hero.Image = "Assets/Sprites/Heroes/Hero_26.png";
         t.MutableRows<Data::DF_Hero>().push_back(hero);
       },
       "Hero", "row 26 Image: \"Assets/Sprites/Heroes/Hero_26.png\" is not in the sprites list"},
      {"an opened chest's picture misspelt",
       [](TableSet& t) { Find<Data::DF_Chest>(t, [](auto& c) { return c.Id == 2; }).OpenImage = "Chest_02_Open.png"; },
       "Chest", "row 2 OpenImage: \"Chest_02_Open.png\""},
      {"a map background moved to another folder",
       [](TableSet& t) { t.MutableRows<Data::DF_MapBackground>()[0].Image = "Assets/Maps/Map_01.png"; },
       "MapBackground", "\"Assets/Maps/Map_01.png\" is not in the sprites list"},
  };
  // The unbroken tables must pass first; a picture already missing from the list would also spoil
  // the count of one issue expected of each case below.
  Report sound;
  CheckImagesListed(Baseline(), listed, sound);
  EXPECT_TRUE(sound.Ok()) << sound.Text();
  for (const auto& c : cases) {
    TableSet t = Baseline();
    c.breakIt(t);
    Report report;
    CheckImagesListed(t, listed, report);
    EXPECT_TRUE(Reported(report, c.table, c.expected)) << c.what << ", got:\n" << report.Text();
    // One wrong picture must give exactly one issue, so neither a double report nor a complaint
    // about an untouched row gets through.
    EXPECT_EQ(report.Issues().size(), 1u) << report.Text();
  }
}

// These cases feed JSON text straight to the reader, without files or the cross-table checks, to
// show that faults are caught while reading and that the message gives the path to the faulty
// member.
TEST(TablesCheck, ReadingReportsMisspeltMembersAndBrokenTexts) {
  struct TextCase {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;
  };
  // Expected paths count rows from zero, so the first hero's bad member is Heroes[0].Qualty. A raw
  // string ends at the first )", so the text of the "not JSON" case is {"Gems":[ with its array
  // left open.
  const TextCase cases[] = {
      {"a misspelt row member", "Hero", R"({"Heroes":[{"Id":1,"Name":"A","Qualty":1}]})", "unknown member Heroes[0].Qualty"},
      {"a misspelt nested member", "ChapterReward",
       R"({"ChapterRewards":[{"ChapterId":1,"BaseGoods":{"Resources":[{"ResourceId":2,"ResourceSubTypeId":0}]}}]})",
       "unknown member ChapterRewards[0].BaseGoods.Resources[0].ResourceSubTypeId"},
      {"the wrapper member named after the file", "Hero", R"({"Hero":[]})", "has no member \"Heroes\""},
      {"text that is not JSON", "Gem", R"({"Gems":[)", "not JSON"},
      {"a text where a number belongs", "Gem", R"({"Gems":[{"Id":"one"}]})", "should be a number"},
  };
  for (const auto& c : cases) {
    TableSet t;
    Report report;
    ReadTableText(c.file, c.text, t, report);
    EXPECT_TRUE(Reported(report, c.file, c.expected)) << c.what << ", got:\n" << report.Text();
  }
  // A sound text reads cleanly.
  TableSet t;
  // Unlike the cases above, this one also checks the return value, and then that the number really
  // arrived in the row.
  Report report;
  EXPECT_TRUE(ReadTableText("Gem", R"({"Gems":[{"Id":1,"Name":"G","SuccessRateChange":10}]})", t, report));
  EXPECT_TRUE(report.Ok()) << report.Text();
  // ASSERT stops the test here if the row is missing, because the next line indexes row 0.
  ASSERT_EQ(t.Rows<Data::DF_Gem>().size(), 1u);
  EXPECT_EQ(t.Rows<Data::DF_Gem>()[0].SuccessRateChange, 10);
}

// The folder holds a single table file, so the others are absent. Loading still returns a set, in
// which Loaded tells the tables that were read from the missing ones.
TEST(TablesCheck, ReportsMissingTableFiles) {
  ScratchDir dir;
  // An empty list is enough: a table without rows counts as loaded, not as missing.
  WriteFile(dir.path() / "Gem.json", R"({"Gems":[]})");
  FolderSource source(dir.path());
  Report report;
  const TableSet t = LoadTables(source, report);
  EXPECT_TRUE(t.Loaded("Gem"));
  EXPECT_FALSE(t.Loaded("Hero"));
  EXPECT_TRUE(Reported(report, "Hero", "missing"));
  EXPECT_FALSE(Reported(report, "Gem", "missing"));
}

}  // namespace
