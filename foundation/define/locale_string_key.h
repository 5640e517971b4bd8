// The keys of the player-facing messages in the localisation tables: each key is the English
// sentence itself. Look the key up in the selected language's table, then fill "{0}" and "{1}".
#pragma once

namespace Palvex::Define {

// Holds the message keys as compile-time constants, so a misspelt member fails to compile instead
// of missing in a table. The value, not the member's name, is what the lookup uses: rewording a
// value needs the same change to the key in every language table, while renaming a member leaves
// the tables alone. The deleted constructor keeps this a plain set of constants.
struct LocaleStringKey {
  LocaleStringKey() = delete;
  static constexpr const char* LoadingGameAsset = "Loading game assets";
  static constexpr const char* LoadingUserData = "Loading user data";
  static constexpr const char* ServerMaintain = "The server is under maintenance, please visit later!";
  // A key of its own, not ServerMaintain with a suffix, so both need an entry in the tables. Use
  // this one only when there is a time to put into {0}; otherwise the placeholder would stay
  // visible to the player.
  static constexpr const char* ServerMaintainWithEstimatedTime = "The server is under maintenance, please visit later! Estimated remaining time: {0}";
  static constexpr const char* NotEnoughHeroesInSquad = "Not enough heroes in squad";
  // The 3 is part of the key, not a placeholder. A different squad size needs another key, as
  // Need6Heroes has for 6.
  static constexpr const char* Fill3HeroOnSquadBeforeFight = "You will need to arrange a squad of 3 heroes before you can start a fight";
  static constexpr const char* ChestIsExpired = "Chest is expired.";
  // Takes the bare number, as the sentence already says "level": 5 gives "Player level must reach
  // 5 to unlock this feature".
  static constexpr const char* RequiredPlayerLevelToUnlockFeature = "Player level must reach {0} to unlock this feature";
  static constexpr const char* PlayerLevelMustReachToLevel = "Player level must reach to level {0}";
  static constexpr const char* HeroMaxStar = "Your hero has reached the maximum star";
  static constexpr const char* Refresh = "Refresh";
  static constexpr const char* RefreshMarket = "Refresh Market";
  static constexpr const char* RefreshMarketInfo = "This section of the market refreshes when the timer ends, or you can refresh it right now for diamond.";
  static constexpr const char* Warning = "Warning";
  static constexpr const char* UserDataAssociatedAccountWillBeLoaded = "User data associated with {0} account will be loaded";
  static constexpr const char* NewUserWillBeCreate = "A new user will be created for {0} account";
  static constexpr const char* SomethingWentWrong = "Something went wrong. App will be reloaded.";
  static constexpr const char* YouHaveUpdatedYourName = "You have updated your name";
  static constexpr const char* AdvertisementIsNotReady = "Advertisement is not ready";
  static constexpr const char* AllEmailLoaded = "All emails have been loaded";
  // The feature's name is fixed in the sentence here and in the next key, so a further locked
  // feature needs a key of its own.
  static constexpr const char* NotYetUnlockMarket = "You have not yet unlocked Market";
  static constexpr const char* NotYetUnlockMechanic = "You have not yet unlocked Mechanic";
  // The lookup translates only the sentence around {0}. The resource name put in afterwards has to
  // be in the player's language already.
  static constexpr const char* DontHaveEnoughResource = "You don't have enough {0}";
  // Needs two values, the lower bound first: 3 and 12 give "Please enter a name between 3 and 12
  // characters".
  static constexpr const char* PleaseEnterANameBetweenCharacters = "Please enter a name between {0} and {1} characters";
  static constexpr const char* EmenyIsNotInRange = "Enemies is not in range!";
  static constexpr const char* NotHaveEnemy = "Not have enemies!";
  // {0} opens the sentence and {1} is the new maximum, so the first value is text and the second a
  // level. Swapping them still fills both places but reverses the meaning.
  static constexpr const char* GearQualityToIncreaseMaxLevel = "{0} to increase max level to {1}";
  static constexpr const char* AvailableAtHeroLevel = "Available at Hero level {0}";
  static constexpr const char* ActTitle = "Act {0}";
  static constexpr const char* ChapterTitle = "Chapter {0}";
  static constexpr const char* BossCastleTitle = "Boss Castle {0}";
  static constexpr const char* ChallengeTitle = "Challenge {0}";
  static constexpr const char* PleaseDeployYourHeroesToFight = "Please deploy your heroes to fight";
  // Look up first and fill second: "Wave {0}" is a key, while the filled "Wave 3" matches nothing
  // in the tables. The same holds for every key with a placeholder.
  static constexpr const char* WaveNumber = "Wave {0}";
  static constexpr const char* FIGHT = "FIGHT";
  // The plus sign belongs to the key, so pass the amount unsigned: 500 gives "+500 Diamonds",
  // whereas "+500" would give "++500 Diamonds".
  static constexpr const char* ShopDiamondInfo = "+{0} Diamonds";
  static constexpr const char* ShopDiamondTitle = "Diamonds {0}";
  static constexpr const char* ConnectWithYourAccountToKeepYourProgress = "Connect with your {0} account to persist your progress";
  static constexpr const char* YouReConnectedWith = "You're connected with {0}";
  static constexpr const char* YouDontHaveEnoughResourceToUnlockHero = "You don't have enough resource to unlock hero";
  static constexpr const char* HasReachedTheMaximumLevel = "{0} has reached the maximum level";
  // Filled with "hero" this reads the same in English as LevelOfHeroCannotExceedPlayerLevel, but
  // the two are separate keys with separate translations.
  static constexpr const char* LevelOfCannotExceedPlayerLevel = "Level of a {0} cannot exceed Player level";
  static constexpr const char* YouDontHaveGearForEquip = "You don't have gear to equip";
  static constexpr const char* YouDontHaveGearForUpgrade = "You don't have any possible gear to upgrade";
  static constexpr const char* NoMoreRewardsForYouToClaimNow = "No more rewards for you to claim now";
  static constexpr const char* ThreeGearNeedForCombination = "Three pieces of gear of the same kind and quality are needed for a combination";
  static constexpr const char* LevelOfHeroCannotExceedPlayerLevel = "Level of a hero cannot exceed Player level";
  // The fixed wording for a hero; HasReachedTheMaximumLevel is the general form that takes the
  // name in {0}. Translating one does not cover the other.
  static constexpr const char* YourHeroHasReachedTheMaxLevel = "Your hero has reached the maximum level";
  static constexpr const char* ThisSkillHasReachedTheMaxLevel = "This skill has reached the maximum level";
  static constexpr const char* YourHeroMustReachLevelToUpgradeThisSkill = "Your hero must reach level {0} to upgrade this skill";
  static constexpr const char* ChapterMustBeWonBeforeYouCanUseMemorySphereForIt = "Chapter must be won before you can use Memory Sphere for it";
  static constexpr const char* YouNeedToCompleteChapterToUnlockTheFeature = "Your need to complete chapter {0} to unlock the feature";
  static constexpr const char* YouAreNotWearingAnyEquipment = "You are not wearing any equipment";
  // The same text as YouDontHaveGearForUpgrade, so both members lead to one table entry and cannot
  // be translated differently. Giving one of them its own wording means adding a new key to the
  // tables.
  static constexpr const char* YouDontHaveAnyPossibleEquipmentToUpgade = "You don't have any possible gear to upgrade";
  static constexpr const char* YouDontHaveAnyPossibleEquipment = "You don't have any possible gear";
  static constexpr const char* UpdatingNameWillBeEnabledOncePlayerLevelReach = "Updating name will be enabled once Player level reaches {0}";
  static constexpr const char* YouMustPutAtLeast1HeroIntoPedestal = "You must put at least 1 hero into pedestal";
  static constexpr const char* AnErrorOccurredWhilePlayingTheAdvertisment = "An error occurred while playing the advertisment";
  static constexpr const char* Oops = "Oops!";
  static constexpr const char* ForceAttack = "Force attack";
  static constexpr const char* Continue = "Continue";
  static constexpr const char* OK = "OK";
  static constexpr const char* SomeDiamondsWillBeConsumed = "Some diamonds will be consumed";
  static constexpr const char* Need6Heroes = "You will need to arrange a squad of 6 heroes before you can start a fight";
  static constexpr const char* OutOfStock = "Out of stock";
  static constexpr const char* YourOrderedProductIsCurrentlyOutOfStock = "Your ordered product is currently out of stock";
  static constexpr const char* BattleResult = "Battle Result";
  static constexpr const char* FailedToClaimBattleResultForAnUnknownReason = "Failed to claim battle result for an unknown reason. If you think this is a server fault, feel free to contact us!";
  static constexpr const char* YouHaveReceivedTheseItemsAlready = "You have received these items already";
  // The 6 is fixed in the text, so the arena's hero requirement and this sentence have to change
  // together.
  static constexpr const char* YouMustHaveAtLeast6HeroesUnlockedToEnterArena = "You must have at least 6 heroes unlocked to enter Arena";
  // Unlike AvailableAtHeroLevel, the sentence has no word "level", so {0} must carry the whole
  // condition: "Level 5" gives "Unlock at Level 5", a bare 5 only "Unlock at 5".
  static constexpr const char* UnlockAt = "Unlock at {0}";
  static constexpr const char* HeroShardOf = "Hero Shard of {0}";
  // Both places must be filled, even when the shard and the star belong to the same hero; {0}
  // follows "Hero Shard of" and {1} follows "star of".
  static constexpr const char* HeroShardOfIsNeededToUnlockAndUpgradeStarOf = "Hero Shard of {0} is needed to unlock and upgrade star of {1}.";
  static constexpr const char* RemainedToday = "Remained today: {0}";
  static constexpr const char* LevelX = "Level {0}";
  static constexpr const char* BuyX = "Buy {0}";
  // Starts with "This Challenge", unlike the chapter message above, so the chapter key cannot be
  // reused by swapping a word.
  static constexpr const char* ChallengeMustBeWonBeforeYouCanUseMemorySphereForIt = "This Challenge must be won before you can use Memory Sphere for it";
};

}  // namespace Palvex::Define
