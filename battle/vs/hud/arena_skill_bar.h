// The squad battle's skill bar (UseSkillArenaBattleUIManager) and its buttons
// (SkillFrameForArenaBattle, skill buttons of the shared cool-down widget with a round avatar of
// their hero).
//
//  - Init(heroes): for each of the player's heroes in order, one button per skill row of the hero,
//    in table order, that is proactive, made for the arena (usage Arena; Both does not count) and
//    unlocked for the hero; a hero without such a skill gets none. Buttons are made from
//    prfSkillFrame inside gojWrp in that order.
//  - A click on a button that is not waiting raises OnGUISkillClickEvt(unlockedHeroId, heroId,
//    skillId); during a cool-down, or once its hero has fallen, it raises nothing.
//  - StartCountdownSkill and DisableSkill act on the hero's first button only, and do nothing for
//    a hero without one. The bar is the scene's IArenaSkillBar: the fighters find it by type.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/core/hud/skill_countdown.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/skill_bar.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Palvex::VSBattle {

class SkillFrameForArenaBattle : public Battle::Hud::BaseSkillCountdown {
 public:
  engine::Event<int32_t, int32_t, int32_t> OnClickEvt;

  // What a click does.
  void UseSkill();

 protected:
  void OnStart() override;
};

class UseSkillArenaBattleUIManager : public engine::Component, public Battle::VSBattle::IArenaSkillBar {
 public:
  // Set in the scene: one button (a SkillFrameForArenaBattle with a HeroFrameCircleUI) and the
  // container the buttons go in.
  engine::Prefab prfSkillFrame;
  engine::Ref<engine::GameObject> gojWrp;

  engine::Event<int32_t, int32_t, int32_t> OnGUISkillClickEvt;

  void Init(const std::vector<Battle::VSBattle::HeroVSController*>& heroes);
  void StartCountdownSkill(int32_t heroId, float abilityCountdown) override;
  void DisableSkill(int32_t heroId) override;

  const std::vector<engine::Ref<SkillFrameForArenaBattle>>& SkillFrameForArenaBattles() const {
    return skillFrameForArenaBattles;
  }

 private:
  SkillFrameForArenaBattle* FirstOf(int32_t heroId) const;

  std::vector<engine::Ref<SkillFrameForArenaBattle>> skillFrameForArenaBattles;
};

}  // namespace Palvex::VSBattle
