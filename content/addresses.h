// Every content address of the game, spelt once, in the form the loading code passes to the asset
// system: screen contents and popups by their bare name ("Popup.prefab") or by their folder
// ("Assets/Prefabs/..."), as each is loaded, audio clips by their folder, the static tables as one
// folder and one extension around the table's file name.
//
// Constants only: this header includes nothing, so every layer may include it (the foundation's,
// the server connection's and the game API's own address names refer to these). A builder of
// content/ registers its prefab under the same constant that the code loading it uses.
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

// ---- sprites the code names (the others come from the tables' image columns) ----
// The icon of a hero shard of no particular hero (sub-kind 0).
inline constexpr const char* kHeroShardNoSpecifyImage = "HeroShard_NoSpecify.png";

}  // namespace content
