// The two steps every cost rule shares (hero, skill and gear level-ups, star-ups, combines, the
// player's experience):
//  - range lookup: the first row, in file order, whose inclusive range holds the value reached;
//    IndexOutOfRangeException when none does;
//  - amounts: each resource of the row, in order, with its formula evaluated over one variable and
//    cut toward zero to int32, through a 32-bit float first unless the rule says otherwise.
// A computed cost holds the needed amounts as positive numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "foundation/common/resource.h"

namespace Palvex::GameData::Costs {

template <class Row, class Bound>
const Row& RowInRange(const std::vector<Row>& rows, int32_t reach, Bound Row::*min, Bound Row::*max) {
  for (const Row& row : rows) {
    if (row.*min <= reach && reach <= row.*max) return row;
  }
  throw engine::IndexOutOfRangeException();
}

enum class Truncation {
  // Narrowed to a 32-bit float, then cut (the level-up and star-up costs, experience).
  ThroughFloat,
  // Cut straight from the double (the combine costs).
  Direct,
};

inline int32_t Truncate(double value, Truncation truncation) {
  return truncation == Truncation::ThroughFloat ? Common::TruncateToInt32ThroughFloat(value)
                                                : Common::TruncateToInt32(value);
}

// One Resource per entry of `entries`, in order: its kind and sub-kind, and `formula` of the
// entry evaluated with `variable` = `value`.
template <class Entry>
std::vector<Data::Resource> Amounts(const std::vector<Entry>& entries, std::string Entry::*formula,
                                    std::string_view variable, int32_t value,
                                    Truncation truncation = Truncation::ThroughFloat) {
  std::vector<Data::Resource> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) {
    const double amount = Common::Helper::EvaluationString(e.*formula, {{variable, static_cast<double>(value)}});
    out.push_back({e.ResourceId, e.ResourceSubtypeId, Truncate(amount, truncation)});
  }
  return out;
}

}  // namespace Palvex::GameData::Costs
