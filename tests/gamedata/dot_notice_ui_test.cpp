// The red dot: shown exactly when the bound notice's last check passed, its pulse on game time,
// and its mark in the text view of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_dump.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace {

using namespace Palvex::GUI::Common::Notice;

class FixedNotice : public INotice {
 public:
  explicit FixedNotice(NoticeResult result) : result(std::move(result)) {}
  NoticeResult CheckHaveNotice() const override { return result; }
  NoticeResult result;
};

class DotNoticeUITest : public ::testing::Test {
 protected:
  DotNoticeUITest() : harness(0.05) {
    engine::test::UiInput::EnsureEventSystem();
    engine::Canvas* canvas = engine::CreateCanvas("Home");
    engine::GameObject* button = engine::CreateUIObject("Heroes", canvas->transform());
    dotUi = button->AddComponent<DotNoticeUI>();
    dotUi->imageDot = engine::CreateUIObjectWith<engine::Image>("Dot", button->transform());
    harness.Frame();  // the dot's first frame
  }

  engine::GameObject* Dot() const { return dotUi->imageDot->gameObject(); }
  std::vector<std::string> MarksOfHeroes() const {
    const engine::UiDump dump = engine::TakeUiDump();
    for (const engine::UiDumpNode* n : dump.Nodes()) {
      if (n->name == "Heroes") return n->marks;
    }
    return {"not listed"};
  }
  float DotScale() const { return Dot()->transform()->localScale().x; }

  engine::test::Harness harness;
  DotNoticeUI* dotUi = nullptr;
};

TEST_F(DotNoticeUITest, TheDotFollowsTheLastCheckOfItsNotice) {
  EXPECT_THROW(dotUi->CheckNotice(), engine::ArgumentNullException);
  EXPECT_FALSE(dotUi->NoticeResult().has_value());

  auto notice = std::make_shared<FixedNotice>(NoticeResult(true));
  dotUi->SetNoticeCtrl(notice);
  struct Case {
    NoticeResult result;
    bool shown;
  } cases[] = {
      {NoticeResult(true), true},
      {NoticeResult(false, "You don't have enough Gold"), false},
      {NoticeResult(false), false},
      {NoticeResult(true), true},
  };
  for (const auto& c : cases) {
    notice->result = c.result;
    dotUi->CheckNotice();
    EXPECT_EQ(Dot()->activeSelf(), c.shown) << c.result.Pass;
    EXPECT_EQ(dotUi->NoticeResult(), std::optional<NoticeResult>(c.result));
    EXPECT_EQ(MarksOfHeroes(), c.shown ? std::vector<std::string>{"red dot"} : std::vector<std::string>{});
  }
  // The widget never checks by itself: a changed answer shows at the next check only.
  notice->result = NoticeResult(false);
  harness.Advance(1);
  EXPECT_TRUE(Dot()->activeSelf());
  // Set directly, the last result stays.
  dotUi->SetNotice(false);
  EXPECT_FALSE(Dot()->activeSelf());
  EXPECT_EQ(dotUi->NoticeResult(), std::optional<NoticeResult>(NoticeResult(true)));
}

TEST_F(DotNoticeUITest, TheDotPulsesOnGameTimeUntilTheWidgetIsDestroyed) {
  struct Step {
    double seconds;
    float scale;
  } steps[] = {{0.25, 1.15f}, {0.25, 1.3f}, {0.25, 1.15f}, {0.25, 1.0f}, {0.5, 1.3f}};
  for (const auto& s : steps) {
    harness.Advance(s.seconds);
    EXPECT_NEAR(DotScale(), s.scale, 1e-4);
  }
  harness.SetTimeScale(0);
  harness.Advance(0.25);
  EXPECT_NEAR(DotScale(), 1.3f, 1e-4);
  harness.SetTimeScale(1);
  harness.Advance(0.25);
  EXPECT_NEAR(DotScale(), 1.15f, 1e-4);
  // Destroyed at the end of the frame; from then on the dot stands still.
  // Only the widget goes: its dot image stays, so it is read through its own object.
  engine::GameObject* dot = Dot();
  engine::Destroy(dotUi);
  dotUi = nullptr;
  harness.Frame();
  const float at = dot->transform()->localScale().x;
  harness.Advance(0.25);
  EXPECT_EQ(dot->transform()->localScale().x, at);
}

TEST(NoticeResultTest, AMessageIsRequiredByTheTwoArgumentForm) {
  EXPECT_THROW(NoticeResult(false, std::nullopt), engine::ArgumentNullException);
  EXPECT_FALSE(NoticeResult(true).Message.has_value());
  EXPECT_EQ(NoticeResult(false, "").Message, std::optional<std::string>(""));
}

}  // namespace
