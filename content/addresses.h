// Every content address of the game, spelt once, in the form the loading code passes to the asset
// system: screen contents and popups by their bare name ("Popup.prefab") or by their folder
// ("Assets/Prefabs/..."), as each is loaded, audio clips by their folder, the static tables as one
// folder and one extension around the table's file name.
//
// Constants only: this header includes nothing, so every layer may include it; the address names
// the layers declare for their own code (the popup kit's, the network popups', the item widgets',
// the tutorial's, the advert surfaces') refer to these. A builder of content/ registers its prefab
// under the same constant that the code loading it uses. Addresses that the tables name (sprites,
// maps, monsters) are data; the content that registers them follows the tables' form.
#pragma once

// The static tables: "Assets/Database/" + file + ".json.bytes" (literals, so that each table's
// address is one compile-time constant of the table catalogue).
#define PALVEX_TABLE_FOLDER "Assets/Database/"
#define PALVEX_TABLE_EXTENSION ".json.bytes"

namespace content {

// ---- the popup kit ----
inline constexpr const char* kPopupShellAddress = "Popup.prefab";
inline constexpr const char* kAlertAddress = "GUI_AlertPopup.prefab";
inline constexpr const char* kMessageAddress = "GUI_Message.prefab";
inline constexpr const char* kPopupLoadingAddress = "Assets/Prefabs/GUI/Alert/PopupLoading.prefab";
inline constexpr const char* kPreventClickOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupPreventClick.prefab";
inline constexpr const char* kWaitingConnOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupWaitingConn.prefab";

// ---- the response policy's popups ----
inline constexpr const char* kPleaseCheckInternetAddress = "PleaseCheckInternet.prefab";
inline constexpr const char* kUnauthorizedAddress = "Unauthorized.prefab";

// ---- start-up and login ----
inline constexpr const char* kLoginPanelAddress = "LoginPanel.prefab";
inline constexpr const char* kUpdatePanelAddress = "UpdatePanel.prefab";
inline constexpr const char* kPleaseRateAppAddress = "GUI_PopupPleaseRateUs.prefab";
// Loaded once per process and never released, so the asset system stays loaded.
inline constexpr const char* kDummyAddress = "Assets/Prefabs/Other/Dummy.prefab";

// ---- the advert surfaces ----
inline constexpr const char* kYouGotRewardAddress = "YouGotReward.prefab";
inline constexpr const char* kPopupAdsViewChainAddress = "PopupAdsViewChainReward.prefab";
inline constexpr const char* kPopupBuyOrWatchAdsToGetResourceAddress = "GUI_PopupBuyOrWatchAdsToGetResource.prefab";

// ---- the tutorial's overlays ----
inline constexpr const char* kTutorialUIMaskAddress = "TutorialUIMask.prefab";
inline constexpr const char* kTutorialUIMask2Address = "TutorialUIMask2.prefab";
inline constexpr const char* kTutorialUIMask3Address = "TutorialUIMask3.prefab";
inline constexpr const char* kTutorialUIDragAddress = "TutorialUIDrag.prefab";

// ---- the item widgets' templates ----
inline constexpr const char* kStarsUIAddress = "Assets/Prefabs/GUI/Common/StarsUI.prefab";
inline constexpr const char* kStarsUI2Address = "Assets/Prefabs/GUI/Common/StarsUI2.prefab";
inline constexpr const char* kHeroAttributeUIAddress = "Assets/Prefabs/GUI/Common/HeroAttributeUI.prefab";
inline constexpr const char* kHeroAttributeBonusUIAddress = "Assets/Prefabs/GUI/Common/HeroAttributeBonusUI.prefab";
inline constexpr const char* kGearAttributeUIAddress = "Assets/Prefabs/GUI/Common/GearAttributeUI.prefab";
inline constexpr const char* kStatsUIAddress = "Assets/Prefabs/GUI/Common/StatsUI.prefab";
inline constexpr const char* kMonsterFrameAddress = "Assets/Prefabs/GUI/Common/MonsterFrame.prefab";
inline constexpr const char* kMonsterFrameWithAmountAddress = "Assets/Prefabs/GUI/Common/MonsterFrameWithAmount.prefab";
inline constexpr const char* kMonsterFrameWithHPAddress = "Assets/Prefabs/GUI/Common/MonsterFrameWithHP.prefab";
inline constexpr const char* kHPBarUIAddress = "Assets/Prefabs/GUI/Common/HPBarUI.prefab";
inline constexpr const char* kSkillFrameAddress = "Assets/Prefabs/GUI/Common/SkillFrame.prefab";
inline constexpr const char* kSkillFrameForHeroDetailAddress =
    "Assets/Prefabs/GUI/Common/SkillFrameForHeroDetail.prefab";
inline constexpr const char* kHeroFrameSmallAddress = "Assets/Prefabs/GUI/Common/HeroFrameSmall.prefab";
inline constexpr const char* kHeroFrameSmallForTDSelectAddress =
    "Assets/Prefabs/GUI/Common/HeroFrameSmallForTDSelect.prefab";
inline constexpr const char* kHeroFrameLargeAddress = "Assets/Prefabs/GUI/Common/HeroFrameLarge.prefab";
inline constexpr const char* kHeroFrameForHeroListAddress = "Assets/Prefabs/GUI/Common/HeroFrameForHeroList.prefab";
inline constexpr const char* kHeroFrameCircleUIAddress = "Assets/Prefabs/GUI/Common/HeroFrameCircleUI.prefab";
inline constexpr const char* kGearFrameAddress = "Assets/Prefabs/GUI/Common/GearFrame.prefab";
inline constexpr const char* kGearFrameForBagAddress = "Assets/Prefabs/GUI/Common/GearFrameForBag.prefab";
inline constexpr const char* kGearFrameForCombineAddress = "Assets/Prefabs/GUI/Common/GearFrameForCombine.prefab";
inline constexpr const char* kGearEmptySlotAddress = "Assets/Prefabs/GUI/Common/GearEmptySlot.prefab";
inline constexpr const char* kResourceFrameAddress = "Assets/Prefabs/GUI/Common/ResourceFrame.prefab";
inline constexpr const char* kResourceFrameForCombineAddress =
    "Assets/Prefabs/GUI/Common/ResourceFrameForCombine.prefab";
inline constexpr const char* kChestItemAddress = "Assets/Prefabs/GUI/Common/ChestItem.prefab";
inline constexpr const char* kStatsAllUIAddress = "Assets/Prefabs/GUI/Common/StatsAllUI.prefab";
inline constexpr const char* kGearSlotAddress = "Assets/Prefabs/GUI/Common/GearSlot.prefab";
inline constexpr const char* kGridGearsAddress = "Assets/Prefabs/GUI/Common/GridGears.prefab";
inline constexpr const char* kGridResourcesAddress = "Assets/Prefabs/GUI/Common/GridResources.prefab";
inline constexpr const char* kMonsterHorizontalScrollViewAddress =
    "Assets/Prefabs/GUI/Common/MonsterHorizontalScrollView.prefab";
inline constexpr const char* kRewardHorizontalScrollViewAddress =
    "Assets/Prefabs/GUI/Common/RewardHorizontalScrollView.prefab";

// ---- the battles ----
inline constexpr const char* kTDBattleResultAddress = "Assets/Prefabs/GUI/TDBattle/TDBattleResult.prefab";
inline constexpr const char* kBattlePauseAddress = "Assets/Prefabs/GUI/TDBattle/BattlePause.prefab";
// The squad battle's result popups and the map-source prop of its challenges.
inline constexpr const char* kArenaBattleVictoryAddress = "Assets/Prefabs/GUI/Arena/ArenaBattleVictory.prefab";
inline constexpr const char* kArenaBattleDefeatAddress = "Assets/Prefabs/GUI/Arena/ArenaBattleDefeat.prefab";
inline constexpr const char* kLootFightBattleVictoryAddress =
    "Assets/Prefabs/GUI/LootFight/LootFightBattleVictory.prefab";
inline constexpr const char* kMapSourceAddress = "Assets/Prefabs/Props/MapSource.prefab";
// The loading popup a lobby opens while the server starts a battle.
inline constexpr const char* kBattleLoadingAddress = "Assets/Prefabs/GUI/TDBattle/BattleLoading.prefab";
// The maps, hero and monster models and skill objects, as the tables' "Prefab" columns name them:
// prefix + two-digit id + kPrefabExtension ("Assets/Prefabs/Maps/Map_03.prefab").
inline constexpr const char* kMapPrefabPrefix = "Assets/Prefabs/Maps/Map_";
inline constexpr const char* kMonsterPrefabPrefix = "Assets/Prefabs/Monsters/Monster_";
inline constexpr const char* kHeroPrefabPrefix = "Assets/Prefabs/Heroes/Hero_";
inline constexpr const char* kSkillPrefabPrefix = "Assets/Prefabs/Skills/Skill_";
inline constexpr const char* kPrefabExtension = ".prefab";
// The challenge and boss-castle lobbies' pickers, and the popup that tells where boss-castle
// tickets come from.
inline constexpr const char* kChallengeSelectAddress = "Assets/Prefabs/GUI/Challenge/ChallengeSelect.prefab";
inline constexpr const char* kBossCastleSelectAddress = "Assets/Prefabs/GUI/BossCastle/BossCastleSelect.prefab";
inline constexpr const char* kFindBossCastleTicketAddress =
    "Assets/Prefabs/GUI/BossCastle/FindBossCastleTicket.prefab";

// ---- audio ----
inline constexpr const char* kAudioManagerAddress = "Assets/Prefabs/Audio/AudioManager.prefab";
inline constexpr const char* kMainGameMusicAddress = "Assets/Audio/Music/MainGame.ogg";
inline constexpr const char* kBattleMusicAddress = "Assets/Audio/Music/Battle.ogg";
inline constexpr const char* kBattleOpenMusicAddress = "Assets/Audio/Music/BattleOpen.ogg";
inline constexpr const char* kBattleWinMusicAddress = "Assets/Audio/Music/BattleWin.ogg";
inline constexpr const char* kBattleLoseMusicAddress = "Assets/Audio/Music/BattleLose.ogg";
inline constexpr const char* kButtonClickSfxAddress = "Assets/Audio/Sfx/ButtonClick.wav";
inline constexpr const char* kUnlockHeroSfxAddress = "Assets/Audio/Sfx/UnlockHero.wav";
inline constexpr const char* kUpgradeHeroLevelSfxAddress = "Assets/Audio/Sfx/UpgradeHeroLevel.wav";
inline constexpr const char* kUpgradeHeroStarSfxAddress = "Assets/Audio/Sfx/UpgradeHeroStar.wav";
inline constexpr const char* kUpgradeSkillLevelSfxAddress = "Assets/Audio/Sfx/UpgradeSkillLevel.wav";
inline constexpr const char* kUnlockSkillSfxAddress = "Assets/Audio/Sfx/UnlockSkill.wav";
inline constexpr const char* kUpgradeGearSfxAddress = "Assets/Audio/Sfx/UpgradeGear.wav";
inline constexpr const char* kCombineGearSfxAddress = "Assets/Audio/Sfx/CombineGear.wav";
inline constexpr const char* kGotRewardSfxAddress = "Assets/Audio/Sfx/GotReward.wav";
inline constexpr const char* kChestOpeningSfxAddress = "Assets/Audio/Sfx/ChestOpening.wav";
inline constexpr const char* kMechanicSuccessSfxAddress = "Assets/Audio/Sfx/MechanicSuccess.wav";
inline constexpr const char* kMechanicFailSfxAddress = "Assets/Audio/Sfx/MechanicFail.wav";

// ---- sprites ----
// The sprites list under the asset root (data/sprites.json in the sources): every picture the
// tables' image columns and the constants below name, with its size in pixels.
inline constexpr const char* kSpriteListAddress = "sprites.json";
// Sprites the code names (the others come from the tables' image columns).
// The icon of a hero shard of no particular hero (sub-kind 0).
inline constexpr const char* kHeroShardNoSpecifyImage = "HeroShard_NoSpecify.png";

}  // namespace content
