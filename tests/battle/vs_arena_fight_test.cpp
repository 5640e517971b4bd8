// The arena fight from its start call to the result claim at the fixture server: the arena calls
// before the fight, daily quest 9 counted before the claim, the victory popup with the claim's
// stars (none after a claim that did not succeed, the popup still there to close) and the defeat
// popup, each closed through the real ray cast back to the arena scene; giving up claims nothing.
//
// Proof digests, computed with md5sum over the proof texts token ":" salts ":" winner ":" count:
//   printf '%s' 'tok-arena:crystal,harbor,kingdom:atk:6' | md5sum -> 315e4e684ef5399715d3af107ef7a980
//   printf '%s' 'tok-arena:crystal,harbor,kingdom:def:6' | md5sum -> ea8b326282482f249d6ee16a3b980010
#include <gtest/gtest.h>

#include "gamedata/managers/quest_manager.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::ArenaBattleDefeat;
using Palvex::VSBattle::ArenaBattleVictory;

class ArenaFightTest : public VSViewFixture {
 protected:
  static std::string ArenaClaim(const char* winner, const char* hash) {
    auto body = nlohmann::json::parse(ClaimBody(winner, 6, hash));
    body["opponent_id"] = 77;
    return body.dump();
  }
};

TEST_F(ArenaFightTest, AWonFightClaimsAtkWithEveryHeroAliveAndShowsTheServersStars) {
  struct Case {
    int status;
    int32_t stars;         // lit on the victory popup
    const char* closeTap;  // what the person taps to leave
    int32_t scene;         // and where that leads
  };
  // 400: the toast, the popup without stars. 500: the connection's alert in front, whose OK
  // reloads the application.
  for (const Case& c : {Case{200, 3, "BtnClose", 9}, Case{400, 0, "BtnClose", 9}, Case{500, 0, "OK", 0}}) {
    SCOPED_TRACE(c.status);
    server.ClearRequests();
    Data()->QuestManager.DailyQuestCycle.Quests = {{9, false, 0}};
    lobbyLoads.clear();
    scene0Loads = 0;
    StartArena(Strength::Strong);
    // The claim is answered late, so what the client did before sending it can be seen.
    server.Route("POST", "arena/claim_battle_result",
                 Answer::Json(c.status,
                              c.status == 200 ? R"({"star":3,"arena_history_id":41})" : api_test::ErrorBody(150))
                     .After(0.3));
    LoadBattle();
    // Both arena calls were answered before the fight began.
    EXPECT_EQ(server.Requests("POST", "arena/refresh_opponents").size(), 1u);
    EXPECT_EQ(Gets("arena/get_battle_wait_time"), 1u);
    ASSERT_TRUE(harness.RunUntil([&] { return !server.Requests("POST", "arena/claim_battle_result").empty(); }, 120));
    EXPECT_EQ(QuestActions(), 1);  // counted before the server was asked
    FinishFight();
    const auto claims = Claims("arena/claim_battle_result");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], nlohmann::json::parse(ArenaClaim("atk", "315e4e684ef5399715d3af107ef7a980")));
    ArenaBattleVictory* victory = PopupContent<ArenaBattleVictory>();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->starsUI->Star(), c.stars);
    // The close button does nothing until the entrance has played.
    auto person = Person();
    person.Tap(c.closeTap);
    person.Wait(0.5);
    EXPECT_EQ(lobbyLoads[9] + scene0Loads, c.scene == 0 ? 1 : 0);
    if (c.scene != 0) {
      person.Wait(2);
      person.Tap(c.closeTap);
      ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[9] == 1; }, 5));
    }
    ClosePopups();
  }
}

TEST_F(ArenaFightTest, ALostFightClaimsDefWithTheOpponentsHeroesAliveAndTheDefeatLeadsBackToTheArena) {
  StartArena(Strength::Weak);
  server.Route("POST", "arena/claim_battle_result", Answer::Json(200, R"({"star":0,"arena_history_id":42})"));
  LoadBattle();
  FinishFight();
  const auto claims = Claims("arena/claim_battle_result");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0], nlohmann::json::parse(ArenaClaim("def", "ea8b326282482f249d6ee16a3b980010")));
  EXPECT_EQ(QuestActions(), 1);
  EXPECT_NE(PopupContent<ArenaBattleDefeat>(), nullptr);
  CloseThePopupInto(9, 2);
}

}  // namespace
}  // namespace battle_test
