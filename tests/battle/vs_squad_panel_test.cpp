// The squad set-up panel and its opponent variants, on the lobby screen's parts, with the authored
// database and every tap through the real ray cast: adds fill the lowest empty slot, removes keep
// the other slots, a full squad takes nobody (the add hook still runs), the power label, the save
// sent to the fixture server only for a squad that differs from the saved one, and the opponent
// frames (rebuilt on every call, entry i in holder i, deaf to taps).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/vs/lobby/vs_squad_opponent_ui.h"
#include "content/battle_vs/squad_lobby_parts.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::GUI::Common::HeroFrameSmall;
using Palvex::VSBattle::VSSquadOpponentHeroUI;
using Palvex::VSBattle::VSSquadOpponentMonsterAmountUI;
using Palvex::VSBattle::VSSquadOpponentMonsterHPUI;
using Palvex::VSBattle::VSSquadOpponentMonsterUI;
using Palvex::VSBattle::VSSquadUI;
namespace lobby = content::squad_lobby;

// Counts the two hooks.
class CountingPanel : public VSSquadOpponentHeroUI {
 public:
  void AfterInit() override { ++afterInit; }
  void AfterOnClickToAddSquad() override { ++afterAdd; }
  int afterInit = 0;
  int afterAdd = 0;
};

class SquadPanelTest : public VSViewFixture {
 protected:
  SquadPanelTest() { screen = ScreenCanvas()->transform(); }

  // The panel with opponent heroes 11 and 12, power 4321, over the unlocked heroes 101 ... `heroes`.
  CountingPanel* Panel(int32_t heroes, const std::vector<SquadPosition>& squad) {
    GiveHeroes(heroes, Strength::Strong);
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<CountingPanel>();
    lobby::SquadPanel(panel, screen);
    panel->opponentSquadPositions = lobby::OpponentHolders(screen, 3);
    panel->textPowerOpponent = lobby::OpponentPower(screen);
    panel->Init(squad, {{11, 1, 5, 1}, {12, 2, 6, 2}}, 4321);
    harness.RunFrames(2);
    return panel;
  }
  // The pick-list frame of an unlocked hero.
  static HeroFrameSmall* Listed(const VSSquadUI* panel, int32_t unlockedHeroId) {
    for (const auto& f : panel->notSquadHeroFrames) {
      if (f && f->UnlockedHeroId == unlockedHeroId) return f.get();
    }
    return nullptr;
  }
  // The hero in each slot (0 for an empty one).
  static std::vector<int32_t> Slots(const VSSquadUI* panel) {
    std::vector<int32_t> slots(panel->squadHeroePositions.size(), 0);
    for (const SquadPosition& p : panel->CurrentSquad()) slots[static_cast<size_t>(p.Position - 1)] = p.UnlockedHeroId;
    return slots;
  }
  // A finger on a frame; the app-wide click lock lets go before the next tap.
  void Tap(const engine::Component* target) {
    input.Click(target);
    harness.Advance(0.2);
  }
  void TapListed(const VSSquadUI* panel, int32_t unlockedHeroId) {
    HeroFrameSmall* frame = Listed(panel, unlockedHeroId);
    ASSERT_NE(frame, nullptr);
    Tap(frame);
  }
  void TapSlot(const VSSquadUI* panel, int32_t slot) {
    for (const auto& f : panel->squadHeroFrames) {
      if (f && f->transform()->parent() == panel->squadHeroePositions[static_cast<size_t>(slot - 1)]->transform()) {
        Tap(f.get());
        return;
      }
    }
    FAIL() << "slot " << slot << " is empty";
  }
  static int32_t PowerOf(std::vector<int32_t> unlockedHeroIds) {
    int32_t sum = 0;
    for (int32_t id : unlockedHeroIds) sum += Data()->HeroMng.CalculatePowerUnlockedHero(id);
    return sum;
  }
  // Saves as the lobbies do, the server answering `status`.
  void Save(VSSquadUI* panel, int status = 200) {
    server.Route("POST", "battle/create_battle_vs_fight_squad",
                 Answer::Json(status, status == 200 ? "{}" : api_test::ErrorBody(150)));
    harness.Await(panel->UpdateBattleVSFightSquad());
    Settle();
  }
  std::vector<nlohmann::json> Saves() const { return Bodies("battle/create_battle_vs_fight_squad"); }

  engine::Transform* screen = nullptr;
};

TEST_F(SquadPanelTest, AnAddFillsTheLowestEmptySlotAndARemoveKeepsTheOtherSlots) {
  CountingPanel* panel = Panel(4, {});
  EXPECT_EQ(panel->afterInit, 1);
  EXPECT_EQ(panel->textPower->text(), "0");
  EXPECT_EQ(panel->textPowerOpponent->text(), "4321");
  for (int32_t id : {101, 102, 103, 104}) EXPECT_TRUE(Listed(panel, id)->gameObject()->activeSelf()) << id;

  for (int32_t id : {101, 102, 103}) TapListed(panel, id);
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{101, 102, 103}));
  for (int32_t id : {101, 102, 103}) EXPECT_FALSE(Listed(panel, id)->gameObject()->activeSelf()) << id;
  // The plain sum: the strong heroes' powers run into the millions, so a separator would show.
  const int32_t three = PowerOf({101, 102, 103});
  ASSERT_GT(three, 999);
  EXPECT_EQ(panel->textPower->text(), std::to_string(three));

  TapSlot(panel, 1);
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{0, 102, 103}));
  EXPECT_TRUE(Listed(panel, 101)->gameObject()->activeSelf());
  EXPECT_EQ(panel->textPower->text(), std::to_string(PowerOf({102, 103})));

  TapListed(panel, 104);
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{104, 102, 103}));
  EXPECT_EQ(panel->afterAdd, 4);
  EXPECT_EQ(panel->CountSquadHeroes(), 3);
}

TEST_F(SquadPanelTest, AFullSquadTakesNobodyButTheAddHookStillRuns) {
  CountingPanel* panel = Panel(4, Squad(3));
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_FALSE(Listed(panel, 102)->gameObject()->activeSelf());
  const std::string power = panel->textPower->text();

  TapListed(panel, 104);
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_TRUE(Listed(panel, 104)->gameObject()->activeSelf());
  EXPECT_EQ(panel->textPower->text(), power);
  EXPECT_EQ(panel->afterAdd, 1);
}

TEST_F(SquadPanelTest, TheSquadIsSentOnlyWhenItDiffersFromTheSavedOne) {
  struct Case {
    const char* name;
    std::vector<SquadPosition> saved;
    std::vector<int32_t> removes;  // slots emptied, in order
    std::vector<int32_t> adds;     // heroes added, in order
    const char* sent;              // the body, or null for nothing sent
  };
  const std::vector<SquadPosition> saved = {{101, 1}, {102, 2}, {103, 3}};
  const Case cases[] = {
      {"same heroes, same slots, put there in another order", saved, {1}, {101}, nullptr},
      {"two heroes swapped", saved, {1, 2}, {102, 101},
       R"({"squad":[{"unlocked_hero_id":103,"position":3},{"unlocked_hero_id":102,"position":1},)"
       R"({"unlocked_hero_id":101,"position":2}]})"},
      {"another hero", saved, {3}, {104},
       R"({"squad":[{"unlocked_hero_id":101,"position":1},{"unlocked_hero_id":102,"position":2},)"
       R"({"unlocked_hero_id":104,"position":3}]})"},
      {"nothing saved yet", {}, {}, {103, 101, 102},
       R"({"squad":[{"unlocked_hero_id":103,"position":1},{"unlocked_hero_id":101,"position":2},)"
       R"({"unlocked_hero_id":102,"position":3}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    Data()->VSBattleManager.BattleVSFightSquadPositions = c.saved;
    CountingPanel* panel = Panel(4, c.saved);
    for (int32_t slot : c.removes) TapSlot(panel, slot);
    for (int32_t id : c.adds) TapListed(panel, id);
    Save(panel);
    if (!c.sent) {
      EXPECT_TRUE(Saves().empty());
      EXPECT_EQ(Data()->VSBattleManager.BattleVSFightSquadPositions, c.saved);
    } else {
      ASSERT_EQ(Saves().size(), 1u);
      EXPECT_EQ(Saves()[0], nlohmann::json::parse(c.sent));
      // Stored as sent, ordered by slot.
      std::vector<SquadPosition> stored = panel->CurrentSquad();
      std::sort(stored.begin(), stored.end(), [](auto& a, auto& b) { return a.Position < b.Position; });
      EXPECT_EQ(Data()->VSBattleManager.BattleVSFightSquadPositions, stored);
    }
    engine::Destroy(panel->gameObject());
    engine::Destroy(screen->gameObject());
    screen = ScreenCanvas()->transform();
    harness.RunFrames(1);
  }
}

TEST_F(SquadPanelTest, ARefusedSaveCompletesAndKeepsTheSavedSquad) {
  const std::vector<SquadPosition> saved = {{101, 1}, {102, 2}, {103, 3}};
  Data()->VSBattleManager.BattleVSFightSquadPositions = saved;
  CountingPanel* panel = Panel(4, saved);
  TapSlot(panel, 3);
  TapListed(panel, 104);
  Save(panel, 400);
  EXPECT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Data()->VSBattleManager.BattleVSFightSquadPositions, saved);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Toast:refused"}));  // the transport's reaction
  ExpectOverlaysDown();
}

TEST_F(SquadPanelTest, OpponentHeroFramesIgnoreTaps) {
  CountingPanel* panel = Panel(4, {{101, 1}});
  ASSERT_EQ(panel->opponentSquadheroFrames.size(), 2u);
  HeroFrameSmall* opponent = panel->opponentSquadheroFrames[0].get();
  EXPECT_EQ(opponent->HeroId, 11);
  EXPECT_EQ(opponent->UnlockedHeroId, 0);
  EXPECT_EQ(opponent->transform()->parent(), panel->opponentSquadPositions[0]->transform());
  Tap(opponent);
  Tap(panel->opponentSquadheroFrames[1].get());
  EXPECT_EQ(Slots(panel), (std::vector<int32_t>{101, 0, 0}));
  EXPECT_EQ(panel->afterAdd, 0);
  EXPECT_EQ(panel->opponentSquadheroFrames.size(), 2u);
}

// What the holders show, one `read` of each frame object in holder order (empty holders left out).
template <class Read>
std::vector<std::vector<int32_t>> HolderContents(const std::vector<engine::Ref<engine::GameObject>>& holders, Read read) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& holder : holders) {
    for (engine::Transform* child : holder->transform()->children()) out.push_back(read(child->gameObject()));
  }
  return out;
}

// (monster id, level, amount or HP percent or 0) of each kind of monster frame.
std::vector<int32_t> ReadAmount(engine::GameObject* g) {
  auto* f = g->GetComponent<Palvex::GUI::Common::MonsterFrameWithAmount>();
  return {f->monsterFrame->MonsterId(), f->monsterFrame->Level(), std::stoi(f->textAmount->text())};
}
std::vector<int32_t> ReadHP(engine::GameObject* g) {
  auto* f = g->GetComponent<Palvex::GUI::Common::MonsterFrameWithHP>();
  const auto* bar = f->hPBarUI->slider.get();
  return {f->monsterFrame->MonsterId(), f->monsterFrame->Level(),
          static_cast<int32_t>(std::lround(100 * bar->value() / bar->maxValue()))};
}
std::vector<int32_t> ReadPlain(engine::GameObject* g) {
  auto* f = g->GetComponent<Palvex::GUI::Common::MonsterFrame>();
  return {f->MonsterId(), f->Level(), 0};
}

TEST_F(SquadPanelTest, EachMonsterVariantShowsOnlyItsLastOpponentEntryByEntry) {
  GiveHeroes(3, Strength::Strong);
  namespace addr = Palvex::GUI::Common::Widgets;
  // The second call's Position values are in reverse: entry i still goes into holder i.
  auto run = [&]<class TPanel, class TElement>(const char* prefab, auto setPrefab, auto read,
                                               std::vector<TElement> first, std::vector<TElement> second,
                                               std::vector<std::vector<int32_t>> expected) {
    SCOPED_TRACE(prefab);
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<TPanel>();
    lobby::SquadPanel(panel, screen);
    setPrefab(panel, engine::AssetCatalog::FindPrefab(prefab));
    panel->opponentSquadPositions = lobby::OpponentHolders(screen, 3);
    panel->Init(Squad(3), first);
    harness.RunFrames(1);
    EXPECT_EQ(panel->textPower->text(), std::to_string(PowerOf({101, 102, 103})));
    panel->InitOpponentMonsterSquad(second);
    harness.RunFrames(2);
    EXPECT_EQ(HolderContents(panel->opponentSquadPositions, read), expected);
    EXPECT_EQ(panel->opponentSquadMonsterFrames.size(), second.size());
    EXPECT_THROW(panel->InitOpponentMonsterSquad(std::vector<TElement>(4, second[0])),
                 engine::ArgumentOutOfRangeException);
    EXPECT_EQ(panel->opponentSquadMonsterFrames.size(), second.size());
  };
  using Amounts = Palvex::GameData::Data::MonsterInMapSourceSquadElement;
  using WithHP = Palvex::GameData::Data::MonsterWithHPSquadElement;
  run.operator()<VSSquadOpponentMonsterAmountUI, Amounts>(
      addr::kMonsterFrameWithAmountAddress, [](auto* p, engine::Prefab t) { p->prfMonsterFrame = t; }, ReadAmount,
      {{1, 2, 1, 5, 100}, {2, 2, 2, 6, 100}, {3, 2, 3, 7, 100}}, {{4, 3, 2, 9, 100}, {5, 4, 1, 8, 100}},
      {{4, 3, 9}, {5, 4, 8}});
  run.operator()<VSSquadOpponentMonsterHPUI, WithHP>(
      addr::kMonsterFrameWithHPAddress, [](auto* p, engine::Prefab t) { p->prfMonsterFrameWithHP = t; }, ReadHP,
      {{6, 10, 1, 100}}, {{7, 12, 1, 60}}, {{7, 12, 60}});
  run.operator()<VSSquadOpponentMonsterUI, WithHP>(
      addr::kMonsterFrameAddress, [](auto* p, engine::Prefab t) { p->prfMonsterFrame = t; }, ReadPlain,
      {{8, 1, 1, 100}, {9, 1, 2, 100}}, {{10, 2, 2, 100}}, {{10, 2, 0}});
}

}  // namespace
}  // namespace battle_test
