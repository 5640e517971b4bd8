/*
 * Drives toggles, a slider, an input field, images, rich text, a custom graphic and a sprite
 * renderer through setters and simulated pointer input. The fixture gives each test its own
 * canvas, and the UI widgets are built beneath it. Listeners append to vectors, so a test can
 * check how many events came and in what order; clearing a vector starts a new step. Mesh checks
 * follow either a frame or a direct Rebuild, since setters alone are not expected to refresh the
 * vertices.
 */
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

class Widgets : public UiFixture {
 protected:
  Widgets() { canvas = MakeCanvas("Canvas"); }

  // Builds the toggle with a check image stretched over it as its graphic, and joins the group
  // last, once the graphic is in place. Without a group the toggle stands alone.
  Toggle* MakeToggle(const std::string& name, Vector2 position, ToggleGroup* group = nullptr) {
    GameObject* g = CreateUIObject(name, canvas->transform());
    g->AddComponent<Image>();
    Place(g, position, {50, 50});
    auto* t = g->AddComponent<Toggle>();
    auto* check = CreateUIObjectWith<Image>(name + "Check", g->transform());
    check->rectTransform()->StretchToParent();
    t->SetGraphic(check);
    if (group) t->SetGroup(group);
    return t;
  }

  Canvas* canvas;
};

TEST_F(Widgets, ToggleGroupKeepsOneToggleOn) {
  auto* group = CreateUIObjectWith<ToggleGroup>("Group", canvas->transform());
  Toggle* a = MakeToggle("A", {-100, 0}, group);
  Toggle* b = MakeToggle("B", {0, 0}, group);
  Toggle* c = MakeToggle("C", {100, 0}, group);
  std::vector<std::string> changes;
  // One list is shared by all three listeners, so it records the order of changes across toggles
  // and not just within one.
  for (Toggle* t : {a, b, c}) {
    t->onValueChanged.AddListener([&changes, t](bool on) { changes.push_back(t->name() + (on ? "+" : "-")); });
  }
  harness.Frame();  // the group's first frame turns its first toggle on
  EXPECT_TRUE(a->isOn());
  // The check mark is shown and hidden through the renderer's alpha, 1 for on and 0 for off, while
  // its object stays active.
  EXPECT_FLOAT_EQ(a->graphic()->rendererColor().a, 1);
  EXPECT_FLOAT_EQ(b->graphic()->rendererColor().a, 0);

  changes.clear();
  input.Click(b);
  // The toggle losing its place reports before the one that was clicked.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

  // Clicking the toggle that is on cannot leave the group empty, and reports nothing.
  changes.clear();
  input.Click(b);
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(changes.empty());

  // The same click that was ignored above now empties the group.
  group->SetAllowSwitchOff(true);
  input.Click(b);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, std::vector<std::string>{"B-"});

  // The silent setter still counts for the group: no listener hears it, yet the group finds the
  // toggle as its active one.
  c->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(group->GetFirstActiveToggle(), c);

  // Outside a group a toggle flips on every click; not at all while not interactable.
  Toggle* solo = MakeToggle("Solo", {0, 200});
  input.Click(solo);
  input.Click(solo);
  // The toggle starts off, so three clicks give on, off, on. An even number would end where it
  // began and prove less.
  input.Click(solo);
  EXPECT_TRUE(solo->isOn());
  solo->SetInteractable(false);
  input.Click(solo);
  EXPECT_TRUE(solo->isOn());
}

TEST_F(Widgets, SliderClampsRoundsAndFollowsThePointer) {
  GameObject* g = CreateUIObject("Slider", canvas->transform());
  Place(g, {0, 0}, {400, 20});
  auto* background = g->AddComponent<Image>();
  (void)background;
  GameObject* area = CreateUIObject("FillArea", g->transform());
  RectOf(area)->StretchToParent();
  RectTransform* fill = RectOf(CreateUIObject("Fill", area->transform()));
  // With no size of its own the fill takes its width from its anchors alone, which is what lets
  // the slider size it.
  fill->SetSizeDelta({0, 0});
  auto* slider = g->AddComponent<Slider>();
  slider->SetFillRect(fill);
  slider->SetMaxValue(10);
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  slider->SetValue(4);
  slider->SetValue(4);
  // Repeating 4 raises no event, and 25 is clamped to the maximum of 10 before listeners hear it,
  // so only 4 and 10 are recorded.
  slider->SetValue(25);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(values, (std::vector<float>{4, 10}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

  slider->SetValueWithoutNotify(2.5f);
  EXPECT_EQ(values.size(), 2u);
  // 2.5 of 10 is a quarter, and a quarter of the 400 wide track is 100. The silent setter must
  // still move the fill.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fill->rect().width, 100);

  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 2);  // halves round to even

  // Pressing three quarters along the track (the slider spans x 200..600) and dragging to the end.
  values.clear();
  input.Press({500, 300});
  EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounded to even
  // This is 50 beyond the track's right end at 600: the drag goes on outside the slider and the
  // value stops at 10.
  input.MoveTo({650, 300});
  input.Release();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(values, (std::vector<float>{8, 10}));
}

TEST_F(Widgets, InputFieldValidatesLimitsAndReportsEdits) {
  // MakeButton serves any component that wants an Image and a placed rectangle, here an input
  // field.
  auto* field = MakeButton<InputField>("Field", canvas->transform(), {0, 0}, {300, 50});
  auto* label = CreateUIObjectWith<Text>("Label", field->transform());
  field->SetTextComponent(label);
  std::vector<std::string> changed, ended, submitted;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });

  field->SetCharacterLimit(5);
  field->SetText("Hello, world\n");
  EXPECT_EQ(field->text(), "Hello");
  EXPECT_EQ(label->text(), "Hello");

  // Typing needs focus, which a click gives.
  field->AppendText("!");
  EXPECT_EQ(field->text(), "Hello");
  field->SetText("");
  input.Click(field);
  EXPECT_TRUE(field->isFocused());
  field->AppendText("héllo wörld");
  EXPECT_EQ(field->text(), "héllo");  // five characters, not five bytes
  // A typed newline is not stored: it submits the text, ends the edit and gives up focus.
  field->AppendText("\n");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(submitted, std::vector<std::string>{"héllo"});
  EXPECT_EQ(ended, std::vector<std::string>{"héllo"});
  EXPECT_EQ(changed.back(), "héllo");

  struct Case {
    InputField::ContentType type;
    const char* typed;
    const char* expected;
  };
  // Each string mixes accepted characters with ones its type refuses. For the integer, "-12-3a4"
  // keeps the leading minus and loses the second minus and the letter, leaving "-1234". The
  // address loses its second "@" and the second of two adjacent dots.
  const Case cases[] = {
      {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
      {InputField::ContentType::DecimalNumber, "3.1.4-", "3.14"},
      {InputField::ContentType::Alphanumeric, "ab_c 9!", "abc9"},
      {InputField::ContentType::Pin, "12-34", "1234"},
      {InputField::ContentType::Name, " Ann  Lee's", "Ann Lee's"},
      {InputField::ContentType::EmailAddress, "a@b@c..d", "a@bc.d"},
  };
  // Zero lifts the limit; the earlier 5 would cut "Ann Lee's" short.
  field->SetCharacterLimit(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText("");
    field->SetContentType(c.type);
    // Typed text is accepted only with focus, which the newline above took away.
    field->ActivateInputField();
    field->AppendText(c.typed);
    EXPECT_EQ(field->text(), c.expected);
  }
  field->SetContentType(InputField::ContentType::Password);
  field->SetText("secret");
  // Only the label is masked, one asterisk for each of the six letters.
  EXPECT_EQ(label->text(), "******");

  // Disabling a focused field ends its edit.
  ended.clear();
  field->SetEnabled(false);
  EXPECT_EQ(ended, std::vector<std::string>{"secret"});
}

TEST_F(Widgets, ImageFillAspectAndNativeSize) {
  AssetCatalog::OverrideSprite("icon", Sprite{"icon", {200, 100}, {0.5f, 0.5f}, 100});
  Image* img = MakeImage("Image", canvas->transform(), {}, {100, 100});
  EXPECT_TRUE(img->SetSpriteByAddress("icon"));
  EXPECT_EQ(img->spriteName(), "icon");
  EXPECT_FALSE(img->SetSpriteByAddress("missing"));
  EXPECT_EQ(img->sprite(), nullptr);
  img->SetSpriteByAddress("icon");

  img->SetPreserveAspect(true);
  // The sprite is twice as wide as high, so in a 100 x 100 rectangle it is drawn 100 x 50.
  // Centred, its lower edge lies at -25.
  ExpectRect(img->GetDrawingRect(), {-50, -25, 100, 50});

  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(0.25f);
  img->SetPreserveAspect(false);
  // Rebuilding by hand makes the new mesh readable without running a frame.
  img->Rebuild();
  ASSERT_EQ(img->mesh().vertices.size(), 4u);
  EXPECT_FLOAT_EQ(img->mesh().vertices[2].position.x, -25);  // filled from the left, a quarter of 100
  img->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
  img->Rebuild();
  // Filling from the right leaves a quarter of 100 between 25 and 50, so the left edge sits at 25.
  // Vertex 0 is on the left edge and vertex 2 on the right.
  EXPECT_FLOAT_EQ(img->mesh().vertices[0].position.x, 25);
  img->SetFillAmount(0);
  img->Rebuild();
  // An empty fill gives no vertices at all, not a quad of zero width.
  EXPECT_TRUE(img->mesh().vertices.empty());

  img->SetNativeSize();
  ExpectNear(img->rectTransform()->sizeDelta(), {200, 100});
}

TEST_F(Widgets, RichTextTagsAreStrippedFromTheShownText) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // Only complete, recognised tags go. A spaced "<", a tag that is never closed and the first "<"
  // of "<<b>" stay as plain text.
  const Case cases[] = {
      {"<b>Bold</b> text", "Bold text"},
      {"<color=#ff0000>12</color> / <size=20>30</size>", "12 / 30"},
      {"a < b > c", "a < b > c"},
      {"<#00ff00>green</color>", "green"},
      {"unclosed <b", "unclosed <b"},
      {"x<<b>y", "x<y"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::StripRichText(c.text), c.shown) << c.text;

  auto* label = CreateUIObjectWith<Text>("Label", canvas->transform());
  label->SetText("<b>Hi</b>");
  EXPECT_EQ(label->parsedText(), "Hi");
  label->SetSupportRichText(false);
  EXPECT_EQ(label->parsedText(), "<b>Hi</b>");
}

// A graphic that draws a triangle between two points, like an arrow's head.
class TriangleGraphic : public MaskableGraphic {
 public:
  // Only marks the vertices dirty. The mesh keeps its old tip until the next rebuild, so several
  // calls before one frame share a single rebuild.
  void SetTip(Vector2 tip) {
    tip_ = tip;
    SetVerticesDirty();
  }

 protected:
  // Triangle indices follow the order in which vertices are added, so the tip must stay third: the
  // test reads it as vertex 2. Clearing first keeps vertices of an earlier build from piling up.
  void OnPopulateMesh(VertexHelper& vh) override {
    vh.Clear();
    vh.AddVert({0, 0, 0}, color(), {0, 0});
    vh.AddVert({10, 0, 0}, color(), {0, 0});
    vh.AddVert(Vector3(tip_), color(), {0, 0});
    vh.AddTriangle(0, 1, 2);
  }

 private:
  Vector2 tip_{5, 5};
};

TEST_F(Widgets, CustomGraphicRebuildsItsMeshWhenMarkedDirty) {
  auto* tri = CreateUIObjectWith<TriangleGraphic>("Arrow", canvas->transform());
  tri->SetColor(Color::red());
  harness.Frame();
  ASSERT_EQ(tri->mesh().vertices.size(), 3u);
  EXPECT_EQ(tri->mesh().indices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(tri->mesh().vertices[2].color, Color::red());
  int builds = tri->rebuildCount();

  harness.RunFrames(3);
  EXPECT_EQ(tri->rebuildCount(), builds);  // nothing changed

  tri->SetTip({5, 40});
  // The second call comes before any frame, so the last tip wins and the count rises by one.
  tri->SetTip({5, 50});
  harness.Frame();
  EXPECT_EQ(tri->rebuildCount(), builds + 1);
  ExpectNear(tri->mesh().vertices[2].position, {5, 50, 0});

  // Marked while inactive, rebuilt once shown again.
  tri->gameObject()->SetActive(false);
  tri->SetTip({1, 1});
  harness.Frame();
  EXPECT_EQ(tri->rebuildCount(), builds + 1);
  tri->gameObject()->SetActive(true);
  harness.Frame();
  ExpectNear(tri->mesh().vertices[2].position, {1, 1, 0});

  VertexHelper vh;
  vh.AddVert({0, 0, 0}, Color::white(), {0, 0});
  // Only vertex 0 exists, so index 1 is out of range.
  EXPECT_THROW(vh.AddTriangle(0, 0, 1), ArgumentException);
}

TEST_F(Widgets, SpriteRendererKeepsItsState) {
  AssetCatalog::OverrideSprite("bg", Sprite{"bg", {1920, 1080}, {0.5f, 0.5f}, 100});
  auto* sr = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
  EXPECT_TRUE(sr->SetSpriteByAddress("bg"));
  sr->SetSortingOrder(-10);
  sr->SetAlpha(0.5f);
  EXPECT_EQ(sr->spriteName(), "bg");
  // At 100 pixels per unit, 1920 x 1080 becomes 19.2 x 10.8 units, and the centred pivot puts the
  // lower left corner at (-9.6, -5.4).
  ExpectRect(sr->localBounds(), {-9.6f, -5.4f, 19.2f, 10.8f});
  EXPECT_FLOAT_EQ(sr->color().a, 0.5f);
  EXPECT_EQ(sr->sortingOrder(), -10);
}

}  // namespace
}  // namespace engine::uitest
