// The lucky wheel's turning part: every slot can be drawn, and the wheel stops with the drawn
// slot under the pointer whatever angle it started from.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/test/harness.h"
#include "screens/meta/home/lucky_spin.h"

namespace {

using Palvex::GUI::LuckySpin::SpinWheel;

// The angle within one turn, 0 to 360.
float WithinTurn(float degrees) {
  const float a = std::fmod(degrees, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// The distance between two angles along the shorter way round.
float AngleBetween(float a, float b) {
  const float d = std::fabs(WithinTurn(a) - WithinTurn(b));
  return std::fmin(d, 360.0f - d);
}

struct WheelCase {
  int slots;
  // 360 / slots, by hand.
  float anglePerItem;
};

class SpinWheelTest : public ::testing::TestWithParam<WheelCase> {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("Wheel");
    engine::GameObject* disc = engine::GameObject::Create("Spin", root->transform());
    wheel = root->AddComponent<SpinWheel>();
    wheel->spin = disc->transform();
    for (int i = 0; i < GetParam().slots; ++i) wheel->prize.push_back(i + 1);
    wheel->animationCurves = {engine::AnimationCurve::EaseInOut(0, 0, 1, 1)};
    wheel->OnSpinCompleted.Add([this] { ++stops; });
    harness.Frame();
  }

  engine::test::Harness harness;
  SpinWheel* wheel = nullptr;
  int stops = 0;
};

TEST_P(SpinWheelTest, EverySlotCanBeDrawnAndTheWheelStopsWithItUnderThePointer) {
  const WheelCase c = GetParam();
  EXPECT_NEAR(wheel->anglePerItem, c.anglePerItem, 1e-4f);

  engine::Random::InitState(7);
  std::set<int> drawn;
  for (int i = 0; i < 50 * c.slots; ++i) drawn.insert(wheel->SetResultOfSpin());
  EXPECT_EQ(drawn.size(), static_cast<size_t>(c.slots));
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), c.slots - 1);

  // From where the last spin left it, to each slot in turn.
  wheel->spin->SetEulerAngles({0, 0, 100});
  for (int slot = 0; slot < c.slots; ++slot) {
    wheel->itemNumber = slot;
    wheel->StartSpinWheel();
    harness.Advance(SpinWheel::kSpinSeconds + 0.1);
    ASSERT_EQ(stops, slot + 1);
    EXPECT_FALSE(wheel->spinning);
    EXPECT_LT(AngleBetween(wheel->spin->eulerAngles().z, c.anglePerItem * static_cast<float>(slot)), 0.01f)
        << "slot " << slot << " of " << c.slots;
  }
}

INSTANTIATE_TEST_SUITE_P(SlotCounts, SpinWheelTest,
                         ::testing::Values(WheelCase{8, 45.0f}, WheelCase{7, 51.428571f}, WheelCase{1, 360.0f}));

TEST(SpinWheel, AStartWhileTheWheelTurnsIsIgnored) {
  engine::test::Harness harness;
  engine::GameObject* root = engine::GameObject::Create("Wheel");
  auto* wheel = root->AddComponent<SpinWheel>();
  wheel->spin = engine::GameObject::Create("Spin", root->transform())->transform();
  wheel->prize = {1, 2, 3, 4, 5, 6, 7, 8};  // no easing curves: the wheel turns evenly
  int stops = 0;
  wheel->OnSpinCompleted.Add([&] { ++stops; });
  harness.Frame();

  wheel->itemNumber = 3;
  wheel->StartSpinWheel();
  harness.Advance(2.5);
  wheel->itemNumber = 6;
  wheel->StartSpinWheel();
  harness.Advance(3);
  EXPECT_EQ(stops, 1);
  EXPECT_LT(AngleBetween(wheel->spin->eulerAngles().z, 3 * 45.0f), 0.01f);
  harness.Advance(10);
  EXPECT_EQ(stops, 1);
}

}  // namespace
