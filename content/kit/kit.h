// The screen kit: the parts every screen and popup builder makes, one call each, sized and coloured
// by the style table (content/kit/style.h) and sorted by the sorting table (content/kit/sorting.h).
//
//   Canvas* canvas = kit::Screen("Shop");       // event system, 1920 x 1080 canvas, background
//   Transform* screen = canvas->transform();
//   kit::Label("Title", screen, Localization::Get("Shop"), style::kTitle, kit::ScreenTitle());
//   panel->btnBack = kit::BackButton(screen);
//   panel->menu = kit::TabBar("Tabs", screen, {anchor::kTop, {0, -180}, {1200, 100}}, captions);
//   kit::ScrollParts grid = kit::ScrollGrid("Items", screen, {anchor::kCentre, {0, -80}, {900, 700}});
//
// Every part is a UI object named as given, placed in its parent by a Box (a rectangle anchored at
// a point of the parent, or kFill: stretched over it). Pictures and labels let hits through;
// panels and button faces take them. Buttons are the game's click-locked buttons (PalvexButton
// unless the call names another). Texts are shown as given: callers look them up in the locale
// table where the literal stands.
#pragma once

#include <string>
#include <vector>

#include "content/kit/sorting.h"
#include "content/kit/style.h"
#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/widgets.h"

namespace content::kit {

// A rectangle in its parent: `size` at `position` from an anchor point, or stretched between two
// anchors (kFill: the whole parent).
struct Box {
  constexpr Box(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size)
      : anchorMin(anchor), anchorMax(anchor), position(position), size(size) {}
  constexpr Box(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size)
      : anchorMin(anchorMin), anchorMax(anchorMax), position(position), size(size) {}

  engine::Vector2 anchorMin, anchorMax, position, size;
};

inline constexpr Box kFill{engine::Vector2{0, 0}, engine::Vector2{1, 1}, {}, {}};

// A point in its parent, for the parts whose size their style gives.
struct At {
  engine::Vector2 anchor = anchor::kCentre;
  engine::Vector2 position{};

  constexpr Box Sized(engine::Vector2 size) const { return {anchor, position, size}; }
};

// ---- placing ----

// Sets the object's anchors, position and size to the box (its pivot stays).
engine::RectTransform* Place(engine::GameObject* g, const Box& box);
// An empty UI object placed in its parent.
engine::GameObject* Object(const std::string& name, engine::Transform* parent, const Box& box);
// The box of a screen's title, top centre.
constexpr Box ScreenTitle() { return {anchor::kTop, style::kScreenTitleAt, style::kScreenTitleSize}; }

// ---- canvases ----

// A screen canvas: an overlay (or, given a mode, another kind of) canvas with its raycaster, scaled
// from the 1920 x 1080 reference screen, at `sortingOrder` (a sorting:: constant).
engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr,
                             engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay);
// A scene's screen: the event system, the screen canvas at sorting::kScreen and its "Background"
// (a picture over the whole screen that lets hits through). The screen's parts go on the canvas.
engine::Canvas* Screen(const std::string& name, engine::Color background = style::kScreenBackground);
// Scales the canvas on `canvas`'s object from the reference screen.
void ScaleFromReference(engine::Canvas* canvas);
// The scene's event system, on a UI object "EventSystem".
void AddEventSystem();

// ---- labels and pictures ----

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                    const style::TextStyle& style, const Box& box);
// A picture that lets hits through (to the button or panel under it).
engine::Image* Picture(const std::string& name, engine::Transform* parent, const Box& box,
                       engine::Color colour = style::kWhite);
// A picture that takes hits: a popup's body, a backdrop, a row that is clicked.
engine::Image* Panel(const std::string& name, engine::Transform* parent, const Box& box, engine::Color colour);

// ---- buttons ----

// The face of a button (a picture that takes hits) at `at` with the caption over it; an empty
// caption makes no caption object.
engine::GameObject* ButtonFace(const std::string& name, engine::Transform* parent, const std::string& caption,
                               const style::ButtonStyle& style, At at);

// A button with a caption.
template <class TButton = Palvex::GUI::Common::PalvexButton>
TButton* CaptionButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                       const style::ButtonStyle& style, At at) {
  return ButtonFace(name, parent, caption, style, at)->template AddComponent<TButton>();
}

// The caption of a button made by the kit (its first label), or null.
engine::Text* CaptionOf(const engine::Component* button);

// A button showing an icon ("Icon", the face less style::kIconInset on each side, the sprite at
// `iconAddress` when one is given) instead of a caption.
engine::Image* IconButtonFace(const std::string& name, engine::Transform* parent, const style::ButtonStyle& style,
                              At at, const std::string& iconAddress);
template <class TButton = Palvex::GUI::Common::PalvexButton>
TButton* IconButton(const std::string& name, engine::Transform* parent, const style::ButtonStyle& style, At at,
                    const std::string& iconAddress = {}) {
  return IconButtonFace(name, parent, style, at, iconAddress)->gameObject()->template AddComponent<TButton>();
}

// "BtnClose" in a popup's content: an icon button that closes the enclosing popup
// (ButtonClosePopup), top right of `parent` unless placed elsewhere.
Palvex::GUI::Common::ButtonClosePopup* CloseButton(engine::Transform* parent,
                                                   At at = {anchor::kTopRight, style::kFrameCloseAt});
// "BtnBack", top left of the screen; the screen gives it its action.
engine::Button* BackButton(engine::Transform* screen);
// "BtnHome" beside the back button: a face with the caption "Home" under an icon (the home
// entrance animates the icon); it loads the home scene by itself (ButtonClickBackToHome) unless
// the screen gives it its action (HomeAction::kScreens).
enum class HomeAction { kLoadsHome, kScreens };
engine::Button* HomeButton(engine::Transform* screen, HomeAction action = HomeAction::kLoadsHome);

// A button whose enabled and disabled looks are two images over its face ("ImageEnable" in the
// style's colour, "ImageDisable" grey) under its caption (ButtonEnableDisable on an
// AnimatedScaleButton).
Palvex::GUI::Common::ButtonEnableDisable* EnableDisableButton(const std::string& name, engine::Transform* parent,
                                                              const std::string& caption,
                                                              const style::ButtonStyle& style, At at);
// A cost part ("Cost": an icon and the amount) below a button's caption, bound to `withResource`
// when one is given; returns the amount's label. It stands inside the face, along its bottom.
engine::Text* CostPart(engine::Button* button, Palvex::GUI::Common::ButtonWithResource* withResource = nullptr);

// ---- screen parts ----

// "TitlePanel", top centre: the screen's title "Title" on a canvas group, for its entrance
// (AnimTitlePanelShowUI).
engine::GameObject* TitlePanel(engine::Transform* screen, const std::string& title);
// A countdown label (CountdownTextUI on "name", its label "Text" inside, which the countdown hides
// when it stops).
Palvex::GUI::Common::CountdownTextUI* Countdown(const std::string& name, engine::Transform* parent, const Box& box,
                                                const style::TextStyle& style = style::kSmall);
// An on/off switch (ToggleSwitchUI): its background takes the press, its knob "Indicator" slides.
Palvex::GUI::Common::ToggleSwitchUI* Switch(const std::string& name, engine::Transform* parent, At at);
// A text box (InputField) over a panel, with its label "Text" and its placeholder "Placeholder".
engine::InputField* InputBox(const std::string& name, engine::Transform* parent, const Box& box,
                             const std::string& placeholder);

// ---- lists ----

// A scroll view: its root (the ScrollRect), a viewport that clips, and the content that grows with
// what is put in it.
struct ScrollParts {
  engine::GameObject* root;
  engine::GameObject* viewport;
  engine::GameObject* content;
  engine::ScrollRect* scroll;
};

// Scrolls up and down over a grid of fixed cells, `columns` wide.
ScrollParts ScrollGrid(const std::string& name, engine::Transform* parent, const Box& box,
                       const style::GridStyle& grid = style::kItemGrid);
// Scrolls sideways over a row of items (left to right).
ScrollParts ScrollRow(const std::string& name, engine::Transform* parent, const Box& box,
                      float spacing = style::kItemSpacing);
// Scrolls up and down over a column of items (top to bottom, each at its own size).
ScrollParts ScrollList(const std::string& name, engine::Transform* parent, const Box& box,
                       float spacing = style::kItemSpacing);

// ---- tabs ----

// A tab bar (FilterMenu1) over `box`: one header per caption, "Tab1", "Tab2", ..., side by side,
// each a face with its button, and the focus marker under the first; a canvas group on the bar for
// its entrance. The bar reports the chosen tab; the screen shows the content. The captions are
// written in `caption` (a bar of many narrow headers takes a smaller one).
Palvex::GUI::Common::FilterMenu1* TabBar(const std::string& name, engine::Transform* parent, const Box& box,
                                         const std::vector<std::string>& captions,
                                         const style::TextStyle& caption = style::kTabCaption);
// The same headers and marker on a TabMenu1, the bar that also switches content panels: the
// screen puts its panels in tabContents, one per header.
Palvex::GUI::Common::TabMenu1* TabMenu(const std::string& name, engine::Transform* parent, const Box& box,
                                       const std::vector<std::string>& captions,
                                       const style::TextStyle& caption = style::kTabCaption);

// ---- popups ----

// What a popup builder loads into the popup shell: the body (a panel of `size` at the centre, which
// takes the taps that land on it), its title "Title" at the top, and when asked "BtnClose" top
// right. The popup's parts go on `root`.
struct PopupFrame {
  engine::GameObject* root;
  engine::Text* title;
  Palvex::GUI::Common::ButtonClosePopup* close;  // null without one
};

enum class CloseBox { kNone, kTopRight };

PopupFrame Frame(const std::string& name, engine::Transform* parent, engine::Vector2 size, const std::string& title,
                 CloseBox close = CloseBox::kNone, engine::Color colour = style::kPanel);

// ---- templates ----

// The template registered at `address` made under `parent` and placed; returns its T (raises
// MissingReferenceException when the template's root has none).
template <class T>
T* Widget(const char* address, engine::Transform* parent, const Box& box) {
  engine::GameObject* g = engine::Instantiate(engine::AssetCatalog::FindPrefab(address), parent);
  Place(g, box);
  T* widget = g->GetComponent<T>();
  if (!widget)
    throw engine::MissingReferenceException(std::string("The template '") + address + "' has no such widget.");
  return widget;
}

}  // namespace content::kit
