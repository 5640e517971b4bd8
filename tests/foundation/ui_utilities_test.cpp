/*
 * Checks the helpers that screens lean on, from enum attributes and list sizes to image loading,
 * scrolling and pooled effects. The first two tests are plain calls on values; the others build
 * small UI trees on a screen canvas and drive the pointer and the clock through the harness. Tests
 * that load assets first place prefabs or sprites under test addresses, or mark an address as
 * failing. Some also count the outstanding handles, to pin down that the caller releases them.
 * Loads, fades and pool returns finish on later frames, so the waits between the checks are part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/media/particles.h"
#include "engine/ui/input.h"
#include "foundation/common/enum_helper.h"
#include "foundation/common/helper.h"
#include "foundation/common/ui_helper.h"
#include "foundation/core/object_pool.h"
#include "foundation/define/color.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace sample {
// Apart from Common, the numbers differ from the ids given below, so a mix-up of id and underlying
// value shows.
enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legend = 3 };
}  // namespace sample

// The member table the enum tests run on. Rare and Legend share id 20, which makes the way back
// from id to member ambiguous. Common has no attributes, Legend has no sprite, and Rare and Epic
// list theirs in opposite orders, which must not matter.
template <>
struct Kordan::Common::EnumMetadata<sample::Rarity> {
  static const EnumMembers<sample::Rarity>& Members() {
    // A function-local static: built on the first call and kept, so the returned reference stays
    // valid.
    static const EnumMembers<sample::Rarity> members{
        {sample::Rarity::Common, "Common"},
        {sample::Rarity::Rare, "Rare", IdAttribute(20), SpriteNameAttribute("frame_rare")},
        {sample::Rarity::Epic, "Epic", SpriteNameAttribute("frame_epic"), IdAttribute(30)},
        {sample::Rarity::Legend, "Legend", IdAttribute(20)},
    };
    return members;
  }
};

namespace uikit_test {
namespace {

using Kordan::Common::EnumHelper;
using Kordan::Common::IdAttribute;
using Kordan::Common::SpriteNameAttribute;
using Kordan::Common::UIHelper;
using Palvex::Common::Helper;
using sample::Rarity;

TEST(EnumHelper, IdsAndAttributesOfMembers) {
  struct Case {
    Rarity value;
    int id;
    const char* sprite;  // null: none
    const char* text;
  };
  // Common is 0 both as a number and as an id, so it cannot show what a missing id falls back to.
  // The cast 9 can: its id is 0, not 9, while its text is the bare number.
  const Case cases[] = {
      {Rarity::Common, 0, nullptr, "Common"},
      {Rarity::Rare, 20, "frame_rare", "Rare"},
      {Rarity::Epic, 30, "frame_epic", "Epic"},
      {static_cast<Rarity>(9), 0, nullptr, "9"},  // a value no member has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EnumHelper::GetId(c.value), c.id);
    const auto* sprite = EnumHelper::GetCustomeAttribute<Rarity, SpriteNameAttribute>(c.value);
    // Presence is compared first, so a missing attribute fails here and the name check below is
    // skipped instead of reading through null.
    EXPECT_EQ(sprite != nullptr, c.sprite != nullptr);
    if (sprite && c.sprite) EXPECT_EQ(sprite->SpriteName(), c.sprite);
    EXPECT_EQ(EnumHelper::ConvertToString(c.value), c.text);
  }
  struct ById {
    int id;
    Rarity expected;
  };
  // Id 20 fits Rare and Legend and gives Rare; 77 fits no member and gives Common, the same answer
  // as for 0.
  for (const ById& c : {ById{20, Rarity::Rare}, ById{30, Rarity::Epic}, ById{0, Rarity::Common}, ById{77, Rarity::Common}}) {
    EXPECT_EQ(EnumHelper::GetEnumById<Rarity>(c.id), c.expected) << c.id;  // first in declaration order
  }
}

TEST(UIHelper, SizesAndCounts) {
  using Axis = engine::RectTransform::Axis;
  struct Size {
    int children;
    float size, padding, spacing;
    float expected;
  };
  // The sums agree with children * size + 2 * padding + (children - 1) * spacing: three children
  // give 300 + 20 + 10 = 330. With no child the gap count is -1, so the result is 20 - 5 = 15 and
  // not 0.
  for (const Size& c : {Size{0, 100, 10, 5, 15}, Size{1, 100, 10, 5, 120}, Size{3, 100, 10, 5, 330}, Size{4, 50, 0, 0, 200}}) {
    EXPECT_FLOAT_EQ(UIHelper::GetSizeByChild(c.children, c.size, Axis::Horizontal, c.padding, c.spacing), c.expected);
    EXPECT_FLOAT_EQ(UIHelper::GetSizeByChild(c.children, c.size, Axis::Vertical, c.padding, c.spacing), c.expected);
  }
  struct Rows {
    int total, per, expected;
  };
  // The division rounds up, so a part-filled row counts as a row: 10 items at 3 per row need 4,
  // while 9 need exactly 3. No items need no row.
  for (const Rows& c : {Rows{10, 3, 4}, Rows{9, 3, 3}, Rows{0, 3, 0}, Rows{1, 3, 1}, Rows{3, 1, 3}}) {
    EXPECT_EQ(UIHelper::CalculateChildByDevide(c.total, c.per), c.expected) << c.total << "/" << c.per;
  }
}

class UiUtilityTest : public UiKitFixture {
 protected:
  // The base fixture is complete before this body runs, so the engine and the popups stand when
  // the canvas is made.
  UiUtilityTest() { screen = ScreenCanvas(); }

  static engine::Prefab Row(const std::string& name) {
    // The name is captured by value because the prefab keeps the function and runs it after this
    // call has returned.
    return engine::Prefab(name, [name](engine::Transform* parent) {
      return engine::CreateUIObjectWith<engine::Image>(name, parent)->gameObject();
    });
  }
  // Moves the pointer (seen from the next frame on).
  void PointAt(engine::Vector2 p) {
    engine::Input::SetMousePosition(p);
    harness.Frame();
  }

  engine::Canvas* screen;
};

TEST_F(UiUtilityTest, ContentIsSizedAlongOneAxis) {
  engine::GameObject* content = engine::CreateUIObject("Content", screen->transform());
  engine::RectOf(content)->SetAnchors({0, 1}, {1, 1});  // stretched across, fixed height
  UIHelper::SetSizeOfContentByChild(content, 3, 100, engine::RectTransform::Axis::Vertical, 10, 5);
  // Both vertical anchors are at 1, so the height does not depend on the parent: 300 + 20 + 10 =
  // 330.
  EXPECT_FLOAT_EQ(engine::RectOf(content)->rect().height, 330);
  EXPECT_EQ(engine::RectOf(content)->anchorMin(), engine::Vector2(0, 1));
  // This overload takes the finished size. Across, the anchors lie apart, so a size delta of 640
  // would be added to the parent's width; a rect of exactly 640 shows that the helper allows for
  // the anchors.
  UIHelper::SetSizeOfContentByChild(content, 640, engine::RectTransform::Axis::Horizontal);
  EXPECT_FLOAT_EQ(engine::RectOf(content)->rect().width, 640);
}

TEST_F(UiUtilityTest, RowsFromATemplateAndFromAddresses) {
  engine::GameObject* wrapper = engine::CreateUIObject("Wrapper", screen->transform());
  // With a template the rows are returned directly; with addresses, further down, the call returns
  // a task to wait for.
  std::vector<engine::Image*> rows = UIHelper::InstantiateMultiGojs<engine::Image>(wrapper, Row("Row"), 3);
  ASSERT_EQ(rows.size(), 3u);
  for (engine::Image* r : rows) EXPECT_EQ(r->transform()->parent(), wrapper->transform());

  auto empty = UIHelper::InstantiateMultiGojs<engine::Image>(wrapper, {});
  ASSERT_TRUE(empty.IsCompleted());  // at once
  EXPECT_TRUE(empty.Result().OperationHandles.empty());
  EXPECT_TRUE(empty.Result().TUICtrls.empty());

  engine::AssetCatalog::OverridePrefab("Test/Rows/A.prefab", Row("A"));
  engine::AssetCatalog::OverridePrefab("Test/Rows/B.prefab", Row("B"));
  // B is asked for before A, so the checks below show that the results keep the order of the
  // request and not that of the names or of the set-up above.
  auto made = UIHelper::InstantiateMultiGojs<engine::Image>(wrapper, {"Test/Rows/B.prefab", "Test/Rows/A.prefab"});
  EXPECT_FALSE(made.IsCompleted());
  auto result = harness.Await(made);
  ASSERT_EQ(result.TUICtrls.size(), 2u);
  EXPECT_EQ(result.TUICtrls[0]->name(), "B(Clone)");
  EXPECT_EQ(result.TUICtrls[1]->name(), "A(Clone)");
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 2);  // the receiver's to release
  // Each row has a handle of its own, and the count falls to 0 only when both are released.
  for (auto& h : result.OperationHandles) h.Release();
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);

  engine::AssetCatalog::Fail("Test/Rows/Missing.prefab");
  // One bad address fails the whole request, even beside a good one, and the exception surfaces
  // when the task is awaited.
  auto failed = UIHelper::InstantiateMultiGojs<engine::Image>(wrapper, {"Test/Rows/A.prefab", "Test/Rows/Missing.prefab"});
  EXPECT_THROW(harness.Await(failed), engine::ArgumentException);
}

TEST_F(UiUtilityTest, WhatLiesUnderThePointer) {
  // Two objects of one name on top of each other: the rearmost is found.
  auto* back = MakeButton("Slot", screen->transform(), {0, 0}, {300, 300});
  // A child is drawn over its parent, so this 100-wide button covers the middle of the 300-wide
  // one.
  auto* front = MakeButton("Slot", back->transform(), {0, 0}, {100, 100});
  auto* other = MakeButton("Other", screen->transform(), {500, 0});
  const engine::Vector2 centre = engine::test::UiInput::ScreenCenterOf(front->rectTransform());
  PointAt(centre);
  EXPECT_EQ(Kordan::Common::GraphicRaycastHelper::GetGameObject("Slot"), back->gameObject());
  EXPECT_EQ(Kordan::Common::GraphicRaycastHelper::GetGameObject("Other"), nullptr);
  EXPECT_TRUE(Helper::CheckUIRayCast(front->gameObject()));
  // An object counts as hit even when another covers it: here the pointer reaches the parent
  // through its child.
  EXPECT_TRUE(Helper::CheckUIRayCast(back->gameObject()));
  EXPECT_FALSE(Helper::CheckUIRayCast(other->gameObject()));
  // Behind a surface: at the surface's world position (screen pixels for an overlay canvas).
  EXPECT_EQ(Kordan::Common::GraphicRaycastHelper::GetGameObjectBehide("Other", other->gameObject()), other->gameObject());
  // The lookup happens where Other stands, 500 to the right. Slot reaches only 150 from the
  // centre, so it is not found there, although the pointer still rests on it.
  EXPECT_EQ(Kordan::Common::GraphicRaycastHelper::GetGameObjectBehide("Slot", other->gameObject()), nullptr);
}

TEST_F(UiUtilityTest, TopLevelChildrenInSiblingOrder) {
  engine::GameObject* parent = engine::CreateUIObject("Parent", screen->transform());
  engine::GameObject* a = engine::CreateUIObject("A", parent->transform());
  engine::GameObject* b = engine::CreateUIObject("B", parent->transform());
  engine::CreateUIObject("Grandchild", a->transform());
  // B was created second and is now first, so creation order and sibling order differ. The
  // grandchild must not appear in the list.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(Kordan::Extension::TransformExtension::GetTopLevelChildren(parent->transform()),
            (std::vector<engine::Transform*>{b->transform(), a->transform()}));
}

TEST_F(UiUtilityTest, LoadImageFadesTheSpriteInOnRealTime) {
  engine::AssetCatalog::OverrideSprite("Test/Sprites/Hero.png", engine::Sprite{"Hero"});
  // Game time stands still for the whole test, so a fade on scaled time would never finish.
  harness.SetTimeScale(0);
  auto* image = engine::CreateUIObjectWith<engine::Image>("Portrait", screen->transform());
  Helper::SpriteHandle handle = Helper::LoadImage(image, "Test/Sprites/Hero.png");
  // Until the sprite arrives the image is fully transparent, so no blank white box shows.
  EXPECT_EQ(image->color(), engine::Color(Palvex::Define::Color::WhiteTransparent));
  EXPECT_EQ(image->sprite(), nullptr);
  harness.Frame();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->spriteName(), "Hero");
  Wait(0.32);
  EXPECT_FLOAT_EQ(image->alpha(), 1);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 1);  // the caller's
  handle.Release();

  // A failed load leaves the image invisible; a destroyed image is left alone.
  engine::AssetCatalog::Fail("Test/Sprites/Missing.png");
  auto* missing = engine::CreateUIObjectWith<engine::Image>("Missing", screen->transform());
  // The handle is given back at once; the image must stay invisible all the same.
  Helper::LoadImage(missing, "Test/Sprites/Missing.png").Release();
  auto* gone = engine::CreateUIObjectWith<engine::Image>("Gone", screen->transform());
  Helper::SpriteHandle goneHandle = Helper::LoadImage(gone, "Test/Sprites/Hero.png");
  // The image goes while its load is still pending. The load finishes anyway, so the caller still
  // has a handle to release.
  engine::DestroyImmediate(gone->gameObject());
  Wait(0.5);
  EXPECT_FLOAT_EQ(missing->alpha(), 0);
  EXPECT_EQ(missing->sprite(), nullptr);
  EXPECT_EQ(goneHandle.Status(), engine::AsyncOperationStatus::Succeeded);
  goneHandle.Release();
}

TEST_F(UiUtilityTest, LoadImageAsyncSkipsTheUpdateWhenCancelled) {
  engine::AssetCatalog::OverrideSprite("Test/Sprites/Hero.png", engine::Sprite{"Hero"});
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    auto* image = engine::CreateUIObjectWith<engine::Image>("Portrait", screen->transform());
    engine::CancellationTokenSource cts;
    auto task = Helper::LoadImageAsync(image, "Test/Sprites/Hero.png", cts.Token());
    // No frame has run since the call, so the cancellation comes before the sprite could be set.
    if (cancel) cts.Cancel();
    // A cancelled task still completes without throwing and hands over a finished handle, so the
    // release below is due in both rounds.
    Helper::SpriteHandle handle = harness.Await(task);
    EXPECT_EQ(handle.IsDone(), true);
    EXPECT_EQ(image->sprite() != nullptr, !cancel);
    Wait(0.35);
    // After a cancel the image keeps the transparent colour it was given at the start of the load.
    EXPECT_FLOAT_EQ(image->alpha(), cancel ? 0 : 1);
    handle.Release();
  }
}

TEST_F(UiUtilityTest, DisableAndEnableButtons) {
  auto* button = MakeButton("Upgrade", screen->transform());
  auto* caption = engine::CreateUIObjectWith<engine::Text>("Caption", button->transform());
  Helper::DisableButton(button);
  // Disabling turns off the button component itself and greys both its own image and the text
  // below it.
  EXPECT_FALSE(button->enabled());
  EXPECT_EQ(button->GetComponent<engine::Image>()->color(), engine::Color(Palvex::Define::Color::GrayDisable));
  EXPECT_EQ(caption->color(), engine::Color(Palvex::Define::Color::GrayDisable));
  int clicks = 0;
  // The listener is added while the button is off, so the count of 0 below means that the click
  // did not get through.
  button->onClick.AddListener([&clicks] { ++clicks; });
  input.Click(button);
  EXPECT_EQ(clicks, 0);
  Helper::EnableButton(button);
  EXPECT_TRUE(button->enabled());
  EXPECT_EQ(caption->color(), engine::Color(Palvex::Define::Color::White));
  input.Click(button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiUtilityTest, StretchToTheParent) {
  engine::GameObject* parent = engine::CreateUIObject("Parent", screen->transform());
  engine::RectOf(parent)->SetSizeDelta({400, 300});
  engine::GameObject* child = engine::CreateUIObject("Mask", screen->transform());
  // The child starts with another parent and a corner pivot, so the checks below see real changes.
  engine::RectOf(child)->SetPivot({0, 1});
  Helper::SetAndStretchToParentSize(engine::RectOf(child), engine::RectOf(parent));
  engine::RectTransform* rt = engine::RectOf(child);
  EXPECT_EQ(rt->parent(), parent->transform());
  EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rt->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(rt->pivot(), engine::Vector2(0.5f, 0.5f));
  // With the anchors in the parent's corners and no size delta the rect equals the parent's, 400
  // by 300, and follows it when it is resized.
  EXPECT_EQ(rt->sizeDelta(), engine::Vector2(0, 0));
  EXPECT_FLOAT_EQ(rt->rect().width, 400);
  EXPECT_FLOAT_EQ(rt->rect().height, 300);

  engine::GameObject* loose = engine::CreateUIObject("Loose", parent->transform());
  // Without a parent to move to, the object stays where it is and stretches to the parent it
  // already has.
  Helper::SetAndStretchToParentSize(engine::RectOf(loose), nullptr);
  EXPECT_EQ(engine::RectOf(loose)->parent(), parent->transform());
  EXPECT_FLOAT_EQ(engine::RectOf(loose)->rect().width, 400);
}

TEST_F(UiUtilityTest, ScrollViewCentresOnAnItem) {
  engine::GameObject* view = engine::CreateUIObject("View", screen->transform());
  engine::RectOf(view)->SetSizeDelta({400, 200});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::GameObject* content = engine::CreateUIObject("Content", view->transform());
  engine::RectTransform* c = engine::RectOf(content);
  c->SetAnchors({0, 0.5f}, {0, 0.5f});
  c->SetPivot({0, 0.5f});
  // The content is 2000 wide in a view of 400, so it can travel 1600.
  c->SetSizeDelta({2000, 200});
  scroll->SetContent(c);
  std::vector<engine::RectTransform*> items;
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* item = engine::CreateUIObject("Item" + std::to_string(i), content->transform());
    engine::RectTransform* r = engine::RectOf(item);
    r->SetAnchors({0, 0.5f}, {0, 0.5f});
    r->SetPivot({0, 0.5f});  // off-centre pivots: the centre is worked out
    r->SetSizeDelta({200, 200});
    r->SetAnchoredPosition({200.0f * i, 0});
    items.push_back(r);
  }
  scroll->SetNormalizedPosition({0, 0});
  auto centreX = [](engine::RectTransform* r) { return r->worldCenter().x; };

  // Item 5 spans 1000 to 1200, so its centre is at 1100. The view's middle is at 200, so the
  // content moves by 900, a normalized position of 900 / 1600 = 0.5625.
  Helper::ScrollViewCenterOnItem(scroll, items[5]);
  EXPECT_NEAR(centreX(items[5]), centreX(engine::RectOf(view)), 1e-2f);
  Helper::ScrollViewCenterOnItem(scroll, items[0]);  // cannot come to the middle: clamped at the start
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  // The centre of item 9 is at 1900 and would need a shift of 1700, more than the 1600 there is,
  // so the view stops at the end.
  Helper::ScrollViewCenterOnItem(scroll, items[9]);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
  Helper::ScrollViewCenterOnItem(scroll, items[9]);  // unrestricted: to the middle, past the end
  EXPECT_NEAR(centreX(items[9]), centreX(engine::RectOf(view)), 1e-2f);

  // A content no wider than its view has nothing to scroll.
  c->SetSizeDelta({400, 200});
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll->SetNormalizedPosition({0, 0});
  // The travel is now 400 - 400 = 0, so a position worked out as shift over travel would divide by
  // zero; it has to stay at 0.
  Helper::ScrollViewCenterOnItem(scroll, items[1]);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(UiUtilityTest, TheDeviceIdentifier) {
  engine::Device::SetUniqueId("5b2f0c3e-1d7a-4c2e-9f0b-7a1e2d3c4b5a");
  // The identifier of the device is passed on unchanged.
  EXPECT_EQ(Helper::GetDeviceUUID(), "5b2f0c3e-1d7a-4c2e-9f0b-7a1e2d3c4b5a");
}

TEST_F(UiUtilityTest, APooledEffectGoesBackWhenItsSystemHasPlayed) {
  using Pool = Kordan::Common::KordanObjectPooler<int>;
  auto* pool = engine::GameObject::Create("Pool")->AddComponent<Pool>();
  harness.Frame();
  engine::Prefab hit("Hit", [](engine::Transform* parent) {
    engine::GameObject* g = engine::GameObject::Create("Hit", parent);
    // The duration decides when the effect goes back: 0.8 s of game time.
    g->AddComponent<engine::ParticleSystem>()->main().duration = 0.8f;
    return g;
  });
  engine::GameObject* effect = pool->GetPooledObject(1, hit, nullptr);
  effect->SetActive(true);
  harness.SetTimeScale(0);
  pool->GetGOParticleSystemBackToPool(effect->GetComponent<engine::ParticleSystem>());
  Wait(3);  // scaled time: nothing happens while paused
  EXPECT_TRUE(effect->activeSelf());
  harness.SetTimeScale(1);
  // The 3 s under pause do not count. After 0.75 s of game time the effect still plays; the next
  // wait takes it to 0.85 s, past its 0.8 s.
  Wait(0.75);
  EXPECT_TRUE(effect->activeSelf());
  Wait(0.1);
  EXPECT_FALSE(effect->activeSelf());
  // The same key without a prefab returns the very same object, so it was reused and not made
  // anew.
  EXPECT_EQ(pool->GetPooledObject(1, nullptr), effect);  // free again
}

}  // namespace
}  // namespace uikit_test
