/*
 * Fills the pool with inactive copies of the template, each carrying its monster id and the
 * battle's damage observers before it is ever handed out.
 */
#include "battle/td/monster/td_monster_object_pooler.h"

#include "battle/core/battle_kind.h"
#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"

namespace Palvex::TDBattle::ObjectPooler {

TDMonsterObjectPooler::TDMonsterObjectPooler(int32_t monsterId, engine::Prefab prfObject,
                                             Battle::ObserverManager* battleObsMng)
    : KordanObjectPooler2(std::move(prfObject)), monsterId(monsterId), battleObsMng(battleObsMng) {}

void TDMonsterObjectPooler::AddPoolObject(int32_t amountToPool) {
  // Tested before the loop, so a call without observers leaves the pool as it was, even when the
  // amount is zero.
  if (!battleObsMng) throw engine::ArgumentException("Need SetObsMng first");
  for (int32_t i = 0; i < amountToPool; ++i) {
    engine::GameObject* copy = engine::Instantiate(prfObject);
    // Inactive is what marks a copy as free to the pool.
    copy->SetActive(false);
    copy->SetName(copy->name() + "-" + Common::Helper::GetUid());
    auto* monster = copy->GetComponent<MonsterTDController>();
    Battle::RemoveOtherBattleKindComponents(copy, Battle::BattleKind::TowerDefence);
    pooledObjects.emplace_back(monster);
    monster->Init(monsterId, battleObsMng);
    monster->SetEnabled(true);
  }
}

}  // namespace Palvex::TDBattle::ObjectPooler
