// Effect icons above combatants (EffectUIManager, and EffectsOnCharacterUI, one strip per
// combatant with one icon per skill effect acting on it).
//
//  - AddGoj starts tracking a combatant: its effect module's added and removed events, its stats
//    module's death, and (IRemovedFromMap) its removal from the map. Its strip is made at its first
//    effect. Death, removal or EndGame stop the tracking, drop the listeners and destroy the strip.
//  - A strip stands at the screen point of its owner's position + (0, owner's offset, 0); one
//    without icons shows nothing, so it is made inactive (it neither follows nor lays out) until
//    an icon comes, which puts it where its owner stands at once. An
//    effect id gets one icon, its sprite loaded from the effect row's Image; a Stack effect
//    applied again counts up and needs as many removals before its icon goes; None and Override
//    effects lose their icon at the first removal. A sprite load still running when its icon goes
//    is released when it completes.
// Effects of untracked objects are ignored. The map is guarded by syncLock, taken after the
// effect module's own lock. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "battle/core/hud/battle_screen.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "foundation/common/helper.h"

namespace Palvex::Battle::Hud {

class EffectsOnCharacterUI : public engine::Component {
 public:
  struct Effect {
    engine::Ref<engine::GameObject> Goj;
    Common::Helper::SpriteHandle loadSkillEffect;
    int32_t TotalStack = 1;
  };

  // Set in the template: one icon, an object with an image.
  engine::Prefab prfEffectItemUI;

  void Init(engine::GameObject* owner);
  void AddEffect(int32_t skillEffectId);
  void RemoveEffect(int32_t skillEffectId);
  void RemoveAllEffect();
  const std::map<int32_t, Effect>& Effects() const { return effectItemDic; }

  void LateUpdate() override;
  void OnDestroy() override { RemoveAllEffect(); }

 private:
  void Follow();

  std::map<int32_t, Effect> effectItemDic;
  engine::Ref<engine::GameObject> ownerGoj;
  float offsetY = 0;
};

class EffectUIManager : public engine::Component, public IEffectUIManager {
 public:
  engine::Prefab prfEffectsOnCharacterUI;

  void AddGoj(engine::GameObject* goj) override;
  void EndGame();
  // The strip of a tracked combatant, or null.
  EffectsOnCharacterUI* StripOf(engine::GameObject* goj) const;
  bool IsTracked(engine::GameObject* goj) const;
  size_t TrackedCount() const { return gojUseEffectUI.size(); }

  void OnAddNewEffect(engine::GameObject* goj, int32_t skillEffectId);
  void OnRemoveEffect(engine::GameObject* goj, int32_t skillEffectId);
  void OnChatacterDead(engine::GameObject* goj);

 private:
  static intptr_t Key(const engine::GameObject* goj) { return reinterpret_cast<intptr_t>(goj); }
  void StopTracking(engine::GameObject* goj);
  void RemoveAllListen(engine::GameObject* goj);
  void RemoveAndDestroy(engine::GameObject* goj);

  std::recursive_mutex syncLock;
  std::map<intptr_t, engine::Ref<EffectsOnCharacterUI>> effectsOnCharacterUIDic;
  std::vector<engine::Ref<engine::GameObject>> gojUseEffectUI;
};

}  // namespace Palvex::Battle::Hud
