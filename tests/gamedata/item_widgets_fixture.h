// The item widgets on a real screen: the rules' authored world (rules_fixture.h) with pictures on
// its rows, two monsters, the widgets' templates from the content, the foundation's services (the
// click sound) and an overlay canvas "Screen" over the 1920 x 1080 screen. Every picture address
// the rows name is served as a sprite, so every load succeeds unless a case says otherwise.
//
// Pictures: hero n "Hero_n.png", category n "Category_n.png", hero quality n "HeroQuality_n.png",
// hero attributes 1 HP and 3 ATK visible with "Attribute_1.png" and "Attribute_3.png" (2 "ATK
// Speed" not visible), skills 1 and 2 "Skill_1.png" and "Skill_2.png", gear n "Gear_n.png", gear
// quality n "GearQuality_n.png" (named Normal, Good, Rare, Epic, Legendary), gear type n
// "GearType_n.png" (slot n), the resource kinds' pictures of the rules' world plus 6
// "CombatEnergy.png" and 14 "Ticket.png", and "HeroShard_NoSpecify.png". Gear classes: 1 sword
// Gold (3), 2 plate Bronze (1), 3 boots Silver (2), the others Bronze. Gear attribute titles are
// "<name> title". Monsters: 1 Slime ("Monster_1.png", HP 1000 level), 2 Golem ("Monster_2.png", no
// HP attribute).
//
// After every case, once the screen is gone: no load handle is left and no exception was logged.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"
#include "foundation/core/application_quit_flag.h"
#include "gamedata/managers/td_battle_manager.h"
#include "rules_fixture.h"

namespace gamedata_test {

void ProvidePictureTables();

// Every picture the tables above name.
std::vector<std::string> PictureAddresses();

class ItemWidgetsTest : public RulesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Owned heroes {unlocked-hero id, hero id, level, star} (the widgets read no attributes).
  struct Owned {
    int32_t unlockedHeroId, heroId, level, star;
  };
  void Unlock(const std::vector<Owned>& heroes);

  // A clone of the template at `address` on the screen, by its component T.
  template <class T>
  T* Make(const char* address) {
    auto* made = engine::Instantiate<T>(engine::AssetCatalog::FindPrefab(address), screen->transform());
    EXPECT_NE(made, nullptr) << address;
    return made;
  }
  // The name of the picture an image shows ("" when none).
  static std::string Picture(const engine::Image* image);
  static bool Shown(const engine::Component* c);
  // Loads complete, first frames run and short builds end.
  void Settle();
  // `count()` after the call that starts a build, then after each of `frames` rendered frames.
  std::vector<size_t> CountPerFrame(const std::function<size_t()>& count, int frames);
  // A tap through the ray cast at the centre of `target`; the app-wide click lock is then let go.
  void Tap(const engine::Component* target);

  engine::Canvas* screen = nullptr;
  engine::test::UiInput input{harness_};
};

}  // namespace gamedata_test
