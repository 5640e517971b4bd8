// The notices on the rules' authored world (rules_fixture.h): the player's level, holdings,
// heroes, skills and gears set per case, and a result written as text for the case tables:
// "pass", "fail" (no message) or "fail: <message>" (no locale is loaded, so a message reads as
// its English key with the placeholders filled).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/managers/player_manager.h"
#include "gamedata/notices/notice.h"
#include "rules_fixture.h"

namespace gamedata_test {

std::string Describe(const Palvex::GUI::Common::Notice::NoticeResult& r);

class NoticesTest : public LoadedRulesTest {
 protected:
  using Resource = Palvex::GameData::Data::Resource;

  void Player(int32_t level);
  void Hold(std::vector<Resource> resources);
  // Unlocked heroes, each {unlocked-hero id, hero id, level, star}, without base attributes (the
  // notices do not read them).
  struct HeroAt {
    int32_t unlockedHeroId, heroId, level, star;
  };
  void Unlock(const std::vector<HeroAt>& heroes);
};

}  // namespace gamedata_test
