// Builders of the battle screen parts both battle kinds show (battle/core/hud), for the battle
// scenes' content: the loading screen on a canvas of its own in front of the battle, the HP bars
// (the widgets' HP bar for every size), the effect icons, the floating damage numbers (criticals
// above the others), the ready banner (its holder inactive until the battle shows it), a skill
// button of either battle (its picture takes the presses; its hero's round avatar and the cool-down
// overlay above it). The screen parts go on the given screen canvas, stretched over it.
#pragma once

#include <string>

#include "battle/core/hud/battle_loading.h"
#include "battle/core/hud/battle_ui.h"
#include "battle/core/hud/damage_numbers.h"
#include "battle/core/hud/effect_ui_manager.h"
#include "battle/core/hud/hp_bar_manager.h"
#include "content/kit/kit.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/hero_frames.h"

namespace content::battle_screen {

Palvex::Battle::Hud::BattleLoading* LoadingScreen();
// The loading screen's panel (dark background, progress bar) stretched over `parent`: the content
// of the screen's own canvas, and of the loading popup a lobby opens while a battle starts.
Palvex::Battle::Hud::BattleLoading* LoadingPanel(const std::string& name, engine::Transform* parent);
Palvex::Battle::Hud::HPBarManager* HPBars(engine::Transform* screen);
Palvex::Battle::Hud::EffectUIManager* EffectIcons(engine::Transform* screen);
Palvex::Battle::Hud::ShowDamageHitMeManager* DamageNumbers(engine::Transform* screen);
Palvex::Battle::Hud::GameReadyUI* ReadyBanner(engine::Transform* screen);
// The control bar's three buttons under `parent`, top right: pause, Auto, speed (with their
// pictures and the speed's label), bound to `bar`.
void ControlButtons(Palvex::Battle::Hud::BattleUI* bar, engine::Transform* parent);

// The avatar and the overlay of a skill button on `root` (a 150 x 150 picture with a button);
// returns the overlay.
engine::Image* SkillButtonFace(engine::Image* root);

// A skill button whose cool-down widget is TFrame.
template <class TFrame>
engine::GameObject* SkillButton(const std::string& name, engine::Transform* parent) {
  engine::Image* root = kit::Panel(name, parent, {anchor::kCentre, {}, {150, 150}}, style::kWhite);
  root->gameObject()->AddComponent<engine::Button>();
  engine::Image* overlay = SkillButtonFace(root);
  root->gameObject()->AddComponent<TFrame>()->imageCountdownOverlay = overlay;
  return root->gameObject();
}

}  // namespace content::battle_screen
