// The tower-defence hero's one active skill: its cooldown and what the cast does.
//
//  - Every cast (Enter of the spell-casting state): the animator at speed 1, IsWaitCountdown, the
//    hero's cooldown report (StartCountdownSkill), and a routine on the hero that clears
//    IsWaitCountdown after the AbilityCountdown (1) seconds of game time read at construction. The
//    module never refuses a cast itself: the skill bar and auto play wait for the cooldown.
//  - CastSpellFactory: SkillHowTo InstantActivation (2) gives the instant module, PointArea (3) the
//    point-area module; any other value is not implemented.
//  - Point area: the target position is stored; during the cast the hero turns towards it
//    (spherical interpolation of frame time x 5); at the spell event the skill object's template
//    (the skill row's Prefab) is loaded once and reused, an instance is made at the target with the
//    template's rotation and, when it carries a SkillAOEController, initialised.
//  - Instant: the visual-effect template is loaded once; skill 31 (IceBow) activates itself on the
//    hero's attack for its "{0}" seconds and shows the visual on the hero; skill 46
//    (SpiritualEncouragement) gives every other hero a BonusATKSpeed (5) effect of its "{0}" and
//    "{1}" values with the visual on each; other skills do nothing more.
//  - A failure inside a cast ends that cast only (logged); the cooldown keeps running.
//  - ReleaseAsset (when the hero goes) gives the loaded template back.
#pragma once

#include <memory>

#include "battle/core/contracts.h"
#include "engine/content/assets.h"
#include "engine/core/task.h"
#include "gamedata/data/hero.h"
#include "gamedata/gui/common/release_asset.h"

namespace Palvex::TDBattle {
class HeroTDController;
}

namespace Palvex::TDBattle::Hero::Modules::CastSpell {

using UnlockedSkillPtr = std::shared_ptr<GameData::Data::UnlockedSkill>;

class ICastSpellModule : public Battle::Modules::IModule {
 public:
  virtual void CastSpell() = 0;
  virtual void SetPositionTarget(engine::Vector3 position) = 0;
  virtual const UnlockedSkillPtr& GetUnlockedSkill() const = 0;
  virtual bool IsWaitCountdown() const = 0;
};

class BaseCastSpell : public ICastSpellModule, public Common::IReleaseAsset {
 public:
  // ArgumentNullException naming "heroTDController" without a hero; the AbilityCountdown read may
  // raise the skill's index error.
  BaseCastSpell(UnlockedSkillPtr unlockedSkill, HeroTDController* heroTDController);
  ~BaseCastSpell() override;

  void Enter() override;
  const UnlockedSkillPtr& GetUnlockedSkill() const override { return unlockedSkill; }
  bool IsWaitCountdown() const override { return *waitCountdown; }
  float TimeCountdown() const { return timeCountdown; }
  void ReleaseAsset() override;
  // Completes when the last cast has finished its template load and its effect (for tests).
  const engine::Task<void>& LastCast() const { return lastCast; }

 protected:
  // The template of the skill row's Prefab, loaded by the first cast (the hero first: the
  // coroutine keeps it, and so this module, in memory).
  static engine::Task<engine::Prefab> SkillPrefab(HeroTDController* hero, BaseCastSpell* self);
  void Start(engine::Task<void> cast);

  UnlockedSkillPtr unlockedSkill;
  HeroTDController* heroTDController;
  float timeCountdown = 0;
  engine::AssetHandle<engine::Prefab> loadSkillPrf;
  engine::Prefab skillPrefab;

 private:
  // Shared with the cooldown routine, which may outlive the module.
  std::shared_ptr<bool> waitCountdown = std::make_shared<bool>(false);
  engine::Task<void> lastCast;
};

class CastSpellOnTargetPositionModule : public BaseCastSpell {
 public:
  using BaseCastSpell::BaseCastSpell;
  void CastSpell() override;
  void SetPositionTarget(engine::Vector3 position) override { targetPosition = position; }
  void Exit() override {}
  void Update() override;
  engine::Vector3 TargetPosition() const { return targetPosition; }

 private:
  static engine::Task<void> Cast(HeroTDController* hero, CastSpellOnTargetPositionModule* self);
  engine::Vector3 targetPosition;
};

class InstantActivationCastSpellOnTargetGoj : public BaseCastSpell {
 public:
  using BaseCastSpell::BaseCastSpell;
  void CastSpell() override;
  void SetPositionTarget(engine::Vector3) override {}
  void Exit() override {}
  void Update() override {}

 private:
  static engine::Task<void> Cast(HeroTDController* hero, InstantActivationCastSpellOnTargetGoj* self);
  void AddPs(engine::GameObject* target);
};

class CastSpellFactory {
 public:
  static std::unique_ptr<ICastSpellModule> CreateCastSpellModule(const UnlockedSkillPtr& unlockedSkill,
                                                                 HeroTDController* heroTDController);
};

}  // namespace Palvex::TDBattle::Hero::Modules::CastSpell
