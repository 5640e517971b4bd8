// The record of a reply whose absence is no record at all (net/client/reference_records.h): a 200
// answer without a body carries nothing to apply, which fails the call with
// NullReferenceException before anything has changed.
#pragma once

#include <optional>

#include "engine/base/exceptions.h"

namespace Palvex::RestClient {

template <class T>
T& RequireRecord(std::optional<T>& data) {
  if (!data) throw engine::NullReferenceException();
  return *data;
}

}  // namespace Palvex::RestClient
