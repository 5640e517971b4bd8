// The shared model templates: one body per address, each battle kind's part on every copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/battle_define.h"
#include "battle/core/combatant_model.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/test/harness.h"

namespace battle_test {
namespace {

using namespace Palvex::Battle;

// Tags a copy with who built it. A copy may carry several, one per body or part that ran.
struct Marker : engine::Component {
  std::string by;
};

class CombatantModelTest : public ::testing::Test {
 protected:
  // Squad is registered first although the tests expect "td" first, so the order on a copy must
  // come from the kind, not from registration. Both parts ask for the same child name, which lets
  // a test check that one child results.
  void SetUp() override {
    AddCombatantModelPart(BattleKind::Squad, [](engine::GameObject* model, const CombatantModel& desc) {
      model->AddComponent<Marker>()->by = "squad " + std::to_string(desc.id);
      FindOrAddChild(model, "HitDamagePoint");
    });
    AddCombatantModelPart(BattleKind::TowerDefence, [](engine::GameObject* model, const CombatantModel&) {
      model->AddComponent<Marker>()->by = "td";
      FindOrAddChild(model, "HitDamagePoint");
    });
  }
  // The parts outlive the fixture. Registering a kind again replaces its part, so empty ones keep
  // Marker off models built by later tests.
  void TearDown() override {
    AddCombatantModelPart(BattleKind::Squad, [](engine::GameObject*, const CombatantModel&) {});
    AddCombatantModelPart(BattleKind::TowerDefence, [](engine::GameObject*, const CombatantModel&) {});
  }
  // Keeps the order GetComponents gives, so comparing whole vectors checks the order of the parts
  // as well as their number.
  static std::vector<std::string> Marks(engine::GameObject* g) {
    std::vector<std::string> out;
    for (Marker* m : g->GetComponents<Marker>()) out.push_back(m->by);
    return out;
  }
  engine::test::Harness harness_;
};

TEST_F(CombatantModelTest, AFreshBodyGetsEveryKindsPartInKindOrder) {
  RegisterCombatantModel({"Test/Hero_77.prefab", "Hero_77", CombatantKind::Hero, 77});
  RegisterCombatantModel({"Test/Hero_77.prefab", "Hero_77", CombatantKind::Hero, 77});  // harmless again
  engine::GameObject* copy = engine::Instantiate(engine::AssetCatalog::FindPrefab("Test/Hero_77.prefab"));
  EXPECT_EQ(copy->name(), "Hero_77(Clone)");
  EXPECT_EQ(copy->layer(), Palvex::Define::Id(Palvex::Define::PhysicsLayer::Hero));
  EXPECT_NE(copy->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(Marks(copy), (std::vector<std::string>{"td", "squad 77"}));
  EXPECT_EQ(copy->transform()->childCount(), 1) << "the hit point is shared";
}

TEST_F(CombatantModelTest, ATemplateRegisteredBeforeIsTheBody) {
  // The builder runs later, at Instantiate, and holds just the pointer `by`; string literals live
  // long enough for that.
  auto own = [](const char* by) {
    return engine::Prefab("Monster_78", [by](engine::Transform* parent) {
      engine::GameObject* g = engine::GameObject::Create("Monster_78", parent);
      g->AddComponent<Marker>()->by = by;
      return g;
    });
  };
  const std::string address = "Test/Monster_78.prefab";
  engine::AssetCatalog::RegisterPrefab(address, own("its own"));
  // Silences the tower defence part, leaving one mark from the body and one from Squad to compare.
  AddCombatantModelPart(BattleKind::TowerDefence, [](engine::GameObject*, const CombatantModel&) {});
  const CombatantModel desc{address, "Monster_78", CombatantKind::Monster, 78};
  RegisterCombatantModel(desc);
  RegisterCombatantModel(desc);
  EXPECT_EQ(Marks(engine::Instantiate(engine::AssetCatalog::FindPrefab(address))),
            (std::vector<std::string>{"its own", "squad 78"}))
      << "registered again: the body is not wrapped twice";
  // Replaced by other code, then registered here again: the new template is the body.
  engine::AssetCatalog::RegisterPrefab(address, own("replaced"));
  // The address was registered before, but its template has changed since. Skipping it as already
  // done would lose "squad 78", and reusing the old body would bring back "its own".
  RegisterCombatantModel(desc);
  EXPECT_EQ(Marks(engine::Instantiate(engine::AssetCatalog::FindPrefab(address))),
            (std::vector<std::string>{"replaced", "squad 78"}));
}

}  // namespace
}  // namespace battle_test
