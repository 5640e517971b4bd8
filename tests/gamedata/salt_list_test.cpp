// The salt list shared with the server: a view of the build settings, checked when read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "gamedata/managers/td_battle_manager.h"

namespace {

using Palvex::GameData::TDBattleManager;

class SaltListTest : public ::testing::Test {
 protected:
  // The settings are shared by the whole process, so a list set by one test would reach the next
  // one without this reset.
  void TearDown() override { engine::Settings::Reset(); }
  static void UseSalts(std::vector<std::string> salts) {
    // Starting from a copy of the current settings changes the salts alone and leaves the other
    // settings as they were.
    engine::BuildSettings s = engine::Settings::Current();
    s.salts = std::move(salts);
    engine::Settings::Set(std::move(s));
  }
};

std::vector<std::string> SixteenWords() {
  return {"harbor", "lantern", "meadow",  "crystal", "thunder", "velvet",  "orchard", "falcon",
          "granite", "whisper", "saffron", "kingdom", "emerald", "horizon", "juniper", "nebula"};
}

TEST_F(SaltListTest, TheSettingsSaltsAreTheListInOrder) {
  UseSalts(SixteenWords());
  EXPECT_EQ(TDBattleManager::ListSalt(), SixteenWords());
  // The shipped settings hold a valid list too.
  engine::Settings::Reset();
  EXPECT_EQ(TDBattleManager::ListSalt().size(), 16u);
}

TEST_F(SaltListTest, AListThatIsNotSixteenLowerCaseWordsIsRefused) {
  struct Case {
    const char* name;
    size_t index;
    std::string word;  // replaces the word at `index`; empty: drop it
  };
  // Each row breaks one rule of an otherwise good list. The accented word is two literals because
  // a hex escape would swallow the "ad" that follows it.
  const Case cases[] = {
      {"fifteen words", 3, ""},
      {"a capital letter", 0, "Harbor"},
      {"five letters", 5, "short"},
      {"eleven letters", 7, "eleveneleve"},
      {"a digit", 15, "nebula7"},
      {"a space", 9, "whis per"},
      {"a letter outside a-z", 2, "m\xC3\xA9" "adow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> salts = SixteenWords();
    if (c.word.empty()) {
      salts.erase(salts.begin() + static_cast<long>(c.index));
    } else {
      salts[c.index] = c.word;
    }
    UseSalts(salts);
    // UseSalts takes the bad list without complaint; the exception comes from the read.
    EXPECT_THROW(TDBattleManager::ListSalt(), engine::SettingsException);
  }
  // Six and ten letters are the accepted ends of the range, next to the refused five and eleven.
  std::vector<std::string> limits = SixteenWords();
  limits[0] = "sixsix";
  limits[1] = "tenletters";
  UseSalts(limits);
  EXPECT_EQ(TDBattleManager::ListSalt(), limits);
}

}  // namespace
