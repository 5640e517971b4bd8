// The addresses of the item widgets' templates (spelt in gamedata/gui/addresses.h), registered by
// the game state's content (content/gamedata/). Screens clone the templates they embed from these
// addresses; the resource bar instantiates its counter from kStatsUIAddress by itself.
#pragma once

#include "gamedata/gui/addresses.h"

namespace Palvex::GUI::Common::Widgets {

// Single widgets.
inline constexpr const char* kStarsUIAddress = content::kStarsUIAddress;
// The names in this list are aliases of the constants of the same name in `content`, so an address
// is changed there and the users of this header follow. They are plain character pointers: `==`
// between two of them compares pointers, not spelling, so compare them as strings.
inline constexpr const char* kStarsUI2Address = content::kStarsUI2Address;
inline constexpr const char* kHeroAttributeUIAddress = content::kHeroAttributeUIAddress;
inline constexpr const char* kHeroAttributeBonusUIAddress = content::kHeroAttributeBonusUIAddress;
inline constexpr const char* kGearAttributeUIAddress = content::kGearAttributeUIAddress;
// StatsAllUI copies this into its `refStats` string as the default, so one bar can be given
// another template without touching the constant. Whatever template is used needs a StatsUI on the
// instantiated object itself, since the bar looks for it there and leaves the slot empty
// otherwise.
inline constexpr const char* kStatsUIAddress = content::kStatsUIAddress;
inline constexpr const char* kMonsterFrameAddress = content::kMonsterFrameAddress;
inline constexpr const char* kMonsterFrameWithAmountAddress = content::kMonsterFrameWithAmountAddress;
inline constexpr const char* kMonsterFrameWithHPAddress = content::kMonsterFrameWithHPAddress;
inline constexpr const char* kHPBarUIAddress = content::kHPBarUIAddress;
inline constexpr const char* kSkillFrameAddress = content::kSkillFrameAddress;
inline constexpr const char* kSkillFrameForHeroDetailAddress = content::kSkillFrameForHeroDetailAddress;
inline constexpr const char* kHeroFrameSmallAddress = content::kHeroFrameSmallAddress;
inline constexpr const char* kHeroFrameSmallForTDSelectAddress = content::kHeroFrameSmallForTDSelectAddress;
inline constexpr const char* kHeroFrameLargeAddress = content::kHeroFrameLargeAddress;
inline constexpr const char* kHeroFrameForHeroListAddress = content::kHeroFrameForHeroListAddress;
inline constexpr const char* kHeroFrameCircleUIAddress = content::kHeroFrameCircleUIAddress;
inline constexpr const char* kGearFrameAddress = content::kGearFrameAddress;
inline constexpr const char* kGearFrameForBagAddress = content::kGearFrameForBagAddress;
inline constexpr const char* kGearFrameForCombineAddress = content::kGearFrameForCombineAddress;
inline constexpr const char* kGearEmptySlotAddress = content::kGearEmptySlotAddress;
inline constexpr const char* kResourceFrameAddress = content::kResourceFrameAddress;
inline constexpr const char* kResourceFrameForCombineAddress = content::kResourceFrameForCombineAddress;
// As constexpr values these need initializers known at compile time, so an address chosen at run
// time belongs in a member such as `refStats`, not here.
inline constexpr const char* kChestItemAddress = content::kChestItemAddress;

// Widgets that hold others (their templates are the ones above).
inline constexpr const char* kStatsAllUIAddress = content::kStatsAllUIAddress;
// An alias added to either group needs its constant in `content` first, or this header stops
// compiling for everyone who includes it.
inline constexpr const char* kGearSlotAddress = content::kGearSlotAddress;
inline constexpr const char* kGridGearsAddress = content::kGridGearsAddress;
inline constexpr const char* kGridResourcesAddress = content::kGridResourcesAddress;
inline constexpr const char* kMonsterHorizontalScrollViewAddress = content::kMonsterHorizontalScrollViewAddress;
inline constexpr const char* kRewardHorizontalScrollViewAddress = content::kRewardHorizontalScrollViewAddress;

}  // namespace Palvex::GUI::Common::Widgets
