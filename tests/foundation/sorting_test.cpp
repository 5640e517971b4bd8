// The order of text sorts: ordinal (byte by byte, unsigned), stable.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/sorting.h"

namespace {

using Palvex::Common::OrdinalLess;
using Palvex::Common::StableSortOrdinal;

// The expected orders are those of the code points (ASCII: " " 0x20, "-" 0x2D, digits 0x30-0x39,
// upper case 0x41-0x5A, lower case 0x61-0x7A; "É" U+00C9 is C3 89 in UTF-8, "€" U+20AC is E2 82 AC).
TEST(Sorting, OrdinalOrderIsTheOrderOfTheCodePoints) {
  struct Case {
    const char* less;
    const char* more;
  } cases[] = {
      {"B", "a"},                        // upper case before lower case
      {"Zed", "apple"},                  // whatever the letter
      {"A10", "A9"},                     // digit by digit, not by number
      {"A0200", "A0900"},                // numbers padded to one width compare as numbers
      {"Ash", "Ash Two"},                // a prefix first
      {"Frost Warden", "Frostbite"},     // a blank before letters
      {"Dwarf-2", "Dwarf2"},             // "-" before digits
      {"zed", "\xc3\x89mile"},           // outside ASCII after "z"
      {"\xc3\x89mile", "\xe2\x82\xac"},  // U+00C9 before U+20AC
      {"", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(OrdinalLess(c.less, c.more)) << c.less << " < " << c.more;
    EXPECT_FALSE(OrdinalLess(c.more, c.less)) << c.more << " !< " << c.less;
    EXPECT_FALSE(OrdinalLess(c.less, c.less)) << c.less;
  }
}

TEST(Sorting, ElementsWithEqualKeysKeepTheirOrder) {
  std::vector<std::pair<std::string, int>> items = {{"b", 1}, {"a", 2}, {"b", 3}, {"a", 4}, {"B", 5}, {"a", 6}};
  StableSortOrdinal(items, [](const auto& item) { return item.first; });
  const std::vector<std::pair<std::string, int>> expected = {{"B", 5}, {"a", 2}, {"a", 4},
                                                             {"a", 6}, {"b", 1}, {"b", 3}};
  EXPECT_EQ(items, expected);
}

TEST(Sorting, AKeyThatRaisesLeavesTheElementsAsTheyWere) {
  std::vector<int> items = {3, 1, 2};
  EXPECT_THROW(StableSortOrdinal(items,
                                 [](int i) -> std::string {
                                   if (i == 2) throw std::out_of_range("no key");
                                   return std::to_string(i);
                                 }),
               std::out_of_range);
  EXPECT_EQ(items, (std::vector<int>{3, 1, 2}));
}

}  // namespace
