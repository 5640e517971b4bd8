/*
 * Builds trees of UI objects: Object creates and places a node, Label, Picture and Panel make
 * placed graphics, and the buttons, switches, scroll views, tab bars and popups are put together
 * from these. Each part is created under a parent that already exists, and the call returns the
 * component or parts the caller wires up next. The results live in the object tree, with no state
 * kept here. Siblings are drawn in the order they are created, so backgrounds and faces come
 * before what lies on them.
 */
#include "content/kit/kit.h"

#include "engine/content/locale.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace content::kit {

using namespace engine;

// Position and size are read against the anchors. With both anchors equal, the size delta is the
// size itself; with anchors spread apart, it is added to the distance between them, so a zero
// delta fills that span. The pivot is not touched, and callers count on it being the centre.
RectTransform* Place(GameObject* g, const Box& box) {
  RectTransform* rt = RectOf(g);
  rt->SetAnchors(box.anchorMin, box.anchorMax);
  rt->SetAnchoredPosition(box.position);
  rt->SetSizeDelta(box.size);
  return rt;
}

GameObject* Object(const std::string& name, Transform* parent, const Box& box) {
  GameObject* g = CreateUIObject(name, parent);
  Place(g, box);
  return g;
}

// ---- canvases ----

void ScaleFromReference(engine::Canvas* canvas) {
  // The canvas must already carry a CanvasScaler, as the one ScreenCanvas gets from CreateCanvas
  // is expected to.
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(style::kReferenceResolution);
  // At 0 the scale follows the screen's width, at 1 its height, and values between blend the two.
  scaler->SetMatchWidthOrHeight(style::kMatchWidthOrHeight);
}

engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder, Transform* parent, RenderMode mode) {
  engine::Canvas* canvas = CreateCanvas(name, mode, parent);
  canvas->SetSortingOrder(sortingOrder);
  ScaleFromReference(canvas);
  return canvas;
}

engine::Canvas* Screen(const std::string& name, Color background) {
  // AddEventSystem does not look for an existing event system, so each call makes another one. For
  // further canvases on the same screen use ScreenCanvas.
  AddEventSystem();
  engine::Canvas* canvas = ScreenCanvas(name, sorting::kScreen);
  // Created first, the background is drawn behind everything the screen adds later.
  Picture("Background", canvas->transform(), kFill, background);
  return canvas;
}

void AddEventSystem() { CreateUIObject("EventSystem")->AddComponent<engine::EventSystem>(); }

// ---- labels and pictures ----

Text* Label(const std::string& name, Transform* parent, const std::string& text, const style::TextStyle& style,
            const Box& box) {
  auto* label = CreateUIObjectWith<Text>(name, parent);
  Place(label->gameObject(), box);
  label->SetText(text);
  label->SetFontSize(style.fontSize);
  label->SetAlignment(style.alignment);
  label->SetColor(style.colour);
  // Text lets hits through, so the graphic under it, such as a button's face, is the one that is
  // hit.
  label->SetRaycastTarget(false);
  return label;
}

namespace {

// Picture and Panel differ only in `takesHits`. Panel suits a face that is pressed or a surface
// that must stop taps from reaching what is below; Picture suits decoration.
Image* MakeImage(const std::string& name, Transform* parent, const Box& box, Color colour, bool takesHits) {
  auto* image = CreateUIObjectWith<Image>(name, parent);
  Place(image->gameObject(), box);
  image->SetColor(colour);
  image->SetRaycastTarget(takesHits);
  return image;
}

}  // namespace

Image* Picture(const std::string& name, Transform* parent, const Box& box, Color colour) {
  return MakeImage(name, parent, box, colour, false);
}

Image* Panel(const std::string& name, Transform* parent, const Box& box, Color colour) {
  return MakeImage(name, parent, box, colour, true);
}

// ---- buttons ----

// A button with a cost part: the share of its face's height the cost takes, at the bottom.
constexpr float kCostShare = 0.36f;

// Makes only the looks. The caller adds the button component to the returned object, as Tabs does,
// so one face serves any button type. With an empty caption no label is created.
GameObject* ButtonFace(const std::string& name, Transform* parent, const std::string& caption,
                       const style::ButtonStyle& style, At at) {
  Image* face = Panel(name, parent, at.Sized(style.size), style.colour);
  if (!caption.empty()) {
    Label(style.captionName, face->transform(), caption, style.caption,
          {anchor::kCentre, {}, style.size - style.captionInset});
  }
  return face->gameObject();
}

// The `true` includes inactive children, so a hidden caption is found too. The first text in the
// tree wins: the caption is created with the face, ahead of the amount CostPart adds. On a button
// without a caption, that amount would be returned instead.
Text* CaptionOf(const Component* button) { return button->GetComponentInChildren<Text>(true); }

Image* IconButtonFace(const std::string& name, Transform* parent, const style::ButtonStyle& style, At at,
                      const std::string& iconAddress) {
  Image* face = Panel(name, parent, at.Sized(style.size), style.colour);
  // The inset is a margin for one side, so it is taken off twice: a 100 wide face with an inset of
  // 10 gets an icon 80 wide.
  const Vector2 inset{2 * style::kIconInset, 2 * style::kIconInset};
  Image* icon = Picture("Icon", face->transform(), {anchor::kCentre, {}, style.size - inset});
  if (!iconAddress.empty()) icon->SetSpriteByAddress(iconAddress);
  return face;
}

Palvex::GUI::Common::ButtonClosePopup* CloseButton(Transform* parent, At at) {
  GameObject* g =
      IconButton<Palvex::GUI::Common::AnimatedScaleButton>("BtnClose", parent, style::kCloseButton, at)->gameObject();
  // This goes on the same object as the animated button, which is already there by now. The caller
  // gets this component and can reach the button through its object.
  return g->AddComponent<Palvex::GUI::Common::ButtonClosePopup>();
}

Button* BackButton(Transform* screen) {
  return CaptionButton("BtnBack", screen, Localization::Get("Back"), style::kButtonBack,
                       {anchor::kTopLeft, style::kBackButtonAt});
}

Button* HomeButton(Transform* screen, HomeAction action) {
  const Vector2 size = style::kHomeButtonSize;
  Image* face = Panel("BtnHome", screen, {anchor::kTopLeft, style::kHomeButtonAt, size}, style::kWhite);
  Label("Text", face->transform(), Localization::Get("Home"), style::kDetail.Coloured(style::kInk),
        {anchor::kCentre, {0, -30}, {size.x, 40}});
  Picture("Icon", face->transform(), {anchor::kCentre, {0, 10}, {60, 60}});
  auto* button = face->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
  // With any other action the button gets no behaviour here, and the screen has to give the
  // returned button one.
  if (action == HomeAction::kLoadsHome) face->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  return button;
}

Palvex::GUI::Common::ButtonEnableDisable* EnableDisableButton(const std::string& name, Transform* parent,
                                                              const std::string& caption,
                                                              const style::ButtonStyle& style, At at) {
  // The root has no graphic of its own. Its two faces are Panels that fill it, and hits on them
  // pass up to the button on the root. Both faces are built active, and the label comes last so
  // that it is drawn over whichever one shows.
  GameObject* g = Object(name, parent, at.Sized(style.size));
  g->AddComponent<Palvex::GUI::Common::AnimatedScaleButton>();
  auto* looks = g->AddComponent<Palvex::GUI::Common::ButtonEnableDisable>();
  looks->imageEnable = Panel("ImageEnable", g->transform(), kFill, style.colour);
  looks->imageDisable = Panel("ImageDisable", g->transform(), kFill, style::kDisabled);
  Label(style.captionName, g->transform(), caption, style.caption,
        {anchor::kCentre, {}, style.size - style.captionInset});
  return looks;
}

Text* CostPart(Button* button, Palvex::GUI::Common::ButtonWithResource* withResource) {
  // Along the face's bottom, inside it, under the caption's glyphs (the caption stays centred: the
  // cost may be hidden).
  const float height = RectOf(button->gameObject())->rect().height * kCostShare;
  // The height comes from the button's current rect, so the button must have its size before this
  // is called. On a face 100 high the cost is 36 high and centred 20 above the bottom edge, so it
  // spans 2 to 38. The icon is then 32 square.
  GameObject* cost = Object("Cost", button->transform(), {anchor::kBottom, {0, height / 2 + 2}, {200, height}});
  Picture("Icon", cost->transform(), {anchor::kCentre, {-40, 0}, {height - 4, height - 4}});
  Text* amount = Label("Amount", cost->transform(), "0", style::kSmall, {anchor::kCentre, {30, 0}, {100, height}});
  // `withResource` may be null: the cost is built all the same, and the caller reaches it through
  // the returned amount.
  if (withResource) {
    withResource->gojResource = cost;
    withResource->textResourceAmount = amount;
    withResource->isEnableResource = true;
  }
  return amount;
}

// ---- screen parts ----

GameObject* TitlePanel(Transform* screen, const std::string& title) {
  GameObject* panel = Object("TitlePanel", screen, ScreenTitle());
  // The group lets the whole panel fade as one.
  panel->AddComponent<CanvasGroup>();
  Label("Title", panel->transform(), title, style::kTitle, kFill);
  return panel;
}

Palvex::GUI::Common::CountdownTextUI* Countdown(const std::string& name, Transform* parent, const Box& box,
                                                const style::TextStyle& style) {
  auto* countdown = Object(name, parent, box)->AddComponent<Palvex::GUI::Common::CountdownTextUI>();
  // The text fills the countdown's box and is empty until something writes to it.
  countdown->txtCountdown = Label("Text", countdown->transform(), "", style, kFill);
  return countdown;
}

Palvex::GUI::Common::ToggleSwitchUI* Switch(const std::string& name, Transform* parent, At at) {
  const Vector2 size = style::kSwitchSize;
  const float knob = style::kSwitchKnob;
  Image* bg = Panel(name, parent, at.Sized(size), style::kWhite);
  auto* toggle = bg->gameObject()->AddComponent<Palvex::GUI::Common::ToggleSwitchUI>();
  toggle->backgroundImage = bg;
  // The switch places its knob from the background's left edge: off at the left end, on at the right.
  Image* knobImage = Picture("Indicator", bg->transform(), {anchor::kLeft, {knob / 2, 0}, {knob, knob}});
  toggle->toggleIndicator = RectOf(knobImage->gameObject());
  // Both values are the knob's centre, half a knob in from either end, so the knob touches the
  // edges without crossing them. With a width of 100 and a knob of 40 they are 20 and 80. The knob
  // was placed at the first, so a new switch looks off.
  toggle->offX = knob / 2;
  toggle->onX = size.x - knob / 2;
  return toggle;
}

InputField* InputBox(const std::string& name, Transform* parent, const Box& box, const std::string& placeholder) {
  auto* field = Panel(name, parent, box, style::kRow)->gameObject()->AddComponent<InputField>();
  // The typed text and the placeholder share this box, so they line up. The margin is taken off
  // both sides: a field 400 wide with a margin of 20 leaves 360.
  const Box inside{anchor::kCentre, {}, box.size - Vector2{2 * style::kInputMargin, 0}};
  field->SetTextComponent(Label("Text", field->transform(), "", style::kBody.Aligned(TextAnchor::MiddleLeft), inside));
  field->SetPlaceholder(Label("Placeholder", field->transform(), placeholder,
                              style::kBody.Aligned(TextAnchor::MiddleLeft).Coloured(style::Palette::Gray), inside));
  return field;
}

// ---- lists ----

namespace {

// The root, a clipping viewport and the content, which grows along the scrolled axis from the
// viewport's start (the top, or the left).
ScrollParts MakeScroll(const std::string& name, Transform* parent, const Box& box, bool horizontal) {
  GameObject* root = Object(name, parent, box);
  auto* scroll = root->AddComponent<ScrollRect>();
  GameObject* viewport = Object("Viewport", root->transform(), kFill);
  // The image shows nothing but gives the viewport an area to be hit, so a drag that starts in a
  // gap between items still scrolls.
  viewport->AddComponent<Image>()->SetColor(style::kSeeThrough);
  // This clips to the rectangle and needs no visible graphic, so the see-through image does not
  // matter to it.
  viewport->AddComponent<RectMask2D>();
  GameObject* content = CreateUIObject("Content", viewport->transform());
  RectTransform* rt = RectOf(content);
  // The anchors span the viewport across the scrolled axis and meet along it. With the zero size
  // delta below, a vertical content is as wide as the viewport and has no height until its fitter
  // gives it one.
  rt->SetAnchors(horizontal ? Vector2{0, 0} : Vector2{0, 1}, horizontal ? Vector2{0, 1} : Vector2{1, 1});
  // The pivot sits on the starting edge, so growth goes away from it: a content 600 high in a
  // viewport of 400 keeps its top in place and runs 200 past the bottom.
  rt->SetPivot(horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1});
  rt->SetSizeDelta({0, 0});
  return {root, viewport, content, scroll};
}

// Lets the content grow with its items and hands it to the scroll view.
ScrollParts Finish(const ScrollParts& parts, bool horizontal) {
  // The fitter takes its preferred size from the layout group on the same object, so each caller
  // adds that group to the content. Only the scrolled axis is fitted; the other stays stretched to
  // the viewport.
  auto* fitter = parts.content->AddComponent<ContentSizeFitter>();
  if (horizontal) {
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  } else {
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  }
  parts.scroll->SetContent(RectOf(parts.content));
  parts.scroll->SetViewport(RectOf(parts.viewport));
  // Both axes are set because a ScrollRect scrolls both ways by default.
  parts.scroll->SetHorizontal(horizontal);
  parts.scroll->SetVertical(!horizontal);
  return parts;
}

template <class TLayout>
void Line(GameObject* content, float spacing, TextAnchor alignment) {
  auto* line = content->AddComponent<TLayout>();
  line->SetSpacing(spacing);
  line->SetChildAlignment(alignment);
  // With expansion off, items pack together from the aligned side. Left on, a few items would be
  // spread over all the spare room.
  line->SetChildForceExpandWidth(false);
  line->SetChildForceExpandHeight(false);
}

}  // namespace

ScrollParts ScrollGrid(const std::string& name, Transform* parent, const Box& box, const style::GridStyle& grid) {
  ScrollParts parts = MakeScroll(name, parent, box, false);
  auto* layout = parts.content->AddComponent<GridLayoutGroup>();
  layout->SetCellSize(grid.cell);
  layout->SetSpacing(grid.spacing);
  // The column count holds whatever the width, so the box must have room for it: five cells of 100
  // with gaps of 10 need 540. Twelve items then make three rows.
  layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  layout->SetConstraintCount(grid.columns);
  return Finish(parts, false);
}

ScrollParts ScrollRow(const std::string& name, Transform* parent, const Box& box, float spacing) {
  ScrollParts parts = MakeScroll(name, parent, box, true);
  Line<HorizontalLayoutGroup>(parts.content, spacing, TextAnchor::MiddleLeft);
  return Finish(parts, true);
}

ScrollParts ScrollList(const std::string& name, Transform* parent, const Box& box, float spacing) {
  ScrollParts parts = MakeScroll(name, parent, box, false);
  Line<VerticalLayoutGroup>(parts.content, spacing, TextAnchor::UpperCenter);
  return Finish(parts, false);
}

// ---- tabs ----

namespace {

// A bar of headers over `box`, "Tab1", "Tab2", ..., side by side, each a face with its button, and
// the focus marker under the first, on a menu of type TMenu.
template <class TMenu>
TMenu* Tabs(const std::string& name, Transform* parent, const Box& box, const std::vector<std::string>& captions,
            const style::TextStyle& caption) {
  GameObject* bar = Object(name, parent, box);
  bar->AddComponent<CanvasGroup>();
  auto* menu = bar->AddComponent<TMenu>();
  const auto count = static_cast<float>(captions.size());
  // The gaps come off first and the rest is shared out: four tabs in 1000 with a spacing of 20 are
  // (1000 - 60) / 4 = 235 wide. The check avoids dividing by zero when there are no captions. The
  // box needs a real width here, as a stretched box's size delta is not its width.
  const float width = count > 0 ? (box.size.x - style::kTabSpacing * (count - 1)) / count : 0;
  const Vector2 size{width, box.size.y};
  for (size_t i = 0; i < captions.size(); ++i) {
    // This is the tab's centre measured from the bar's left edge. With the same numbers the
    // centres are 117.5, 372.5, 627.5 and 882.5, and the last tab ends exactly at 1000.
    const float x = (width + style::kTabSpacing) * static_cast<float>(i) + width / 2;
    const style::ButtonStyle header{size, i == 0 ? Color(style::Palette::Yelow) : Color(style::Palette::Gray), caption};
    GameObject* tab =
        ButtonFace("Tab" + std::to_string(i + 1), bar->transform(), captions[i], header, {anchor::kLeft, {x, 0}});
    tab->AddComponent<Palvex::GUI::Common::PalvexButton>();
    // Headers are stored in caption order, so an index into `captions` is also an index into
    // `tabHeaders`.
    menu->tabHeaders.emplace_back(tab);
  }
  // Without captions there is no first header to hold the marker, and `focus` is left as it was.
  // The marker is centred half its height above the header's bottom edge, so it rests on that
  // edge.
  if (!captions.empty()) {
    menu->focus =
        Picture("Focus", menu->tabHeaders.front()->transform(),
                {anchor::kBottom, {0, style::kTabFocusHeight / 2}, {width, style::kTabFocusHeight}}, style::kTabFocus)
            ->gameObject();
  }
  return menu;
}

}  // namespace

Palvex::GUI::Common::FilterMenu1* TabBar(const std::string& name, Transform* parent, const Box& box,
                                         const std::vector<std::string>& captions, const style::TextStyle& caption) {
  return Tabs<Palvex::GUI::Common::FilterMenu1>(name, parent, box, captions, caption);
}

Palvex::GUI::Common::TabMenu1* TabMenu(const std::string& name, Transform* parent, const Box& box,
                                       const std::vector<std::string>& captions, const style::TextStyle& caption) {
  return Tabs<Palvex::GUI::Common::TabMenu1>(name, parent, box, captions, caption);
}

// ---- popups ----

PopupFrame Frame(const std::string& name, Transform* parent, Vector2 size, const std::string& title, CloseBox close,
                 Color colour) {
  // The body is a Panel, so taps on the popup do not fall through to what is behind it.
  Image* body = Panel(name, parent, {anchor::kCentre, {}, size}, colour);
  Text* titleText =
      Label("Title", body->transform(), title, style::kTitle,
            {anchor::kTop, {0, style::kFrameTitleY}, {size.x - style::kFrameTitleMargin, style::kFrameTitleHeight}});
  // For any other CloseBox value the frame's close button is null, so callers must check it before
  // use.
  Palvex::GUI::Common::ButtonClosePopup* closeButton =
      close == CloseBox::kTopRight ? CloseButton(body->transform()) : nullptr;
  return {body->gameObject(), titleText, closeButton};
}

}  // namespace content::kit
