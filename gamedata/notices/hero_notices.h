// The notices of heroes and skills: the single actions (level-up, star-up, unlock, skill level-up)
// with the reason they cannot be done, and the composites behind the red dots of the hero list,
// the hero detail tabs and the skill list (which fail without a message).
//
// Single actions, in the order of their tests (the first failing test gives the message):
//   HeroLevelUpNotice    hero level below the player's level ("Level of a hero cannot exceed
//                        Player level"), below its quality's MaxLevel ("Your hero has reached the
//                        maximum level"), then its level-up costs: XPotion and Gold, any other
//                        kind raising NotImplementedException
//   HeroStarUpNotice     star below its quality's MaxStar ("Your hero has reached the maximum
//                        star"), the player's level at least the next star's MinPlayerLevel
//                        ("Player level must reach to level {0}"), then hero shards and Gold of
//                        the star-up costs
//   HeroUnlockNotice     hero shards and Gold of the unlock costs
//   SkillLevelUpNotice   the hero's level at least the skill's HeroLevelToUpgradeFormula over
//                        "level" = skill level + 1 ("Your hero must reach level {0} to upgrade this
//                        skill"), the skill below its MaxLevel ("This skill has reached the
//                        maximum level"), then books and Gold of the skill's costs
// Costs are compared one by one as notice.h says; a shortfall names the kind that is short.
//
// Composites:
//   CharacteristicsNotice       level-up, else star-up
//   SkillListPanelNotice        a level-up of one of the hero's unlocked skills, in table order
//   HeroHaveSkillLevelUpNotice  the same over the hero's unlocked skills
//   SkillNotice                 the skill is unlocked and its level-up passes (never a message)
//   HeroNotice                  an unlocked hero: characteristics, then skills, then per slot 1-6
//                               the upgrade of its worn gear or, for an empty slot, the equip
//                               rule; a locked hero: its unlock
//   HeroesNotice                HeroNotice of every hero row, in table order
// A passing composite returns the passing result it found.
#pragma once

#include <cstdint>

#include "gamedata/notices/notice.h"

namespace Palvex::GUI::Common::Notice {

class HeroLevelUpNotice : public INotice {
 public:
  explicit HeroLevelUpNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

class HeroStarUpNotice : public INotice {
 public:
  explicit HeroStarUpNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

class CharacteristicsNotice : public INotice {
 public:
  explicit CharacteristicsNotice(int32_t unlockedHeroId)
      : unlockedHeroId(unlockedHeroId), heroLevelUpNotice(unlockedHeroId), heroStarUpNotice(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
  HeroLevelUpNotice heroLevelUpNotice;
  HeroStarUpNotice heroStarUpNotice;
};

class HeroUnlockNotice : public INotice {
 public:
  explicit HeroUnlockNotice(int32_t heroId) : heroId(heroId) {}
  void SetHeroId(int32_t value) { heroId = value; }
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t heroId;
};

class HeroNotice : public INotice {
 public:
  explicit HeroNotice(int32_t heroId) : heroId(heroId) {}
  void SetHeroId(int32_t value) { heroId = value; }
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t heroId;
};

class HeroesNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class SkillLevelUpNotice : public INotice {
 public:
  // The skill is set later (SetSkillId); checking before raises ArgumentException.
  explicit SkillLevelUpNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  SkillLevelUpNotice(int32_t unlockedHeroId, int32_t skillId) : unlockedHeroId(unlockedHeroId), skillId(skillId) {}
  void SetSkillId(int32_t value) { skillId = value; }
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
  int32_t skillId = 0;
};

class SkillNotice : public INotice {
 public:
  SkillNotice(int32_t unlockedHeroId, int32_t skillId) : unlockedHeroId(unlockedHeroId), skillId(skillId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
  int32_t skillId;
};

class SkillListPanelNotice : public INotice {
 public:
  explicit SkillListPanelNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

class HeroHaveSkillLevelUpNotice : public INotice {
 public:
  explicit HeroHaveSkillLevelUpNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

}  // namespace Palvex::GUI::Common::Notice
