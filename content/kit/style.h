// The screens' style table: anchors, colours, text styles, button styles and the layout numbers the
// screen kit (content/kit/kit.h) builds with. A screen builder names a style here instead of
// writing sizes, colours and font sizes inline; a one-off variant is a named style with one thing
// changed (`style::kButton.Sized({200, 90})`, `style::kBody.Aligned(engine::TextAnchor::MiddleLeft)`).
//
// Colours come from the game's palette (Palvex::Define::Color) where it has the colour; the rest
// are the screens' own, named by what they colour.
#pragma once

#include "engine/math/math.h"
#include "engine/ui/ui_types.h"
#include "foundation/define/color.h"

// Where a part stands in its parent (x from the left, y from the bottom, 0 to 1).
namespace content::anchor {

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kBottom{0.5f, 0};
inline constexpr engine::Vector2 kLeft{0, 0.5f};
inline constexpr engine::Vector2 kRight{1, 0.5f};
inline constexpr engine::Vector2 kTopLeft{0, 1};
inline constexpr engine::Vector2 kTopRight{1, 1};
inline constexpr engine::Vector2 kBottomLeft{0, 0};
inline constexpr engine::Vector2 kBottomRight{1, 0};

}  // namespace content::anchor

namespace content::style {

using Palette = Palvex::Define::Color;

// ---- the reference screen every screen canvas scales from ----
inline constexpr engine::Vector2 kReferenceResolution{1920, 1080};
inline constexpr float kMatchWidthOrHeight = 0.5f;

// ---- colours ----
inline constexpr engine::Color kWhite = Palette::White;
inline constexpr engine::Color kSeeThrough = Palette::WhiteTransparent;           // takes hits, shows nothing
inline constexpr engine::Color kClear = engine::Color(0, 0, 0, 0);                // the input blocker's layer
inline constexpr engine::Color kPanel = engine::Color::FromBytes(36, 44, 66);     // popup bodies
inline constexpr engine::Color kRow = engine::Color::FromBytes(52, 62, 88);       // rows of a list
inline constexpr engine::Color kTile = engine::Color::FromBytes(48, 56, 80);      // item tiles
inline constexpr engine::Color kAction = engine::Color::FromBytes(60, 110, 200);  // a screen's buttons
inline constexpr engine::Color kConfirm = engine::Color::FromBytes(46, 160, 67);  // OK, update, watch
inline constexpr engine::Color kCancel = engine::Color::FromBytes(170, 60, 60);   // cancel
inline constexpr engine::Color kSignIn = engine::Color::FromBytes(52, 103, 214);  // sign in, rate now
inline constexpr engine::Color kLater = engine::Color::FromBytes(90, 96, 110);    // maybe later, not now
inline constexpr engine::Color kDisabled = engine::Color::FromBytes(110, 110, 110);
inline constexpr engine::Color kGold = engine::Color::FromBytes(214, 170, 52);        // buying with diamonds
inline constexpr engine::Color kHighlight = engine::Color::FromBytes(255, 214, 64);   // focus frames, marks
inline constexpr engine::Color kFocus = engine::Color::FromBytes(255, 214, 64, 110);  // a chosen item's cover
inline constexpr engine::Color kRedDot = engine::Color::FromBytes(230, 40, 40);
inline constexpr engine::Vector2 kRedDotSize{28, 28};
inline constexpr engine::Color kDim = engine::Color(0, 0, 0, 0.55f);       // behind a message, a locked item
inline constexpr engine::Color kShade = engine::Color(0, 0, 0, 0.6f);      // a locked row, a cool-down
inline constexpr engine::Color kPopupDim = engine::Color(0, 0, 0, 0.72f);  // behind every popup
inline constexpr engine::Color kToast = engine::Color(0, 0, 0, 0.8f);
inline constexpr engine::Color kGuide = engine::Color::FromBytes(255, 214, 64, 200);      // a tutorial's drag arrow
inline constexpr engine::Color kInstruction = engine::Color::FromBytes(36, 44, 66, 235);  // a tutorial's text panel
// Item frames: star slots, marks and covers.
inline constexpr engine::Color kStarOff = engine::Color::FromBytes(70, 70, 70);
inline constexpr engine::Color kStarOn = engine::Color::FromBytes(255, 200, 40);
inline constexpr engine::Color kSkillFocus = engine::Color::FromBytes(255, 214, 64, 120);
inline constexpr engine::Color kSubMark = engine::Color::FromBytes(120, 200, 255);
inline constexpr engine::Color kTick = engine::Color::FromBytes(80, 220, 80);
inline constexpr engine::Color kCounter = engine::Color(0, 0, 0, 0.5f);          // behind a resource counter
inline constexpr engine::Color kBlack = engine::Color(0, 0, 0, 1);               // the scene fade, the side bars
inline constexpr engine::Color kRestartDim = engine::Color(0, 0, 0, 0.85f);      // behind the restart message
inline constexpr engine::Color kBarBack = engine::Color::FromBytes(24, 28, 40);  // a progress bar's track
inline constexpr engine::Color kBarFill = engine::Color::FromBytes(240, 180, 40);
inline constexpr engine::Color kLoadingBackground = engine::Color::FromBytes(18, 22, 36);
inline constexpr engine::Color kHomeBackground = engine::Color::FromBytes(22, 40, 36);
inline constexpr engine::Color kBattleLoadingBackground = engine::Color(0.05f, 0.05f, 0.08f, 1);
inline constexpr engine::Color kHeroListBack = engine::Color(0, 0, 0, 0.35f);     // the battle's hero list
inline constexpr engine::Color kHolder = engine::Color(1, 1, 1, 0.15f);           // an empty slot of a squad
inline constexpr engine::Color kRowFocus = engine::Color(1, 0.85f, 0.2f, 0.25f);  // the chosen row of a picker
inline constexpr engine::Color kRowDisabled = engine::Color(0.3f, 0.3f, 0.3f, 0.6f);
inline constexpr engine::Color kScreenBackground = engine::Color::FromBytes(28, 26, 44);
inline constexpr engine::Color kTabFocus = kWhite;  // the marker under the active tab
inline constexpr engine::Color kInk = engine::Color::FromBytes(28, 26, 44);  // captions on a white face

// ---- text ----
struct TextStyle {
  int fontSize = 40;
  engine::Color colour = kWhite;
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;

  constexpr TextStyle Sized(int size) const { return {size, colour, alignment}; }
  constexpr TextStyle Coloured(engine::Color c) const { return {fontSize, c, alignment}; }
  constexpr TextStyle Aligned(engine::TextAnchor a) const { return {fontSize, colour, a}; }
};

inline constexpr TextStyle kDisplay{120};   // the largest: the game's name, the ready banner
inline constexpr TextStyle kHeadline{96};   // a screen's large heading
inline constexpr TextStyle kBanner{80};     // the banner of a result popup
inline constexpr TextStyle kWelcome{60};    // the heading of a sign-in panel
inline constexpr TextStyle kTitle{56};      // a screen's or a popup's title
inline constexpr TextStyle kListTitle{52};  // the title of a popup holding a list
inline constexpr TextStyle kNotice{48};     // the message of a full-screen overlay
inline constexpr TextStyle kLead{44};       // a prominent line: the chosen item's name, a waiting message
inline constexpr TextStyle kBody{40};       // popup text, amounts, popup button captions
inline constexpr TextStyle kHint{38};       // a hint's line of text
inline constexpr TextStyle kCaption{36};    // screen button captions
inline constexpr TextStyle kLabel{32};      // a caption beside a value
inline constexpr TextStyle kSmall{30};      // small amounts and remarks
inline constexpr TextStyle kDetail{28};     // levels and names on tiles
inline constexpr TextStyle kStar{26};       // the star count on a small hero frame
inline constexpr TextStyle kFine{24};       // fine print ("unlock at")
inline constexpr TextStyle kDamage{12};     // a floating damage number

// ---- buttons ----
// A button is a coloured face (an image that takes the hits) with its caption over it, the
// caption's rectangle the face less `captionInset`.
struct ButtonStyle {
  engine::Vector2 size;
  engine::Color colour;
  TextStyle caption;
  engine::Vector2 captionInset{};
  const char* captionName = "Caption";

  constexpr ButtonStyle Sized(engine::Vector2 s) const { return {s, colour, caption, captionInset, captionName}; }
  constexpr ButtonStyle Coloured(engine::Color c) const { return {size, c, caption, captionInset, captionName}; }
};

// A screen's buttons (lobbies, pickers): a blue face, the caption over the whole face.
inline constexpr ButtonStyle kButtonLarge{{320, 130}, kAction, kCaption, {}, "Text"};
inline constexpr ButtonStyle kButton{{360, 110}, kAction, kCaption, {}, "Text"};
inline constexpr ButtonStyle kButtonSmall{{200, 90}, kAction, kCaption, {}, "Text"};
// The back button's face is white (its entrance fades it in to white), its caption dark.
inline constexpr ButtonStyle kButtonBack{{140, 100}, kWhite, kCaption.Coloured(kInk), {}, "Text"};
// A popup's buttons: a green face (OK), the caption inset by 20 x 10.
inline constexpr ButtonStyle kPopupButton{{320, 110}, kConfirm, kBody, {20, 10}};
inline constexpr ButtonStyle kPopupButtonWide{{420, 110}, kConfirm, kBody, {20, 10}};
// The battle screens' buttons: a plain face.
inline constexpr ButtonStyle kBattleButton{{140, 100}, kWhite, kSmall, {}, "Text"};
// A button that shows whether it can be used (enabled green, disabled grey): watch an advert.
inline constexpr ButtonStyle kWatchButton{{220, 110}, kConfirm, kCaption};
// An icon button's face, and the close button of a popup frame.
inline constexpr ButtonStyle kIconButton{{120, 120}, kAction, kCaption};
inline constexpr ButtonStyle kCloseButton{{100, 100}, kCancel, kCaption};
inline constexpr float kIconInset = 20;  // an icon button's icon: the face less this on each side

// ---- screen parts ----
inline constexpr engine::Vector2 kBackButtonAt{100, -70};  // from the top left
inline constexpr engine::Vector2 kHomeButtonAt{260, -70};  // from the top left, beside the back button
inline constexpr engine::Vector2 kHomeButtonSize{120, 100};
// Wide enough for three counters (content/gamedata/item_widgets.cpp: 280 each, 20 apart).
inline constexpr engine::Vector2 kResourceBarAt{-490, -70};  // from the top right
inline constexpr engine::Vector2 kResourceBarSize{880, 100};
inline constexpr engine::Vector2 kScreenTitleAt{0, -70};  // from the top centre
inline constexpr engine::Vector2 kScreenTitleSize{800, 80};
// A popup frame's title: 70 below the frame's top, 90 high, the frame's width less 100.
inline constexpr float kFrameTitleY = -70;
inline constexpr float kFrameTitleHeight = 90;
inline constexpr float kFrameTitleMargin = 100;
inline constexpr engine::Vector2 kFrameCloseAt{-60, -60};  // from the frame's top right

// An on/off switch and its knob; a text box's text keeps this far from its sides.
inline constexpr engine::Vector2 kSwitchSize{160, 70};
inline constexpr float kSwitchKnob = 60;
inline constexpr float kInputMargin = 20;

// A tab bar: its headers side by side over the bar's width, the focus marker under the active one.
inline constexpr float kTabSpacing = 16;
inline constexpr TextStyle kTabCaption = kCaption;
inline constexpr TextStyle kTabCaptionNarrow = kTabCaption.Sized(24);  // a bar of many narrow headers
inline constexpr float kTabFocusHeight = 8;

// A grid of item frames in a scroll view.
struct GridStyle {
  engine::Vector2 cell;
  engine::Vector2 spacing;
  int columns;
};
inline constexpr GridStyle kItemGrid{{160, 160}, {16, 16}, 5};
inline constexpr float kItemSpacing = 16;  // between the frames of a strip or list

}  // namespace content::style
