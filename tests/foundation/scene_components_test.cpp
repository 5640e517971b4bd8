/*
 * Steps small scene components through simulated frames and compares their transforms, sounds and
 * assets with worked-out values. The vibration tests share a set-up order: create the object
 * inactive, add the component, set its fields, then activate it, because waking is when a
 * vibration may start by itself. The remaining tests cover work that a component puts off until
 * its first frame, and language changes that reach only enabled components.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/locale.h"
#include "foundation/gui/scene_components.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::Common;

class SceneComponentTest : public UiKitFixture {
 protected:
  // Frames of 2 ms sample a shake of 0.105 s about 52 times, fine enough to catch its peak and its
  // end closely.
  SceneComponentTest() : UiKitFixture(0.002) {}
};

TEST_F(SceneComponentTest, RotateTurnsAboutYOnGameTime) {
  engine::GameObject* g = engine::GameObject::Create("Spinner");
  g->transform()->SetEulerAngles({10, 20, 0});
  auto* rotate = g->AddComponent<Rotate>();
  harness.SetFrameSeconds(0.02);
  harness.Frame();  // the first frame takes the start angles (and turns once)
  const float startY = rotate->angle.y;
  Wait(1.0);
  // The turn rate is 100 degrees per second of game time, about the y axis only.
  EXPECT_NEAR(rotate->angle.y - startY, 100, 0.01f);
  EXPECT_NEAR(rotate->angle.x, 10, 1e-3f);
  const engine::Vector3 e = g->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-2f);
  // The component's own angle is a running total, while the transform reports angles within one
  // turn, hence the fold. Here it is 20 + 2 + 100 = 122, which the fold leaves alone.
  EXPECT_NEAR(e.y, std::fmod(rotate->angle.y, 360.0f), 1e-2f);
  harness.SetTimeScale(0);
  const float held = rotate->angle.y;
  Wait(1.0);
  EXPECT_FLOAT_EQ(rotate->angle.y, held);
}

TEST_F(SceneComponentTest, AVibrationSwingsThroughItsShakesThenRestsExactlyWhereItStarted) {
  const engine::Vector3 rest{5, 7, 0};
  engine::GameObject* g = engine::GameObject::Create("Shaker");
  g->transform()->SetLocalPosition(rest);
  // If the object were active, the component would wake inside AddComponent and start shaking
  // before the fields below were set.
  g->SetActive(false);
  auto* v = g->AddComponent<Vibration>();
  v->startingShakeDistance = {1, 0, 0};
  v->numberOfShakes = 8;
  v->shakeSpeed = 60;
  // Each shake reaches half as far as the one before: 1, 0.5, 0.25 and so on.
  v->decreaseMultiplier = 0.5f;
  g->SetActive(true);  // wakes, and shakes on waking
  ASSERT_TRUE(v->IsShaking());

  // Eight periods of 2 pi / 60 = 0.105 s each (each ends on the frame after its edge).
  double elapsed = 0;
  float widest = 0;
  // The 2 s limit ends the loop if the shaking never stops, so the test fails instead of hanging.
  while (v->IsShaking() && elapsed < 2) {
    harness.Frame();
    elapsed += harness.frameSeconds();
    widest = std::max(widest, std::fabs(g->transform()->localPosition().x - rest.x));
  }
  EXPECT_NEAR(widest, 1, 0.01f);
  EXPECT_FALSE(v->IsShaking());
  // Eight periods last 0.838 s. Ending each one up to a 2 ms frame late adds at most 0.016 s,
  // which the tolerance covers.
  EXPECT_NEAR(elapsed, 8 * 0.1047, 0.03);
  EXPECT_EQ(g->transform()->localPosition(), rest);  // exactly where it started
  EXPECT_EQ(g->transform()->localRotation(), engine::Quaternion::identity());
}

TEST_F(SceneComponentTest, EachShakeHasHalfTheAmplitudeOfTheOneBefore) {
  engine::GameObject* g = engine::GameObject::Create("Shaker");
  g->SetActive(false);
  auto* v = g->AddComponent<Vibration>();
  // Keeps the component still on waking, so the StartShaking below is the only shake measured.
  v->vibrateOnAwake = false;
  g->SetActive(true);
  EXPECT_FALSE(v->IsShaking());
  v->StartShaking({0, 2, 0}, {0, 0, 0, 0}, 60, 0.5f, 8);
  const double period = 2 * 3.14159265 / 60;
  // Measures seven of the eight shakes, so a further one is still due after each measured swing.
  for (int shake = 0; shake < 7; ++shake) {
    // A quarter period into each shake: the peak of its swing.
    float peak = 0;
    // Rounds down to 52 frames, or 0.104 s, just short of the period. The loop after the check
    // then runs the last frames up to the edge, so that the small remainder does not pile up over
    // the shakes.
    const int frames = static_cast<int>(period / harness.frameSeconds());
    for (int i = 0; i < frames; ++i) {
      harness.Frame();
      peak = std::max(peak, std::fabs(g->transform()->localPosition().y));
    }
    // The expected peaks are 2, 1, 0.5 and so on down to 2 / 64 = 0.031. The tolerance shrinks
    // with them and stays at 5 % of each.
    EXPECT_NEAR(peak, 2.0f / static_cast<float>(1 << shake), 0.1f / static_cast<float>(1 << shake)) << shake;
    // Over the edge of the period (the restart happens on the frame after it).
    while (v->IsShaking() && std::fabs(g->transform()->localPosition().y) > 1e-4f &&
           g->transform()->localPosition().y < 0) {
      harness.Frame();
    }
  }
}

TEST_F(SceneComponentTest, StopShakingPutsTheObjectBackAtOnce) {
  engine::GameObject* g = engine::GameObject::Create("Shaker");
  g->transform()->SetLocalPosition({1, 1, 1});
  g->SetActive(false);
  auto* v = g->AddComponent<Vibration>();
  v->startingShakeDistance = {3, 3, 0};
  v->startingRotationAmount = {0.1f, 0, 0, 0};
  v->shakeContinuous = true;
  g->SetActive(true);
  // A little over a quarter of a 0.105 s period, which is near the peak of the swing, so the
  // object is clearly off its place.
  Wait(0.03);
  EXPECT_NE(g->transform()->localPosition(), engine::Vector3(1, 1, 1));
  v->StopShaking();
  EXPECT_FALSE(v->IsShaking());
  EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(g->transform()->localRotation(), engine::Quaternion::identity());
  // A continuous shake would restart on a later frame, so a further second shows that the stop
  // lasts.
  Wait(1);
  EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(1, 1, 1));
}

TEST_F(SceneComponentTest, ARandomShakeStaysInItsRanges) {
  engine::GameObject* g = engine::GameObject::Create("Shaker");
  g->SetActive(false);
  auto* v = g->AddComponent<Vibration>();
  v->vibrateOnAwake = false;
  g->SetActive(true);
  // The values are drawn at random, so one call proves little; repeating it gives a wrong range
  // more chances to show.
  for (int i = 0; i < 50; ++i) {
    v->StartShakingRandom(0.5f, 1.5f, 0.1f, 0.2f);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(v->actualStartingShakeDistance[axis], 0.5f);
      EXPECT_LE(v->actualStartingShakeDistance[axis], 1.5f);
    }
    EXPECT_GE(v->actualStartingRotationAmount.x, 0.1f);
    EXPECT_LE(v->actualStartingRotationAmount.z, 0.2f);
    EXPECT_EQ(v->actualStartingRotationAmount.w, 1);
    // The speed varies by a fifth around 60, from 48 to 72. The small margin allows for float
    // rounding at the ends.
    EXPECT_GE(v->actualShakeSpeed, 60 * 0.8f - 1e-3f);
    EXPECT_LE(v->actualShakeSpeed, 60 * 1.2f + 1e-3f);
    EXPECT_GE(v->actualNumberOfShakes, 6);
    EXPECT_LE(v->actualNumberOfShakes, 9);
  }
}

TEST_F(SceneComponentTest, EveryRewardViewPlaysTheRewardSound) {
  for (int i = 0; i < 2; ++i) engine::GameObject::Create("Reward")->AddComponent<YouGotReward>();
  harness.Frame();  // their first frame asks for the sound
  harness.Frame();  // the clip loads
  std::vector<engine::AudioSource*> shots = Audio()->gojSfx->GetComponents<engine::AudioSource>();
  // Two sources for two views: each reward plays on a source of its own, so neither cuts the other
  // off.
  ASSERT_EQ(shots.size(), 2u);
  for (auto* s : shots) EXPECT_EQ(s->clip()->name, "GotReward");
}

TEST_F(SceneComponentTest, CombineMeshBatchesItsHierarchyOnItsFirstFrame) {
  // The list of combined roots is static, so roots left by earlier tests would break the exact
  // comparison below.
  StaticBatchingUtility::ClearForTesting();
  engine::GameObject* g = engine::GameObject::Create("Decor");
  g->AddComponent<CombineMesh>();
  // Adding the component combines nothing yet, which leaves time to attach children before the
  // first frame.
  EXPECT_TRUE(StaticBatchingUtility::CombinedRoots().empty());
  harness.Frame();
  EXPECT_EQ(StaticBatchingUtility::CombinedRoots(), std::vector<std::string>{"Decor"});
}

TEST_F(SceneComponentTest, LocalisedFontsFollowTheSelectedLanguage) {
  engine::AssetCatalog::OverrideText("Locales/locales.json", R"({"locales": [
    {"code": "en", "name": "English", "native_name": "English",
     "assets": {"font": "Fonts/Latin.font", "font_material": "Fonts/Latin Outline.mat"}},
    {"code": "vi", "name": "Vietnamese", "native_name": "Vietnamese",
     "assets": {"font": "Fonts/Viet.font", "font_material": "Fonts/Viet Outline.mat"}}]})");
  // The string tables can be empty because the test reads only the assets named in the locale
  // list.
  engine::AssetCatalog::OverrideText("Locales/en.json", "{}");
  engine::AssetCatalog::OverrideText("Locales/vi.json", "{}");
  engine::Application::SetPersistentDataPath("");
  // Loading the locales is asynchronous and must finish before a language can be selected.
  harness.Await(engine::Localization::Initialize());
  engine::Localization::SelectLocale("en");

  auto* label = engine::CreateUIObjectWith<engine::Text>("Label", nullptr);
  auto* font = label->gameObject()->AddComponent<LocalizeTextFontEvent>();
  auto* material = label->gameObject()->AddComponent<LocalizeFontMaterialEvent>();
  // The scene binds the events to the label (here after the components were enabled).
  font->OnUpdateAsset.AddListener([label](const std::string& a) { label->SetFont(a); });
  material->OnUpdateAsset.AddListener([label](const std::string& a) { label->SetFontMaterial(a); });
  // Nobody was listening when the component was first enabled, so switching it off and on makes it
  // deliver the font again.
  font->SetEnabled(false);
  font->SetEnabled(true);  // enabling delivers the current language's asset
  EXPECT_EQ(label->font(), "Fonts/Latin.font");
  engine::Localization::SelectLocale("vi");
  EXPECT_EQ(label->font(), "Fonts/Viet.font");
  EXPECT_EQ(label->fontMaterial(), "Fonts/Viet Outline.mat");
  material->SetEnabled(false);
  engine::Localization::SelectLocale("en");
  EXPECT_EQ(label->font(), "Fonts/Latin.font");
  // Only the font followed the change back to English. The label keeps the last material it was
  // given, so the two can differ while one component is off.
  EXPECT_EQ(label->fontMaterial(), "Fonts/Viet Outline.mat");  // disabled: no delivery
}

}  // namespace
}  // namespace uikit_test
