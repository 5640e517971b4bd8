// The order of the game's text sorts, the ones its screens call culture-aware: ordinal, and
// stable.
//
// OrdinalLess compares the texts byte by byte as unsigned values, so UTF-8 texts compare by code
// point; it is the same on every device, whatever its language ("B" before "a", "Z" before "a",
// "A10" before "A9", a prefix first, letters outside ASCII after "z"). The sorts are stable:
// elements whose keys are equal keep the order they had, so an order is the same on every run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palvex::Common {

inline bool OrdinalLess(std::string_view a, std::string_view b) { return a < b; }

// Sorts `items` stably by the text key `keyOf(item)` gives, keys compared with `less`; every key is
// built before anything moves, so a key that raises leaves `items` as they were.
template <class T, class KeyOf, class Less>
void StableSortByKey(std::vector<T>& items, KeyOf&& keyOf, Less less) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(keyOf(items[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const auto& k : keys) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

// StableSortByKey in ordinal order.
template <class T, class KeyOf>
void StableSortOrdinal(std::vector<T>& items, KeyOf&& keyOf) {
  StableSortByKey(items, std::forward<KeyOf>(keyOf), OrdinalLess);
}

}  // namespace Palvex::Common
