// The text order of sort keys: culture-aware for the texts the keys hold (blanks and punctuation,
// then digits, then letters without case, lower case first on a tie), and the zero padding.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/core/sort_keys.h"

namespace {

using Palvex::GameData::PadLeft;
using Palvex::GameData::TextKeyLess;

TEST(SortKeys, TextKeysCompareAsTheCultureAwareOrderDoes) {
  struct Case {
    const char* less;
    const char* more;
  } cases[] = {
      {"09105", "0912"},             // digit by digit: 1 before 2
      {"0200", "0900"},              // numbers padded to one width compare numerically
      {"A9Ember", "B9Ash"},          // the group letter first
      {"A9ash", "A9Brine"},          // names without case first
      {"A9ash", "A9Ash"},            // then lower case first
      {"A9Frost Warden", "A9Frostbite"},  // a blank before letters
      {"A9Dwarf-2", "A9Dwarf2"},     // punctuation before digits
      {"A9Zed", "A9\xc3\x89mile"},   // outside ASCII after the letters
      {"979", "990"},
      {"A9Ash", "A9Ash Two"},        // a prefix first
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(TextKeyLess(c.less, c.more)) << c.less << " < " << c.more;
    EXPECT_FALSE(TextKeyLess(c.more, c.less)) << c.more << " !< " << c.less;
  }
  EXPECT_FALSE(TextKeyLess("A9Ash", "A9Ash"));
}

TEST(SortKeys, NumbersArePaddedWithZerosToTheirWidth) {
  EXPECT_EQ(PadLeft(7, 2), "07");
  EXPECT_EQ(PadLeft(105, 2), "105");
  EXPECT_EQ(PadLeft(999 - 20, 2), "979");
  EXPECT_EQ(PadLeft(-5, 2), "-5");
  EXPECT_EQ(PadLeft(-5, 3), "0-5");
  EXPECT_EQ(PadLeft(0, 1), "0");
}

}  // namespace
