// The authored content of the home screens (screens/meta/home/):
//  - the home scene (build index 1): one screen canvas holding the HomePanel, the player header
//    (name, level badge, EXP bar, max-level marker, the level-up effect's parent), the resource
//    bar, the eighteen feature buttons (the seven red dots on theirs, the advert chain's countdown
//    on its own; lock markers on Shop, Mechanic, Arena, Loot fight, Challenge, Boss castle and the
//    two advert buttons (the advert chain and the lucky wheel, which open with AdsReward and, as
//    that feature has no live unlock, only on the next hub), hide markers on Daily reward, Quests
//    and Chests), and the fade-in after the scene change;
//  - the popups and the effect, registered under their addresses (screens/meta/home/addresses.h):
//    the settings popup, the rename popup, the language chooser (one button per available locale),
//    the lucky wheel (eight slots around the wheel, slot j at j x 45 degrees clockwise from the
//    pointer at the top, so the wheel's stop angle brings the drawn slot under it) and the level-up
//    effect (a canvas group the header fades).
#pragma once

namespace content {

// Registers the popups and the effect (again harmlessly).
void RegisterHomeContent();

// The scene builder, for the scene table.
void BuildHomeScene();

}  // namespace content
