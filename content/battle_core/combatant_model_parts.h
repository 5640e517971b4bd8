// What the hero and monster models of both battle kinds are made of, for the battles' content: the
// two-digit number of a model or skill address ("Hero_07"), a visual that plays once, the homing
// shot of a ranged fighter (a body, a trail, an impact and a launch visual, the last two inactive
// until the shot shows them), and the heroes' authored looks: the heroes whose campaign reach is
// 3.5 or more (3, 5, 6, 7, 10 to 14, 16, 17, 23, 25) fight at range, a swing lasts 0.8 to 1.2 s
// and a cast 1.0 to 1.4 s by model.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace content::combatant_parts {

// `id` with at least two digits ("07", "12").
std::string TwoDigits(int id);

// A particle visual that plays once for `seconds` (not looping, its particles living as long).
engine::GameObject* OneShotVisual(const std::string& name, engine::Transform* parent, float seconds);

// A projectile mover of `speed` with its body, trail, impact (0.3 s) and launch (0.2 s) visuals;
// `inactive` makes the whole inactive, for a caster that places it before it wakes.
engine::GameObject* Projectile(const std::string& name, engine::Transform* parent, float speed, bool inactive);

bool RangedHero(int heroId);
// The length of a hero model's swing and of its cast, in seconds.
float HeroSwingSeconds(int heroId);
float HeroCastSeconds(int heroId);

}  // namespace content::combatant_parts
