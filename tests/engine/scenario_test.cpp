/*
 * Drives a small UI through a scenario object, by direct calls and by text scripts, and checks
 * what was hit, shown, typed or refused. The fixture builds the screen, and its buttons count
 * clicks in a map under their UI path, which the tests read to see where a tap ended. Waits
 * advance simulated game time, so their lengths can be checked closely. The parser tests use no
 * screen; the last two tests run whole scripts against it and compare the exit status, both output
 * streams and the clicks.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/test/harness.h"
#include "engine/test/scenario.h"
#include "engine/test/script.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_dump.h"

namespace engine::test {
namespace {

// Shows its text once `delay` seconds of game time have passed.
class LateLabel : public Component {
 public:
  Ref<Text> label;
  std::string text;
  float delay = 0;
  void Update() override {
    // The label is assigned after the component is created, so an unset one is skipped. Once due,
    // the text is set again on every update.
    if (Time::time() >= delay && label) label->SetText(text);
  }
};

// A screen of buttons that count their clicks (all on a 1920 x 1080 overlay canvas, one unit a
// pixel, origin of placements at the centre):
//   Play (label "Start game") at (-600, 300); ShopA/Buy and ShopB/Buy, both labelled "Buy";
//   Covered at (600, 300) under the front canvas's Cover; a slider and an input field.
class ScenarioTest : public ::testing::Test {
 protected:
  ScenarioTest() : s(harness) {
    Canvas* screen = CreateCanvas("Screen");
    Button* play = MakeButton("Play", screen->transform(), {-600, 300}, "Start game");
    // The two parents give the buttons different paths, Screen/ShopA/Buy and Screen/ShopB/Buy,
    // while the bare name and caption "Buy" fit both and so make an ambiguous target.
    MakeButton("Buy", CreateUIObject("ShopA", screen->transform())->transform(), {-200, -300}, "Buy");
    MakeButton("Buy", CreateUIObject("ShopB", screen->transform())->transform(), {200, -300}, "Buy");
    MakeButton("Covered", screen->transform(), {600, 300}, "Covered");
    (void)play;

    GameObject* sliderObject = Place(CreateUIObject("Volume", screen->transform()), {0, 0}, {400, 40});
    sliderObject->AddComponent<Image>();
    slider = sliderObject->AddComponent<Slider>();

    GameObject* fieldObject = Place(CreateUIObject("Name", screen->transform()), {0, 200}, {400, 60});
    fieldObject->AddComponent<Image>();
    field = fieldObject->AddComponent<InputField>();

    Canvas* front = CreateCanvas("Front");
    // The higher sorting order puts this canvas in front of Screen. Cover, 300 x 200, has the same
    // centre as the 200 x 80 button Covered and hides all of it.
    front->SetSortingOrder(10);
    Place(CreateUIObject("Cover", front->transform()), {600, 300}, {300, 200})->AddComponent<Image>();
  }

  static GameObject* Place(GameObject* g, Vector2 position, Vector2 size) {
    RectOf(g)->SetAnchoredPosition(position);
    RectOf(g)->SetSizeDelta(size);
    return g;
  }
  Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, const std::string& caption) {
    GameObject* g = Place(CreateUIObject(name, parent), position, {200, 80});
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    auto* label = CreateUIObjectWith<Text>("Label", g->transform());
    label->SetText(caption);
    // Keeps the caption out of the hit test, so that a tap at the button's centre reports the
    // button itself, as in "hit Screen/Play".
    label->SetRaycastTarget(false);
    // The path is taken once the object has its parent and is copied into the listener, which
    // needs it after this function returns.
    const std::string path = UiPathOf(g);
    button->onClick.AddListener([this, path] { ++clicks[path]; });
    return button;
  }

  // Members are constructed in the order of declaration: harness must stand before s, which is
  // built from it.
  Harness harness;
  Scenario s;
  std::map<std::string, int> clicks;
  Slider* slider = nullptr;
  InputField* field = nullptr;
};

TEST_F(ScenarioTest, TapFindsItsTargetByNameTextPathOrPoint) {
  struct Case {
    const char* target;
    std::optional<std::string> clicked;  // none: the tap fails
    const char* failure = "";
  };
  const Case cases[] = {
      {"Play", "Screen/Play"},
      {"Start game", "Screen/Play"},  // the label: the tap goes to its button
      {"ShopB/Buy", "Screen/ShopB/Buy"},
      {"Screen/ShopA/Buy", "Screen/ShopA/Buy"},
      {"1160,240", "Screen/ShopB/Buy"},  // the centre of ShopB/Buy: (960 + 200, 540 - 300)
      {"Buy", std::nullopt, "2 places can be tapped"},
      {"Nowhere", std::nullopt, "nothing on the screen is named so or shows that text"},
      {"5000,10", std::nullopt, "off the screen"},
      {"start game", std::nullopt, "nothing on the screen"},  // exact and case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    clicks.clear();
    if (c.clicked) {
      TapOutcome t = s.Tap(c.target);
      EXPECT_FALSE(t.covered);
      // Comparing the whole map also shows that no other button was clicked and that this one was
      // clicked just once.
      EXPECT_EQ(clicks, (std::map<std::string, int>{{*c.clicked, 1}}));
    } else {
      try {
        s.Tap(c.target);
        // Reached only if Tap returned normally; a refusal throws and skips this line.
        ADD_FAILURE() << "the tap was not refused";
      } catch (const ScenarioFailure& f) {
        EXPECT_NE(f.message().find(c.failure), std::string::npos) << f.message();
        EXPECT_NE(f.screen().find("canvas Screen"), std::string::npos);  // the screen comes with it
      }
      EXPECT_TRUE(clicks.empty());
    }
  }
}

TEST_F(ScenarioTest, ACoveredTargetIsTappedWhereItIsAndTheCoverTakesTheTap) {
  // A covered target is no failure: Tap returns, and the outcome names both the intended target
  // and the object that took the hit.
  TapOutcome t = s.Tap("Covered");
  EXPECT_TRUE(t.covered);
  EXPECT_EQ(t.target, "Screen/Covered");
  EXPECT_EQ(t.hit, "Front/Cover");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ScenarioTest, WaitsRunOnSimulatedTime) {
  auto* late = CreateUIObjectWith<LateLabel>("Late", nullptr);
  late->label = CreateUIObjectWith<Text>("Message", RectOf(GameObject::Find("Screen")));
  late->text = "Ready to play";
  late->delay = 5;

  EXPECT_FALSE(s.Shows("Ready"));
  // Returns the seconds waited. Game time has hardly begun, so this is close to the label's delay
  // of 5; the 2.5 waited below then brings the clock to about 7.5.
  const double took = s.WaitUntil("Ready", 30);  // a part of the text is enough
  EXPECT_NEAR(took, 5.0, 0.05);
  s.Expect("Ready to play");
  s.Expect("Volume");  // an object's name
  s.Wait(2.5);
  EXPECT_NEAR(Time::time(), 7.5, 0.05);

  const float before = Time::time();
  try {
    // Without a limit the wait gives up after 10 seconds of game time, which both the message and
    // the clock confirm.
    s.WaitUntil("Game over");
    ADD_FAILURE() << "the wait did not fail";
  } catch (const ScenarioFailure& f) {
    EXPECT_NE(f.message().find("not on the screen after 10 s"), std::string::npos) << f.message();
  }
  EXPECT_NEAR(Time::time() - before, 10.0, 0.05);
  // Expect looks at the screen as it is now and throws at once if the text is absent.
  EXPECT_THROW(s.Expect("Game over"), ScenarioFailure);
}

TEST_F(ScenarioTest, TypeGoesToTheFocusedFieldAndDragMovesTheSlider) {
  EXPECT_THROW(s.Type("Ann"), ScenarioFailure);  // nothing has the focus yet
  // The tap gives the field the focus, which Type needs.
  s.Tap("Name");
  s.Type("Ann");
  EXPECT_EQ(field->text(), "Ann");

  // From the slider's left end (760, 540) to its right end (1160, 540).
  s.Drag("761,540", "1159,540");
  // 1159 lies 399 units along a slider 400 wide, or 0.9975 of its width; the bound of 0.95 leaves
  // some slack.
  EXPECT_GT(slider->value(), 0.95f);
  // A drag may start at a named object. It ends 60 pixels left of the slider's left end at 760, so
  // the value must stop at 0 exactly.
  s.Drag("Volume", "700,540");
  EXPECT_EQ(slider->value(), 0.0f);
}

TEST(ScriptParse, CommandsAndTheirArguments) {
  using Kind = ScriptCommand::Kind;
  struct Case {
    const char* line;
    Kind kind;
    const char* text;
    const char* to = "";
    double seconds = 0;
  };
  // Blanks around an argument are dropped, while quotes keep them and allow \" inside. After
  // wait-until an unquoted last number is the limit in seconds: Level 5 3 waits 3 for "Level 5".
  // Quotes keep a final number in the text, and the limit is then 10 unless one follows.
  const Case cases[] = {
      {"tap OK", Kind::Tap, "OK"},
      {"  tap   Buy now  ", Kind::Tap, "Buy now"},
      {"tap \"  padded \\\"x\\\" \"", Kind::Tap, "  padded \"x\" "},
      {"tap 960,540", Kind::Tap, "960,540"},
      {"drag Handle 100,200", Kind::Drag, "Handle", "100,200"},
      {"drag \"Hero 1\" \"Slot 2\"", Kind::Drag, "Hero 1", "Slot 2"},
      {"type hello world", Kind::Type, "hello world"},
      {"wait 1.5", Kind::Wait, "", "", 1.5},
      {"wait-until Home", Kind::WaitUntil, "Home", "", 10},
      {"wait-until Level 5 3", Kind::WaitUntil, "Level 5", "", 3},
      {"wait-until \"Level 5\"", Kind::WaitUntil, "Level 5", "", 10},
      {"wait-until \"Level 5\" 2", Kind::WaitUntil, "Level 5", "", 2},
      {"expect You win!", Kind::Expect, "You win!"},
      {"dump", Kind::Dump, ""},
      {"quit", Kind::Quit, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<ScriptCommand> parsed = ParseScriptLine(c.line, 7);
    // Must end the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->text, c.text);
    EXPECT_EQ(parsed->to, c.to);
    EXPECT_EQ(parsed->seconds, c.seconds);
    EXPECT_EQ(parsed->line, 7);
  }
  EXPECT_EQ(ParseScriptLine("scene 3", 1)->sceneIndex, 3);
  // Blank lines and comments give no command, which differs from a syntax error.
  EXPECT_FALSE(ParseScriptLine("   ", 1));
  EXPECT_FALSE(ParseScriptLine("# tap OK", 1));
}

TEST(ScriptParse, AMalformedLineIsRefusedWithItsLineNumber) {
  const char* malformed[] = {
      "tapp OK",        "tap",         "tap \"OK",      "tap \"OK\" now", "drag Handle", "drag a b c",
      "wait",           "wait soon",   "wait -1",       "wait 1 2",       "wait-until",  "wait-until \"\" 5",
      "scene",          "scene 1.5",   "scene -1",      "scene home",     "dump all",    "quit now",
      "expect \"a\"b",  "type",
  };
  for (const char* line : malformed) {
    SCOPED_TRACE(line);
    // The bad line is the fourth: the comment and the blank line before it count too, so the
    // number matches what an editor shows.
    const std::string script = std::string("# a comment\nwait 1\n\n") + line + "\nquit\n";
    try {
      ParseScript(script);
      ADD_FAILURE() << "the line was accepted";
    } catch (const ScriptSyntaxError& e) {
      EXPECT_EQ(e.line(), 4);
      // rfind with position 0 can match only at the start, so this checks the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("line 4: ", 0), 0u) << e.what();
    }
  }
}

TEST_F(ScenarioTest, ARunReportsEachStepAndStopsAtTheFirstFailureWithTheScreen) {
  struct Case {
    const char* script;
    int status;
    const char* out;
    const char* err;
    int playClicks;
  };
  // Status 0 means the script ran through or quit, 1 that a step failed, 2 that a line was
  // malformed. Positions are in pixels from the bottom left: Play at (-600, 300) from the centre
  // is (960 - 600, 540 + 300) = (360, 840).
  const Case cases[] = {
      {"tap Play\nexpect Start game\n", 0, "run:1: tap Play: hit Screen/Play at (360,840)", "", 1},
      // Nothing runs when a line is malformed, and every malformed line is named.
      {"tap Play\nwait x\ntap Play\ntapp\n", 2, "", "run:2: wait: 'x' is not a number of seconds\nrun:4: unknown", 0},
      {"tap Play\nexpect Game over\ntap Play\n", 1, "run:2: expect Game over: failed",
       "run:2: expect \"Game over\": not on the screen\nscreen 1920x1080", 1},
      {"tap Play\nquit\ntap Play\n", 0, "run:2: quit", "", 1},
      {"tap Covered\n", 0, "Screen/Covered is covered; the tap at (1560,840) went to Front/Cover", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The rows share one screen, so clicks of the row before must not count.
    clicks.clear();
    std::istringstream in(c.script);
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(s, in, out, err, ScriptRunOptions{"run", false}), c.status);
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    // Indexing adds a zero entry for a button that was never clicked, so no click reads as 0.
    EXPECT_EQ(clicks["Screen/Play"], c.playClicks);
    s.Wait(0.1);
  }
}

TEST_F(ScenarioTest, AtATerminalTheSessionGoesOnAfterAnError) {
  std::istringstream in("tapp\nexpect Nothing\ntap Play\n");
  std::ostringstream out, err;
  // With true, lines run as they come: the malformed first line does not keep the others from
  // running, and neither does the failed expect. The status is still 2, although the last tap
  // succeeds.
  EXPECT_EQ(RunScript(s, in, out, err, ScriptRunOptions{"stdin", true}), 2);
  EXPECT_NE(err.str().find("unknown command 'tapp'"), std::string::npos);
  EXPECT_NE(err.str().find("expect \"Nothing\": not on the screen"), std::string::npos);
  EXPECT_EQ(clicks["Screen/Play"], 1);
}

}  // namespace
}  // namespace engine::test
