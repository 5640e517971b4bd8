// Tower-defence monsters: the pool, the states and their inputs, route walking, a monster taken
// again from its pool, and the HP bar and effect strip over a monster.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/hud/effect_ui_manager.h"
#include "battle/core/hud/hp_bar_manager.h"
#include "engine/base/exceptions.h"
#include "engine/media/camera.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/addresses.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using Palvex::Battle::DamageInfo;
using Palvex::Battle::ObserverManager;
using Palvex::Battle::Modules::Effect::SkillEffects::SkillEffectDurationInSeconds;
using Palvex::Define::DamageType;
using Palvex::TDBattle::Monster::Modules::StateMachine::DieState;
using Palvex::TDBattle::Monster::Modules::StateMachine::StunState;
using Palvex::TDBattle::Monster::Modules::StateMachine::WalkingState;
using Palvex::TDBattle::ObjectPooler::TDMonsterObjectPooler;

class MonsterTest : public TDFixture {
 protected:
  MonsterTest() : pool(1, engine::AssetCatalog::FindPrefab(content::MonsterAddress(1)), &observers) {
    pool.AddPoolObject(2);
  }
  // A route object at `origin` with the given local points.
  engine::LineRenderer* Line(std::vector<engine::Vector3> points, engine::Vector3 origin = {}) {
    engine::GameObject* g = engine::GameObject::Create("Route");
    g->transform()->SetPosition(origin);
    auto* line = g->AddComponent<engine::LineRenderer>();
    line->SetUseWorldSpace(false);
    line->SetPositions(std::move(points));
    return line;
  }
  MonsterTDController* Take(engine::LineRenderer* route, int32_t level = 1) {
    MonsterTDController* m = pool.GetPooledObject();
    m->transform()->SetPosition(route->GetWorldPosition(0));
    m->SetRoute(*route);
    m->SetLevel(level);
    m->gameObject()->SetActive(true);
    return m;
  }
  static std::shared_ptr<SkillEffectDurationInSeconds> Stun(float seconds) {
    return std::make_shared<SkillEffectDurationInSeconds>(
        15, std::vector<Palvex::GameData::Data::SkillAttributeValue>{{19, seconds, false, "{3}"}});
  }
  template <class S>
  static bool In(MonsterTDController* m) {
    return dynamic_cast<S*>(m->CurrentState()) != nullptr;
  }

  ObserverManager observers;
  TDMonsterObjectPooler pool;
};

TEST_F(MonsterTest, ThePoolMakesUniqueInitialisedMonsters) {
  ASSERT_EQ(pool.CountPoolObject(), 2);
  MonsterTDController* a = pool.GetPooledObject();
  a->gameObject()->SetActive(true);
  MonsterTDController* b = pool.GetPooledObject();
  EXPECT_NE(a, b);
  EXPECT_NE(a->gameObject()->name(), b->gameObject()->name());
  EXPECT_EQ(a->gameObject()->name().rfind("Monster_01(Clone)-", 0), 0u) << a->gameObject()->name();
  EXPECT_EQ(a->MonsterId(), 1);
  // The body: height 2, centre 0.9 up, radius 0.6 at scale 1; not a trigger.
  auto* body = a->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->height(), 2);
  EXPECT_FLOAT_EQ(body->center().y, 0.9f);
  EXPECT_FLOAT_EQ(body->radius(), 0.6f);
  EXPECT_FALSE(body->isTrigger());
  // The shadow is gone.
  harness.Frame();
  EXPECT_EQ(a->gameObject()->transform()->Find("BlobShadow"), nullptr);
  b->gameObject()->SetActive(true);
  (void)pool.GetPooledObject();  // all in use: the pool grows by one
  EXPECT_EQ(pool.CountPoolObject(), 3);
  TDMonsterObjectPooler noObservers(1, engine::AssetCatalog::FindPrefab(content::MonsterAddress(1)), nullptr);
  try {
    noObservers.AddPoolObject(1);
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Need SetObsMng first");
  }
}

TEST_F(MonsterTest, WalkingARouteWrapsToItsFirstPoint) {
  // Three points 2 units apart along x; slime speed 1.
  engine::LineRenderer* route = Line({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, {10, 0, 5});
  MonsterTDController* m = Take(route);
  EXPECT_EQ(m->Movement()->WayPositions()[2], (engine::Vector3{14, 0, 5}));
  EXPECT_FLOAT_EQ(m->MonsterStats()->Speed(), 1);
  ASSERT_TRUE(harness.RunUntil([&] { return m->Movement()->Index() == 3; }, 10));
  // Within sqrt(0.2) of the last point: the index moves on without a step...
  EXPECT_LE((m->transform()->position() - engine::Vector3{14, 0, 5}).magnitude(), std::sqrt(0.2f) + 1e-4f);
  // ...and the next frame puts the monster back at the first point.
  harness.Frame();
  EXPECT_EQ(m->transform()->position(), (engine::Vector3{10, 0, 5}));
  EXPECT_EQ(m->Movement()->Index(), 0);
}

TEST_F(MonsterTest, AWalkingMonsterTurnsToItsWaypointAndAgainWhenMovedOffItsLeg) {
  // Along x at speed 1: facing +x is a turn of 90 degrees about y. Turning by 5 x frame time dt a
  // frame leaves (1 - 5 dt)^(3 / dt) < e^-15 of the angle after 3 s, under a thousandth of a degree.
  engine::LineRenderer* route = Line({{0, 0, 0}, {20, 0, 0}});
  MonsterTDController* m = Take(route);
  harness.Advance(3);
  EXPECT_NEAR(m->transform()->eulerAngles().y, 90, 0.01f);
  // Put at (10, 0, 10), the waypoint (20, 0, 0) lies along (1, 0, -1): 135 degrees.
  m->transform()->SetPosition({10, 0, 10});
  harness.Advance(3);
  EXPECT_NEAR(m->transform()->eulerAngles().y, 135, 0.01f);
  const engine::Vector3 p = m->transform()->position();
  EXPECT_NEAR(p.x - 10, 10 - p.z, 1e-4f) << "it walks the diagonal";
}

// Facing and walking are about the world: a monster turned by hand on its leg turns back to its
// waypoint, and one put under a moved and turned parent walks on along the route's world line.
TEST_F(MonsterTest, AMonsterTurnedByHandOrUnderAParentStillFacesAndWalksItsRoute) {
  struct Case {
    const char* what;
    std::function<void(MonsterTDController*)> act;
  };
  const std::vector<Case> cases = {
      {"turned by hand",
       [](MonsterTDController* m) {
         m->transform()->SetEulerAngles({0, 200, 0});
       }},
      {"under a parent",
       [](MonsterTDController* m) {
         engine::Transform* holder = engine::GameObject::Create("Holder")->transform();
         holder->SetPosition({0, 0, 3});
         holder->SetEulerAngles({0, 90, 0});
         m->transform()->SetParent(holder);
       }},
  };
  for (const Case& c : cases) {
    // Along x at speed 1 (see above for the turn); 3 s later 3 units on, 6 units after 6 s.
    MonsterTDController* m = Take(Line({{0, 0, 0}, {20, 0, 0}}));
    harness.Advance(3);
    ASSERT_NEAR(m->transform()->eulerAngles().y, 90, 0.01f) << c.what;
    c.act(m);
    harness.Advance(3);
    EXPECT_NEAR(m->transform()->eulerAngles().y, 90, 0.01f) << c.what;
    const engine::Vector3 p = m->transform()->position();
    EXPECT_NEAR(p.x, 6, 0.05f) << c.what;
    EXPECT_NEAR(p.z, 0, 1e-4f) << c.what;
  }
}

TEST_F(MonsterTest, StunsHoldTheMonsterAndDeathEndsEverything) {
  engine::LineRenderer* route = Line({{0, 0, 0}, {20, 0, 0}});
  MonsterTDController* m = Take(route);
  harness.RunFrames(10);
  EXPECT_TRUE(In<WalkingState>(m));
  m->GetEffectModule()->AddEffect({Stun(1)});
  harness.Frame();
  ASSERT_TRUE(In<StunState>(m));
  const engine::Vector3 held = m->transform()->position();
  harness.Advance(0.8);
  EXPECT_EQ(m->transform()->position(), held);  // a stunned monster does not move
  harness.Advance(0.4);
  EXPECT_TRUE(In<WalkingState>(m));  // the stun ended: walking on towards the same waypoint
  harness.RunFrames(3);
  EXPECT_GT(m->transform()->position().x, held.x);
  EXPECT_EQ(m->Movement()->Index(), 1);

  // Killed while stunned: dying, and the stun's removal at death changes nothing.
  std::vector<std::string> heard;
  m->OnAllHealthPointRemovedEvent.Add([&](MonsterTDController*) { heard.push_back("removed"); });
  m->GetEffectModule()->AddEffect({Stun(5)});
  harness.Frame();
  ASSERT_TRUE(In<StunState>(m));
  m->TakeDamage(DamageInfo(100000, DamageType::Attack_Normal));
  EXPECT_TRUE(In<DieState>(m));
  EXPECT_TRUE(m->GetEffectModule()->SkillEffects().empty());
  // A further hit on the dead monster raises the event again and leaves it dying.
  m->TakeDamage(DamageInfo(5, DamageType::Attack_Normal));
  EXPECT_EQ(heard, (std::vector<std::string>{"removed", "removed"}));
  EXPECT_TRUE(In<DieState>(m));
  m->GetEffectModule()->AddEffect({Stun(5)});
  harness.Frame();
  EXPECT_TRUE(In<DieState>(m));
}

TEST_F(MonsterTest, TheKillingHitIsReportedAfterTheDeath) {
  struct DeathWatcher : Palvex::Battle::IOnMonsterTakenDamage {
    std::vector<bool> dyingWhenHeard;
    std::vector<DamageInfo> heard;
    void OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo info) override {
      auto* m = goj->GetComponent<MonsterTDController>();
      dyingWhenHeard.push_back(dynamic_cast<DieState*>(m->CurrentState()) != nullptr);
      heard.push_back(info);
    }
  } watcher;
  observers.AddMonsterTakenDamageObserver(&watcher);
  MonsterTDController* m = Take(Line({{0, 0, 0}, {20, 0, 0}}));
  const float hp = m->MonsterStats()->BaseHP();
  EXPECT_FLOAT_EQ(hp, 90);  // slime at level 1: 90 x (1 + 0.2 x 0)
  m->TakeDamage(DamageInfo(40, DamageType::Attack_Normal));  // DEF 0: all of it
  m->HealHPFlat(10);
  m->TakeSpellDamage(200);
  EXPECT_EQ(watcher.dyingWhenHeard, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(watcher.heard[0], DamageInfo(-40, DamageType::Attack_Normal));
  EXPECT_EQ(watcher.heard[1], DamageInfo(10, DamageType::Heal));
  EXPECT_EQ(watcher.heard[2], DamageInfo(-200, DamageType::Spell));
}

TEST_F(MonsterTest, AMonsterTakenAgainStartsAfreshOnItsNewRoute) {
  engine::LineRenderer* first = Line({{0, 0, 0}, {20, 0, 0}});
  engine::LineRenderer* second = Line({{0, 0, 10}, {-20, 0, 10}});
  MonsterTDController* m = Take(first);
  harness.RunFrames(30);
  m->GetEffectModule()->AddEffect({Stun(30)});
  m->TakeDamage(DamageInfo(30, DamageType::Attack_Normal));
  harness.Frame();
  ASSERT_TRUE(In<StunState>(m));
  pool.SetBackToPool(m);
  // The same monster again (the first inactive one), given another group's route.
  MonsterTDController* again = Take(second, 1);
  ASSERT_EQ(again, m);
  EXPECT_FLOAT_EQ(again->MonsterStats()->HP(), 90);
  EXPECT_TRUE(again->GetEffectModule()->SkillEffects().empty());
  EXPECT_EQ(again->Movement()->Index(), 0);
  EXPECT_TRUE(In<WalkingState>(again));
  EXPECT_EQ(again->Movement()->WayPositions().back(), (engine::Vector3{-20, 0, 10}));
  harness.RunFrames(20);
  EXPECT_LT(again->transform()->position().x, 0);  // it walks the new route
  // The same level keeps the stats; another level recomputes them.
  again->MonsterStats()->LostHP(10);
  again->SetLevel(1);
  EXPECT_FLOAT_EQ(again->MonsterStats()->HP(), 80);
  again->SetLevel(6);  // 90 x (1 + 0.2 x 5) = 180
  EXPECT_FLOAT_EQ(again->MonsterStats()->BaseHP(), 180);
  // A monster without attribute rows fails its level.
  TDMonsterObjectPooler unknown(999, engine::AssetCatalog::FindPrefab(content::MonsterAddress(1)), &observers);
  unknown.AddPoolObject(1);
  EXPECT_THROW(unknown.GetPooledObject()->SetLevel(1), std::exception);
}

TEST_F(MonsterTest, AnHPBarShowsAtAReportFollowsItsMonsterHidesAfterFiveQuietSecondsAndGoesAtZero) {
  using Palvex::Battle::Hud::HPBarManager;
  using Palvex::Battle::Hud::IHPBarManager;
  engine::Camera::main()->transform()->SetPosition({0, 0, -20});  // the route in sight
  auto* bars = engine::CreateCanvas("Screen")->gameObject()->AddComponent<HPBarManager>();
  bars->prfHPBarUISmall = engine::AssetCatalog::FindPrefab(content::kHPBarUIAddress);
  bars->Init(IHPBarManager::Mode::ShowOnlyTakenDamage);
  observers.AddMonsterTakenDamageObserver(bars);
  MonsterTDController* m = Take(Line({{0, 0, 0}, {20, 0, 0}}));
  bars->AddGameObjectUseHPBar(IHPBarManager::Size::Small, {m->gameObject()});
  Palvex::GUI::Common::HPBarUI* bar = bars->BarOf(m->gameObject());
  ASSERT_NE(bar, nullptr);
  auto shown = [&] { return bar->gameObject()->activeSelf(); };
  auto offBy = [&] { return (bar->transform()->position() - m->GetHPBarScreenPosition()).magnitude(); };
  auto frames = [](double seconds) { return static_cast<int>(std::lround(seconds / engine::Time::deltaTime())); };
  EXPECT_FALSE(shown());
  // Hidden, it stays where it was made while the monster walks on (1 unit a second).
  harness.RunFrames(frames(1));
  EXPECT_GT(offBy(), 10);
  m->TakeDamage(DamageInfo(10, DamageType::Attack_Normal));
  EXPECT_TRUE(shown());
  EXPECT_LT(offBy(), 1e-3f);
  // Shown, it follows (a frame's step behind at most, a few pixels here).
  harness.RunFrames(frames(1));
  EXPECT_LT(offBy(), 4);
  harness.RunFrames(frames(3.8));
  EXPECT_TRUE(shown()) << "under 5 s since the report";
  harness.RunFrames(frames(0.4));
  EXPECT_FALSE(shown()) << "5 s without a report";
  const engine::Vector3 left = bar->transform()->position();
  harness.RunFrames(frames(1));
  EXPECT_EQ(bar->transform()->position(), left);
  // A report shows it again; one at 0 HP takes the bar away.
  m->TakeDamage(DamageInfo(10, DamageType::Attack_Normal));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(bars->CheckGameObjectAddedHPBar(m->gameObject()));
  m->TakeDamage(DamageInfo(1000, DamageType::Attack_Normal));
  harness.Frame();
  EXPECT_EQ(bars->BarOf(m->gameObject()), nullptr);
  EXPECT_FALSE(bars->CheckGameObjectAddedHPBar(m->gameObject()));
}

// The bars read the camera once a frame: each change of it shows in the next frame's bars.
TEST_F(MonsterTest, AShownHPBarFollowsTheCameraInTheNextFrame) {
  using Palvex::Battle::Hud::HPBarManager;
  using Palvex::Battle::Hud::IHPBarManager;
  engine::Camera* camera = engine::Camera::main();
  camera->transform()->SetPosition({0, 0, -20});
  auto* bars = engine::CreateCanvas("Screen")->gameObject()->AddComponent<HPBarManager>();
  bars->prfHPBarUISmall = engine::AssetCatalog::FindPrefab(content::kHPBarUIAddress);
  bars->Init(IHPBarManager::Mode::ShowOnlyTakenDamage);
  observers.AddMonsterTakenDamageObserver(bars);
  MonsterTDController* m = Take(Line({{2, 1, 0}}));  // a route of one point: it stands there
  bars->AddGameObjectUseHPBar(IHPBarManager::Size::Small, {m->gameObject()});
  Palvex::GUI::Common::HPBarUI* bar = bars->BarOf(m->gameObject());
  ASSERT_NE(bar, nullptr);
  m->TakeDamage(DamageInfo(10, DamageType::Attack_Normal));
  harness.RunFrames(3);
  ASSERT_EQ(m->transform()->position(), (engine::Vector3{2, 1, 0}));
  const struct {
    const char* change;
    void (*apply)(engine::Camera*);
  } cases[] = {
      {"moved",
       [](engine::Camera* c) {
         c->transform()->SetPosition({1, 2, -15});
       }},
      {"turned", [](engine::Camera* c) { c->transform()->SetRotation(engine::Quaternion::Euler(5, -10, 0)); }},
      {"zoomed", [](engine::Camera* c) { c->SetFieldOfView(40); }},
      {"its viewport", [](engine::Camera* c) { c->SetRect(engine::Rect(0.1f, 0.2f, 0.6f, 0.7f)); }},
      {"its aspect", [](engine::Camera* c) { c->SetAspect(2); }},
      {"orthographic", [](engine::Camera* c) { c->SetOrthographic(true); }},
      {"its size", [](engine::Camera* c) { c->SetOrthographicSize(3); }},
  };
  for (const auto& k : cases) {
    const engine::Vector3 before = bar->transform()->position();
    k.apply(camera);
    harness.Frame();
    EXPECT_GT((bar->transform()->position() - before).magnitude(), 1) << k.change;
    EXPECT_LT((bar->transform()->position() - m->GetHPBarScreenPosition()).magnitude(), 1e-3f) << k.change;
  }
}

TEST_F(MonsterTest, AnEffectStripIsInactiveWithoutIconsAndBackWhereItsMonsterStandsWithTheNext) {
  using Palvex::Battle::Hud::EffectsOnCharacterUI;
  using Palvex::Battle::Hud::EffectUIManager;
  engine::Camera::main()->transform()->SetPosition({0, 0, -20});  // the route in sight
  auto* icons = engine::CreateCanvas("Screen")->gameObject()->AddComponent<EffectUIManager>();
  icons->prfEffectsOnCharacterUI = engine::Prefab("Strip", [](engine::Transform* parent) {
    engine::GameObject* g = engine::CreateUIObject("Strip", parent);
    g->AddComponent<EffectsOnCharacterUI>()->prfEffectItemUI = engine::Prefab("Icon", [](engine::Transform* p) {
      engine::GameObject* icon = engine::CreateUIObject("Icon", p);
      icon->AddComponent<engine::Image>();
      return icon;
    });
    return g;
  });
  MonsterTDController* m = Take(Line({{0, 0, 0}, {20, 0, 0}}));
  icons->AddGoj(m->gameObject());
  auto frames = [](double seconds) { return static_cast<int>(std::lround(seconds / engine::Time::deltaTime())); };
  icons->OnAddNewEffect(m->gameObject(), 3);
  EffectsOnCharacterUI* strip = icons->StripOf(m->gameObject());
  ASSERT_NE(strip, nullptr);
  auto offBy = [&] {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(m->transform()->position() +
                                                                         engine::Vector3{0, m->GetEffectUIOffsetY(), 0});
    return (strip->transform()->position() - engine::Vector3{s.x, s.y, 0}).magnitude();
  };
  harness.RunFrames(frames(1));
  EXPECT_TRUE(strip->gameObject()->activeSelf());
  EXPECT_LT(offBy(), 1e-3f) << "it follows its monster";
  icons->OnRemoveEffect(m->gameObject(), 3);
  EXPECT_TRUE(strip->Effects().empty());
  EXPECT_FALSE(strip->gameObject()->activeSelf());
  const engine::Vector3 left = strip->transform()->position();
  harness.RunFrames(frames(1));
  EXPECT_EQ(strip->transform()->position(), left) << "inactive, it stays";
  EXPECT_GT(offBy(), 10);
  icons->OnAddNewEffect(m->gameObject(), 3);
  EXPECT_EQ(icons->StripOf(m->gameObject()), strip);
  EXPECT_TRUE(strip->gameObject()->activeSelf());
  EXPECT_EQ(strip->Effects().size(), 1u);
  EXPECT_LT(offBy(), 1e-3f) << "at once where its monster stands";
}

}  // namespace
}  // namespace battle_test
