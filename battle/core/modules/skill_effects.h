// Skill effects: the timed bonuses and penalties, stuns, slows, heals over time and low-HP
// passives that act on one combatant (their holder). An effect instance belongs to one holder:
// code that puts the same effects on several combatants gives each its own Clone().
//
//  - BaseSkillEffect: its effect id (a row of the skill-effect table, read at construction, so an
//    id without a row fails here), the skill attribute values it applies, and its clock: the game
//    time (scaled) of its construction and the half-second ticks counted since.
//  - SkillEffectDurationInSeconds: lasts attribute 19 (DurationInSeconds) seconds from its
//    construction (0 without one); an override takes the other effect's values and ends at now +
//    the other's duration.
//  - SkillEffectDurationByLowHP: holds while its holder's HP percent stays at or below its
//    condition.
//
// The half-second tick (IsActionOnHalfSecond): at most one tick per call, counted from the
// construction, so ticks missed during a long frame follow on the next calls, one per call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/data/hero.h"

namespace engine {
class Transform;
}

namespace Palvex::Battle::Modules::Effect::SkillEffects {

using GameData::Data::SkillAttributeValue;

class BaseSkillEffect {
 public:
  BaseSkillEffect(int32_t skillEffectId, std::vector<SkillAttributeValue> skillAttributeValues);
  virtual ~BaseSkillEffect() = default;
  BaseSkillEffect(const BaseSkillEffect&) = delete;
  BaseSkillEffect& operator=(const BaseSkillEffect&) = delete;

  int32_t SkillEffectId() const { return skillEffectId; }
  const std::vector<SkillAttributeValue>& SkillAttributeValues() const { return skillAttributeValues; }
  float TimeStart() const { return timeStart; }

  virtual bool Expired() const = 0;
  // Takes over the other effect's values.
  virtual void OverrideEffect(const BaseSkillEffect& effect);
  // A new effect of the same kind, id and values, whose clock starts now.
  virtual std::shared_ptr<BaseSkillEffect> Clone() const = 0;

  // Hooks of a per-effect visual, which the battles do not show: completes at once, shows nothing.
  engine::Task<void> ShowEffectGoj(engine::Transform* parent);
  void DestroyEffectGoj() {}

  // The first value of that attribute, or the empty record (id 0, value 0, no format).
  SkillAttributeValue GetAttriuteValue(int32_t skillAttributeId) const;
  bool HaveContainAttribute(int32_t skillAttributeId) const;
  bool IsActionOnHalfSecond();

 protected:
  int32_t skillEffectId;
  std::vector<SkillAttributeValue> skillAttributeValues;
  float timeStart;
  float flagTimeHalfSecond = 0;
};

using SkillEffectList = std::vector<std::shared_ptr<BaseSkillEffect>>;

// Clones of every effect of the list, in order.
SkillEffectList CloneEffects(const SkillEffectList& effects);

class SkillEffectDurationInSeconds : public BaseSkillEffect {
 public:
  SkillEffectDurationInSeconds(int32_t skillEffectId, std::vector<SkillAttributeValue> skillAttributeValues);

  float TimeEnd() const { return timeEnd; }
  // timeEnd >= 0 and the game time is past timeEnd.
  bool Expired() const override;
  void OverrideEffect(const BaseSkillEffect& effect) override;
  std::shared_ptr<BaseSkillEffect> Clone() const override;

 private:
  float timeEnd;
};

class SkillEffectDurationByCondition : public BaseSkillEffect {
 public:
  using BaseSkillEffect::BaseSkillEffect;
  virtual void SetConditionValue(const std::vector<float>& value) = 0;
  virtual void SetValue(const std::vector<float>& value) = 0;
};

class SkillEffectDurationByLowHP : public SkillEffectDurationByCondition {
 public:
  using SkillEffectDurationByCondition::SkillEffectDurationByCondition;

  // The holder's latest HP percent is above the condition.
  bool Expired() const override { return currentPercentHP > conditionPercentHP; }
  std::shared_ptr<BaseSkillEffect> Clone() const override;
  void SetConditionValue(const std::vector<float>& value) override { conditionPercentHP = value.at(0); }
  void SetValue(const std::vector<float>& value) override { currentPercentHP = value.at(0); }

  float ConditionPercentHP() const { return conditionPercentHP; }
  float CurrentPercentHP() const { return currentPercentHP; }

 private:
  float conditionPercentHP = 0;
  float currentPercentHP = 0;
};

}  // namespace Palvex::Battle::Modules::Effect::SkillEffects
