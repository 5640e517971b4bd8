// The monster fighter of the squad battle (always the opponent's side in challenges and boss
// castles), and its pools.
//
//  - Init(monsterId, level, team, observers): the monster's attributes at its level from the
//    monster tables, an effect module without skills, the plain attack module, no skill, no
//    activation skills and no spell-casting state; it enters its standing state once and shows its
//    ground shadow. Game ready: the overlap query and the search loop; monsters never cast.
//  - Body and agent radius weights: 0.6 and 0.65 for the big monsters (ids 23 to 29), 0.3 and 0.35
//    for every other one.
//  - The end of its death clip raises OnDieAnimationCompleteEvent instead of destroying it (the
//    release manager hands it back to its pool); nobody listening leaves it dying on the field.
//  - VSMonsterObjectPooler: fighters of one monster at one level for one side, each made inactive,
//    named after its template with a new GUID, stripped of the other battle kind's controller and
//    initialised once; a pool without the battle's observers refuses to make any ("Need SetObsMng
//    first"). VSMonsterObjectPoolers keeps one pool per monster id and level, so a monster always
//    comes back at the level its group asked for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "battle/vs/vs_controller.h"
#include "foundation/core/object_pool.h"

namespace Palvex::Battle::VSBattle {

class MonsterVSController : public VSController {
 public:
  // Set in the template: the ground shadow.
  engine::Ref<engine::GameObject> blobShadown;

  engine::Event<MonsterVSController*> OnDieAnimationCompleteEvent;

  void Init(int32_t monsterId, int32_t level, int32_t team, ObserverManager* observerManager);
  void OnGameReady();
  // The boss's HP carried over: HP set to that percentage, no event.
  void SetCurrentHPByPercent(int32_t currentPercentHP);

  int32_t MonsterId() const { return monsterId; }
  int32_t Level() const { return level; }

 protected:
  using VSController::Init;
  float ColliderRadiusWeight() const override;
  float NavMeshAgentRadiusWeight() const override;
  void InitModule() override;
  void OnDieAnimationEvent(const std::string& arg) override;
  void OnSpellAnimationEvent(const std::string&) override {}

  std::unique_ptr<EffectModule> CreateEffectModule() override;
  std::unique_ptr<StatsModule> CreateStatsModule(EffectModule* effectModule) override;
  std::unique_ptr<IStateModule> CreateAttackingState() override;
  std::unique_ptr<IStateModule> CreateStandingState() override;
  std::unique_ptr<IStateModule> CreateRunningState() override;
  std::unique_ptr<IStateModule> CreateDyingState() override;
  std::unique_ptr<IStateModule> CreateStunningState() override;
  std::unique_ptr<IModule> CreateMovementModule() override;
  std::unique_ptr<IModule> CreateAttackModule() override;
  std::unique_ptr<ActivationSkillModule> CreateActivationSkillModule() override { return nullptr; }
  std::unique_ptr<VSBattle::CastSpellModule> CreateCastSpellModule() override;
  std::unique_ptr<IStateModule> CreateSpellCastingState() override { return nullptr; }

 private:
  bool IsBig() const { return monsterId >= 23 && monsterId <= 29; }

  int32_t monsterId = 0;
  int32_t level = 0;
};

class VSMonsterObjectPooler : public Kordan::Common::KordanObjectPooler2<MonsterVSController> {
 public:
  VSMonsterObjectPooler(int32_t monsterId, engine::Prefab prfObject, ObserverManager* battleObsMng, int32_t level,
                        int32_t team);

  // ArgumentException "Need SetObsMng first" without observers (nothing made).
  void AddPoolObject(int32_t amountToPool) override;

  int32_t MonsterId() const { return monsterId; }
  int32_t Level() const { return level; }
  int32_t Team() const { return team; }

 private:
  int32_t monsterId;
  ObserverManager* battleObsMng;
  int32_t level;
  int32_t team;
};

// One pool per monster id and level.
class VSMonsterObjectPoolers {
 public:
  using Key = std::pair<int32_t, int32_t>;  // monster id, level

  // The pool of that monster at that level, or null.
  VSMonsterObjectPooler* Find(int32_t monsterId, int32_t level) const;
  // Keeps the pool under its monster id and level; a pool already kept there stays and the given
  // one is refused (ArgumentException).
  VSMonsterObjectPooler& Add(std::unique_ptr<VSMonsterObjectPooler> pool);
  // The pool a monster belongs to (its id and level), or null.
  VSMonsterObjectPooler* PoolOf(const MonsterVSController& monster) const {
    return Find(monster.MonsterId(), monster.Level());
  }
  size_t Count() const { return pools.size(); }

 private:
  std::map<Key, std::unique_ptr<VSMonsterObjectPooler>> pools;
};

}  // namespace Palvex::Battle::VSBattle
