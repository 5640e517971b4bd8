// The authored game database (data/tables): every file reads through its wrapper record with no
// unknown member, every check of the tool passes, and the game holds together as designed.
#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "engine/content/sprite_list.h"
#include "engine/math/expression.h"
#include "tests/tools/tables_test_util.h"
#include "tools/tables/checks.h"
#include "tools/tables/table_images.h"
#include "tools/tables/table_set.h"
#include "tools/tables/table_texts.h"

namespace {

using namespace Palvex::TablesTool;
namespace Data = Palvex::GameData::Data;
namespace Tables = Palvex::GameData::Tables;
using namespace tables_test;

fs::path TablesDir() { return SourceDir() / "data" / "tables"; }

const TableSet& Authored() {
  static const TableSet set = [] {
    FolderSource source(TablesDir());
    Report report;
    TableSet t = LoadTables(source, report);
    EXPECT_TRUE(report.Ok()) << report.Text();
    return t;
  }();
  return set;
}

double Eval(const std::string& formula, std::initializer_list<std::pair<std::string_view, double>> vars) {
  engine::Expression e(formula, engine::ExpressionSyntax::DecimalComma);
  return e.Evaluate(vars);
}

TEST(TablesData, EveryTableReadsAndPassesEveryCheck) {
  FolderSource source(TablesDir());
  Report report;
  const TableSet tables = LoadTables(source, report);
  CheckTables(tables, report);
  EXPECT_TRUE(report.Ok()) << report.Text();
  for (const auto& t : Tables::kCatalogue) EXPECT_TRUE(tables.Loaded(t.file)) << t.file;
}

TEST(TablesData, TheFolderHoldsExactlyTheCatalogue) {
  std::set<std::string> files, expected;
  for (const auto& e : fs::directory_iterator(TablesDir())) files.insert(e.path().filename().string());
  for (const auto& t : Tables::kCatalogue) expected.insert(std::string(t.file) + ".json");
  EXPECT_EQ(files, expected);
}

TEST(TablesData, HoldsTheGameItIsDesignedAs) {
  const auto& t = Authored();
  const auto& config = t.Rows<Data::DF_SystemConfig>();
  auto max = std::find_if(config.begin(), config.end(), [](auto& r) { return r.Name == "MaxPlayerLevel"; });
  ASSERT_NE(max, config.end());
  EXPECT_GE(std::stoi(max->Value), 50);

  const auto& heroes = t.Rows<Data::DF_Hero>();
  EXPECT_GE(heroes.size(), 8u);
  std::set<int32_t> qualities, categories;
  for (const auto& h : heroes) {
    qualities.insert(h.Quality);
    categories.insert(h.Category);
  }
  EXPECT_EQ(qualities, (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(categories, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  // Every skill id the battles name exists: three per hero, campaign, arena and passive.
  EXPECT_EQ(t.Rows<Data::DF_Skill>().size(), 75u);

  int32_t campaignOne = 0;
  std::set<int32_t> campaigns;
  std::map<int32_t, int32_t> actCampaign;
  for (const auto& a : t.Rows<Data::DF_Act>()) actCampaign[a.Id] = a.CampaignId;
  for (const auto& c : t.Rows<Data::DF_Chapter>()) {
    campaigns.insert(actCampaign[c.ActId]);
    if (actCampaign[c.ActId] == 1) ++campaignOne;
  }
  EXPECT_GE(campaignOne, 20);
  EXPECT_EQ(campaigns, (std::set<int32_t>{1, 2}));
  // The boss castles fight the big monsters.
  for (const auto& b : t.Rows<Data::DF_BossCastleMonster>()) {
    EXPECT_GE(b.Monsters.at(0).MonsterId, 23);
    EXPECT_LE(b.Monsters.at(0).MonsterId, 29);
  }
}

TEST(TablesData, ListsTheTextsTheEnglishTableMustHold) {
  const auto keys = LocalisationKeys(Authored());
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  for (const char* k : {"Ember Knight", "Lava Circle", "ATK Speed", "Gold", "Wooden Chest", "Light Campaign",
                        "Complete {0} chapters of the Light Campaign", "Drag your second hero onto a pedestal."}) {
    EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), std::string(k))) << k;
  }
}

// The sprites list holds exactly the pictures the game names: the tables' image columns and the
// sprite constants of the layers' addresses.h files (every ".png" literal there), so a row or a
// constant without its picture, or a picture nothing names, fails here.
TEST(TablesData, TheSpritesListHoldsEveryPictureTheTablesAndTheCodeName) {
  std::set<std::string> listed, named;
  for (const auto& e : engine::ParseSpriteList(ReadFile(SourceDir() / "data" / "sprites.json"), "data/sprites.json")) {
    listed.insert(e.address);
  }
  for (const auto& use : ImageAddresses(Authored())) named.insert(use.address);
  const std::regex literal(R"re("([^"]+\.png)")re");
  size_t fromCode = 0;
  // Every addresses.h of the game's code: the build folders, tests, benchmarks, tools and data are
  // not searched.
  for (auto it = fs::recursive_directory_iterator(SourceDir()); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && it.depth() == 0 &&
        (name.starts_with(".") || name.starts_with("build") || name == "tests" || name == "bench" || name == "tools" ||
         name == "data")) {
      it.disable_recursion_pending();
      continue;
    }
    if (name != "addresses.h") continue;
    const std::string addresses = ReadFile(it->path());
    for (auto m = std::sregex_iterator(addresses.begin(), addresses.end(), literal); m != std::sregex_iterator(); ++m) {
      named.insert((*m)[1].str());
      ++fromCode;
    }
  }
  EXPECT_GE(fromCode, 1u);  // "HeroShard_NoSpecify.png"
  std::vector<std::string> unlisted, unnamed;
  std::set_difference(named.begin(), named.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
  std::set_difference(listed.begin(), listed.end(), named.begin(), named.end(), std::back_inserter(unnamed));
  EXPECT_EQ(unlisted, std::vector<std::string>{}) << "named but not in data/sprites.json";
  EXPECT_EQ(unnamed, std::vector<std::string>{}) << "in data/sprites.json but named nowhere";
}

// A new player wins chapter 1 with the three starting heroes (1 to 3, level 1, star 1): each of
// them alone kills any chapter-1 monster while it walks across the hero's reach, and together
// they kill monsters faster than a spawn point releases them.
TEST(TablesData, StartingHeroesWinTheFirstChapter) {
  const auto& t = Authored();
  std::map<int32_t, const Data::DF_HeroAttributeValue*> heroAttrs;
  for (const auto& h : t.Rows<Data::DF_HeroAttributeValue>()) heroAttrs[h.HeroId] = &h;
  auto heroValue = [&](int32_t hero, int32_t attr) {
    for (const auto& a : heroAttrs.at(hero)->Attributes) {
      if (a.AttributeId == attr) return Eval(a.AttributeValueFormula, {{"level", 1}, {"star", 1}});
    }
    ADD_FAILURE() << "hero " << hero << " lacks attribute " << attr;
    return 0.0;
  };
  std::map<int32_t, const Data::DF_MonsterAttributeValue*> monsterAttrs;
  for (const auto& m : t.Rows<Data::DF_MonsterAttributeValue>()) monsterAttrs[m.MonsterId] = &m;
  auto monsterValue = [&](int32_t monster, int32_t level, int32_t attr) {
    for (const auto& a : monsterAttrs.at(monster)->Attributes) {
      if (a.AttributeId == attr) return Eval(a.AttributeValueFormula, {{"level", static_cast<double>(level)}});
    }
    return 0.0;
  };
  const auto& play = *std::find_if(t.Rows<Data::DF_ChapterPlay>().begin(), t.Rows<Data::DF_ChapterPlay>().end(),
                                   [](auto& p) { return p.ChapterId == 1; });
  double teamDps = 0;
  for (int32_t hero : {1, 2, 3}) teamDps += heroValue(hero, 3) * heroValue(hero, 2);
  for (const auto& wave : play.MonsterWaves) {
    for (const auto& g : wave.MonsterGenerators) {
      for (const auto& m : g.Monsters) {
        const double hp = monsterValue(m.MonsterId, m.MonsterLevel, 1);
        const double speed = monsterValue(m.MonsterId, m.MonsterLevel, 2);
        const double taken = 100 / (monsterValue(m.MonsterId, m.MonsterLevel, 3) + 100);  // DEF
        for (int32_t hero : {1, 2, 3}) {
          const double crossing = 2 * heroValue(hero, 8) / speed;
          EXPECT_GE(heroValue(hero, 3) * heroValue(hero, 2) * taken * crossing, 1.2 * hp)
              << "hero " << hero << " against monster " << m.MonsterId;
        }
        EXPECT_GE(teamDps * taken * m.ReleaseTimeGap / 1000.0, hp) << "monster " << m.MonsterId;
      }
    }
  }
}

}  // namespace
