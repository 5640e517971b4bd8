// The addresses of the audio service: its object, the music and the sound effects.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

// The audio service object.
inline constexpr const char* kAudioManagerAddress = "Assets/Prefabs/Audio/AudioManager.prefab";

// Music.
inline constexpr const char* kMainGameMusicAddress = "Assets/Audio/Music/MainGame.ogg";
// To the compiler these paths are plain text, so a misspelt one still builds and shows up only
// when something tries to load it. `inline` gives the whole program one definition of each
// constant, however many sources include the header.
inline constexpr const char* kBattleMusicAddress = "Assets/Audio/Music/Battle.ogg";
// AudioManager plays the opening, victory and defeat clips as one-shots loaded through its own
// string fields, while its battle loop is an audio source already bound to it. None of its methods
// names these constants.
inline constexpr const char* kBattleOpenMusicAddress = "Assets/Audio/Music/BattleOpen.ogg";
inline constexpr const char* kBattleWinMusicAddress = "Assets/Audio/Music/BattleWin.ogg";
inline constexpr const char* kBattleLoseMusicAddress = "Assets/Audio/Music/BattleLose.ogg";

// Sound effects.
inline constexpr const char* kButtonClickSfxAddress = "Assets/Audio/Sfx/ButtonClick.wav";
// The effect methods of AudioManager read string fields too, refSfxUnlockHero for instance, so a
// path changed here reaches them only if whatever fills those fields uses it.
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

}  // namespace content
