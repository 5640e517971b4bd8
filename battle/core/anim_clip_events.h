// Animation set-up shared by every combatant. Clips are shared by all instances of a model, so
// every event a combatant adds carries its own object's (unique) name as text parameter, and is
// owned by that object (it goes when the object goes).
//
//  - ReplaceClipEvent: removes the clip's events with that function name and that parameter (all
//    other events stay), then adds one at clip length x normalizedTime.
//  - OverrideClipsByName: an override controller on `base` in which every clip of the base whose
//    name equals one of the given names is replaced by the clip given first for that name.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"

namespace Palvex::Battle {

void ReplaceClipEvent(engine::AnimationClip& clip, const std::string& functionName, engine::GameObject* owner,
                      float normalizedTime);

using NamedClip = std::pair<std::string, std::shared_ptr<engine::AnimationClip>>;
std::shared_ptr<engine::AnimatorOverrideController> OverrideClipsByName(
    const std::shared_ptr<const engine::RuntimeAnimatorController>& base, const std::vector<NamedClip>& clips);

}  // namespace Palvex::Battle
