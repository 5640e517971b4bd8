// Converting arrays element by element: a new array of the source's length whose element i is
// the explicit conversion of source element i, in order; the source is left as it is.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace Palvex::GameData {

// A new list whose element i is `convert` of source element i.
template <class In, class Convert>
auto MapEach(const std::vector<In>& items, Convert convert) {
  std::vector<std::decay_t<decltype(convert(items.front()))>> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(convert(item));
  return out;
}

template <class Out, class In>
std::vector<Out> ConvertEach(const std::vector<In>& items) {
  return MapEach(items, [](const In& item) { return static_cast<Out>(item); });
}

// The same, each element made a new shared object (the records the managers share).
template <class Out, class In>
std::vector<std::shared_ptr<Out>> ConvertEachShared(const std::vector<In>& items) {
  return MapEach(items, [](const In& item) { return std::make_shared<Out>(static_cast<Out>(item)); });
}

}  // namespace Palvex::GameData
