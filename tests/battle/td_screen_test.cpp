// The tower-defence battle through its real screen: heroes dragged from the list onto pedestals
// with the pointer, the fight started with the start button, spells aimed by pressing, dragging
// and releasing a skill button, and the claims at the fixture server.
//
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/hud/battle_loading.h"
#include "battle/core/hud/td_battle_result.h"
#include "battle/td/deploy/map_pedestal_manager.h"
#include "battle/td/hero/cast_spell.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/hero/skill_aoe.h"
#include "battle/td/hud/skill_bar.h"
#include "engine/media/camera.h"
#include "engine/test/ui_input.h"
#include "engine/ui/rect_transform.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "support/scenes.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using api_test::Answer;
using Palvex::GameData::Data::UnlockedHero;
using Palvex::GameData::Data::UnlockedSkill;

class TDScreenTest : public TDFixture {
 protected:
  TDScreenTest() : ui(harness) {
    // The battle's own tutorials are told elsewhere: here every tutorial is done.
    for (int32_t t = 1; t <= 12; ++t) Data()->TutorialManager.ForceSetTutorialCompleted(t);
    // Three level-1 heroes (two melee, one ranged) with their tower-defence skills.
    auto& heroes = Data()->HeroMng;
    std::vector<std::shared_ptr<UnlockedHero>> owned;
    std::vector<std::shared_ptr<UnlockedSkill>> skills;
    for (int32_t hero : {1, 2, 3}) {
      owned.push_back(std::make_shared<UnlockedHero>(100 + hero, hero, 1, 1));
      skills.push_back(std::make_shared<UnlockedSkill>(200 + hero, 3 * hero - 2, 1));
    }
    heroes.SetUnlockedHeroes(owned);
    heroes.SetUnlockedSkills(skills);
    server.Route("POST", "battle/claim_chapter_battle_result", Answer::Json(200, ResultBody(3, 77)));
    server.Route("POST", "battle/claim_chapter_battle_reward", Answer::Json(200, RewardBody(77)));
    // The real result popup, not the fixture's stand-in.
    engine::AssetCatalog::ClearOverrides();
    content::RegisterBattleContent();
  }

  // Loads scene 7 with its real screen and runs until the deployment phase.
  GameTDManager* LoadRealBattle(int32_t chapterId) {
    StartedBattle(chapterId);
    test_support::OverrideScene(test_support::SceneEnum::TowerDefense, [] {
      content::BuildTowerDefenseScene();
      // Every camera tagged as the main one sees the map as the scene's camera does.
      for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>(true)) {
        c->transform()->SetPosition({0, 18, -14});
        c->transform()->LookAt(engine::Vector3{0, 0, 0});
      }
    });
    test_support::LoadScene(test_support::SceneEnum::TowerDefense);
    GameTDManager* manager = nullptr;
    EXPECT_TRUE(harness.RunUntil(
        [&] {
          manager = engine::FindObjectOfType<GameTDManager>();
          return manager && manager->SetUpTask().IsCompleted() && !engine::FindObjectOfType<Palvex::Battle::Hud::BattleLoading>();
        },
        10));
    return manager;
  }

  MapPedestalManager* Pedestals() const { return engine::FindObjectOfType<MapPedestalManager>(); }

  static engine::Vector2 Centre(engine::Component* c) {
    return engine::test::UiInput::ScreenCenterOf(dynamic_cast<engine::RectTransform*>(c->transform()));
  }

  // Drags list frame `index` onto pedestal `pedestal` with the pointer, as a finger would: up out
  // of the list, then to the pedestal (the avatar rides 45 pixels above the finger).
  void DragFromList(int32_t index, int32_t pedestal) {
    MapPedestalManager* p = Pedestals();
    auto* frame = p->TDSelectHeroScrollView->GetHeroFrameByIndex(index);
    const engine::Vector2 from = Centre(frame);
    const engine::Vector3 target = p->FakePedestalUIs()[static_cast<size_t>(pedestal)]->transform()->position();
    ui.Press(from);
    ui.MoveTo(from + engine::Vector2{0, 120}, 4);
    ui.MoveTo(engine::Vector2{target.x, target.y - MapPedestalManager::kAvatarLift}, 6);
    ui.Release();
    ASSERT_TRUE(harness.RunUntil([&] { return p->HeroOn(pedestal) != nullptr && !p->HeroFrameDrag(); }, 5));
  }

  engine::test::UiInput ui;
};

TEST_F(TDScreenTest, ChapterOneDraggedOntoPedestalsIsWonWithoutASlimeThrough) {
  GameTDManager* manager = LoadRealBattle(1);
  ASSERT_NE(manager, nullptr);
  MapPedestalManager* pedestals = Pedestals();
  ASSERT_EQ(pedestals->CountPedestals(), 5);
  ASSERT_EQ(pedestals->TDSelectHeroScrollView->CountHeroFrames(), 3);
  for (int32_t i : {0, 1, 2}) DragFromList(i, i);
  // A placed hero cannot be dragged out of the list a second time.
  EXPECT_TRUE(pedestals->TDSelectHeroScrollView->IsPickedAllHero());
  std::vector<int32_t> placed;
  for (engine::GameObject* g : pedestals->HeroOnPedestals()) placed.push_back(g->GetComponent<HeroTDController>()->HeroId());
  EXPECT_EQ(placed, (std::vector<int32_t>{1, 2, 3}));

  ui.Click(manager->btnStartBattle.get());
  ASSERT_TRUE(harness.RunUntil([&] { return manager->IsEnded() && manager->EndTask().IsCompleted(); }, 300));
  Settle();
  EXPECT_EQ(manager->MapSinkMng()->CalculateAliveMonster(), 0);
  const auto claims = Bodies("battle/claim_chapter_battle_result");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["alive_monsters"], 0);
  ASSERT_EQ(Bodies("battle/claim_chapter_battle_reward").size(), 1u);
  // The placement is remembered for the next battle of the chapter.
  const auto& history = Data()->TDBattleManager.TDBattleData.GetPickHeroHistory(1).Pedestals;
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[2].UnlockedHeroId, 103);
  // The result popup reveals its close button in real time, and closing goes to the campaign.
  Palvex::Battle::Hud::TDBattleResult* result = engine::FindObjectOfType<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(harness.RunUntil([&] { return result->IsRevealed(); }, 5));
  const int before = campaignLoads;
  ui.Click(result->btnClose.get());
  EXPECT_TRUE(harness.RunUntil([&] { return campaignLoads == before + 1; }, 5));
}

TEST_F(TDScreenTest, ASpellIsAimedByPressDragAndReleaseOfItsButton) {
  GameTDManager* manager = LoadRealBattle(1);
  ASSERT_NE(manager, nullptr);
  DragFromList(0, 4);  // hero 1, Lava Circle (point area), on the middle pedestal
  ui.Click(manager->btnStartBattle.get());
  auto* bar = engine::FindObjectOfType<UseSkillTDBattleUIManager>();
  ASSERT_TRUE(harness.RunUntil([&] { return bar->SkillFrames().size() == 1 && manager->MapSourceMng()->CurrentWaveIndex() == 0; }, 10));
  auto* frame = dynamic_cast<SkillFramePointArea*>(bar->SkillFrames()[0].get());
  ASSERT_NE(frame, nullptr);
  harness.RunUntil([] { return false; }, 0.2);
  const float speed = engine::Time::timeScale();

  // The ground point (3, 0, 0) seen through the main camera.
  const engine::Vector3 aim = engine::Camera::main()->WorldToScreenPoint({3, 0, 0});
  ui.Press(Centre(frame));
  EXPECT_TRUE(frame->IsPointerDown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  ui.MoveTo({aim.x, aim.y}, 8);
  EXPECT_TRUE(bar->IsSkillDragging());
  ui.Release();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), speed);
  EXPECT_FALSE(bar->GojSpellIndicator()->gameObject()->activeSelf());

  HeroTDController* caster = nullptr;
  for (HeroTDController* h : engine::FindObjectsOfType<HeroTDController>()) caster = h;
  ASSERT_NE(caster, nullptr);
  auto* module = dynamic_cast<Hero::Modules::CastSpell::CastSpellOnTargetPositionModule*>(caster->CastSpellModule());
  ASSERT_NE(module, nullptr);
  // The marker stands 2 beyond the ground point along z.
  EXPECT_NEAR(module->TargetPosition().x, 3, 0.05);
  EXPECT_NEAR(module->TargetPosition().z, 2, 0.05);
  EXPECT_TRUE(module->IsWaitCountdown());
  EXPECT_TRUE(frame->WaitCountdown());
  ASSERT_TRUE(harness.RunUntil([] { return engine::FindObjectOfType<SkillAOEController>() != nullptr; }, 5));
  const engine::Vector3 dropped = engine::FindObjectOfType<SkillAOEController>()->transform()->position();
  EXPECT_NEAR(dropped.x, 3, 0.05);
  EXPECT_NEAR(dropped.z, 2, 0.05);
  // A press during the cooldown aims nothing.
  ui.Press(Centre(frame));
  EXPECT_FALSE(frame->IsPointerDown());
  ui.Release();
}

// The end of the battle leaves the time scale at 1 even when a spell is still being aimed: the
// release that follows restored the speed saved at the press (2), into the result popup.
TEST_F(TDScreenTest, AnAimStillHeldWhenTheBattleEndsDoesNotBringBackTheSpeed) {
  GameTDManager* manager = LoadRealBattle(1);
  ASSERT_NE(manager, nullptr);
  DragFromList(0, 4);
  ui.Click(manager->btnStartBattle.get());
  auto* bar = engine::FindObjectOfType<UseSkillTDBattleUIManager>();
  ASSERT_TRUE(harness.RunUntil(
      [&] { return bar->SkillFrames().size() == 1 && manager->MapSourceMng()->CurrentWaveIndex() == 0; }, 10));
  auto* frame = dynamic_cast<SkillFramePointArea*>(bar->SkillFrames()[0].get());
  ASSERT_NE(frame, nullptr);
  engine::Time::SetTimeScale(2);  // the battle at speed 2
  ui.Press(Centre(frame));
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  // The test hurries the fight to its end while the finger stays down.
  engine::Time::SetTimeScale(8);
  ASSERT_TRUE(harness.RunUntil([&] { return manager->IsEnded(); }, 300));
  EXPECT_FALSE(frame->IsPointerDown());
  ui.Release();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  ASSERT_TRUE(harness.RunUntil([&] { return manager->EndTask().IsCompleted(); }, 30));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// A hero whose model does not load: a dragged one leaves no avatar on the map, an instantly
// deployed one leaves the start button working.
TEST_F(TDScreenTest, AHeroThatFailsToLoadLeavesNeitherAnAvatarNorADeadStartButton) {
  Data()->TDBattleManager.chapters[0].Star = 1;  // the instant deployment is offered
  GameTDManager* manager = LoadRealBattle(1);
  ASSERT_NE(manager, nullptr);
  engine::AssetCatalog::Fail("Assets/Prefabs/Heroes/Hero_01.prefab", "no model");
  MapPedestalManager* p = Pedestals();
  auto* frame = p->TDSelectHeroScrollView->GetHeroFrameByIndex(0);
  const engine::Vector2 from = Centre(frame);
  const engine::Vector3 target = p->FakePedestalUIs()[4]->transform()->position();
  ui.Press(from);
  ui.MoveTo(from + engine::Vector2{0, 120}, 4);
  ui.MoveTo(engine::Vector2{target.x, target.y - MapPedestalManager::kAvatarLift}, 6);
  ASSERT_TRUE(p->HeroFrameDrag());
  ui.Release();
  harness.RunFrames(5);
  EXPECT_FALSE(p->HeroFrameDrag());
  EXPECT_EQ(p->HeroOn(4), nullptr);

  // Hero 2 stands; the instant deployment raises at hero 1, and the start button still starts.
  DragFromList(1, 4);
  ASSERT_TRUE(manager->btnInstantDeploy->gameObject()->activeInHierarchy());
  ui.Click(manager->btnInstantDeploy.get());
  harness.RunFrames(5);
  int placed = 0;
  for (engine::GameObject* g : p->HeroOnPedestals()) placed += g != nullptr;
  EXPECT_EQ(placed, 1);
  EXPECT_NE(manager->MapSourceMng()->CurrentWaveIndex(), 0);
  ui.Click(manager->btnStartBattle.get());
  EXPECT_TRUE(harness.RunUntil([&] { return manager->MapSourceMng()->CurrentWaveIndex() == 0; }, 10));
}

}  // namespace
}  // namespace battle_test
