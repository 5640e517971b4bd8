// The screen parts that both battle kinds drive: the loading screen, the ready banner, the HP
// bars, the effect icons and the result popup's content, each an interface its battle controller
// holds a checked reference to; and the contract of a combatant that can be taken off the map
// without dying (a tower-defence monster reaching a goal), which the effect icons listen to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/contracts.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "gamedata/core/goods.h"

namespace engine {
class Button;
}

namespace Palvex::Battle::Hud {

class IBattleLoading {
 public:
  virtual ~IBattleLoading() = default;
  // Fills the bar to `percent` over `seconds` in three steps.
  virtual void AutoLoading(float seconds, float percent) = 0;
  // At exactly 1 the screen fades out and OnLoadingCompleted is raised.
  virtual void SetPercent(float percent) = 0;
  // A routine for the caller to start: runs `callback` as soon as the bar shows `percent`.
  virtual engine::Routine WaitToPercent(float percent, std::function<void()> callback) = 0;
  virtual engine::Event<>& OnLoadingCompleted() = 0;
};

// The banner shown when the fight starts: it plays once when its object is first shown, removes
// itself and raises OnGameReadyCompleted.
class IGameReadyUI {
 public:
  virtual ~IGameReadyUI() = default;
  virtual void SetMessage(const std::string& text) = 0;
  virtual engine::Event<>& OnGameReadyCompleted() = 0;
};

// The HP bars: also a damage observer.
class IHPBarManager : public Battle::IOnMonsterTakenDamage {
 public:
  enum class Mode : int32_t { None = 0, AlwayShow = 1, ShowOnlyTakenDamage = 2 };
  enum class Size : int32_t { None = 0, Small = 1, Large = 2, Boss = 3 };
  virtual void Init(Mode mode) = 0;
  virtual bool CheckGameObjectAddedHPBar(engine::GameObject* go) = 0;
  virtual void AddGameObjectUseHPBar(Size size, const std::vector<engine::GameObject*>& targets) = 0;
  virtual void RemoveHPBar(engine::GameObject* go) = 0;
};


// The effect icons above combatants.
class IEffectUIManager {
 public:
  virtual ~IEffectUIManager() = default;
  virtual void AddGoj(engine::GameObject* goj) = 0;
};

// The content of the result popup.
class ITDBattleResult {
 public:
  virtual ~ITDBattleResult() = default;
  virtual void Init(int32_t star, const GameData::Data::Reward& reward, bool isWin) = 0;
  virtual engine::Button* BtnClose() = 0;
  virtual engine::Event<>& OnButtonCloseClickEvent() = 0;
  virtual engine::Event<>& OnBtnCloseShowedEvent() = 0;
};

// A combatant that can leave the map without dying.
class IRemovedFromMap {
 public:
  virtual ~IRemovedFromMap() = default;
  // Listens to the removal (with the combatant's object) until RemoveRemovedFromMapListeners(owner).
  virtual void AddRemovedFromMapListener(std::function<void(engine::GameObject*)> listener, const void* owner) = 0;
  virtual void RemoveRemovedFromMapListeners(const void* owner) = 0;
};

}  // namespace Palvex::Battle::Hud
