/*
 * Adapts shared animation clips to one combatant, by placing its events and swapping clips by
 * name.
 */
#include "battle/core/anim_clip_events.h"

#include "engine/core/game_object.h"

namespace Palvex::Battle {

void ReplaceClipEvent(engine::AnimationClip& clip, const std::string& functionName, engine::GameObject* owner,
                      float normalizedTime) {
  const std::string& parameter = owner->name();
  // Removing first lets a caller repeat this, say after an attack speed change, and still have one
  // such event. At 0.5 a 1.2 s clip fires at 0.6 s.
  clip.RemoveEvents(functionName, parameter);
  engine::AnimationEvent e;
  e.time = clip.length() * normalizedTime;
  e.functionName = functionName;
  e.stringParameter = parameter;
  clip.AddEvent(std::move(e), owner);
}

std::shared_ptr<engine::AnimatorOverrideController> OverrideClipsByName(
    const std::shared_ptr<const engine::RuntimeAnimatorController>& base, const std::vector<NamedClip>& clips) {
  auto overrides = std::make_shared<engine::AnimatorOverrideController>(base);
  std::vector<engine::AnimatorOverrideController::ClipPair> pairs = overrides->GetOverrides();
  for (auto& [original, replacement] : pairs) {
    if (!original) continue;
    for (const auto& [name, clip] : clips) {
      if (name == original->name()) {
        replacement = clip;
        break;
      }
    }
  }
  // The loop edits a local list of pairs; this call puts it into effect. Unmatched clips keep the
  // replacement they came with.
  overrides->ApplyOverrides(pairs);
  return overrides;
}

}  // namespace Palvex::Battle
