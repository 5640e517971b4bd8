// TDMonsterObjectPooler: the pool of one monster kind at one spawn point. Every copy it makes is
// inactive, named template name + "-" + a new GUID (unique, for the clip events), rid of the
// squad battle's controller that the shared template also carries, and initialised once
// (MonsterTDController::Init) with the battle's damage observers. Taking and returning are the
// studio pool's: the first inactive monster, one more copy when all are in use; returning
// deactivates it.
#pragma once

#include <cstdint>

#include "battle/td/monster/monster_td_controller.h"
#include "foundation/core/object_pool.h"

namespace Palvex::TDBattle::ObjectPooler {

class TDMonsterObjectPooler : public Kordan::Common::KordanObjectPooler2<MonsterTDController> {
 public:
  TDMonsterObjectPooler(int32_t monsterId, engine::Prefab prfObject, Battle::ObserverManager* battleObsMng);

  // ArgumentException "Need SetObsMng first" without an observer list.
  void AddPoolObject(int32_t amountToPool) override;

  int32_t MonsterId() const { return monsterId; }

 private:
  int32_t monsterId;
  Battle::ObserverManager* battleObsMng;
};

}  // namespace Palvex::TDBattle::ObjectPooler
