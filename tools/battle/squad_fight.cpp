/*
 * Runs a squad fight headless, and parses its text options and prints its result. RunSquadFight
 * checks the setup against the loaded tables, builds a ground, spawns and links both sides, then
 * steps the caller's frame function until a side has fallen or the limit is reached. The fighters
 * share one ObserverManager, through which NotificationHash folds damage events into the hash that
 * identifies a run. The tables must be loaded before a fight: LoadFightTables does that, and
 * ServePlainFightTables can first put authored files in place of the assets.
 */
#include "tools/battle/squad_fight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "battle/core/battle_define.h"
#include "battle/core/battle_kind.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/observer_manager.h"
#include "battle/vs/cast_spell/cast_spell_module.h"
#include "battle/vs/cast_spell/skill_helper.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "engine/content/assets.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/catalogue_list.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/td_battle_tables.h"

namespace battle_tool {

namespace {

using namespace Palvex;
using Battle::VSBattle::HeroVSController;
using Battle::VSBattle::MonsterVSController;
using Battle::VSBattle::VSBattleStateInput;
using Battle::VSBattle::VSController;
using GameData::Data::UnlockedSkill;

// Hashes every damage notification of the fight, in order.
class NotificationHash : public Battle::IOnMonsterTakenDamage {
 public:
  // The FNV-1a starting value, so a fight without any notification reports exactly this number.
  uint64_t hash = 14695981039346656037ull;
  int64_t count = 0;
  // Set by RunSquadFight before it steps a frame; the first frame is 0.
  int64_t frame = 0;
  // Stands in for the object's address in the hash, since addresses differ from run to run.
  std::map<const engine::GameObject*, std::pair<int32_t, int32_t>> labels;  // side, slot

  void OnTakenDamage(engine::GameObject* goj, engine::Vector3, Battle::DamageInfo info) override {
    // An object without a label is hashed as 0, 0, which no fighter has: sides and slots start at
    // 1.
    const auto label = labels.count(goj) ? labels.at(goj) : std::pair<int32_t, int32_t>{0, 0};
    // The raw bits keep the hash sensitive to the smallest change in a float, which rounding or
    // printing would hide.
    uint32_t bits;
    std::memcpy(&bits, &info.FinalDamage, sizeof bits);
    Mix(static_cast<uint64_t>(frame));
    Mix(static_cast<uint64_t>(label.first));
    Mix(static_cast<uint64_t>(label.second));
    Mix(bits);
    Mix(static_cast<uint64_t>(info.DamageType));
    ++count;
  }

 private:
  // Feeds eight bytes, lowest first, by shifting, so the result does not depend on the machine's
  // byte order. The value 258 (0x0102) goes in as 2, 1 and six zeros.
  void Mix(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
};

// The load handle is kept beside the controller because it is released only once the fight's
// results have been read.
struct Fighter {
  int32_t team;
  int32_t slot;
  SquadMember member;
  engine::Ref<VSController> controller;
  engine::AssetHandle<engine::GameObject*> load;
};

// The skills the hero's level unlocks, each at the highest level that level allows (or the one
// asked for).
std::vector<std::shared_ptr<UnlockedSkill>> SkillsOf(const SquadMember& m, int32_t unlockedIdBase) {
  std::vector<std::shared_ptr<UnlockedSkill>> skills;
  for (const auto& row : GameData::HeroManager::GetDF_Skills(m.id)) {
    if (row.HeroLevelToUnlock > m.level) continue;
    int32_t level = 1;
    if (m.skillLevel) {
      // The asked level is cut to each skill's own maximum: 5 asked of a skill with MaxLevel 3
      // gives 3.
      level = std::max(1, std::min(*m.skillLevel, row.MaxLevel));
    } else {
      // The formula is evaluated for the next level, and the skill rises while the hero's level
      // covers it. If it were level * 10, a level 25 hero would pass 20 for skill level 2, fail 30
      // for level 3 and stay at 2.
      while (level < row.MaxLevel && Common::Helper::EvaluationString(row.HeroLevelToUpgradeFormula,
                                                                      {{"level", double(level + 1)}}) <= m.level) {
        ++level;
      }
    }
    skills.push_back(std::make_shared<UnlockedSkill>(unlockedIdBase + row.Id, row.Id, level));
  }
  return skills;
}

// Fills columns of three from the middle outwards, the sides mirrored in x. Side 2's slot 5 gives
// i = 4, so x = 6 + 2 = 8 and z = -3 + 3 = 0. Six fighters reach x = 8 and z = 3 at most, well
// inside the ground.
engine::Vector3 SpawnPoint(int32_t team, int32_t slot) {
  const float side = team == 1 ? -1.0f : 1.0f;
  const int32_t i = slot - 1;
  return {side * (6.0f + 2.0f * static_cast<float>(i / 3)), 0, -3.0f + 3.0f * static_cast<float>(i % 3)};
}

// Builds one fighter from its table row's prefab. The wait makes loading synchronous, so fighters
// come into being in line-up order, which a repeatable fight relies on.
Fighter Spawn(int32_t team, int32_t slot, const SquadMember& m, Battle::ObserverManager* observers) {
  auto& data = *GameData::LocalDataManager::Instance();
  const bool hero = m.kind == SquadMember::Kind::Hero;
  const std::string& address =
      hero ? GameData::HeroManager::GetDF_Hero(m.id).Prefab : data.TDBattleManager.GetDF_Monster(m.id).Prefab;
  Fighter f{team, slot, m, nullptr, engine::Assets::InstantiateAsync(address)};
  engine::GameObject* model = f.load.WaitForCompletion();
  if (!model) throw std::invalid_argument("no model at " + address);
  // The model stays inactive until the other kind's components are gone and Init, placing and
  // facing are done, so that it does not start half prepared.
  model->SetActive(false);
  Battle::RemoveOtherBattleKindComponents(model, Battle::BattleKind::Squad);
  model->SetName(model->name() + "-" + Common::Helper::GetUid());
  model->transform()->SetPosition(SpawnPoint(team, slot));
  VSController* fighter = nullptr;
  if (hero) {
    auto* h = model->GetComponent<HeroVSController>();
    const int32_t unlockedHeroId = team == 1 ? slot : 0;
    // Gives each slot its own id range: row 7 of slot 2 becomes 2007. The same list then feeds
    // both the final attributes and Init, so the two agree on the skills.
    auto skills = SkillsOf(m, 1000 * slot);
    auto base = data.HeroMng.GetOriginalHeroAttributes(m.id, m.level, m.star);
    h->Init(unlockedHeroId, m.id, team, data.HeroMng.GetFinalHeroAttributes(m.id, base, {}, skills), skills, observers);
    fighter = h;
  } else {
    auto* mon = model->GetComponent<MonsterVSController>();
    mon->Init(m.id, m.level, team, observers);
    fighter = mon;
  }
  // Looks at the same slot's place on the other side, whether or not a fighter stands there; z is
  // equal, so the view runs straight along x.
  model->transform()->LookAt(SpawnPoint(team == 1 ? 2 : 1, slot));
  model->SetActive(true);
  fighter->SetEnabled(true);
  f.controller = fighter;
  return f;
}

// Turns the lookup's exception for a missing row into a plain answer, so RunSquadFight can name
// the unknown id in its own message.
bool HasMonster(int32_t monsterId) {
  try {
    GameData::LocalDataManager::Instance()->TDBattleManager.GetDF_Monster(monsterId);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A controller that is gone counts as fallen. An empty side would count as fallen too, which is
// one reason RunSquadFight refuses it.
bool Fallen(const std::vector<Fighter>& side) {
  for (const Fighter& f : side) {
    if (f.controller && f.controller->GetStatsModule()->HP() > 0) return false;
  }
  return true;
}

void OnGameReady(const Fighter& f) {
  if (auto* h = dynamic_cast<HeroVSController*>(f.controller.get())) {
    h->OnGameReady();
  } else if (auto* m = dynamic_cast<MonsterVSController*>(f.controller.get())) {
    m->OnGameReady();
  }
}

// The skill button's checks, then the cast.
std::string Press(const std::vector<Fighter>& side, const SkillPress& press) {
  char at[32];
  std::snprintf(at, sizeof at, "%.3f", press.time);
  const std::string head = std::string(at) + " s slot " + std::to_string(press.slot) + ": ";
  // A bad slot is logged and refused, not thrown, so the fight goes on. This test also guards the
  // index below, as slot 1 is element 0.
  if (press.slot < 1 || press.slot > static_cast<int32_t>(side.size())) return head + "refused, no such hero";
  VSController* hero = side[static_cast<size_t>(press.slot - 1)].controller.get();
  if (!hero || hero->GetStatsModule()->HP() <= 0) return head + "refused, the hero has fallen";
  if (!hero->HaveSkill()) return head + "refused, no arena skill";
  const int32_t skillId = hero->GetCastSpellModule()->SkillId();
  // Melee skills need a target within the area, ranged ones just a target; a skill that is neither
  // passes both tests and is cast at once.
  if (Common::SkillHelper::IsMeleeSpellCastOnEnemy(skillId) && !hero->IsTargetInMyAreaAttack()) {
    return head + "refused, Enemies is not in range!";
  }
  if (Common::SkillHelper::IsRangedSpellCastOnEnemy(skillId) && !hero->TargetEnemy()) {
    return head + "refused, Not have enemies!";
  }
  hero->HandleInput(VSBattleStateInput::CastSpell);
  return head + "cast skill " + std::to_string(skillId);
}

// A hero's level and star within its quality's, its skill level within its skills'; a monster's
// level within kMaxMonsterLevel.
void CheckWithinTables(const SquadMember& m) {
  const std::string who = (m.kind == SquadMember::Kind::Hero ? "hero " : "monster ") + std::to_string(m.id);
  if (m.kind == SquadMember::Kind::Monster) {
    // Star and skill level are not looked at for a monster, as Spawn does not use them either.
    if (m.level > kMaxMonsterLevel) {
      throw std::invalid_argument(who + ": level " + std::to_string(m.level) + " is above " +
                                  std::to_string(kMaxMonsterLevel));
    }
    return;
  }
  // Needs a hero id that exists, so RunSquadFight calls this only after its own check for the row.
  const auto& quality = GameData::HeroManager::GetDF_HeroQuality(GameData::HeroManager::GetDF_Hero(m.id).Quality);
  if (m.level > quality.MaxLevel) {
    throw std::invalid_argument(who + ": level " + std::to_string(m.level) + " is above its quality's " +
                                std::to_string(quality.MaxLevel));
  }
  if (m.star > quality.MaxStar) {
    throw std::invalid_argument(who + ": star " + std::to_string(m.star) + " is above its quality's " +
                                std::to_string(quality.MaxStar));
  }
  if (m.skillLevel) {
    // The bound is the highest maximum among all the hero's skills, locked ones included. With
    // maxima 3 and 5, level 5 is accepted and SkillsOf lowers it to 3 for the first; a hero
    // without skills accepts no given level.
    int32_t maxSkill = 0;
    for (const auto& skill : GameData::HeroManager::GetDF_Skills(m.id)) maxSkill = std::max(maxSkill, skill.MaxLevel);
    if (*m.skillLevel < 1 || *m.skillLevel > maxSkill) {
      throw std::invalid_argument(who + ": skill level " + std::to_string(*m.skillLevel) + " is outside 1 to " +
                                  std::to_string(maxSkill));
    }
  }
}

// Must name the same owners whose managers LoadFightTables loads, or a plain-file run would mix
// authored and built tables.
bool FightTable(Palvex::GameData::Tables::TableOwner owner) {
  using Palvex::GameData::Tables::TableOwner;
  return owner == TableOwner::Hero || owner == TableOwner::TDBattle;
}

}  // namespace

engine::Task<void> LoadFightTables() {
  auto& data = *GameData::LocalDataManager::Instance();
  co_await data.HeroMng.LoadDatabaseData();
  co_await data.TDBattleManager.LoadDatabaseData();
}

void ServePlainFightTables(const std::string& folder) {
  for (const auto& info : GameData::Tables::CatalogueList()) {
    if (!FightTable(info.owner)) continue;
    std::ifstream in(folder + "/" + std::string(info.file) + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto bytes = Common::AESEncrypt::EncryptToByte(text.str());
    // Built from iterators because encrypted bytes can hold zeros, which would end a C string
    // early.
    engine::AssetCatalog::OverrideText(std::string(info.address), std::string(bytes.begin(), bytes.end()));
  }
}

// The setup is checked in full before the seed is set or an object is made, so a setup refused by
// these checks leaves the scene as it was.
SquadFightResult RunSquadFight(const SquadFightSetup& setup, const std::function<void()>& frame, double frameSeconds) {
  if (setup.team1.empty() || setup.team2.empty()) throw std::invalid_argument("both sides need a fighter");
  for (const auto& m : setup.team1) {
    if (m.kind != SquadMember::Kind::Hero) throw std::invalid_argument("side 1 fields heroes only");
  }
  // The isfinite test is needed for NaN, which compares false with everything and would slip past
  // both bounds.
  if (!std::isfinite(setup.limitSeconds) || setup.limitSeconds <= 0 || setup.limitSeconds > kMaxSquadLimitSeconds) {
    throw std::invalid_argument("the limit is a number of seconds above 0, at most " +
                                std::to_string(static_cast<int>(kMaxSquadLimitSeconds)));
  }
  for (const auto* team : {&setup.team1, &setup.team2}) {
    if (team->size() > kMaxSquadSide) {
      throw std::invalid_argument("a side fields at most " + std::to_string(kMaxSquadSide) + " fighters");
    }
    for (const auto& m : *team) {
      if (m.level < 1 || m.star < 1) throw std::invalid_argument("levels and stars start at 1");
      const bool known =
          m.kind == SquadMember::Kind::Hero ? GameData::HeroManager::DF_Heroes().ContainsKey(m.id) : HasMonster(m.id);
      if (!known)
        throw std::invalid_argument("no row for " +
                                    std::string(m.kind == SquadMember::Kind::Hero ? "hero " : "monster ") +
                                    std::to_string(m.id));
      CheckWithinTables(m);
    }
  }

  // Seeded before the first Spawn, so that random draws made while fighters are built also follow
  // the seed.
  Battle::BattleRandom::SetNextBattleSeed(setup.seed);
  Battle::BattleRandom::BeginBattle();

  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->SetLayer(Define::Id(Define::PhysicsLayer::Ground));
  // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height SpawnPoint
  // uses.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 20});
  ground->AddComponent<engine::NavMeshSurface>()->BuildNavMesh();

  // Both are locals handed out by address, so they have to outlive the fighters' use of them,
  // including the closing frame.
  Battle::ObserverManager observers;
  NotificationHash hash;
  observers.AddMonsterTakenDamageObserver(&hash);

  std::vector<Fighter> side1, side2;
  for (size_t i = 0; i < setup.team1.size(); ++i)
    side1.push_back(Spawn(1, static_cast<int32_t>(i + 1), setup.team1[i], &observers));
  for (size_t i = 0; i < setup.team2.size(); ++i)
    side2.push_back(Spawn(2, static_cast<int32_t>(i + 1), setup.team2[i], &observers));
  // Labels can be set only once the models exist; a notification raised during Spawn would be
  // hashed under 0, 0.
  for (const auto* side : {&side1, &side2}) {
    for (const Fighter& f : *side) hash.labels[f.controller->gameObject()] = {f.team, f.slot};
  }
  auto controllers = [](const std::vector<Fighter>& side) {
    std::vector<VSController*> out;
    for (const Fighter& f : side) out.push_back(f.controller.get());
    return out;
  };
  // Linking waits until both sides are complete, because each fighter receives the full list of
  // its enemies and allies.
  for (const Fighter& f : side1) {
    f.controller->SetEnemies(controllers(side2));
    f.controller->SetAllies(controllers(side1));
    f.controller->SetIsAutoSkill(setup.autoSkills);
  }
  for (const Fighter& f : side2) {
    f.controller->SetEnemies(controllers(side1));
    f.controller->SetAllies(controllers(side2));
  }
  for (const Fighter& f : side1) OnGameReady(f);
  for (const Fighter& f : side2) OnGameReady(f);

  SquadFightResult result;
  std::vector<SkillPress> presses = setup.presses;
  // Sorts a copy, since the setup is const; stable, so presses at the same time keep the order
  // they were given in.
  std::stable_sort(presses.begin(), presses.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  size_t nextPress = 0;
  // Rounded up, so a limit shorter than a frame still runs one: 0.01 s at 60 frames a second is
  // 0.6, hence 1.
  const auto limitFrames = static_cast<int64_t>(std::ceil(setup.limitSeconds / frameSeconds));
  while (result.frames < limitFrames) {
    const double now = static_cast<double>(result.frames) * frameSeconds;
    // Presses go in before the frame that follows their time: at 60 frames a second, 0.51 s waits
    // for frame 31 (0.517 s). The small slack absorbs rounding in the product, which could
    // otherwise delay a press by a frame.
    while (nextPress < presses.size() && presses[nextPress].time <= now + 1e-9) {
      result.pressLog.push_back(Press(side1, presses[nextPress++]));
    }
    hash.frame = result.frames;
    frame();
    ++result.frames;
    if (Fallen(side2)) {
      result.winner = 1;
    } else if (Fallen(side1)) {
      result.winner = 2;
    }
    // Leaves after the count has risen, so the deciding frame is included: a win in frame index 89
    // gives 90 frames, 1.5 s at 60 a second.
    if (result.winner) break;
  }
  result.seconds = static_cast<double>(result.frames) * frameSeconds;
  for (const auto* side : {&side1, &side2}) {
    for (const Fighter& f : *side) {
      if (!f.controller) continue;
      f.controller->EndGame();
      const auto* stats = f.controller->GetStatsModule();
      if (stats->HP() > 0) result.survivors.push_back({f.team, f.slot, f.member, stats->HP(), stats->BaseHP()});
    }
  }
  // Read after EndGame, so notifications it raises are counted as well, under the last frame's
  // index.
  result.hash = hash.hash;
  result.notifications = hash.count;

  // Released only now, as the survivors' HP has been copied into the result.
  for (const auto* side : {&side1, &side2}) {
    for (const Fighter& f : *side) f.load.Release();
  }
  engine::Destroy(ground);
  // One more frame, not counted in the result, lets the engine act on the removals while the
  // observers still exist.
  frame();
  return result;
}

std::vector<SquadMember> ParseLineUp(const std::string& text) {
  std::vector<SquadMember> out;
  std::stringstream all(text);
  std::string item;
  // An empty item between commas is refused by the size test, while a single trailing comma yields
  // no item and is accepted.
  while (std::getline(all, item, ',')) {
    if (item.size() < 2 || (item[0] != 'h' && item[0] != 'm'))
      throw std::invalid_argument("bad fighter '" + item + "'");
    SquadMember m;
    m.kind = item[0] == 'h' ? SquadMember::Kind::Hero : SquadMember::Kind::Monster;
    std::vector<int32_t> numbers;
    std::stringstream parts(item.substr(1));
    std::string part;
    while (std::getline(parts, part, ':')) {
      size_t used = 0;
      int value = 0;
      try {
        value = std::stoi(part, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // stoi stops at the first character it cannot use, so "10x" reads 2 of 3 characters and is
      // refused; an empty or overflowing number arrives here with used = 0.
      if (used == 0 || used != part.size()) throw std::invalid_argument("bad fighter '" + item + "'");
      numbers.push_back(value);
    }
    const size_t most = m.kind == SquadMember::Kind::Hero ? 4 : 2;
    // "h5:10:3:2" gives id 5, level 10, star 3, skill level 2. Parts left out keep SquadMember's
    // defaults; ranges are left to RunSquadFight.
    if (numbers.size() < 2 || numbers.size() > most) throw std::invalid_argument("bad fighter '" + item + "'");
    m.id = numbers[0];
    m.level = numbers[1];
    if (numbers.size() > 2) m.star = numbers[2];
    if (numbers.size() > 3) m.skillLevel = numbers[3];
    out.push_back(m);
  }
  if (out.empty()) throw std::invalid_argument("an empty line-up");
  return out;
}

std::vector<SkillPress> ParsePresses(const std::string& text) {
  std::vector<SkillPress> out;
  std::stringstream all(text);
  std::string item;
  while (std::getline(all, item, ',')) {
    const size_t colon = item.find(':');
    SkillPress p;
    try {
      size_t used = 0;
      p.time = std::stod(item.substr(0, colon), &used);
      // Thrown only to reach the catch below, which gives every malformed press the same message.
      // In "12.5:2" the colon is at 4 and stod must use exactly those 4 characters.
      if (colon == std::string::npos || used != colon) throw std::invalid_argument("");
      p.slot = std::stoi(item.substr(colon + 1), &used);
      if (used != item.size() - colon - 1) throw std::invalid_argument("");
    } catch (const std::exception&) {
      throw std::invalid_argument("bad press '" + item + "'");
    }
    // The slot is not checked here: Press refuses a bad one when its time comes.
    if (p.time < 0) throw std::invalid_argument("bad press '" + item + "'");
    out.push_back(p);
  }
  return out;
}

std::string FormatResult(const SquadFightResult& r) {
  std::ostringstream out;
  out << "winner: " << (r.winner == 1 ? "1 (atk)" : r.winner == 2 ? "2 (def)" : "none") << "\n";
  char time[64];
  std::snprintf(time, sizeof time, "time: %.3f s (%lld frames)\n", r.seconds, static_cast<long long>(r.frames));
  out << time;
  out << "survivors:";
  if (r.survivors.empty()) out << " none";
  out << "\n";
  for (const auto& s : r.survivors) {
    char line[160];
    std::snprintf(line, sizeof line, "  side %d slot %d %s %d: HP %.1f / %.1f\n", s.team, s.slot,
                  s.member.kind == SquadMember::Kind::Hero ? "hero" : "monster", s.member.id, s.hp, s.baseHp);
    out << line;
  }
  for (const auto& p : r.pressLog) out << "press " << p << "\n";
  char hash[64];
  // Padded to 16 digits so hashes line up for comparison; the casts match the format whatever type
  // int64_t is on the platform.
  std::snprintf(hash, sizeof hash, "notifications: %lld\nhash: %016llx\n", static_cast<long long>(r.notifications),
                static_cast<unsigned long long>(r.hash));
  out << hash;
  return out.str();
}

}  // namespace battle_tool
