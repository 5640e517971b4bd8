// The addresses of the game state's screen parts: the tutorial's overlays and the item
// widgets' templates.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

// The tutorial's overlays.
inline constexpr const char* kTutorialUIMaskAddress = "TutorialUIMask.prefab";
// The overlay addresses are bare file names, while the widget templates below carry their whole
// folder path. Both are complete as written, so don't add the folder to these or strip it from the
// others.
inline constexpr const char* kTutorialUIMask2Address = "TutorialUIMask2.prefab";
inline constexpr const char* kTutorialUIMask3Address = "TutorialUIMask3.prefab";
inline constexpr const char* kTutorialUIDragAddress = "TutorialUIDrag.prefab";

// The item widgets' templates.
inline constexpr const char* kStarsUIAddress = "Assets/Prefabs/GUI/Common/StarsUI.prefab";
inline constexpr const char* kStarsUI2Address = "Assets/Prefabs/GUI/Common/StarsUI2.prefab";
// A template given to HeroAttributeInstantiate must carry an AttributeUI2, otherwise building the
// row throws NullReferenceException.
inline constexpr const char* kHeroAttributeUIAddress = "Assets/Prefabs/GUI/Common/HeroAttributeUI.prefab";
inline constexpr const char* kHeroAttributeBonusUIAddress = "Assets/Prefabs/GUI/Common/HeroAttributeBonusUI.prefab";
// A template given to GearAttributeInstantiate must carry an AttributeUI3, which is not an
// AttributeUI2, so hero and gear row templates cannot stand in for each other.
inline constexpr const char* kGearAttributeUIAddress = "Assets/Prefabs/GUI/Common/GearAttributeUI.prefab";
inline constexpr const char* kStatsUIAddress = "Assets/Prefabs/GUI/Common/StatsUI.prefab";
// Compare addresses as whole strings: the path up to "MonsterFrame" also begins the two addresses
// that follow, so a prefix test would match all three. As these are plain char pointers, ==
// compares pointers and not text.
inline constexpr const char* kMonsterFrameAddress = "Assets/Prefabs/GUI/Common/MonsterFrame.prefab";
inline constexpr const char* kMonsterFrameWithAmountAddress = "Assets/Prefabs/GUI/Common/MonsterFrameWithAmount.prefab";
inline constexpr const char* kMonsterFrameWithHPAddress = "Assets/Prefabs/GUI/Common/MonsterFrameWithHP.prefab";
inline constexpr const char* kHPBarUIAddress = "Assets/Prefabs/GUI/Common/HPBarUI.prefab";
inline constexpr const char* kSkillFrameAddress = "Assets/Prefabs/GUI/Common/SkillFrame.prefab";
// The string moves to its own line only for width; it is still one literal and one address.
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
// The text is an asset path, so renaming or moving the prefab means changing it here as well; the
// compiler cannot notice a stale path.
inline constexpr const char* kRewardHorizontalScrollViewAddress =
    "Assets/Prefabs/GUI/Common/RewardHorizontalScrollView.prefab";

}  // namespace content
