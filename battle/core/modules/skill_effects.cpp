/*
 * Keeps an effect's values and its clocks on game time: the construction time, from which
 * half-second ticks are counted, and, for the timed kind, an end time derived from the duration
 * attribute. An override swaps the values and, for the timed kind, moves the end, but ticks go on
 * from the original start. Clones go back through the constructors, so they begin with fresh
 * clocks.
 */
#include "battle/core/modules/skill_effects.h"

#include "battle/core/battle_define.h"
#include "engine/core/time.h"
#include "gamedata/managers/hero_manager.h"

namespace Palvex::Battle::Modules::Effect::SkillEffects {

namespace {
constexpr int32_t kDuration = Define::Id(Define::SkillAttribute::DurationInSeconds);
}

BaseSkillEffect::BaseSkillEffect(int32_t skillEffectId, std::vector<SkillAttributeValue> skillAttributeValues)
    : skillEffectId(skillEffectId), skillAttributeValues(std::move(skillAttributeValues)), timeStart(engine::Time::time()) {
  // The row must exist: an unknown effect fails where it is made.
  (void)GameData::HeroManager::GetDF_SkillEffect(skillEffectId);
}

void BaseSkillEffect::OverrideEffect(const BaseSkillEffect& effect) { skillAttributeValues = effect.skillAttributeValues; }

engine::Task<void> BaseSkillEffect::ShowEffectGoj(engine::Transform*) { return engine::CompletedTask(); }

// A missing attribute and a stored value of 0 both read as Value 0; HaveContainAttribute tells
// them apart.
SkillAttributeValue BaseSkillEffect::GetAttriuteValue(int32_t skillAttributeId) const {
  for (const auto& v : skillAttributeValues) {
    if (v.SkillAttributeId == skillAttributeId) return v;
  }
  return SkillAttributeValue{};
}

bool BaseSkillEffect::HaveContainAttribute(int32_t skillAttributeId) const {
  for (const auto& v : skillAttributeValues) {
    if (v.SkillAttributeId == skillAttributeId) return true;
  }
  return false;
}

// flagTimeHalfSecond is the time already paid out as ticks. It grows by 0.5 and not by the elapsed
// time, so the remainder is kept: first called 1.3 s after construction, it ticks at 1.3 and again
// at 0.8, then returns false at 0.3.
bool BaseSkillEffect::IsActionOnHalfSecond() {
  const float elapsed = engine::Time::time() - timeStart - flagTimeHalfSecond;
  if (elapsed < 0.5f) return false;
  flagTimeHalfSecond += 0.5f;
  return true;
}

SkillEffectList CloneEffects(const SkillEffectList& effects) {
  SkillEffectList clones;
  clones.reserve(effects.size());
  for (const auto& e : effects) clones.push_back(e->Clone());
  return clones;
}

// The parameter has been moved into the base by the time timeEnd is set, so the duration is read
// back through the member.
SkillEffectDurationInSeconds::SkillEffectDurationInSeconds(int32_t skillEffectId,
                                                           std::vector<SkillAttributeValue> skillAttributeValues)
    : BaseSkillEffect(skillEffectId, std::move(skillAttributeValues)),
      timeEnd(timeStart + GetAttriuteValue(kDuration).Value) {}

// The comparison is strict, so an effect of duration 0 stays active until the game time advances.
// A negative timeEnd never expires.
bool SkillEffectDurationInSeconds::Expired() const { return timeEnd >= 0 && engine::Time::time() > timeEnd; }

// The remaining time is replaced, not extended: with 3 s left, an override of 5 s ends 5 s from
// now.
void SkillEffectDurationInSeconds::OverrideEffect(const BaseSkillEffect& effect) {
  BaseSkillEffect::OverrideEffect(effect);
  timeEnd = engine::Time::time() + effect.GetAttriuteValue(kDuration).Value;
}

// After an override the clone carries the overriding values, and their full duration counted from
// now.
std::shared_ptr<BaseSkillEffect> SkillEffectDurationInSeconds::Clone() const {
  return std::make_shared<SkillEffectDurationInSeconds>(skillEffectId, skillAttributeValues);
}

// The condition and the current percent are not copied. Both start at 0 in the clone, which is not
// expired (0 > 0 is false) until new values are set.
std::shared_ptr<BaseSkillEffect> SkillEffectDurationByLowHP::Clone() const {
  return std::make_shared<SkillEffectDurationByLowHP>(skillEffectId, skillAttributeValues);
}

}  // namespace Palvex::Battle::Modules::Effect::SkillEffects
