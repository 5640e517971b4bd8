/*
 * Builds small canvases on a 1920 x 1080 screen, takes a UI dump and checks its text and nodes.
 * The canvases are scaled by 2, so the expected screen rectangles can be worked out from canvas
 * units by hand. Most checks split the dump into lines and search them for fragments, comparing
 * line indices where the order matters. The annotator checks read the marks from the dump's nodes
 * and take a new dump after each change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_dump.h"

namespace engine {
namespace {

class UiDumpTest : public ::testing::Test {
 protected:
  // The harness member is constructed before this body runs, so the event system is created with
  // the harness already in place.
  UiDumpTest() { test::UiInput::EnsureEventSystem(); }

  // A canvas at half the screen's resolution: one canvas unit is two screen pixels.
  static Canvas* HalfScaleCanvas(const std::string& name, int order) {
    // The scale factor is 1920 / 960 = 1080 / 540 = 2, the same on both axes, so the scaler's
    // width or height matching has no effect on it.
    Canvas* c = CreateCanvas(name);
    c->SetSortingOrder(order);
    auto* scaler = c->GetComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({960, 540});
    return c;
  }
  template <class T>
  static T* Make(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* g = CreateUIObject(name, parent);
    RectOf(g)->SetAnchoredPosition(position);
    RectOf(g)->SetSizeDelta(size);
    // A control such as Button or Slider gets an Image of its own beside it. Image and Text are
    // excluded because they are graphics themselves and would otherwise share the object with a
    // second one.
    if constexpr (!std::is_same_v<T, Image> && !std::is_same_v<T, Text>) g->AddComponent<Image>();
    return g->AddComponent<T>();
  }
  // Only text ended by a newline becomes a line; a tail without one is dropped, and empty text
  // gives no lines.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  // Gives the first line that contains the fragment, or npos, which is larger than any index.
  static size_t LineOf(const std::vector<std::string>& lines, const std::string& fragment) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(fragment) != std::string::npos) return i;
    }
    return std::string::npos;
  }

  test::Harness harness;
};

TEST_F(UiDumpTest, ListsCanvasesFrontFirstWithKindsTextsStatesAndScreenRectangles) {
  Canvas* back = HalfScaleCanvas("Back", 0);
  auto* buy = Make<Button>("Buy", back->transform(), {0, 0}, {100, 50});
  // The caption keeps its default size, which the dump shows as 200 x 200 pixels, larger than the
  // button around it.
  auto* caption = CreateUIObjectWith<Text>("Caption", buy->transform());
  caption->SetText("<b>Buy</b> now");
  caption->SetRaycastTarget(false);
  Make<Toggle>("Sound", back->transform(), {-300, 200}, {40, 40})->SetIsOn(true);
  Make<Slider>("Volume", back->transform(), {300, 200}, {100, 20})->SetValue(0.25f);
  auto* locked = Make<Button>("Locked", back->transform(), {-300, -200}, {60, 30});
  locked->SetInteractable(false);
  Make<Image>("Faded", back->transform(), {300, -200}, {10, 10})->SetColor(Color(1, 1, 1, 0.5f));
  // The text sits under an inactive parent and is not inactive itself, so its absence shows that
  // the whole subtree is left out.
  GameObject* hidden = CreateUIObject("Hidden", back->transform());
  CreateUIObjectWith<Text>("InsideHidden", hidden->transform())->SetText("secret");
  hidden->SetActive(false);

  Canvas* front = HalfScaleCanvas("Front", 5);
  // Lies over the middle of Buy on the canvas in front, which is why Buy is expected to be
  // reported as covered.
  Make<Image>("Panel", front->transform(), {0, 0}, {20, 20});

  const std::string text = TakeUiDump().ToString();
  const std::vector<std::string> lines = Lines(text);
  // Prints the whole dump with any failure below, since a missing fragment alone says little.
  SCOPED_TRACE(text);
  ASSERT_FALSE(lines.empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test; the
  // scene's name is left open.
  EXPECT_EQ(lines[0].rfind("screen 1920x1080, scene ", 0), 0u);
  // The canvas at the higher sorting order takes hits first and is listed first.
  ASSERT_NE(LineOf(lines, "canvas Front: overlay, order 5"), std::string::npos);
  EXPECT_LT(LineOf(lines, "canvas Front"), LineOf(lines, "canvas Back"));
  EXPECT_EQ(LineOf(lines, "Hidden"), std::string::npos);
  EXPECT_EQ(LineOf(lines, "secret"), std::string::npos);

  // Rectangles by hand: the canvas is 960 x 540 units at 2 pixels a unit; a 100 x 50 rectangle at
  // its centre covers 200 x 100 pixels around (960, 540).
  const char* expected[] = {
      "  Back  Canvas  (0,0 1920x1080)",
      "    Buy  Button  interactable, covered by Front/Panel  (860,490 200x100)",
      "      Caption  Text  \"Buy now\"  (860,440 200x200)",
      "    Sound  Toggle on  interactable  (320,900 80x80)",
      "    Volume  Slider 0.25  interactable  (1460,920 200x40)",
      "    Locked  Button  not interactable  (300,110 120x60)",
      "    Faded  Image  alpha 0.50  (1550,130 20x20)",
      "    Panel  Image  (940,520 40x40)",
  };
  // Looks for each line on its own, so the array's order does not matter: Panel is last here but
  // belongs to the canvas listed first. Sound as an example: its centre is (960 - 600, 540 + 400)
  // = (360, 940), and half of 80 taken off each gives (320, 900).
  for (const char* line : expected) EXPECT_NE(LineOf(lines, line), std::string::npos) << line;
}

TEST_F(UiDumpTest, NestedCanvasesThatSortOnTheirOwnAreListedApart) {
  Canvas* root = HalfScaleCanvas("Screen", 0);
  GameObject* badge = CreateUIObject("Badge", root->transform());
  auto* nested = badge->AddComponent<Canvas>();
  // Sorting of its own is what earns the badge a separate section, and order 20 puts that section
  // before Screen's at 0.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(20);
  CreateUIObjectWith<Text>("Count", badge->transform())->SetText("3");
  GameObject* inline_ = CreateUIObject("Inline", root->transform());
  inline_->AddComponent<Canvas>();  // no sorting of its own: part of its parent canvas

  const std::vector<std::string> lines = Lines(TakeUiDump().ToString());
  const size_t badgeCanvas = LineOf(lines, "canvas Screen/Badge: overlay, order 20, takes no taps");
  ASSERT_NE(badgeCanvas, std::string::npos);
  EXPECT_LT(badgeCanvas, LineOf(lines, "canvas Screen: overlay, order 0"));
  EXPECT_EQ(LineOf(lines, "canvas Screen/Inline"), std::string::npos);
  EXPECT_NE(LineOf(lines, "    Inline  Canvas"), std::string::npos);
  // The badge's objects appear once, under its own canvas.
  EXPECT_GT(LineOf(lines, "Count  Text  \"3\""), badgeCanvas);
  // With the check above, this places the text between the two canvas headers, inside the badge's
  // section.
  EXPECT_LT(LineOf(lines, "Count  Text  \"3\""), LineOf(lines, "canvas Screen: overlay"));
}

TEST_F(UiDumpTest, AnnotatorsAddMarksAndAreReplacedOrRemovedByKey) {
  Canvas* c = HalfScaleCanvas("Screen", 0);
  Make<Image>("Dot", c->transform(), {0, 0}, {10, 10});
  // Each call takes a new dump, so it sees the annotator set just before. The dump is held in a
  // local because the node pointers are used while it is walked.
  auto dotLine = [] {
    const UiDump dump = TakeUiDump();
    for (const UiDumpNode* n : dump.Nodes()) {
      if (n->name == "Dot") return n->marks;
    }
    // Keeps a missing node apart from one without marks, so the final check for an empty result
    // also proves that Dot was found.
    return std::vector<std::string>{"<missing>"};
  };
  // The returned function keeps only the pointer to the mark, so the text must outlive it; the
  // string literals passed here do.
  auto markDots = [](const char* mark) {
    return [mark](const GameObject& g, std::vector<std::string>& marks) {
      if (g.name() == "Dot") marks.push_back(mark);
    };
  };
  SetUiDumpAnnotator("test.dots", markDots("red dot"));
  EXPECT_EQ(dotLine(), std::vector<std::string>{"red dot"});
  EXPECT_NE(TakeUiDump().ToString().find("Dot  Image  (950,530 20x20)  [red dot]"), std::string::npos);
  // Setting the same key again replaces the function: one mark is expected, not both.
  SetUiDumpAnnotator("test.dots", markDots("red dot 2"));
  EXPECT_EQ(dotLine(), std::vector<std::string>{"red dot 2"});
  // A null function removes the entry, so Dot is listed without marks again.
  SetUiDumpAnnotator("test.dots", nullptr);
  EXPECT_TRUE(dotLine().empty());
}

}  // namespace
}  // namespace engine
