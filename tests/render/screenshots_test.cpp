// The screens as a person sees them: scripted scenes drawn by the software renderer and compared
// with golden pictures (picture_check.h). Time is simulated and rolls are seeded, so every run
// draws the same.
#include <gtest/gtest.h>

#include "battle/td/game_td_manager.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "engine/core/engine.h"
#include "engine/core/frame_phases.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/test/harness.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/local_data_manager.h"
#include "layout_check.h"
#include "picture_check.h"
#include "support/source_dir.h"
#include "testbed/screen_test.h"
#include "tools/battle/squad_fight.h"
#include "tools/battle/td_runner.h"

namespace {

using render_test::LooksLikeGolden;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

class Screenshots : public testbed::ScreenTest {};

// Half a second into the start-up road, drawn in the frame's Render phase as the window draws.
TEST_F(Screenshots, TheLoadingScreen) {
  engine::render::Picture loading;
  int frames = 0;
  const int handler = engine::Engine::Get().AddPhaseHandler(engine::PhaseSlots::Draw, [&] {
    if (++frames == 30 && ScreenTestBed::ActiveScene() == SceneEnum::AppLoading) {
      loading = engine::render::CopyPicture(render_test::Drawn());
    }
  });
  bed.BootToHome();
  engine::Engine::Get().RemovePhaseHandler(handler);
  ASSERT_TRUE(loading);
  EXPECT_TRUE(LooksLikeGolden("loading", loading.get()));
}

TEST_F(Screenshots, TheTutorialMaskAtHome) {
  bed.KeepTutorials();
  bed.BootToHome();
  ASSERT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"TutorialUIMask"});
  EXPECT_TRUE(LooksLikeGolden("tutorial_mask"));
  bed.scenario.Tap("TutorialUIMask(Clone)/BtnClose");
  bed.Settle();
}

// A scene entered with the fixture account's state, then the taps a person makes, each settled;
// drawn as its golden picture, and with nothing cut, wrapped inside a word or overlapping
// (layout_check.h).
struct HubScene {
  const char* golden;
  SceneEnum scene;
  std::vector<const char*> taps;
};

class HubScreenshots : public testbed::ScreenTest, public ::testing::WithParamInterface<HubScene> {};

TEST_P(HubScreenshots, LookAsTheirGoldenPicture) {
  const HubScene& c = GetParam();
  bed.Enter(c.scene);
  for (const char* tap : c.taps) {
    bed.scenario.Tap(tap);
    bed.Settle();
  }
  EXPECT_TRUE(LooksLikeGolden(c.golden));
  EXPECT_EQ(render_test::LayoutFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, HubScreenshots,
                         ::testing::Values(HubScene{"home", SceneEnum::Home, {}},
                                           HubScene{"popup_over_home", SceneEnum::Home, {"BtnSetting"}},
                                           HubScene{"hero_list", SceneEnum::HeroList, {}},
                                           HubScene{"hero_detail", SceneEnum::HeroList, {"Frost Warden"}},
                                           HubScene{"hero_skills", SceneEnum::HeroList, {"Frost Warden", "Skills"}},
                                           HubScene{"bag", SceneEnum::Bag, {}},
                                           // The shop's first tab (the exchange's packs), and its market.
                                           HubScene{"shop", SceneEnum::Shop, {}},
                                           HubScene{"shop_market", SceneEnum::Shop, {"Market"}}),
                         [](const ::testing::TestParamInfo<HubScene>& info) { return std::string(info.param.golden); });

// Chapter 2 with three heroes on their pedestals, twelve seconds into the fight.
TEST(BattleScreenshots, ATowerDefenceBattleMidFight) {
  palvex_battle::TDInputs inputs = palvex_battle::ParseTDInputs(
      "chapter 2\nseed 31337\nhero 1 3\nhero 3 3\nhero 2 3\ndeploy 0 0 0\ndeploy 0.5 1 4\ndeploy 1 2 1\nstart 2\n");
  palvex_battle::TDSession session(inputs, test_support::SourceDir());
  ASSERT_EQ(session.Begin(), "");
  for (int i = 0; i < 12 * 60; ++i) session.Frame();
  EXPECT_TRUE(LooksLikeGolden("td_battle"));
}

// Three heroes against three, three seconds in, seen from above the field.
TEST(BattleScreenshots, ASquadFight) {
  // A key of the fight's own for the tables it serves itself, dropped after it so that the next
  // client in this process reads its settings' key.
  Palvex::Common::AESEncrypt::SetKeyText("Render-Test-Key-0000000000000042");
  struct DropKey {
    ~DropKey() { Palvex::Common::AESEncrypt::ClearKeyText(); }
  } dropKey;
  engine::test::Harness h;
  Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
  battle_tool::ServePlainFightTables(test_support::SourceDir() + "/data/tables");
  h.Await(battle_tool::LoadFightTables());
  content::RegisterFoundationContent();
  content::RegisterBattleVSContent();
  content::InstantiateFoundationServices();
  auto* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(11);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.2f, 0.3f, 0.22f, 1});
  eye->transform()->SetPosition({0, 20, 0});
  eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
  battle_tool::SquadFightSetup setup;
  setup.team1 = battle_tool::ParseLineUp("h1:30:4,h5:30:4,h8:30:4");
  setup.team2 = battle_tool::ParseLineUp("h2:30:4,h6:30:4,h9:30:4");
  setup.seed = 20240611;
  setup.limitSeconds = 5;
  engine::render::Picture midFight;
  int frames = 0;
  (void)battle_tool::RunSquadFight(
      setup,
      [&] {
        h.Frame();
        if (++frames == 180) midFight = engine::render::CopyPicture(render_test::Drawn());
      },
      h.frameSeconds());
  ASSERT_TRUE(midFight);
  EXPECT_TRUE(LooksLikeGolden("squad_fight", midFight.get()));
}

}  // namespace
