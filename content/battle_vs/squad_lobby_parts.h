// Builders of the squad lobbies' screens (scenes 12, 13 and 14): the squad set-up panel's parts and
// the opponent holders, for any VSSquadUI variant, and the battle button with its cost.
//
// A lobby screen is a kit screen (content/kit/kit.h: one overlay canvas at sorting order 0 scaled
// from 1920 x 1080, so every popup and tutorial mask lies in front of it; the scene has no camera).
// Its parts:
//   BtnBack            top left (the kit's back button)
//   TextPower          the squad's power, above the slots
//   Slot1 .. Slot3     the squad's slot holders, left of centre, 180 x 180 each
//   OpponentSlot1 ..   the opponent's holders, right of centre, 180 x 180 each
//   SelectHeroes       the pick list: a row along the bottom, one hero frame per unlocked hero
//   BtnBattle          bottom right, 320 x 130; the kit's home button beside BtnBack and its
//                      resource bar top right
// The hero frames are the item widgets' small hero frame ("HeroFrameSmall"); buttons are the
// game's click-locked buttons.
#pragma once

#include <string>
#include <vector>

#include "battle/vs/lobby/vs_squad_ui.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"

namespace content::squad_lobby {

inline constexpr int kSlots = 3;

// The panel's parts on `screen`, bound to `panel`.
void SquadPanel(Palvex::VSBattle::VSSquadUI* panel, engine::Transform* screen);
// `count` opponent holders "OpponentSlot1" ... on `screen`.
std::vector<engine::Ref<engine::GameObject>> OpponentHolders(engine::Transform* screen, int count);
// A label on `screen` for the opponent's power, named "TextPowerOpponent".
engine::Text* OpponentPower(engine::Transform* screen);
// "BtnBattle", bottom right; `withCost` adds the cost part (an icon and the amount, a
// ButtonWithResource, kit::CostPart) below the caption.
engine::Button* BattleButton(engine::Transform* screen, bool withCost);

}  // namespace content::squad_lobby
