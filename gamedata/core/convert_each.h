// Converting arrays element by element: a new array of the source's length whose element i is
// the explicit conversion of source element i, in order; the source is left as it is.
#pragma once

#include <memory>
#include <vector>

namespace Palvex::GameData {

template <class Out, class In>
std::vector<Out> ConvertEach(const std::vector<In>& items) {
  std::vector<Out> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(static_cast<Out>(item));
  return out;
}

// The same, each element made a new shared object (the records the managers share).
template <class Out, class In>
std::vector<std::shared_ptr<Out>> ConvertEachShared(const std::vector<In>& items) {
  std::vector<std::shared_ptr<Out>> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(std::make_shared<Out>(static_cast<Out>(item)));
  return out;
}

}  // namespace Palvex::GameData
