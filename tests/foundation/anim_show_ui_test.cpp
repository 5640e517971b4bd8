/*
 * Exercises the entrance animators of UI parts: Show hides a part, usually shifted from its place,
 * and tweens then bring it in to full alpha. Parts are built under one screen canvas, handed to an
 * animator, and watched while the fixture's clock is stepped with Wait or single frames. The
 * tweens outlive the animator object but not the parts, so destroying the canvas must end them.
 * Checks made straight after Show, with no wait between, need the start state to be set inside the
 * call itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "foundation/define/color.h"
#include "foundation/gui/anim_show_ui.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::GUI::Common::AnimShowUI;

class AnimShowTest : public UiKitFixture {
 public:
  AnimShowTest() { screen = ScreenCanvas(); }

  // Parents the part to the screen canvas, so destroying the canvas takes it along. Passing false
  // for `group` leaves out the CanvasGroup, which the fades of these parts need.
  engine::GameObject* Part(const std::string& name, engine::Vector2 at, bool group = true) {
    engine::GameObject* g = engine::CreateUIObject(name, screen->transform());
    engine::RectOf(g)->SetAnchoredPosition(at);
    if (group) g->AddComponent<engine::CanvasGroup>();
    return g;
  }

  engine::Canvas* screen;
};

TEST_F(AnimShowTest, EachPartFadesAndMovesInFromItsOffset) {
  struct Case {
    const char* name;
    // Builds the animator and hands the object it animates back through the reference, since the
    // button cases create theirs with MakeButton instead of Part.
    std::function<std::unique_ptr<IAnimShowUI>(AnimShowTest&, engine::GameObject*&)> make;
    engine::Vector2 offset;  // where the part starts, from its place
    double seconds;          // the longest of its tweens
    std::function<float(engine::GameObject*)> alpha;
  };
  // Most parts fade through a CanvasGroup. The back button fades its own Image and the home button
  // the Image of its first child, so those two cases bring their own reader.
  auto groupAlpha = [](engine::GameObject* g) { return g->GetComponent<engine::CanvasGroup>()->alpha(); };
  const std::vector<Case> cases = {
      {"back button",
       [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         auto* b = MakeButton("Back", t.screen->transform(), {-800, 450});
         part = b->gameObject();
         return std::make_unique<AnimButtonBackShowUI>(b);
       },
       {-100, 0}, 0.75, [](engine::GameObject* g) { return g->GetComponent<engine::Image>()->alpha(); }},
      {"home button",
       [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         auto* b = MakeButton("Home", t.screen->transform(), {-650, 450});
         // Has to be child 0 of the button, because that is where this case's alpha reader looks.
         engine::CreateUIObjectWith<engine::Image>("Icon", b->transform());
         part = b->gameObject();
         return std::make_unique<AnimButtonHomeShowUI>(b);
       },
       {0, 100}, 0.75, [](engine::GameObject* g) { return g->transform()->GetChild(0)->GetComponent<engine::Image>()->alpha(); }},
      {"filter", [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         part = t.Part("Filter", {0, 300});
         return std::make_unique<AnimFilterShowUI>(part);
       },
       {0, 100}, 0.75, groupAlpha},
      {"resource bar", [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         part = t.Part("StatsAll", {500, 450});
         return std::make_unique<AnimStatsAllShowUI>(part);
       },
       {0, 100}, 0.75, groupAlpha},
      {"title panel", [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         part = t.Part("Title", {-500, 450});
         return std::make_unique<AnimTitlePanelShowUI>(part);
       },
       {-130, 0}, 0.75, groupAlpha},
      {"gear combination panel", [](AnimShowTest& t, engine::GameObject*& part) -> std::unique_ptr<IAnimShowUI> {
         part = t.Part("Mechanic", {0, 0});
         return std::make_unique<AnimMechanicShowUI>(part);
       },
       {0, 0}, 1.0, groupAlpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* part = nullptr;
    std::unique_ptr<IAnimShowUI> anim = c.make(*this, part);
    // Read before Show, which moves the part away at once. The filter rests at y 300, so with an
    // offset of 100 it must start at 400 and be back at 300 in the end.
    const engine::Vector3 rest = part->transform()->localPosition();
    anim->Show();
    EXPECT_FLOAT_EQ(c.alpha(part), 0);
    EXPECT_EQ(part->transform()->localPosition(), rest + engine::Vector3(c.offset));
    // Half of the longest tween: 0.375 s for the 0.75 s parts, 0.5 s for the gear panel. The fade
    // must be under way but not done.
    Wait(c.seconds * 0.5);
    EXPECT_GT(c.alpha(part), 0.05f);
    EXPECT_LT(c.alpha(part), 1);
    // The second half plus 0.05 s of slack, so that the last tween step falls inside the wait.
    Wait(c.seconds * 0.5 + 0.05);
    EXPECT_FLOAT_EQ(c.alpha(part), 1);
    EXPECT_EQ(part->transform()->localPosition(), rest);
  }
}

TEST_F(AnimShowTest, AGridItemMovesUpToZeroAndRestartsCleanly) {
  // The target is y 0 itself, not the item's own place at 40: it starts at 40 - 60 = -20 and ends
  // at 0.
  engine::GameObject* item = Part("Item", {0, 40});
  auto* group = item->GetComponent<engine::CanvasGroup>();
  AnimItemsGridShowUI anim(item);
  anim.Show();
  EXPECT_FLOAT_EQ(item->transform()->localPosition().y, -20);  // 60 below 40
  Wait(0.25);
  const float midway = group->alpha();
  EXPECT_GT(midway, 0);
  anim.Show();  // again: the first fade is killed, the new one starts from 0
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  float last = 0;
  // Were the first fade still alive, both would write the same alpha and the value could drop from
  // one frame to the next.
  for (int i = 0; i < 55; ++i) {
    harness.Frame();
    EXPECT_GE(group->alpha(), last);  // one fade, rising
    last = group->alpha();
  }
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_FLOAT_EQ(item->transform()->localPosition().y, 0);
  // Neither the finished tweens nor the killed ones may stay registered.
  EXPECT_EQ(engine::tween::TotalActiveTweens(), 0);

  // The second variant only fades, so y must still be 40 once the alpha has reached 1.
  engine::GameObject* plain = Part("Plain", {0, 40});
  AnimItemsGrid2ShowUI fadeOnly(plain);
  fadeOnly.Show();
  Wait(0.55);
  EXPECT_FLOAT_EQ(plain->GetComponent<engine::CanvasGroup>()->alpha(), 1);
  EXPECT_FLOAT_EQ(plain->transform()->localPosition().y, 40);
}

TEST_F(AnimShowTest, TheHeroDetailPartsStartAtTheirOffsetsAndWaitForTheirDelays) {
  // The name is given a Text and no CanvasGroup, so its fade shows in the text colour. It rests at
  // y 0 and starts 100 above.
  auto* name = engine::CreateUIObjectWith<engine::Text>("HeroName", screen->transform());
  engine::GameObject* level = Part("Level", {0, 200});
  engine::GameObject* star = Part("Star", {0, 150});
  engine::GameObject* detail = Part("Detail", {0, 0});
  engine::GameObject* unlock = Part("Unlock", {0, -200});
  engine::GameObject* gear = Part("AllGear", {300, -200});
  AnimHeroDetailShowUI anim(name->gameObject(), level, star, detail, unlock, gear);
  anim.Show();
  EXPECT_EQ(name->color(), engine::Color(Palvex::Define::Color::WhiteTransparent));
  EXPECT_FLOAT_EQ(name->transform()->localPosition().y, 100);
  EXPECT_FLOAT_EQ(detail->transform()->localPosition().y, -60);
  Wait(0.12);  // inside every delay but the star's
  EXPECT_FLOAT_EQ(name->transform()->localPosition().y, 100);
  EXPECT_FLOAT_EQ(name->alpha(), 0);
  EXPECT_FLOAT_EQ(level->transform()->localPosition().y, 300);
  EXPECT_FLOAT_EQ(level->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  // The star started at 150 + 100 = 250 and is already on its way down, while the level still
  // stands at 200 + 100 = 300.
  EXPECT_LT(star->transform()->localPosition().y, 250);
  EXPECT_GT(star->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  Wait(1.2);  // every part has arrived
  EXPECT_FLOAT_EQ(name->alpha(), 1);
  EXPECT_FLOAT_EQ(name->transform()->localPosition().y, 0);
  for (engine::GameObject* g : {level, star, detail, unlock, gear}) {
    EXPECT_FLOAT_EQ(g->GetComponent<engine::CanvasGroup>()->alpha(), 1) << g->name();
  }
  EXPECT_FLOAT_EQ(level->transform()->localPosition().y, 200);
  EXPECT_FLOAT_EQ(detail->transform()->localPosition().y, 0);
}

TEST_F(AnimShowTest, AtTimeScaleZeroThePartsStayInvisible) {
  harness.SetTimeScale(0);
  engine::GameObject* filter = Part("Filter", {0, 300});
  // The animator is a temporary that is gone after this statement; the tweens it started run on
  // without it.
  AnimFilterShowUI(filter).Show();
  // Four times the 0.75 s the entrance takes, so a tween on unscaled time would have finished by
  // now.
  Wait(3);
  EXPECT_FLOAT_EQ(filter->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  harness.SetTimeScale(1);
  // The paused time counted for nothing, so the whole 0.75 s entrance plays within this wait.
  Wait(0.8);
  EXPECT_FLOAT_EQ(filter->GetComponent<engine::CanvasGroup>()->alpha(), 1);
}

TEST_F(AnimShowTest, DestroyingTheScreenDuringItsEntranceKillsItsTweens) {
  engine::GameObject* filter = Part("Filter", {0, 300});
  engine::GameObject* item = Part("Item", {0, 0});
  AnimFilterShowUI(filter).Show();
  AnimItemsGridShowUI(item).Show();
  // Without running tweens at this point, the zero count at the end would prove nothing.
  EXPECT_GT(engine::tween::TotalActiveTweens(), 0);
  Wait(0.2);
  // Both parts are children of the canvas and go with it, 0.2 s into their entrance. A tween that
  // kept writing to them could show up as a logged exception or a leftover count.
  engine::Destroy(screen->gameObject());
  Wait(1);
  EXPECT_EQ(engine::tween::TotalActiveTweens(), 0);
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
}

TEST_F(AnimShowTest, MissingPartsAndComponents) {
  struct Case {
    const char* parameter;
    std::function<void()> make;
  };
  engine::GameObject* g = Part("Part", {});
  const Case cases[] = {
      {"btnBack", [] { AnimButtonBackShowUI a(nullptr); }},
      {"btnHome", [] { AnimButtonHomeShowUI a(nullptr); }},
      {"filter", [] { AnimFilterShowUI a(nullptr); }},
      {"item", [] { AnimItemsGridShowUI a(nullptr); }},
      {"item", [] { AnimItemsGrid2ShowUI a(nullptr); }},
      {"panel", [] { AnimMechanicShowUI a(nullptr); }},
      {"statsAllUI", [] { AnimStatsAllShowUI a(nullptr); }},
      {"goj", [] { AnimTitlePanelShowUI a(nullptr); }},
      {"star", [g] { AnimHeroDetailShowUI a(g, g, nullptr, g, nullptr, g); }},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.parameter;
    } catch (const engine::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.parameter);
    }
  }

  // A part without its canvas group fails Show; the parts before it keep animating.
  auto* name = engine::CreateUIObjectWith<engine::Text>("HeroName", screen->transform());
  // Comes second in the argument order, after the name, whose tween has therefore started by the
  // time Show throws.
  engine::GameObject* bare = Part("Level", {}, false);
  AnimHeroDetailShowUI anim(name->gameObject(), bare, g, g, g, g);
  EXPECT_THROW(anim.Show(), engine::MissingReferenceException);
  Wait(1.1);
  EXPECT_FLOAT_EQ(name->alpha(), 1);

  auto* home = MakeButton("Home", screen->transform());  // no child image
  EXPECT_THROW(AnimButtonHomeShowUI(home).Show(), engine::MissingReferenceException);
}

}  // namespace
}  // namespace uikit_test
