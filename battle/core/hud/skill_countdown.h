// The skill button base of both battle kinds (BaseSkillCountdown): the hero and skill it casts for
// and a radial overlay that empties over the cooldown.
//
//  - StartCountdown(t): the overlay shows at fill 1 and loses frame time / t at the end of every
//    frame in game time (twice as fast at speed 2, not at all while paused); at 0 it hides and the
//    button may cast again. A new countdown restarts from 1. ShowCountdownForever: fill 1 for good.
//  - IsEnable false blocks casting without showing anything.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::Battle::Hud {

class BaseSkillCountdown : public engine::Component {
 public:
  engine::Ref<engine::Image> imageCountdownOverlay;
  bool IsEnable = true;

  int32_t UnlockedHeroId() const { return unlockedHeroId; }
  int32_t HeroId() const { return heroId; }
  int32_t SkillId() const { return skillId; }
  bool WaitCountdown() const { return waitCountdown; }
  float Fill() const { return imageCountdownOverlay ? imageCountdownOverlay->fillAmount() : 0; }
  engine::Button* Button() const { return button.get(); }

  virtual void Init(int32_t unlockedHeroId, int32_t heroId, int32_t skillId);
  void StartCountdown(float timeCountdown);
  void ShowCountdownForever();

  void Awake() override;
  void Start() override { OnStart(); }

 protected:
  virtual void OnStart();
  void SetWaitCountdown(bool value);
  void SetSkillId(int32_t value) { skillId = value; }

  bool waitCountdown = false;
  engine::Ref<engine::Button> button;

 private:
  engine::Routine ShowCountdownOverlay(float timeCountdown);

  int32_t unlockedHeroId = 0;
  int32_t heroId = 0;
  int32_t skillId = 0;
  engine::Coroutine showCountdownOverlayRt;
};

}  // namespace Palvex::Battle::Hud
