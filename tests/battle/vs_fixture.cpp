/*
 * Sets up the field on which the squad tests fight and the helpers that put fighters on it. SetUp
 * provides small JSON tables, loads them, registers the content and services, and bakes a walkable
 * ground. Hero then builds a model and initialises it from a spec, while Face and Aim link
 * fighters that already exist. EffectIds and Lost read a fighter's modules, and Run moves time
 * forward. Fighters report to the fixture's one observer manager, so a test can listen in a single
 * place.
 */
#include "tests/battle/vs_fixture.h"

#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/td_battle_tables.h"

namespace battle_test {

// Writes the tables as JSON text. It must run before the tables are loaded, as SetUp does. The
// arena skills are appended from ArenaSkills, so the skill table and the value table cannot get
// out of step.
void ProvideSquadTables() {
  using namespace Palvex::GameData::Data;
  using gamedata_test::ProvideTable;
  ProvideCoreTables();
  gamedata_test::ProvideEmptyTables(Palvex::GameData::Tables::TDBattleTables{});
  // The formula ends in a bracket followed by a quote, which would close a plain raw string early,
  // hence the j delimiter. Its decimals use a comma: 1,5 is one and a half, so ATK 100 with no
  // bonus gives a crit of 150.
  ProvideTable<DF_HeroAttributeValue>(
      R"j([{"HeroId":1,"Attributes":[{"AttributeId":6,"AttributeValueFormula":"ATK*(1,5+CRIT_DMG_Bonus)"}]},)j"
      R"j({"HeroId":2,"Attributes":[{"AttributeId":6,"AttributeValueFormula":"ATK*(1,5+CRIT_DMG_Bonus)"}]},)j"
      R"j({"HeroId":3,"Attributes":[{"AttributeId":6,"AttributeValueFormula":"ATK*(1,5+CRIT_DMG_Bonus)"}]}])j");
  // The array is left open: the loop below adds entries that begin with a comma, and the closing
  // bracket comes when the table is provided. The values string works the same way.
  std::string skills =
      R"([{"Id":1,"HeroId":1,"SkillType":1,"SkillUsage":3,"Prefab":")" + SkillAddress(1) +
      R"("},{"Id":3,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":9,"HeroId":3,"SkillType":2,"SkillUsage":3},)"
      R"({"Id":36,"HeroId":3,"SkillType":2,"SkillUsage":3},{"Id":60,"HeroId":3,"SkillType":2,"SkillUsage":3})";
  std::string values =
      R"([{"SkillId":1,"AttributeValues":[{"SkillAttributeId":1,"ValueByLevelFormula":"5","Format":""}]},)"
      R"({"SkillId":3,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"10","Format":"{0}"}]},)"
      R"({"SkillId":9,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":23,"ValueByLevelFormula":"50","Format":"{1}"}]},)"
      R"({"SkillId":36,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":11,"ValueByLevelFormula":"-10","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{2}"}]},)"
      R"({"SkillId":60,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":6,"ValueByLevelFormula":"25","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{2}"}]})";
  // Adds one skill entry and one values entry per arena skill, under the same id.
  for (const auto& s : ArenaSkills()) {
    skills += ",{\"Id\":" + std::to_string(s.id) + ",\"HeroId\":1,\"SkillType\":1,\"SkillUsage\":2,\"Prefab\":\"" +
              SkillAddress(s.id) + "\"}";
    // The countdown attribute opens the inner array, so each attribute after it can begin with a
    // comma. Skill 20 ends up with two attributes: 1 with the value 5, then 2 with the value 20.
    values += ",{\"SkillId\":" + std::to_string(s.id) +
              ",\"AttributeValues\":[{\"SkillAttributeId\":1,\"ValueByLevelFormula\":\"5\",\"Format\":\"\"}";
    for (const auto& [attribute, formula, format] : s.values) {
      values += ",{\"SkillAttributeId\":" + std::to_string(attribute) + ",\"ValueByLevelFormula\":\"" + formula +
                "\",\"Format\":\"" + format + "\"}";
    }
    values += "]}";
  }
  ProvideTable<DF_Skill>(skills + "]");
  ProvideTable<DF_SkillAttributeValue>(values + "]");
  ProvideTable<DF_Monster>(
      R"([{"Id":1,"Prefab":"Monster_Test"},{"Id":23,"Prefab":"Monster_Test"},{"Id":30,"Prefab":"Monster_Test"}])");
  std::string monsters = "[";
  for (int id : {1, 23, 30}) {
    // The comma is left out only for id 1, which works because 1 comes first in the list. Putting
    // another id in front would break the JSON.
    monsters += std::string(id == 1 ? "" : ",") + "{\"MonsterId\":" + std::to_string(id) +
                R"(,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"1000"},)"
                R"({"AttributeId":2,"AttributeValueFormula":"1"},{"AttributeId":3,"AttributeValueFormula":"0"},)"
                R"({"AttributeId":4,"AttributeValueFormula":"10"},{"AttributeId":5,"AttributeValueFormula":"1"},)"
                R"({"AttributeId":6,"AttributeValueFormula":"2"}]})";
  }
  ProvideTable<DF_MonsterAttributeValue>(monsters + "]");
}

// Pads ids below ten to two digits: 2 gives Skill_02.prefab and 14 gives Skill_14.prefab. The
// skill table takes its prefab addresses from here.
std::string SkillAddress(int id) {
  return std::string("Assets/Prefabs/Skills/Skill_") + (id < 10 ? "0" : "") + std::to_string(id) + ".prefab";
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// chance formula gives 200 - 100 = 100 at level 1 and 200 - 200 = 0 at level 2.
const std::vector<FixtureSkill>& ArenaSkills() {
  static const std::string chance = "200-100*level";
  static const std::vector<FixtureSkill> skills = {
      {2, {{17, "200", "{0}"}, {21, chance, "{1}"}, {19, "2", "{2}"}}},
      {5, {{10, "50", "{0}"}, {19, "4", "{1}"}}},
      {8, {{19, "5", "{0}"}, {21, chance, "{1}"}, {19, "1", "{2}"}}},
      {11, {{8, "20", "{0}"}, {19, "4", "{1}"}}},
      {14, {{6, "25", "{0}"}, {19, "4", "{1}"}}},
      {17, {{17, "160", "{0}"}, {21, chance, "{1}"}, {19, "1", "{2}"}}},
      {20, {{2, "20", "{0}"}}},
      {23, {{17, "120", "{0}"}, {21, chance, "{1}"}, {9, "-15", "{2}"}, {19, "3", "{3}"}}},
      {26, {{6, "20", "{0}"}, {19, "4", "{1}"}}},
      {29, {{11, "-20", "{0}"}, {19, "4", "{1}"}}},
      {32, {{17, "170", "{0}"}, {7, "-20", "{1}"}, {19, "3", "{2}"}}},
      {35, {{17, "90", "{0}"}}},
      {38, {{17, "200", "{0}"}}},
      {41, {{2, "5", "{0}"}, {19, "4", "{1}"}}},
      {44, {{10, "40", "{0}"}, {9, "-20", "{1}"}, {19, "5", "{2}"}}},
      {47, {{3, "-20", "{0}"}, {2, "15", "{1}"}}},
      {50, {{22, "30", "{0}"}, {19, "3", "{1}"}}},
      {53, {{10, "35", "{0}"}, {19, "4", "{1}"}}},
      {56, {{17, "170", "{0}"}, {21, chance, "{1}"}, {6, "20", "{2}"}, {19, "3", "{3}"}}},
      {59, {{17, "160", "{0}"}, {21, chance, "{1}"}, {11, "-15", "{2}"}, {19, "1", "{3}"}}},
      {62, {{17, "180", "{0}"}, {21, chance, "{1}"}, {7, "-20", "{2}"}, {19, "3", "{3}"}}},
      {65, {{17, "130", "{0}"}}},
      {68, {{7, "-25", "{0}"}, {19, "3", "{1}"}}},
      {71, {{17, "140", "{0}"}}},
      {74, {{17, "210", "{0}"}}},
  };
  return skills;
}

// Naming a kind other than Squad is what gets the part removed when the model is prepared.
Palvex::Battle::BattleKind OtherKindPart::GetBattleKind() const { return Palvex::Battle::BattleKind::TowerDefence; }

// Only notes the call in order; no countdown runs here.
void RecordingSkillBar::StartCountdownSkill(int32_t heroId, float seconds) { countdowns.emplace_back(heroId, seconds); }

void RecordingSkillBar::DisableSkill(int32_t heroId) { disabled.push_back(heroId); }

// The order matters: the tables are provided before they are loaded, and the content is registered
// before the services are made from it.
void VSFixture::SetUp() {
  CoreFixture::SetUp();
  ProvideSquadTables();
  harness_.Await(battle_tool::LoadFightTables());
  content::RegisterFoundationContent();
  content::RegisterBattleVSContent();
  content::InstantiateFoundationServices();
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->SetLayer(Palvex::Define::Id(Palvex::Define::PhysicsLayer::Ground));
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the tests
  // place their fighters.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 20});
  // The mesh is baked last, once the ground has its layer, position and size. A failed bake fails
  // the test here.
  ASSERT_TRUE(ground->AddComponent<engine::NavMeshSurface>()->BuildNavMesh());
}

std::shared_ptr<UnlockedSkill> VSFixture::ArenaSkill(int32_t skillId, int32_t level) { return Skill(skillId, level); }

// Builds the model inactive, initialises the controller and only then activates and enables it, so
// the fighter does not go live without its attributes.
HeroVSController* VSFixture::Hero(int32_t team, engine::Vector3 position, HeroSpec desc) {
  content::SquadFighterLook look;
  look.ranged = desc.ranged;
  look.attackSound = desc.attackSound;
  engine::GameObject* model = Model(desc.ranged ? "RangedHero" : "MeleeHero",
                                    Palvex::Define::Id(Palvex::Define::PhysicsLayer::Hero), look, position, desc.scale);
  auto* hero = model->GetComponent<HeroVSController>();
  // The ids match those of the attribute tables; 9 is the squad reach. The list leaves out 6, the
  // crit damage, which has a formula in the hero table.
  std::vector<HeroAttribute> attributes = {{1, desc.hp},   {2, desc.atkSpeed}, {3, desc.atk},
                                           {4, desc.def},  {5, desc.critRate}, {7, 0},
                                           {9, desc.reach}};
  std::vector<std::shared_ptr<UnlockedSkill>> skills;
  for (int32_t id : desc.skills) skills.push_back(ArenaSkill(id, desc.skillLevel));
  // An id given in the spec wins. Otherwise side 1 counts up from 1, and other sides get 0.
  const int32_t unlocked = desc.unlockedHeroId ? *desc.unlockedHeroId : (team == 1 ? ++nextUnlockedHeroId_ : 0);
  hero->Init(unlocked, desc.heroId, team, attributes, skills, &observers_);
  model->SetActive(true);
  hero->SetEnabled(true);
  return hero;
}

// The whole side is passed as allies, the fighter included, since SetAllies leaves the fighter
// itself out.
void VSFixture::Face(const std::vector<VSController*>& side1, const std::vector<VSController*>& side2) {
  for (VSController* f : side1) {
    f->SetEnemies(side2);
    f->SetAllies(side1);
  }
  for (VSController* f : side2) {
    f->SetEnemies(side1);
    f->SetAllies(side2);
  }
}

// The enemies must be set before the search. EndGame comes last because the search may already
// have set the fighter running or attacking.
void VSFixture::Aim(VSController* fighter, const std::vector<VSController*>& enemies) {
  fighter->SetEnemies(enemies);
  fighter->FindNewTarget();
  fighter->EndGame();
}

// Keeps the module's order and any repeats, so a test can compare the result with an exact list.
std::vector<int32_t> VSFixture::EffectIds(VSController* fighter) {
  std::vector<int32_t> ids;
  for (const auto& e : fighter->GetEffectModule()->SkillEffects()) ids.push_back(e->SkillEffectId());
  return ids;
}

float VSFixture::Lost(VSController* fighter) { return fighter->GetStatsModule()->HPLost(); }

void VSFixture::Run(double seconds) { harness_.Advance(seconds); }

}  // namespace battle_test
