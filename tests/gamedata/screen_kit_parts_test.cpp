// The screen kit's parts over the game state: each is its template, placed where the screen wants
// it, and works there (the resource bar's entrance and counters, a grid's frames).
#include <gtest/gtest.h>

#include <string>

#include "content/gamedata/kit.h"
#include "foundation/gui/anim_show_ui.h"
#include "item_widgets_fixture.h"

namespace gamedata_test {
namespace {

using namespace content;

class ScreenKitPartsTest : public ItemWidgetsTest {};

TEST_F(ScreenKitPartsTest, TheResourceBarStandsTopRightAndFadesInWithItsCounters) {
  Palvex::GUI::Common::StatsAllUI* bar = kit::ResourceBar(screen->transform());
  engine::RectTransform* rt = engine::RectOf(bar->gameObject());
  EXPECT_EQ(rt->anchorMin(), anchor::kTopRight);
  // 50 in from the right edge, wide enough for three counters (280 each, 20 apart).
  EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(-490, -70));
  EXPECT_EQ(rt->sizeDelta(), engine::Vector2(880, 100));
  Palvex::GUI::Common::AnimShowUI::AnimStatsAllShowUI(bar->gameObject()).Show();
  bar->Instantiate({{2, 0, 1000}, {1, 0, 50}});
  harness_.Advance(1);
  EXPECT_FLOAT_EQ(bar->GetComponent<engine::CanvasGroup>()->alpha(), 1);
  ASSERT_EQ(bar->CounterSlots(), 2u);
  ASSERT_NE(bar->Counter(1), nullptr);
  EXPECT_EQ(bar->Counter(1)->TextAmount->text(), "50");
}

TEST_F(ScreenKitPartsTest, ARedDotSitsInItsButtonsCornerHiddenUntilItsNoticePasses) {
  auto* button = kit::CaptionButton("BtnMail", screen->transform(), "Mail", style::kButton, {});
  Palvex::GUI::Common::Notice::DotNoticeUI* dot = kit::RedDot(button->transform());
  EXPECT_EQ(engine::RectOf(dot->gameObject())->anchorMin(), anchor::kTopRight);
  EXPECT_FALSE(dot->imageDot->gameObject()->activeSelf());
  dot->SetNotice(true);
  EXPECT_TRUE(dot->imageDot->gameObject()->activeSelf());
  EXPECT_FALSE(dot->imageDot->raycastTarget());  // a tap on the dot is the button's
}

TEST_F(ScreenKitPartsTest, TheGridsAndTheStripAreTheirTemplatesPlacedInTheirBox) {
  const kit::Box box{anchor::kBottom, {0, 400}, {900, 600}};
  engine::GameObject* made[] = {kit::GearGrid(screen->transform(), box)->gameObject(),
                                kit::ResourceGrid(screen->transform(), box)->gameObject(),
                                kit::RewardStrip(screen->transform(), box)->gameObject()};
  const char* names[] = {"GridGears(Clone)", "GridResources(Clone)", "RewardHorizontalScrollView(Clone)"};
  for (size_t i = 0; i < std::size(made); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(made[i]->name(), names[i]);
    EXPECT_EQ(engine::RectOf(made[i])->anchorMin(), anchor::kBottom);
    EXPECT_EQ(engine::RectOf(made[i])->anchoredPosition(), engine::Vector2(0, 400));
    EXPECT_EQ(engine::RectOf(made[i])->sizeDelta(), engine::Vector2(900, 600));
  }
}

}  // namespace
}  // namespace gamedata_test
