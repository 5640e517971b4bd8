// What the tower-defence battle controller (GameTDManager) drives of the scene around it: the
// deployed heroes, the hero deployment on pedestals, the battle screen (loading screen, notices,
// ready banner, counters, control bar, HP bars, damage numbers, effect icons, skill bar) and the
// result popup's content. The components that do these implement the interfaces below; the
// controller reaches them through the scene references it is given (PartRef), each checked when
// used, so a scene without one of them fails where the part is needed.
//
// The operations are named as the components name them; every one runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/contracts.h"
#include "battle/core/hud/battle_screen.h"
#include "engine/base/exceptions.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "gamedata/core/goods.h"

namespace engine {
class Button;
}
namespace Palvex::GUI::TutorialMask {
class TutorialUIDrag;
}

namespace Palvex::TDBattle {

// The screen parts both battle kinds share.
using Battle::Hud::IBattleLoading;
using Battle::Hud::IEffectUIManager;
using Battle::Hud::IGameReadyUI;
using Battle::Hud::IHPBarManager;
using Battle::Hud::ITDBattleResult;

// A scene reference to the component that implements `I`: null until set, and null again once the
// component is destroyed. `->` on an empty reference raises NullReferenceException.
template <class I>
class PartRef {
 public:
  PartRef() = default;
  template <class C>
  PartRef(C* component) : component_(component), part_(component) {}  // NOLINT: set from a component
  I* get() const { return component_ ? part_ : nullptr; }
  I* operator->() const {
    if (!get()) throw engine::NullReferenceException();
    return part_;
  }
  explicit operator bool() const { return get() != nullptr; }
  engine::Component* component() const { return component_.get(); }

  // The first component of `object` that implements `I` (empty when none does).
  static PartRef On(engine::GameObject* object) {
    PartRef found;
    for (engine::Component* c : object->components()) {
      if (auto* part = c->IsAlive() ? dynamic_cast<I*>(c) : nullptr) {
        found.component_ = c;
        found.part_ = part;
        break;
      }
    }
    return found;
  }

 private:
  engine::Ref<engine::Component> component_;
  I* part_ = nullptr;
};

// A deployed tower-defence hero (its controller, a TDController).
class ITDHero {
 public:
  virtual ~ITDHero() = default;
  virtual int32_t HeroId() const = 0;
  virtual int32_t UnlockedHeroId() const = 0;
  // (heroId, skillId, abilityCountdown), raised when the hero's skill cooldown starts.
  virtual engine::Event<int32_t, int32_t, float>& OnStartCountdownSkillEvt() = 0;
  virtual void OnCastSpell(engine::Vector3 position) = 0;
  virtual void OnCastSpell() = 0;
  virtual void SetIsAutoSkill(bool value) = 0;
  virtual void EndGame() = 0;
};

// The pedestals and the placing of heroes on them.
class IMapPedestalManager {
 public:
  virtual ~IMapPedestalManager() = default;
  virtual engine::Task<void> Init(int32_t chapterId) = 0;
  virtual engine::Task<void> InstantDeploy() = 0;
  virtual void CheckNShowTutorialDragHero() = 0;
  // At least one pedestal holds a hero.
  virtual bool CheckCanStartBattle() = 0;
  // Remembers the placement for the next battle of the chapter.
  virtual void ChangeTDPickHeroHistory(int32_t chapterId) = 0;
  // The placed hero objects in pedestal order, empty pedestals left out.
  virtual std::vector<engine::GameObject*> HeroOnPedestals() = 0;
  virtual void DestroyVFXPedestal() = 0;
  // The drag guide of a tutorial step that teaches dragging hero `index` of the list.
  virtual void InitTutDragHeroFromList(GUI::TutorialMask::TutorialUIDrag* tutorialUIDrag, int32_t index) = 0;
  // Raised when a drop or an instant deployment leaves every hero placed or every pedestal taken.
  virtual engine::Event<>& OnSpawnAllHeroEvent() = 0;
};

class IBattleNoticeUI {
 public:
  virtual ~IBattleNoticeUI() = default;
  // Fades in and stays until hidden.
  virtual void ShowNotice(const std::string& text) = 0;
  // Fades in and out over `time` seconds.
  virtual void ShowNotice(const std::string& text, float time) = 0;
  virtual void HideNotice() = 0;
  virtual void ForceHide() = 0;
};

// A counter with one number.
class IStatsUI2 {
 public:
  virtual ~IStatsUI2() = default;
  virtual void SetAmount(int32_t amount) = 0;
};

// A counter of an amount over a total.
class IStatsUI3 {
 public:
  virtual ~IStatsUI3() = default;
  virtual void SetAmount(int32_t amount) = 0;
  virtual void SetTotal(int32_t total) = 0;
};

// The control bar: pause, Auto and speed.
class ITDBattleUI {
 public:
  virtual ~ITDBattleUI() = default;
  virtual float Speed() const = 0;
  virtual bool Auto() const = 0;
  // Speed (and the time scale) and Auto, then OnAutoChangeEvent(auto).
  virtual void SetData(float speed, bool isAuto) = 0;
  // The fight controls appear and start working.
  virtual void StartBattle() = 0;
  virtual engine::Event<bool>& OnAutoChangeEvent() = 0;
  virtual engine::Button* BtnAuto() = 0;
  virtual engine::Button* BtnSpeed() = 0;
};

// The skill bar: one button per deployed hero's tower-defence skill.
class IUseSkillTDBattleUIManager {
 public:
  virtual ~IUseSkillTDBattleUIManager() = default;
  virtual void Init(const std::vector<ITDHero*>& heroes) = 0;
  virtual void StartCountdownSkill(int32_t heroId, int32_t skillId, float abilityCountdown) = 0;
  virtual void SetEnableEventFire(bool value) = 0;
  virtual bool IsSkillDragging() = 0;
  virtual bool IsUsedSkill() = 0;
  // The button at `index`, in bar order (null beyond the bar).
  virtual engine::Component* SkillFrame(int32_t index) = 0;
  // (heroId, target position) of a point-area cast; (heroId) of an instant cast.
  virtual engine::Event<int32_t, engine::Vector3>& OnCastSpellOnPositionEvt() = 0;
  virtual engine::Event<int32_t>& OnCastSpellInstantEvt() = 0;
  // Ends every aim under way without a cast and without restoring the speed saved when it began.
  virtual void CancelAiming() = 0;
};

}  // namespace Palvex::TDBattle
