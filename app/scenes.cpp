/*
 * Ties each scene number to the function that builds the scene. The table is checked against the
 * scene enumeration while compiling, so a missing or misplaced row stops the build. At start
 * RegisterScenes copies the rows into the engine's registry, from which scenes are then loaded by
 * number; no scene is built here.
 */
#include "app/scenes.h"

#include <iterator>
#include <string>
#include <utility>

#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "content/screens/hero/chest/chest_content.h"
#include "content/screens/hero/gear/gear_content.h"
#include "content/screens/hero/gear/mechanic_content.h"
#include "content/screens/hero/hero_screens_content.h"
#include "content/screens/meta/arena/arena_content.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "content/screens/meta/home/home_content.h"
#include "content/screens/meta/mail_content.h"
#include "content/screens/meta/shop/shop_content.h"
#include "content/startup/startup_content.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "foundation/define/scene_enum.h"

namespace app {

namespace {

using Palvex::Define::SceneEnum;

struct SceneEntry {
  SceneEnum scene;
  // Null until the scene's content exists: the scene then holds one empty root named after it
  // ("MailRoot").
  void (*build)();
};

// The scene table: every scene of SceneEnum, in build order, with its builder.
constexpr SceneEntry kScenes[] = {
    {SceneEnum::AppLoading, content::BuildLoadingScene},
    {SceneEnum::Home, content::BuildHomeScene},
    {SceneEnum::Mail, content::BuildMailScene},
    {SceneEnum::HeroList, content::BuildHeroListScene},
    {SceneEnum::Mechanic, content::BuildMechanicScene},
    {SceneEnum::Shop, content::BuildShopScene},
    {SceneEnum::Bag, content::BuildBagScene},
    {SceneEnum::TowerDefense, content::BuildTowerDefenseScene},
    {SceneEnum::Campaign, content::BuildCampaignScene},
    {SceneEnum::Arena, content::BuildArenaScene},
    {SceneEnum::VSBattle, content::BuildSquadBattleScene},
    {SceneEnum::Chest, content::BuildChestScene},
    {SceneEnum::LootFight, content::BuildLootFightScene},
    {SceneEnum::Challenge, content::BuildChallengeScene},
    {SceneEnum::BossCastle, content::BuildBossCastleScene},
};

// The sizes are compared first so that the index stays inside both arrays. The row-by-row
// comparison then catches swaps and duplicates: with Mail and HeroList exchanged, it fails at
// index 2.
constexpr bool EverySceneOnceInBuildOrder() {
  if (std::size(kScenes) != Palvex::Define::kSceneCount) return false;
  for (size_t i = 0; i < std::size(kScenes); ++i) {
    if (kScenes[i].scene != Palvex::Define::kAllScenes[i]) return false;
  }
  return true;
}
static_assert(EverySceneOnceInBuildOrder(), "the scene table lists every scene of SceneEnum once, in build order");

}  // namespace

void RegisterScenes() {
  for (const SceneEntry& entry : kScenes) {
    const std::string name = Palvex::Define::SceneName(entry.scene);
    engine::SceneRegistry::Builder build = entry.build;
    // The name is captured by value because the builder runs later, when a scene is loaded and
    // this loop's variables are gone.
    if (!build) build = [name] { engine::GameObject::Create(name + "Root"); };
    // The key is the enumerator's integer value, the same number StartClient passes to LoadScene,
    // so both must keep using the same cast.
    engine::SceneRegistry::Register(static_cast<int>(entry.scene), name, std::move(build));
  }
}

}  // namespace app
