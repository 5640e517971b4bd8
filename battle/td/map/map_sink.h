// Goal points of a tower-defence map. A goal point is a trigger with a crystal that bobs up and
// down (0.25 units over 1 s and back, linear, for ever, from its first frame). A collider of the
// Monster layer (8) entering it raises OnMonsterHitEvent and then sends the monster back through
// its spawn point; other layers are ignored. The manager wakes with the active goal points among
// its descendants and deactivates them; Init enables the chapter's (exact names), and every hit on
// any of them takes one from the one shared allowance of 10, announced by OnRemainingEvt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

namespace Palvex::TDBattle {

class MapSink : public engine::Component, public engine::ITriggerEnterHandler {
 public:
  // Set in the map.
  engine::Ref<engine::GameObject> gojCrystal;
  std::string mapSinkName;

  const std::string& MapSinkName() const { return mapSinkName; }

  engine::Event<> OnMonsterHitEvent;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Sequence sequence;
};

class MapSinkManager : public engine::Component {
 public:
  static constexpr int32_t kMonsterHitAllow = 10;

  void Init(const std::vector<std::string>& mapSinksEnable);
  // Hits taken so far: allowed minus remaining.
  int32_t CalculateAliveMonster() const { return mapSinkMonsterHitAllow - remainingMonsterHitAllow; }
  int32_t RemainingMonsterHitAllow() const { return remainingMonsterHitAllow; }
  const std::vector<engine::Ref<MapSink>>& MapSinks() const { return mapSinks; }

  engine::Event<int32_t> OnRemainingEvt;

  void Awake() override;

 private:
  std::vector<engine::Ref<MapSink>> mapSinks;
  int32_t remainingMonsterHitAllow = kMonsterHitAllow;
  int32_t mapSinkMonsterHitAllow = kMonsterHitAllow;
};

}  // namespace Palvex::TDBattle
