// The tutorials and their steps (Palvex::Define): the ids of the tutorial and step tables, which
// the screens and battles name when they check, queue and complete steps. A step is named after
// its tutorial, an underscore and the action it guides.
#pragma once

#include <cstdint>
#include <string>

namespace Palvex::Define {

// Ids run from 1 to 20 without a gap and are written out one by one, so inserting a member cannot
// shift the others. Steps are numbered separately, and nothing in the values links a step to its
// tutorial; the tie is the name prefix. WearAllGear, for example, is 4 here while its steps are 24
// to 30. No member is 0, so a zero-initialised Tutorial names none of them.
enum class Tutorial : int32_t {
  FightChapter1 = 1,
  UpgradeHeroLevel = 2,
  FightChapter2 = 3,
  WearAllGear = 4,
  // The five chapter fights hold the odd ids 1 to 9, that is 2 x chapter - 1: chapter 3 gives 5. A
  // chapter number therefore cannot be cast to this enum directly.
  FightChapter3 = 5,
  UnlockNewHero = 6,
  FightChapter4 = 7,
  UpgradeHeroStar = 8,
  // Steps 57 to 63. The four earlier chapter fights end with a ClickToHome step; this one does
  // not, and the list goes straight on to UpgradeSkill_ClickToSkillTab (64).
  FightChapter5 = 9,
  UpgradeSkill = 10,
  // Steps 67 to 71 repeat this spelling, and TutorialStepName returns it as text, so a rename here
  // has to be matched in the list and changes those texts.
  FightArenaBatle = 11,
  UseMemorySphere = 12,
  ClaimDailyReward = 13,
  CombineGear = 14,
  LootFight = 15,
  OpenChest = 16,
  // Steps 93 to 100. The name is also the start of Challenge2, so matching step names by tutorial
  // needs the underscore: "Challenge_" finds 93 to 100, while "Challenge" alone would also take
  // 106 to 110.
  Challenge = 17,
  BossCastle = 18,
  Challenge2 = 19,
  UpgradeHeroWhenLoseChapter = 20,
};

// X(id, name) for every step, in id order.
#define PALVEX_TUTORIAL_STEPS(X) \
  X(1, FightChapter1_ClickLightCampaign) \
  X(2, FightChapter1_ClickChapterIcon) \
  X(3, FightChapter1_ClickButtonBattleOnChapterDetails) \
  X(4, FightChapter1_DragHero1) \
  X(5, FightChapter1_DragHero2) \
  X(6, FightChapter1_DragHero3) \
  X(7, FightChapter1_ClickStartBattle) \
  X(8, FightChapter1_LearnUseSkillInTD1) \
  X(9, FightChapter1_LearnUseSkillInTD2) \
  X(10, FightChapter1_ClickToHome) \
  X(11, UpgradeHeroLevel_ClickToHeroList) \
  X(12, UpgradeHeroLevel_ClickToHeroDetails) \
  X(13, UpgradeHeroLevel_ClickToUpgradeLevel) \
  X(14, UpgradeHeroLevel_ClickToNextHero) \
  X(15, UpgradeHeroLevel_ClickToUpgradeLevel2) \
  X(16, UpgradeHeroLevel_ClickToHome) \
  X(17, FightChapter2_ClickLightCampaign) \
  X(18, FightChapter2_ClickChapterIcon) \
  X(19, FightChapter2_ClickButtonBattleOnChapterDetails) \
  X(20, FightChapter2_ClickButtonInstantDeploy) \
  X(21, FightChapter2_ClickStartBattle) \
  X(22, FightChapter2_RemindUseSkill) \
  X(23, FightChapter2_ClickToHome) \
  X(24, WearAllGear_ClickToHeroList) \
  X(25, WearAllGear_ClickToHeroDetails) \
  X(26, WearAllGear_ClickToEquipAllGear) \
  X(27, WearAllGear_ClickToWeaponSlot) \
  X(28, WearAllGear_ClickToUpgradeWeapon) \
  X(29, WearAllGear_ClickToClosePopupWeapon) \
  X(30, WearAllGear_ClickToHome) \
  X(31, FightChapter3_ClickLightCampaign) \
  X(32, FightChapter3_ClickChapterIcon) \
  X(33, FightChapter3_ClickButtonBattleOnChapterDetails) \
  X(34, FightChapter3_ClickButtonInstantDeploy) \
  X(35, FightChapter3_DragSwapHero) \
  X(36, FightChapter3_ClickStartBattle) \
  X(37, FightChapter3_ClickToHome) \
  X(38, UnlockNewHero_ClickToHeroList) \
  X(39, UnlockNewHero_ClickToHeroDetails) \
  X(40, UnlockNewHero_ClickButtonUnlock) \
  X(41, UnlockNewHero_ClickButtonCloseUnlockHeroPanel) \
  X(42, UnlockNewHero_ClickToUpgradeLevel) \
  X(43, UnlockNewHero_ClickToEquipAllGear) \
  X(44, UnlockNewHero_ClickToHome) \
  X(45, FightChapter4_ClickLightCampaign) \
  X(46, FightChapter4_ClickChapterIcon) \
  X(47, FightChapter4_ClickButtonBattleOnChapterDetails) \
  X(48, FightChapter4_ClickButtonInstantDeploy) \
  X(49, FightChapter4_ClickStartBattle) \
  X(50, FightChapter4_ClickToHome) \
  X(51, UpgradeHeroStar_ClickToHeroList) \
  X(52, UpgradeHeroStar_ClickToHeroDetails) \
  X(53, UpgradeHeroStar_Information1) \
  X(54, UpgradeHeroStar_Information2) \
  X(55, UpgradeHeroStar_ClickToUpgradeStar) \
  X(56, UpgradeHeroStar_ClickToHome) \
  X(57, FightChapter5_ClickLightCampaign) \
  X(58, FightChapter5_ClickChapterIcon) \
  X(59, FightChapter5_ClickButtonBattleOnChapterDetails) \
  X(60, FightChapter5_ClickButtonInstantDeploy) \
  X(61, FightChapter5_ClickStartBattle) \
  X(62, FightChapter5_ClickButtonAuto) \
  X(63, FightChapter5_ClickButtonSpeed) \
  X(64, UpgradeSkill_ClickToSkillTab) \
  X(65, UpgradeSkill_Information) \
  X(66, UpgradeSkill_ClickToUpgrade) \
  X(67, FightArenaBatle_ClickArena) \
  X(68, FightArenaBatle_ClickBattleWithAnotherPlayer) \
  X(69, FightArenaBatle_ClickHeroToArrangeSquad) \
  X(70, FightArenaBatle_FillFullSquad) \
  X(71, FightArenaBatle_ClickToStartBattle) \
  X(72, UseMemorySphere_ClickChapter) \
  X(73, UseMemorySphere_ClickBattleInstant) \
  X(74, ClaimDailyReward_ClickButtonCalendar) \
  X(75, ClaimDailyReward_ClickButtonDay1) \
  X(76, CombineGear_ClickButtonMechanic) \
  X(77, CombineGear_ChooseTab) \
  X(78, CombineGear_AddGear1) \
  X(79, CombineGear_AddGear2) \
  X(80, CombineGear_AddGear3) \
  X(81, CombineGear_SwitchTab) \
  X(82, CombineGear_AddGem) \
  X(83, CombineGear_Combine) \
  X(84, LootFight_ClickIconLootFight) \
  X(85, LootFight_Information1) \
  X(86, LootFight_Information2) \
  X(87, LootFight_Information3) \
  X(88, LootFight_ClickToStartBattle) \
  X(89, LootFight_ClickToHome) \
  X(90, OpenChest_ClickIconChest) \
  X(91, OpenChest_ClickOneChest) \
  X(92, OpenChest_ClickOpenChest) \
  X(93, Challenge_ClickIconChallenge) \
  X(94, Challenge_Information1) \
  X(95, Challenge_Information2) \
  X(96, Challenge_ClickHeroToArrangeSquad1) \
  X(97, Challenge_ClickHeroToArrangeSquad2) \
  X(98, Challenge_ClickHeroToArrangeSquad3) \
  X(99, Challenge_ClickToStartBattle) \
  X(100, Challenge_ClickToUseSkill) \
  X(101, BossCastle_ClickIconBossCastle) \
  X(102, BossCastle_Information1) \
  X(103, BossCastle_Information2) \
  X(104, BossCastle_ClickToStartBattle) \
  X(105, BossCastle_ClickToStartBattleAgain) \
  X(106, Challenge2_ClickBackToCampaignWhenLoseChapter) \
  X(107, Challenge2_ClickToHome) \
  X(108, Challenge2_ClickIconChallenge) \
  X(109, Challenge2_ClickToStartBattle) \
  X(110, Challenge2_ClickToUseSkill) \
  X(111, UpgradeHeroWhenLoseChapter_ClickBackToCampaign) \
  X(112, UpgradeHeroWhenLoseChapter_ClickToHome) \
  X(113, UpgradeHeroWhenLoseChapter_ClickToHeroList) \
  X(114, UpgradeHeroWhenLoseChapter_ClickToHeroDetails) \
  X(115, UpgradeHeroWhenLoseChapter_ClickToUpgradeLevel)

// Built from the list, so a member and its text in TutorialStepName cannot drift apart. The fixed
// int32_t base makes the cast of an id that no member has well defined, which TutorialStepName
// relies on. An id used twice would still compile here, as two names for one value, but would fail
// there as a duplicate case label.
enum class TutorialStep : int32_t {
// X(64, UpgradeSkill_ClickToSkillTab) becomes "UpgradeSkill_ClickToSkillTab = 64,". The comma
// belongs to the macro because the list has no separators of its own; the one left after the last
// member is allowed in an enum.
#define PALVEX_TUTORIAL_STEP_MEMBER(id, name) name = id,
  PALVEX_TUTORIAL_STEPS(PALVEX_TUTORIAL_STEP_MEMBER)
#undef PALVEX_TUTORIAL_STEP_MEMBER
};

// The member name of a step id; the id in decimal for an id the list does not name.
std::string TutorialStepName(int32_t stepId);

}  // namespace Palvex::Define
