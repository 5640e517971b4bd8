/*
 * Counts monsters that reach a goal point and sends them back to their spawn point's pool. The
 * manager deactivates its goal points on waking, then Init activates the named ones and ties their
 * hits to one shared counter.
 */
#include "battle/td/map/map_sink.h"

#include <algorithm>

#include "battle/core/battle_define.h"
#include "battle/td/map/map_source.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/tween/shortcuts.h"

namespace Palvex::TDBattle {

void MapSink::Start() {
  if (!gojCrystal) return;
  engine::Transform* crystal = gojCrystal->transform();
  // The height is read once, so the loop returns to its start: from y 1 it rises to 1.25 and comes
  // back.
  const float y = crystal->position().y;
  sequence = engine::tween::NewSequence();
  sequence.Append(engine::tween::MoveY(crystal, y + 0.25f, 1).SetEase(engine::Ease::Linear))
      .Append(engine::tween::MoveY(crystal, y, 1).SetEase(engine::Ease::Linear))
      .SetLoops(-1)
      .SetLink(gameObject());
}

void MapSink::OnDestroy() { sequence.Kill(); }

void MapSink::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->layer() != static_cast<int>(Define::PhysicsLayer::Monster)) return;
  // The hit is announced before the monster is removed, so listeners run while it is still on the
  // map.
  OnMonsterHitEvent.Invoke();
  auto* monster = other.GetComponent<MonsterTDController>();
  if (monster && monster->MapSource) monster->MapSource->RemoveMonsterOnMap(monster);
}

void MapSinkManager::Awake() {
  remainingMonsterHitAllow = mapSinkMonsterHitAllow = kMonsterHitAllow;
  mapSinks.clear();
  for (MapSink* s : GetComponentsInChildren<MapSink>()) mapSinks.emplace_back(s);
  for (auto& s : mapSinks) s->gameObject()->SetActive(false);
}

void MapSinkManager::Init(const std::vector<std::string>& mapSinksEnable) {
  for (auto& s : mapSinks) {
    if (std::find(mapSinksEnable.begin(), mapSinksEnable.end(), s->MapSinkName()) == mapSinksEnable.end()) continue;
    s->gameObject()->SetActive(true);
    s->OnMonsterHitEvent.Add([this] {
      // Lowered before the event, so the first hit announces 9 and the tenth 0.
      --remainingMonsterHitAllow;
      OnRemainingEvt.Invoke(remainingMonsterHitAllow);
    }, this);
  }
}

}  // namespace Palvex::TDBattle
