/*
 * Turns the short values of a notice case into player state, set directly on the managers, and
 * turns a notice's result back into one string to compare.
 */
#include "tests/gamedata/notices_fixture.h"

namespace gamedata_test {

std::string Describe(const Palvex::GUI::Common::Notice::NoticeResult& r) {
  std::string text = r.Pass ? "pass" : "fail";
  // The message is optional and is read only when present; a passing result that carries one keeps
  // it too, after "pass: ".
  if (r.Message) text += ": " + *r.Message;
  return text;
}

void NoticesTest::Player(int32_t level) { Root().PlayerManager.PlayerInfo.Level = level; }

void NoticesTest::Hold(std::vector<Resource> resources) { Resources().SetOwnedResources(std::move(resources)); }

void NoticesTest::Unlock(const std::vector<HeroAt>& heroes) {
  std::vector<std::shared_ptr<Palvex::GameData::Data::UnlockedHero>> records;
  for (const auto& h : heroes) {
    records.push_back(
        std::make_shared<Palvex::GameData::Data::UnlockedHero>(h.unlockedHeroId, h.heroId, h.level, h.star,
                                                               std::vector<Palvex::GameData::Data::HeroAttribute>{}));
  }
  Heroes().SetUnlockedHeroes(records);
}

}  // namespace gamedata_test
