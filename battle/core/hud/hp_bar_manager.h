// HP bars over combatants, on the battle canvas: one bar per registered combatant, following it on
// screen while it lives. A damage observer: every reported damage or heal sets the combatant's bar
// to its current HP (the reported amount is not read); a bar reported at 0 HP or below goes.
//
//  - Bars are made from the template of their size (Boss, Large, anything else Small) at the
//    combatant's screen point, filled with its colour, maximum its base HP and value its HP.
//  - ShowOnlyTakenDamage (the tower-defence battle): a bar is hidden when made, shown at a report,
//    and hidden again once 5 s of game time pass without one (so at speed 2 in 2.5 s, never while
//    paused). AlwayShow (the squad battle): bars stay shown.
//  - The manager alone shows and hides its bars, so it knows which are shown without asking them
//    (a hidden bar neither follows nor times out).
// Main thread only.
#pragma once

#include <vector>

#include "battle/core/hud/battle_screen.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "gamedata/gui/common/monster_skill_frames.h"

namespace Palvex::Battle::Modules::Stats {
class StatsModule;
}

namespace Palvex::Battle::Hud {

class HPBarManager : public engine::Component, public IHPBarManager {
 public:
  static constexpr float kShowSeconds = 5;

  struct HPBar {
    engine::Ref<GUI::Common::HPBarUI> HPBarUI;
    GUI::HPBar::IHPBar* IHPBar = nullptr;
    engine::Ref<engine::GameObject> GojTarget;
    Modules::Stats::StatsModule* StatsModule = nullptr;
    float TimeTakenDamage = 0;
    bool Shown = true;
    engine::GameObject* Target = nullptr;  // GojTarget's object, to compare without looking it up
    engine::Transform* BarTransform = nullptr;  // the bar's, read only while HPBarUI lives
  };

  // Set in the scene.
  engine::Prefab prfHPBarUILarge;
  engine::Prefab prfHPBarUISmall;
  engine::Prefab prfHPBarUIBoss;

  void Init(Mode mode) override { this->mode = mode; }
  bool CheckGameObjectAddedHPBar(engine::GameObject* go) override;
  void AddGameObjectUseHPBar(Size size, const std::vector<engine::GameObject*>& targets) override;
  void RemoveHPBar(engine::GameObject* go) override;
  void OnTakenDamage(engine::GameObject* goj, engine::Vector3 pos, DamageInfo info) override;

  Mode GetMode() const { return mode; }
  const std::vector<HPBar>& HPBars() const { return bars; }
  // The bar of `go`, or null.
  GUI::Common::HPBarUI* BarOf(engine::GameObject* go) const;

  void Update() override;

 private:
  std::vector<HPBar>::iterator Find(engine::GameObject* go);
  void Show(HPBar& bar, bool shown);

  std::vector<HPBar> bars;
  Mode mode = Mode::None;
};

}  // namespace Palvex::Battle::Hud
