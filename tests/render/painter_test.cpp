// The drawing of the window back end, read back from the software renderer's pixels: what stands
// in front, where things land, how groups fade and masks clip, custom meshes, texts and their
// cache, world objects through the camera; the back end's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/render/window.h"
#include "engine/test/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "picture_check.h"
#include "support/temp_folder.h"

namespace {

using namespace engine;
using engine::render::PixelAt;
using engine::render::Rgba;
using engine::test::Harness;

// The painter's background without a camera: 0.12, 0.12, 0.14 of 255.
constexpr Rgba kBackground{31, 31, 36, 255};

// Placed from the screen's centre (the overlay canvas's units are pixels).
template <class T = Image>
T* Placed(Transform* parent, const char* name, Vector2 position, Vector2 size, Color colour) {
  // Positions add up through nested parents: a child at {0, 0} of a parent placed at {200, 0}
  // stands 200 right of the screen's centre. The tests also lean on the order of the calls, since
  // a later sibling is drawn over an earlier one.
  auto* g = CreateUIObjectWith<T>(name, parent);
  RectOf(g->gameObject())->SetAnchoredPosition(position);
  RectOf(g->gameObject())->SetSizeDelta(size);
  g->SetColor(colour);
  return g;
}

// (x, y) from the screen's centre, y up, as the engine's pointer reads it.
Rgba At(float x, float y) {
  // This reads the surface as the last Drawn() left it and draws nothing itself, so a test that
  // changes the scene has to call Drawn() again before it looks.
  SDL_Surface* s = render_test::Screen().surface();
  // Rows count downwards from the top, and the 1 taken off makes y = 0 the row just above the
  // centre line, 539. At(400, -300) reads column 1360, row 540 + 300 - 1 = 839.
  return PixelAt(s, static_cast<int>(960 + x), static_cast<int>(540 - y - 1));
}

// Alpha is left out of the comparison, so the fourth number of `want` has no effect on the result.
void ExpectNear(Rgba got, Rgba want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class PainterTest : public ::testing::Test {
 protected:
  // Each test gets a harness of its own with its fixture object, while the screen behind
  // render_test::Screen() is one for the whole process. What the screen counts or caches can
  // therefore come from an earlier test.
  Harness harness;
};

TEST_F(PainterTest, CanvasesDrawInTheOrderOfPointerHitsAndYPointsUp) {
  // The front canvas is made first: its sorting order, not the order of making, puts it in front.
  Canvas* front = CreateCanvas("Front");
  front->SetSortingOrder(5);
  Canvas* back = CreateCanvas("Back");
  Placed(back->transform(), "Red", {0, 0}, {1920, 1080}, Color::red());
  // Blue spans x from -960 to 0, so the probe at -700 lies on it and the one at 700 does not.
  Placed(front->transform(), "Blue", {-480, 0}, {960, 1080}, Color::blue());
  // A small green square in the lower left quarter of the back canvas, under nothing.
  Placed(back->transform(), "Green", {400, -300}, {100, 100}, Color::green());
  render_test::Drawn();
  ExpectNear(At(-700, 0), {0, 0, 255, 255}, 1, "the front canvas covers the left half");
  ExpectNear(At(700, 200), {255, 0, 0, 255}, 1, "the back canvas shows on the right");
  ExpectNear(At(400, -300), {0, 255, 0, 255}, 1, "below the centre on screen");
  ExpectNear(At(400, 300), {255, 0, 0, 255}, 1, "not mirrored above it");
}

TEST_F(PainterTest, CanvasGroupsMultiplyTheirAlphasDownTheTree) {
  Canvas* canvas = CreateCanvas("Screen");
  Placed(canvas->transform(), "Black", {0, 0}, {1920, 1080}, Color::black());
  struct Case {
    float outer, inner;
    bool ignoreParents;
    int grey;  // 255 × the alpha that stands, rounded
  };
  // The squares stand over black, so the grey read back is the alpha itself: 0.5 × 0.5 × 255 =
  // 63.75, read as 64. In the third case the inner group ignores the outer 0.25 and its own 0.5
  // gives 128; multiplied they would give 32.
  const Case cases[] = {{0.5f, 1, false, 128}, {0.5f, 0.5f, false, 64}, {0.25f, 0.5f, true, 128}, {1, 0.2f, false, 51}};
  float x = -800;
  for (const Case& c : cases) {
    auto* outer = CreateUIObject("Outer", canvas->transform());
    outer->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
    auto* inner = CreateUIObject("Inner", outer->transform());
    auto* group = inner->AddComponent<CanvasGroup>();
    group->SetAlpha(c.inner);
    group->SetIgnoreParentGroups(c.ignoreParents);
    Placed(inner->transform(), "White", {x, 0}, {100, 100}, Color::white());
    // Steps of 300 between squares 100 wide keep the cases apart, at x = -800, -500, -200 and 100.
    // The checking loop has to walk the same steps.
    x += 300;
  }
  render_test::Drawn();
  x = -800;
  for (const Case& c : cases) {
    ExpectNear(At(x, 0), {c.grey, c.grey, c.grey, 255}, 2, "group alpha");
    x += 300;
  }
}

TEST_F(PainterTest, RectMasksClipTheirChildrenNestedMasksToTheirOverlap) {
  Canvas* canvas = CreateCanvas("Screen");
  // The outer mask shows x and y from -200 to 200. The inner one, centred at x = 200, spans x from
  // 0 to 400 and y from -50 to 50, so the two share only x from 0 to 200.
  auto* mask = Placed(canvas->transform(), "Mask", {0, 0}, {400, 400}, Color::green());
  mask->gameObject()->AddComponent<RectMask2D>();
  auto* inner = Placed(mask->transform(), "InnerMask", {200, 0}, {400, 100}, Color::blue());
  inner->gameObject()->AddComponent<RectMask2D>();
  // Both strips are 1000 wide and reach past the masks on either side, so where they end on screen
  // is the masks' doing: Big runs from -500 to 500, Deep from -300 to 700.
  Placed(mask->transform(), "Big", {0, 150}, {1000, 60}, Color::red());
  Placed(inner->transform(), "Deep", {0, 0}, {1000, 40}, Color::white());
  render_test::Drawn();
  ExpectNear(At(150, 150), {255, 0, 0, 255}, 1, "inside the mask");
  ExpectNear(At(300, 150), kBackground, 1, "outside the mask");
  ExpectNear(At(100, 0), {255, 255, 255, 255}, 1, "inside both masks");
  // Deep would reach this point if the inner mask let it through; the outer mask's own green shows
  // instead.
  ExpectNear(At(-100, 0), {0, 255, 0, 255}, 1, "outside the inner mask, inside the outer");
  ExpectNear(At(300, 0), kBackground, 1, "inside the inner mask, outside the outer");
}

TEST_F(PainterTest, EachFrameStartsFromTheBackgroundWhateverItsFirstFillCovers) {
  // The background is written around a first opaque fill only: on its four sides, in its own
  // rows and columns, and under a first fill that is not opaque; the last frame never shows.
  Canvas* canvas = CreateCanvas("Screen");
  // A red frame over the whole screen comes first, so that any pixel the next frame fails to write
  // would still be red and not the background.
  auto* everything = Placed(canvas->transform(), "Everything", {0, 0}, {1920, 1080}, Color::red());
  render_test::Drawn();
  everything->gameObject()->SetActive(false);
  // The square spans x from 250 to 350 and y from -250 to -150; the probes below stand clear of it
  // on each side.
  auto* square = Placed(canvas->transform(), "Square", {300, -200}, {100, 100}, Color::blue());
  render_test::Drawn();
  ExpectNear(At(300, -200), {0, 0, 255, 255}, 1, "the first fill");
  ExpectNear(At(200, -200), kBackground, 1, "left of it, in its rows");
  ExpectNear(At(400, -200), kBackground, 1, "right of it, in its rows");
  ExpectNear(At(300, 0), kBackground, 1, "above it, in its columns");
  ExpectNear(At(300, -400), kBackground, 1, "below it, in its columns");
  ExpectNear(At(-900, 500), kBackground, 1, "far from it");
  square->gameObject()->SetActive(false);
  Placed(canvas->transform(), "Veil", {0, 0}, {1920, 1080}, Color{1, 1, 1, 0.5f});
  render_test::Drawn();
  // 31, 31, 36 half under white: (31 + 255) / 2 and (36 + 255) / 2, rounded.
  ExpectNear(At(300, -200), {143, 143, 146, 255}, 1, "a translucent first fill blends over the background");
}

TEST_F(PainterTest, AnOpaqueFillShowsUnlessTheNextFillCoversAllOfIt) {
  Canvas* canvas = CreateCanvas("Screen");
  // Each pair is made back to back, so the second of the two is the very next fill. PartOver
  // covers x from 0 to 100 of Under's -100 to 100, which leaves the probe at -50 blue.
  Placed(canvas->transform(), "Under", {0, 0}, {200, 200}, Color::blue());
  Placed(canvas->transform(), "PartOver", {50, 0}, {100, 100}, Color::red());
  Placed(canvas->transform(), "Hidden", {-600, 0}, {300, 300}, Color::green());
  Placed(canvas->transform(), "Cover", {-600, 0}, {400, 400}, Color::white());
  Placed(canvas->transform(), "Lit", {600, 0}, {100, 100}, Color::yellow());
  // Shade covers Lit exactly but lets half of it through, so covering alone must not drop the fill
  // beneath: yellow's 255, 235, 4 halves to about 127, 117, 2.
  Placed(canvas->transform(), "Shade", {600, 0}, {100, 100}, Color{0, 0, 0, 0.5f});
  render_test::Drawn();
  ExpectNear(At(-50, 0), {0, 0, 255, 255}, 1, "the part the next fill leaves");
  ExpectNear(At(50, 0), {255, 0, 0, 255}, 1, "the next fill");
  ExpectNear(At(-600, 0), {255, 255, 255, 255}, 1, "a fill covered whole by the next");
  ExpectNear(At(600, 0), {127, 117, 2, 255}, 1, "a fill under a translucent one of its size shows through it");
}

// One triangle: (0,0), (0,200), (200,0) of its rectangle's local space.
class Wedge : public MaskableGraphic {
 protected:
  // The vertices are counted from the rectangle's centre here and do not depend on its size: the
  // test gives the wedge a 10 x 10 rectangle and still finds colour at (20, 20), well outside it.
  void OnPopulateMesh(VertexHelper& vh) override {
    vh.Clear();
    vh.AddVert({0, 0, 0}, color(), {0, 0});
    vh.AddVert({0, 200, 0}, color(), {0, 1});
    vh.AddVert({200, 0, 0}, color(), {1, 0});
    vh.AddTriangle(0, 1, 2);
  }
};

TEST_F(PainterTest, CustomMeshesAndFilledImagesDrawTheirOwnTriangles) {
  Canvas* canvas = CreateCanvas("Screen");
  Placed<Wedge>(canvas->transform(), "Wedge", {0, 0}, {10, 10}, Color::yellow());
  auto* bar = Placed(canvas->transform(), "Bar", {0, -300}, {400, 40}, Color::green());
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  // The bar spans x from -200 to 200, so a quarter of it ends at -100: the probe at -150 is filled
  // and the one at 50 is not.
  bar->SetFillAmount(0.25f);
  render_test::Drawn();
  ExpectNear(At(20, 20), {255, 235, 4, 255}, 1, "inside the triangle");
  // The long side is the line x + y = 200. The point (20, 20) sums to 40 and lies inside; (150,
  // 150) sums to 300 and lies beyond.
  ExpectNear(At(150, 150), kBackground, 1, "beyond its long side");
  ExpectNear(At(-150, -300), {0, 255, 0, 255}, 1, "the filled quarter of the bar");
  ExpectNear(At(50, -300), kBackground, 1, "the empty rest");
}

TEST_F(PainterTest, ATextIsRasterisedOnceForItsStringFontAndSize) {
  Canvas* canvas = CreateCanvas("Screen");
  auto* a = Placed<Text>(canvas->transform(), "A", {0, 200}, {600, 100}, Color::white());
  a->SetText("Gold 1200");
  a->SetFontSize(40);
  a->SetAlignment(TextAnchor::MiddleCenter);
  auto* b = Placed<Text>(canvas->transform(), "B", {0, -200}, {600, 100}, Color::white());
  b->SetText("Gold 1200");
  b->SetFontSize(40);
  b->SetAlignment(TextAnchor::MiddleCenter);
  auto& texts = render_test::Screen().painter().texts();
  // The painter is shared with the other tests of the process, so its count need not start at 0;
  // the checks use the growth since this point.
  const int64_t before = texts.rasterised();
  for (int i = 0; i < 3; ++i) {
    harness.Frame();
    render_test::Drawn();
  }
  EXPECT_EQ(texts.rasterised() - before, 1) << "two labels, three frames, one string";
  // Label A keeps its text at size 40 and must be served from the cache again, so changing B adds
  // one picture and not two.
  b->SetFontSize(20);
  render_test::Drawn();
  EXPECT_EQ(texts.rasterised() - before, 2) << "another size is another picture";
  b->SetText("Gold 1300");
  render_test::Drawn();
  EXPECT_EQ(texts.rasterised() - before, 3);
  // Ink inside the label's rectangle, none beside it.
  int ink = 0, outside = 0;
  // The inner loop samples 300 × 40 = 12000 points within label A, which spans y from 150 to 250.
  // The row at y = 300 runs 50 pixels above its top.
  for (int x = -300; x < 300; x += 2) {
    for (int y = 160; y < 240; y += 2) ink += At(static_cast<float>(x), static_cast<float>(y)).r > 128;
    outside += At(static_cast<float>(x), 300).r > 128;
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(PainterTest, WorldObjectsShowThroughTheMainCameraTriggersAsRingsOnly) {
  auto* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5.4f);  // 100 pixels a unit on a 1080-pixel-high screen
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::black());
  // From 10 units up, the turn of 90 degrees about x points the camera straight down, so a step
  // along the world's x axis is a step to the right on the screen.
  eye->transform()->SetPosition({0, 10, 0});
  eye->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
  GameObject::Create("Monster")->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* range = GameObject::Create("Range");
  // At 100 pixels a unit the range's centre falls at x = 400, and its radius of 1 puts the ring's
  // right edge at x = 500.
  range->transform()->SetPosition({4, 0, 0});
  auto* trigger = range->AddComponent<SphereCollider>();
  trigger->SetRadius(1);
  trigger->SetIsTrigger(true);
  render_test::Drawn();
  // The disc's exact colour is left open: the sum over the three channels only has to stand out
  // from the black background.
  EXPECT_GT(At(0, 0).r + At(0, 0).g + At(0, 0).b, 100) << "the monster's disc at the centre";
  ExpectNear(At(70, 0), {0, 0, 0, 255}, 1, "beyond its half-unit radius");
  ExpectNear(At(400, 0), {0, 0, 0, 255}, 1, "the trigger is not filled");
  int ring = 0;
  // A ring is a thin line, so eleven pixels around x = 500 are searched for one that is lit,
  // rather than a single pixel being read.
  for (int x = 494; x <= 504; ++x) ring += At(static_cast<float>(x), 0).r > 40;
  EXPECT_GT(ring, 0) << "its ring, one unit out";
}

TEST(ScreenshotOptionTest, TakesAFrameFromOneAndAPngFile) {
  struct Case {
    const char* text;
    long frame;  // 0: refused
    const char* path;
  };
  // The frame has to be plain digits of at least 1, so "1e3" and "+4" are refused although number
  // parsers often take them. The ending may be in capitals, and a path may hold spaces.
  const Case cases[] = {{"1:home.png", 1, "home.png"}, {"120:/tmp/a b/shot.PNG", 120, "/tmp/a b/shot.PNG"},
                        {"0:home.png", 0, ""},         {"-3:home.png", 0, ""},
                        {"12:home.jpg", 0, ""},        {"home.png", 0, ""},
                        {"x:home.png", 0, ""},         {"12:", 0, ""},
                        {"1e3:home.png", 0, ""},       {"+4:home.png", 0, ""}};
  for (const Case& c : cases) {
    std::string error;
    auto shot = render::ParseScreenshot(c.text, error);
    if (c.frame == 0) {
      EXPECT_FALSE(shot) << c.text;
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
    } else {
      // Stopping here keeps the next two lines from reading through an empty result.
      ASSERT_TRUE(shot) << c.text << ": " << error;
      EXPECT_EQ(shot->frame, c.frame);
      EXPECT_EQ(shot->path, c.path);
    }
  }
}

TEST(WindowBackEndTest, RefusesAMissingFontOrAnUnwritableScreenshotByName) {
  Harness harness;
  test_support::TempFolder folder{"render"};
  struct Case {
    render::WindowOptions options;
    std::string named;
  };
  std::vector<Case> cases;
  {
    render::WindowOptions o;
    o.window = false;
    // Only the bold font's path is changed; the error has to name this file and not one of the
    // other fonts.
    o.fonts.bold = folder.str() + "/missing-bold.ttf";
    cases.push_back({o, o.fonts.bold});
  }
  {
    render::WindowOptions o;
    o.window = false;
    // The picture is due at frame 3, but no frame is run in this test: the refusal has to come out
    // of Start itself.
    o.screenshots = {{3, folder.str() + "/no/such/folder/shot.png"}};
    cases.push_back({o, o.screenshots[0].path});
  }
  {
    render::WindowOptions o;
    o.window = false;
    // A folder already holds the screenshot's name, so the parent folder exists and yet no file
    // can be written there.
    std::filesystem::create_directories(folder.str() + "/taken.png");
    o.screenshots = {{3, folder.str() + "/taken.png"}};
    cases.push_back({o, o.screenshots[0].path});
  }
  for (const Case& c : cases) {
    try {
      render::WindowBackEnd backEnd;
      backEnd.Start(c.options);
      // Reached when Start throws nothing. ADD_FAILURE does not leave the loop, so the remaining
      // cases are still tried.
      ADD_FAILURE() << "accepted " << c.named;
    } catch (const IOException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(WindowBackEndTest, WritesEachScreenshotAtItsFrameAndListsThoseNeverReached) {
  Harness harness;
  test_support::TempFolder folder{"render"};
  Canvas* canvas = CreateCanvas("Screen");
  Image* image = Placed(canvas->transform(), "Panel", {0, 0}, {1920, 1080}, Color::red());
  render::WindowOptions o;
  o.window = false;
  // The frames are asked for out of order, 3 before 2, and 9 lies beyond the four frames the test
  // runs.
  o.screenshots = {{3, folder.str() + "/three.png"}, {2, folder.str() + "/two.png"}, {9, folder.str() + "/nine.png"}};
  auto& backEnd = Engine::Get().Service<render::WindowBackEnd>();
  backEnd.Start(o);
  harness.Frame();
  harness.Frame();  // frame 2: red
  // The colour changes between the second and third frames, so a picture taken one frame early or
  // late would have the wrong colour.
  image->SetColor(Color::blue());
  harness.Frame();  // frame 3: blue
  harness.Frame();
  EXPECT_TRUE(backEnd.errors().empty());
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(backEnd.pending().size(), 1u);
  EXPECT_EQ(backEnd.pending()[0].frame, 9);
  EXPECT_FALSE(std::filesystem::exists(folder.str() + "/nine.png"));
  auto two = render::LoadPng(folder.str() + "/two.png");
  auto three = render::LoadPng(folder.str() + "/three.png");
  EXPECT_EQ(render::WidthOf(two.get()), 1920);
  EXPECT_EQ(render::HeightOf(two.get()), 1080);
  // PNG keeps pixels exactly and the panel is opaque, so no tolerance is needed.
  ExpectNear(PixelAt(two.get(), 10, 10), {255, 0, 0, 255}, 0, "frame 2");
  ExpectNear(PixelAt(three.get(), 10, 10), {0, 0, 255, 255}, 0, "frame 3");
}

TEST(WindowBackEndTest, EscapeTapsTheFrontBackOrCloseButtonAFingerReaches) {
  Harness harness;
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  std::vector<std::string> clicked;
  auto button = [&](Transform* parent, const char* name, Vector2 at) {
    auto* image = Placed(parent, name, at, {200, 100}, Color::white());
    // `name` is captured by value, since the listener runs long after this lambda has returned;
    // `clicked` is shared by reference and has to outlive the buttons' last click.
    image->gameObject()->AddComponent<Button>()->onClick.AddListener([&clicked, name] { clicked.push_back(name); });
    return image->gameObject();
  };
  Canvas* screen = CreateCanvas("Screen");
  button(screen->transform(), "BtnBack", {-800, 450});
  button(screen->transform(), "Play", {0, 0});
  Canvas* popup = CreateCanvas("Popup");
  popup->SetSortingOrder(10);
  // Invisible, yet it still lies in a pointer's way, which puts BtnBack out of a finger's reach
  // while the popup is up.
  Placed(popup->transform(), "Blocker", {0, 0}, {1920, 1080}, Color::clear());  // covers the screen
  button(popup->transform(), "BtnClose", {300, 200});
  // The back end is never started here: PressBack works on the scene without a window or a drawn
  // frame.
  auto& backEnd = Engine::Get().Service<render::WindowBackEnd>();
  harness.Frame();
  auto escape = [&] {
    const bool pressed = backEnd.PressBack();
    // The tap gets three frames to go through before the test reads `clicked`.
    harness.RunFrames(3);
    return pressed;
  };
  EXPECT_TRUE(escape());
  EXPECT_EQ(clicked, std::vector<std::string>{"BtnClose"}) << "the popup's close, not the covered back";
  Destroy(popup->gameObject());
  // A frame runs after Destroy so that the popup and its blocker are gone before the next press
  // looks for a button.
  harness.Frame();
  EXPECT_TRUE(escape());
  EXPECT_EQ(clicked, (std::vector<std::string>{"BtnClose", "BtnBack"}));
  Destroy(screen->gameObject());
  harness.Frame();
  EXPECT_FALSE(escape()) << "nothing to go back with";
}

}  // namespace
