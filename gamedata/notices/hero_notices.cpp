/*
 * Works out whether a hero or one of its skills can be raised or unlocked now, and rolls those
 * answers up to the whole hero list. The single checks fetch the player's hero or skill, test the
 * level and star limits, and leave the costs to TestCosts at the end, so a shortfall is named only
 * when no limit blocks. The composites ask those checks in turn, stop at the first pass and swap a
 * failure for a result without its message. HeroNotice turns a table hero id into the
 * unlocked-hero id that the checks beneath it take.
 */
#include "gamedata/notices/hero_notices.h"

#include <string>

#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GUI::Common::Notice {

namespace {

using GameData::HeroManager;
using Keys = Define::LocaleStringKey;
using OtherKinds = GameData::Costs::OtherKinds;

GameData::LocalDataManager& Root() { return *GameData::LocalDataManager::Instance(); }

int32_t PlayerLevel() { return Root().PlayerManager.PlayerInfo.Level; }

// The hero's table row gives the quality id, and the quality row holds the MaxLevel and MaxStar
// limits.
const GameData::Data::DF_HeroQuality& QualityOf(const GameData::Data::UnlockedHero& hero) {
  return HeroManager::GetDF_HeroQuality(HeroManager::GetDF_Hero(hero.HeroId()).Quality);
}

}  // namespace

NoticeResult HeroLevelUpNotice::CheckHaveNotice() const {
  auto& heroes = Root().HeroMng;
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const int32_t maxLevel = QualityOf(*hero).MaxLevel;
  // Equality already blocks: with the player at level 10, a hero at 9 may rise to 10 and then
  // stops. A hero at both limits gets this message, not the maximum-level one.
  if (hero->Level() >= PlayerLevel()) return NoticeResult(false, LocalisedText(Keys::LevelOfHeroCannotExceedPlayerLevel));
  if (hero->Level() >= maxLevel) return NoticeResult(false, LocalisedText(Keys::YourHeroHasReachedTheMaxLevel));
  return TestCosts(heroes.GetAmountForHeroLevelUp(unlockedHeroId), Define::Resource::XPotion, OtherKinds::Raise);
}

NoticeResult HeroStarUpNotice::CheckHaveNotice() const {
  auto& heroes = Root().HeroMng;
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  if (hero->Star() >= QualityOf(*hero).MaxStar) return NoticeResult(false, LocalisedText(Keys::HeroMaxStar));
  // The row is that of the star to be reached, so a hero at star 2 reads row 3. The MaxStar test
  // must stay above, or a hero at its top star would look up a row beyond it.
  const int32_t need = HeroManager::DF_HeroStarUpPlayerLevels().at(hero->Star() + 1).MinPlayerLevel;
  if (PlayerLevel() < need) {
    return NoticeResult(false, LocalisedText(Keys::PlayerLevelMustReachToLevel, {std::to_string(need)}));
  }
  return TestCosts(heroes.GetAmountForHeroStarUp(unlockedHeroId), Define::Resource::HeroShard, OtherKinds::Skip);
}

NoticeResult CharacteristicsNotice::CheckHaveNotice() const {
  if (NoticeResult levelUp = heroLevelUpNotice.CheckHaveNotice(); levelUp.Pass) return levelUp;
  if (NoticeResult starUp = heroStarUpNotice.CheckHaveNotice(); starUp.Pass) return starUp;
  return NoticeResult(false);
}

// Reads no unlock state, so it can pass for a hero already unlocked; HeroNotice asks it only for
// locked ones.
NoticeResult HeroUnlockNotice::CheckHaveNotice() const {
  // The rule of HeroManager::HoldsHeroUnlockResources, with the kind that is short.
  return TestCosts(HeroManager::GetDF_HeroUnlockResource(heroId).Resources, Define::Resource::HeroShard,
                   OtherKinds::Skip);
}

NoticeResult HeroNotice::CheckHaveNotice() const {
  HeroManager::UnlockedHeroPtr hero;
  if (!Root().HeroMng.TryGetUnlockedHeroByHeroId(heroId, hero)) {
    if (NoticeResult unlock = HeroUnlockNotice(heroId).CheckHaveNotice(); unlock.Pass) return unlock;
    return NoticeResult(false);
  }
  const int32_t id = hero->UnlockedHeroId();
  if (NoticeResult characteristics = CharacteristicsNotice(id).CheckHaveNotice(); characteristics.Pass) {
    return characteristics;
  }
  if (NoticeResult skills = SkillListPanelNotice(id).CheckHaveNotice(); skills.Pass) return skills;
  const auto& resources = Root().ResourceMng;
  const auto worn = resources.GetOwnedGearWornByUnlockedHeroId(id);
  for (int32_t slot = 1; slot <= kGearSlots; ++slot) {
    const int32_t type = GearTypeIdOfSlot(slot);
    const auto* gear = FirstGearOfType(worn, type);
    // With nothing of this type worn, gear is null and the equip rule is asked by type instead of
    // by owned gear.
    NoticeResult slotResult =
        gear ? GearUpgradeNotice((*gear)->OwnedGearId).CheckHaveNotice() : GearEquipNotice(type).CheckHaveNotice();
    if (slotResult.Pass) return slotResult;
  }
  return NoticeResult(false);
}

NoticeResult HeroesNotice::CheckHaveNotice() const {
  // The 0 is only a start value, replaced by SetHeroId before each check.
  HeroNotice notice(0);
  for (const auto& [heroId, row] : HeroManager::DF_Heroes()) {
    notice.SetHeroId(heroId);
    if (NoticeResult result = notice.CheckHaveNotice(); result.Pass) return result;
  }
  return NoticeResult(false);
}

NoticeResult SkillLevelUpNotice::CheckHaveNotice() const {
  if (skillId == 0) throw engine::ArgumentException("The skill is not set.", "skillId");
  auto& heroes = Root().HeroMng;
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const auto skill = heroes.GetUnlockedSkillBySkillId(skillId);
  const auto& row = HeroManager::GetDF_Skill(skill->SkillId());
  // The formula is evaluated for the next level: a skill at 4 puts 5 in "level", and a result of
  // 10.8 is cut to 10.
  const int32_t required = ::Palvex::Common::TruncateToInt32(::Palvex::Common::Helper::EvaluationString(
      row.HeroLevelToUpgradeFormula, {{"level", static_cast<double>(skill->Level()) + 1}}));
  if (hero->Level() < required) {
    return NoticeResult(false,
                        LocalisedText(Keys::YourHeroMustReachLevelToUpgradeThisSkill, {std::to_string(required)}));
  }
  // Tested after the hero's level, so a finished skill on a hero that is too low still reports the
  // level.
  if (skill->Level() >= row.MaxLevel) return NoticeResult(false, LocalisedText(Keys::ThisSkillHasReachedTheMaxLevel));
  return TestCosts(HeroManager::GetAmountForSkillLevelUp(skill->SkillId(), skill->Level()), Define::Resource::Book,
                   OtherKinds::Skip);
}

NoticeResult SkillNotice::CheckHaveNotice() const {
  HeroManager::UnlockedSkillPtr skill;
  // The lookup must come first: SkillLevelUpNotice fetches the unlocked skill and would raise for
  // a locked one.
  const bool pass = Root().HeroMng.TryGetUnlockedSkillBySkillId(skillId, skill) &&
                    SkillLevelUpNotice(unlockedHeroId, skillId).CheckHaveNotice().Pass;
  return NoticeResult(pass);
}

NoticeResult SkillListPanelNotice::CheckHaveNotice() const {
  auto& heroes = Root().HeroMng;
  const int32_t heroId = heroes.GetUnlockedHero(unlockedHeroId)->HeroId();
  for (const auto& row : HeroManager::GetDF_Skills(heroId)) {
    // The table rows include locked skills, for which the level-up check would raise instead of
    // failing.
    if (!heroes.CheckSkillIsUnlocked(row.Id)) continue;
    if (NoticeResult result = SkillLevelUpNotice(unlockedHeroId, row.Id).CheckHaveNotice(); result.Pass) return result;
  }
  return NoticeResult(false);
}

NoticeResult HeroHaveSkillLevelUpNotice::CheckHaveNotice() const {
  SkillLevelUpNotice notice(unlockedHeroId);
  // These skills are already unlocked, so no lock test is needed, but SetSkillId must precede each
  // check because the notice starts with skill 0.
  for (const auto& skill : Root().HeroMng.GetUnlockedSkillByUnlockedHeroId(unlockedHeroId)) {
    notice.SetSkillId(skill->SkillId());
    if (NoticeResult result = notice.CheckHaveNotice(); result.Pass) return result;
  }
  return NoticeResult(false);
}

}  // namespace Palvex::GUI::Common::Notice
