/*
 * Builds the world the battle core tests run in. SetUp puts small JSON tables in place, has the
 * hero manager load them and starts a battle with a fixed seed, so rolls repeat from run to run. A
 * TestCombatant then ties an effect module to a stats module: each frame's Update drives the
 * effects, while damage and heals change HP in the stats and are then reported to the observers.
 * Damage is reported as a negative amount and healing as a positive one, which is how a
 * RecordingObserver's list is read.
 */
#include "tests/battle/core_fixture.h"

#include "gamedata/tables/hero_tables.h"

namespace battle_test {

void ProvideCoreTables() {
  using namespace Palvex::GameData::Data;
  using gamedata_test::ProvideTable;
  // Must come first: the tables provided below replace their empty versions, and the remaining
  // hero tables stay empty.
  gamedata_test::ProvideEmptyTables(Palvex::GameData::Tables::HeroTables{});
  std::string effects = "[";
  for (int id = 1; id <= 17; ++id) {
    // Effect 1 gets overlap 1, effect 2 gets 0, and 3 to 17 get 2.
    const int overlap = id == 1 ? 1 : id == 2 ? 0 : 2;
    effects += (id > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(id) +
               ",\"OverlapType\":" + std::to_string(overlap) + "}";
  }
  ProvideTable<DF_SkillEffect>(effects + "]");
  ProvideTable<DF_HeroAttribute>(
      R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"ATK Speed"},{"Id":3,"Name":"ATK"},{"Id":4,"Name":"DEF"},)"
      R"({"Id":5,"Name":"CRIT Rate"},{"Id":6,"Name":"CRIT DMG","IsCompound":true},{"Id":7,"Name":"CRIT DMG Bonus"},)"
      R"({"Id":8,"Name":"Battle ATK Radius"},{"Id":9,"Name":"Arena ATK Radius"}])");
  // The delimiter j is needed because the formula ends in `)"`, which would close a plain raw
  // string. The formula writes its decimal with a comma: ATK 100 with a bonus of 0 gives 150.
  ProvideTable<DF_HeroAttributeValue>(
      R"j([{"HeroId":1,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"100"},)j"
      R"j({"AttributeId":6,"AttributeValueFormula":"ATK*(1,5+CRIT_DMG_Bonus)"}]},)j"
      R"j({"HeroId":2,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"100"}]}])j");
  std::string attributes = "[";
  for (int id = 1; id <= 24; ++id) {
    const bool percent = (id >= 2 && id <= 11) || id == 14 || id == 15 || id == 17 || id == 18 || id >= 21;
    attributes += (id > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(id) +
                  ",\"IsPercent\":" + (percent ? "true" : "false") + "}";
  }
  ProvideTable<DF_SkillAttribute>(attributes + "]");
  ProvideTable<DF_Skill>(
      R"([{"Id":3,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":8,"HeroId":1,"SkillType":1,"SkillUsage":2},)"
      R"({"Id":9,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":23,"HeroId":1,"SkillType":1,"SkillUsage":2},)"
      R"({"Id":24,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":30,"HeroId":1,"SkillType":2,"SkillUsage":3},)"
      R"({"Id":31,"HeroId":1,"SkillType":1,"SkillUsage":1,"SkillHowTo":2},{"Id":51,"HeroId":1,"SkillType":2,"SkillUsage":3},)"
      R"({"Id":57,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":60,"HeroId":1,"SkillType":2,"SkillUsage":3}])");
  // Skill 31 lists attribute 19 twice, as 5 and as 2, so the id alone does not pick one; the
  // Format tells them apart.
  ProvideTable<DF_SkillAttributeValue>(
      R"([{"SkillId":3,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"10","Format":"{0}"}]},)"
      R"({"SkillId":8,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{1}"},)"
      R"({"SkillAttributeId":16,"ValueByLevelFormula":"5","Format":"{2}"}]},)"
      R"({"SkillId":9,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"200-100*level","Format":""},)"
      R"({"SkillAttributeId":23,"ValueByLevelFormula":"50","Format":"{1}"}]},)"
      R"({"SkillId":23,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"0","Format":"{0}"},)"
      R"({"SkillAttributeId":1,"ValueByLevelFormula":"9","Format":"{1}"},)"
      R"({"SkillAttributeId":7,"ValueByLevelFormula":"-20","Format":"{2}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"3","Format":"{3}"}]},)"
      R"({"SkillId":24,"AttributeValues":[{"SkillAttributeId":24,"ValueByLevelFormula":"30","Format":"{0}"},)"
      R"({"SkillAttributeId":10,"ValueByLevelFormula":"50","Format":"{1}"}]},)"
      R"({"SkillId":30,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"0","Format":"{0}"},)"
      R"({"SkillAttributeId":9,"ValueByLevelFormula":"-10","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"4","Format":"{2}"}]},)"
      R"({"SkillId":31,"AttributeValues":[{"SkillAttributeId":19,"ValueByLevelFormula":"5","Format":"{0}"},)"
      R"({"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{1}"},)"
      R"({"SkillAttributeId":15,"ValueByLevelFormula":"-30","Format":"{2}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{3}"}]},)"
      R"({"SkillId":51,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"15","Format":"{0}"},)"
      R"({"SkillAttributeId":10,"ValueByLevelFormula":"25","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"3","Format":"{2}"}]},)"
      R"({"SkillId":57,"AttributeValues":[{"SkillAttributeId":24,"ValueByLevelFormula":"40","Format":"{0}"},)"
      R"({"SkillAttributeId":6,"ValueByLevelFormula":"30","Format":"{1}"}]},)"
      R"({"SkillId":60,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":6,"ValueByLevelFormula":"25","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{2}"}]}])");
}

// The effect module must exist before the stats module, which takes a pointer to it; the listener
// then links them the other way. Call this before the first Update, which uses `effects`
// unchecked. The observer list is borrowed and must outlive the combatant's reports.
void TestCombatant::Build(const std::vector<std::shared_ptr<UnlockedSkill>>* skills, ObserverManager* observers) {
  effects = std::make_unique<EffectModule>(gameObject(), skills);
  stats = std::make_unique<StatsModule>(gameObject(), effects.get());
  effects->AddStatsModuleListener(*stats);
  this->observers = observers;
}

StatsModule* TestCombatant::GetStatsModule() { return stats.get(); }

EffectModule* TestCombatant::GetEffectModule() { return effects.get(); }

// HP drops before the report, so an observer reading the stats sees the new value. The amount
// reported is the calculated damage, not the incoming one: if 50 is reduced to 30, observers hear
// -30.
void TestCombatant::TakeDamage(DamageInfo info) {
  const float taken = stats->CalculateTakeDamage(info.FinalDamage);
  stats->LostHP(taken);
  Report(DamageInfo(-taken, info.DamageType));
}

void TestCombatant::TakeSpellDamage(float value) { TakeDamage(DamageInfo(value, Palvex::Define::DamageType::Spell)); }

// Reports the amount asked for, whatever part of it HealHP could use.
void TestCombatant::HealHPFlat(float value) {
  stats->HealHP(value);
  Report(DamageInfo(value, Palvex::Define::DamageType::Heal));
}

// Percentages are whole numbers: 5 with a base of 400 heals 20.
void TestCombatant::HealHPByPercentBaseHP(float p) { HealHPFlat(stats->BaseHP() * p / 100); }

void TestCombatant::HealHPByPercentHPCurrent(float p) { HealHPFlat(stats->HP() * p / 100); }

// The loss is read before healing: with 300 lost, 10 heals 30.
void TestCombatant::HealHPByPercentHPLost(float p) { HealHPFlat(stats->HPLost() * p / 100); }

// Just the starting amount: it still passes through the damage calculation in TakeDamage.
void TestCombatant::TakeSpellDamageByPercentHPCurrent(float p) { TakeSpellDamage(stats->HP() * p / 100); }

void TestCombatant::Update() { effects->Update(); }

void TestCombatant::Report(DamageInfo info) {
  if (observers) observers->NotifyMonsterTakenDamageObservers(gameObject(), transform()->position(), info);
}

void RecordingObserver::OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo info) {
  heard.push_back({goj, info});
}

// The order matters: the manager is reset so nothing loaded by an earlier test remains, and the
// tables must be in place before the load reads them. The seed has to be set before BeginBattle,
// which takes it up.
void CoreFixture::SetUp() {
  GameDataTest::SetUp();
  LocalDataManager::ResetInstanceForTesting();
  ProvideCoreTables();
  harness_.Await(LocalDataManager::Instance()->HeroMng.LoadDatabaseData());
  BattleRandom::SetNextBattleSeed(20240611);
  BattleRandom::BeginBattle();
}

void CoreFixture::TearDown() {
  LocalDataManager::ResetInstanceForTesting();
  GameDataTest::TearDown();
}

// The first argument is kept apart from the skill id, as 1024 for skill 24, so mixing up the two
// shows.
std::shared_ptr<UnlockedSkill> CoreFixture::Skill(int32_t skillId, int32_t level) {
  return std::make_shared<UnlockedSkill>(1000 + skillId, skillId, level);
}

// The effect's clock starts here, not when it is applied, so time spent queued counts against its
// duration. An id outside 1 to 17 has no row and throws.
std::shared_ptr<SkillEffectDurationInSeconds> CoreFixture::Timed(int32_t effectId,
                                                                 std::vector<SkillAttributeValue> values) {
  return std::make_shared<SkillEffectDurationInSeconds>(effectId, std::move(values));
}

// `percent` is the caller's choice and is not looked up in the attribute table. With base ATK 100,
// a flat 5 plus 10 and 20 percent on attribute 8 give 105 * 1.3 = 136.5.
SkillAttributeValue CoreFixture::Value(int32_t attributeId, float value, bool percent) {
  return SkillAttributeValue{attributeId, value, percent, ""};
}

}  // namespace battle_test
