// Sorting by composed text keys, as the game orders heroes, owned gears and owned resources: a
// key per element is built once (numbers written as 10 - x, 99 - x or 999 - x and left-padded
// with "0", so that ascending text gives descending numbers), then the elements are sorted
// ascending by key with the default culture-aware text comparison. The sort is stable: elements
// with equal keys keep their order, so an order is the same on every run.
//
// TextKeyLess is that comparison for the texts the keys hold: characters are compared first by
// their collation weight without case (blanks and punctuation before digits, digits before
// letters, letters alphabetically), then lower case before upper case, then by code; characters
// outside ASCII come after the letters, by code. For keys of digits and lower-case letters this
// is plain character order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/common/sorting.h"

namespace Palvex::GameData {

// The decimal text of `value` left-padded with "0" to at least `width` characters; a negative
// number's text is padded as it is, sign included ("-5" stays "-5" at width 2).
std::string PadLeft(int64_t value, std::size_t width);

bool TextKeyLess(std::string_view a, std::string_view b);

// Sorts `items` stably by the text key `keyOf(item)` gives (Palvex::Common::StableSortByKey with
// TextKeyLess); every key is built before anything moves, so a key that raises leaves `items` as
// they were.
template <class T, class KeyOf>
void StableSortByTextKey(std::vector<T>& items, KeyOf&& keyOf) {
  Palvex::Common::StableSortByKey(items, std::forward<KeyOf>(keyOf), TextKeyLess);
}

}  // namespace Palvex::GameData
