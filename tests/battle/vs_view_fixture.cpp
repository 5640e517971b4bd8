/*
 * Prepares a squad battle, drives it and reads back what came of it. The constructor loads the
 * tables and plants the player's data; a Start method then gives heroes and a squad, routes the
 * server's answers, makes the start call and sets ModeFight, all before LoadBattle loads the
 * scene. FinishFight runs the fight to its end, after which the tap helpers leave for a lobby. The
 * steps meet in the shared Data() managers and the fixture server, so lineUp and unlockedSkills
 * have to be filled before a Start method reads them.
 */
#include "tests/battle/vs_view_fixture.h"

#include "tests/battle/td_fixture.h"

namespace battle_test {

VSViewFixture::VSViewFixture() {
  Palvex::Common::AESEncrypt::SetKeyText("Battle-Tests-Database-Key-000042");
  content::RegisterGamedataContent();
  content::RegisterBattleContent();
  content::RegisterBattleVSContent();
  engine::RegisterSpriteList(ReadSourceFile("data/sprites.json"), "data/sprites.json");
  ProvideAuthoredTables();
  using namespace Palvex::GameData;
  LocalDataManager& root = *Data();
  // All eight databases finish loading before the three caches are read, and the player's level,
  // quest and resources are set after both, so that these loads cannot overwrite them.
  harness.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.TutorialManager.LoadDatabaseData(),
                                 root.PlayerManager.LoadDatabaseData(), root.TDBattleManager.LoadDatabaseData(),
                                 root.QuestManager.LoadDatabaseData(), root.VSBattleManager.LoadDatabaseData(),
                                 root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData()}));
  harness.Await(engine::WhenAll({root.TDBattleManager.LoadCacheFromDisk(), root.TutorialManager.LoadCacheFromDisk(),
                                 root.VSBattleManager.LoadCacheFromDisk()}));
  root.PlayerManager.PlayerInfo.Level = 30;
  root.QuestManager.DailyQuestCycle.Quests = {{9, false, 0}};
  root.ResourceMng.SetOwnedResources({{6, 0, 100}, {14, 0, 5}});
  test_support::OverrideScene(test_support::SceneEnum::VSBattle, content::BuildSquadBattleScene);
  for (const auto& lobby :
       std::map<int32_t, std::string>{{9, "Arena"}, {12, "LootFight"}, {13, "Challenge"}, {14, "BossCastle"}}) {
    // The builder runs after this loop is over, when a test loads the lobby, so it holds copies of
    // the id and the name: the map walked here is a temporary. A load of 12 adds one to
    // lobbyLoads[12] and creates LootFightRoot.
    engine::SceneRegistry::Override(lobby.first, lobby.second, [this, index = lobby.first, name = lobby.second] {
      ++lobbyLoads[index];
      engine::GameObject::Create(name + "Root");
    });
  }
}

VSViewFixture::~VSViewFixture() { Palvex::Common::AESEncrypt::ClearKeyText(); }

void VSViewFixture::TearDown() {
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
  EXPECT_EQ(harness.CountLogs(engine::LogType::Error), 0);
}

void VSViewFixture::GiveHeroes(int32_t count, Strength strength) {
  auto& heroMng = Data()->HeroMng;
  std::vector<Palvex::GameData::HeroManager::UnlockedHeroPtr> heroes;
  std::vector<Palvex::GameData::HeroManager::UnlockedSkillPtr> unlocked;
  for (int32_t i = 1; i <= count; ++i) {
    // A lineUp that is not empty must hold at least `count` ids. The owned id stays 100 + i either
    // way, so that Squad still matches: lineUp {7, 4} makes owned hero 102 the hero 4.
    const int32_t heroId = lineUp.empty() ? i : lineUp[static_cast<size_t>(i - 1)];
    auto attributes = heroMng.GetOriginalHeroAttributes(heroId, 30, 3);
    for (auto& a : attributes) {
      // Attributes 1 (HP) and 3 (ATK) decide the fight; 5 is zeroed for both strengths to keep
      // critical hits out. The rest keep their values for level 30, star 3.
      if (a.HeroAttributeId == 1) a.Value = strength == Strength::Strong ? 1000000.0f : 1.0f;
      if (a.HeroAttributeId == 3) a.Value = strength == Strength::Strong ? 1000000.0f : 0.0f;
      if (a.HeroAttributeId == 5) a.Value = 0;
    }
    heroes.push_back(std::make_shared<Palvex::GameData::Data::UnlockedHero>(100 + i, heroId, 30, 3, attributes));
    if (auto it = unlockedSkills.find(heroId); it != unlockedSkills.end()) {
      for (int32_t skillId : it->second) {
        // The owned skill's id depends on the skill alone, so two heroes listing one skill would
        // produce the same id twice.
        unlocked.push_back(std::make_shared<Palvex::GameData::Data::UnlockedSkill>(1000 + skillId, skillId, 1));
      }
    }
  }
  heroMng.SetUnlockedHeroes(heroes);
  heroMng.SetUnlockedSkills(unlocked);
}

std::vector<SquadPosition> VSViewFixture::Squad(int32_t count) {
  std::vector<SquadPosition> squad;
  // The ids have to match those of GiveHeroes, so `count` may not exceed the number given there:
  // Squad(3) is 101, 102, 103 at positions 1, 2, 3.
  for (int32_t i = 1; i <= count; ++i) squad.emplace_back(100 + i, i);
  return squad;
}

std::string VSViewFixture::OpponentSquadJson(int32_t count, int32_t level) {
  std::string json = "[";
  for (int32_t i = 1; i <= count; ++i) {
    json += std::string(i > 1 ? "," : "") + R"({"hero":{"hero_id":)" + std::to_string(10 + i) + R"(,"level":)" +
            std::to_string(level) + R"(,"star":1,"position":)" + std::to_string(i) + R"(},"gears":[],"skills":[]})";
  }
  return json + "]";
}

std::vector<Palvex::GameData::Data::OpponentSquadFullDetail> VSViewFixture::OpponentSquad(int32_t count,
                                                                                          int32_t level) {
  std::vector<Palvex::GameData::Data::OpponentSquadFullDetail> squad;
  // The same heroes as in OpponentSquadJson, but here the star comes before the level.
  for (int32_t i = 1; i <= count; ++i) squad.push_back({{10 + i, 1, level, i}, {}, {}});
  return squad;
}

void VSViewFixture::StartArena(Strength strength) {
  GiveHeroes(6, strength);
  Data()->VSBattleManager.ArenaLeaderboard.SetSquadPosition(Squad(6));
  // kMeta breaks off inside the token's string, so each start answer goes on with its own token
  // and closes the quote and the object.
  server.Route("POST", "arena/start_new_battle",
               Answer::Json(200, std::string("{\"tickets\":0,") + kMeta +
                                     R"(tok-arena"},"diamond":0,"opponent_id":77,"opponent_squad":[]})"));
  server.Route("POST", "arena/refresh_opponents", Answer::Json(200, R"({"opponents":[]})"));
  server.Route("GET", "arena/get_battle_wait_time", Answer::Json(200, R"({"seconds_until_next_attack":600})"));
  EXPECT_EQ(Finish(Palvex::RestClient::ArenaRestClient().StartNewArenaBattle(false, 77)).HttpStatusCode, 200);
  // The start answer's opponent squad is empty, so the six opponents are set by hand, at level 1
  // against strong heroes and 30 against weak ones.
  Data()->VSBattleManager.ArenaLeaderboard.SetOpponent({77, 20, "Rival"},
                                                       OpponentSquad(6, strength == Strength::Strong ? 1 : 30));
  Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::ArenaLeaderboard;
}

void VSViewFixture::StartLootFight(Strength strength) {
  GiveHeroes(3, strength);
  Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
  server.Route("GET", "battle/get_loot_fight_opponent",
               Answer::Json(200, R"({"seconds_until_next_refresh":3600,"opponent_squad":)" +
                                     OpponentSquadJson(3, strength == Strength::Strong ? 1 : 30) + "}"));
  server.Route("POST", "battle/start_new_loot_fight_battle",
               Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-loot"},"combat_energy":5})"));
  // The opponent is fetched before the battle starts, as its squad comes with this answer and not
  // with the start's.
  EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().GetLootFightOpponent()).HttpStatusCode, 200);
  EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewLootFightBattle()).HttpStatusCode, 200);
  Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::LootFight;
}

void VSViewFixture::StartChallenge(Strength strength, int32_t challengeId) {
  GiveHeroes(3, strength);
  Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
  server.Route("POST", "battle/start_new_challenge_battle",
               Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-challenge"},"combat_energy":5})"));
  server.Route("GET", "battle/get_challenge_progress",
               Answer::Json(200,
                            R"({"last_challenge_id":2,"challenge_histories":[{"challenge_id":1,"best_result":3}]})"));
  EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewChallengeBattle(challengeId)).HttpStatusCode, 200);
  Data()->VSBattleManager.Challenge.CurrentChallengeId = challengeId;
  Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::Challenge;
}

void VSViewFixture::StartBossCastle(Strength strength, int32_t bossHp) {
  GiveHeroes(3, strength);
  Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
  server.Route("GET", "battle/get_boss_castle_progress",
               Answer::Json(200, R"({"current_boss_castle_id":1,"last_boss_castle_id":1,"current_boss_hp":)" +
                                     std::to_string(bossHp) + "}"));
  server.Route("POST", "battle/start_new_boss_castle_battle",
               Answer::Json(200, std::string("{\"tickets\":1,") + kMeta + R"(tok-boss"}})"));
  EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().GetBossCastleProgress()).HttpStatusCode, 200);
  EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewBossCastleBattle(1)).HttpStatusCode, 200);
  Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::BossCastle;
}

VSBattleManager* VSViewFixture::LoadBattle() {
  // The seed is for the next battle, so it goes in before the scene load; a fixed one keeps the
  // fights repeatable.
  Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
  test_support::LoadScene(test_support::SceneEnum::VSBattle);
  VSBattleManager* view = engine::FindObjectOfType<VSBattleManager>();
  // ASSERT cannot be used in a method that returns a value, hence EXPECT and the early return. A
  // fight that does not begin within 30 s still gives the view, with the failure recorded.
  EXPECT_NE(view, nullptr);
  if (!view) return nullptr;
  EXPECT_TRUE(harness.RunUntil([&] { return FightStarted(); }, 30)) << "the fight never began";
  return view;
}

bool VSViewFixture::FightStarted() {
  auto* view = engine::FindObjectOfType<VSBattleManager>();
  // Both parts are needed: before the set-up is over, a missing banner may only mean that it has
  // not been shown yet.
  return view && view->SetUpTask().IsCompleted() && !engine::FindObjectOfType<Palvex::Battle::Hud::GameReadyUI>(true);
}

VSBattleManager* VSViewFixture::View() { return engine::FindObjectOfType<VSBattleManager>(); }

Mode::IModeFight* VSViewFixture::ModeOf() { return View() ? View()->ModeFight() : nullptr; }

void VSViewFixture::FinishFight(double limit) {
  // IsValid is asked before IsCompleted, since there may be no end task while the fight runs. A
  // failure here leaves only this method, not the calling test.
  ASSERT_TRUE(
      harness.RunUntil([] { return ModeOf() && ModeOf()->EndTask().IsValid() && ModeOf()->EndTask().IsCompleted(); },
                       limit))
      << "the fight did not end";
  Settle();
}

std::vector<nlohmann::json> VSViewFixture::Claims(const std::string& target) const { return Bodies(target); }

size_t VSViewFixture::Gets(const std::string& target) const { return server.Requests("GET", target).size(); }

int32_t VSViewFixture::QuestActions() const { return Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted; }

void VSViewFixture::ServeClaims(const std::string& mode, const std::string& resultBody, int resultStatus,
                                int rewardStatus) {
  // The mode is spliced into the route: "loot_fight" gives battle/claim_loot_fight_battle_result.
  // resultBody is dropped unless the status is 200, and the codes 150 and 151 tell which claim was
  // refused.
  server.Route("POST", "battle/claim_" + mode + "_battle_result",
               Answer::Json(resultStatus, resultStatus == 200 ? resultBody : api_test::ErrorBody(150)));
  server.Route("POST", "battle/claim_" + mode + "_battle_reward",
               Answer::Json(rewardStatus, rewardStatus == 200 ? RewardBody() : api_test::ErrorBody(151)));
}

std::string VSViewFixture::RewardBody() {
  // Resource 7 is listed twice, 2 and then 5, with resource 2 in between, so a reader of this body
  // meets a repeated resource whose entries are not adjacent.
  return R"({"claimed_time":"2024-06-11T10:00:00Z","claimed_goods":{"claimed_resources":[)"
         R"({"resource_id":7,"resource_subtype_id":0,"amount":2},{"resource_id":2,"resource_subtype_id":0,"amount":500},)"
         R"({"resource_id":7,"resource_subtype_id":0,"amount":5}],"claimed_gears":[],)"
         R"("claimed_chests":[{"owned_chest_id":901,"chest_id":2,"seconds_until_expired":7200}]}})";
}

engine::test::Scenario VSViewFixture::Person() { return engine::test::Scenario(harness); }

void VSViewFixture::CloseThePopupInto(int32_t lobby, double entranceSeconds) {
  auto person = Person();
  person.Wait(entranceSeconds);
  person.Tap("BtnClose");
  // Exactly one load is expected, so this fits a test's first arrival in a lobby; an id with no
  // count yet reads as 0.
  ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[lobby] == 1; }, 5));
}

void VSViewFixture::LeaveThroughTheClaimAlertInto(int32_t lobby) {
  auto person = Person();
  person.WaitUntil("Battle Result");
  person.Tap("OK");
  ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[lobby] == 1; }, 5));
}

}  // namespace battle_test
