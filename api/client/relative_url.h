// Filling the placeholders of the clients' relative URLs: plain text substitution, no escaping.
// Integers go in as plain decimal digits (a minus sign when negative, no grouping) and id lists
// as their ids joined with "," without spaces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Palvex::RestClient {

// `url` with every `placeholder` (braces included, "{cycle_number}") replaced by `value`.
inline std::string FillPlaceholder(std::string url, std::string_view placeholder, std::string_view value) {
  for (std::size_t at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, at + value.size())) {
    url.replace(at, placeholder.size(), value);
  }
  return url;
}

inline std::string FillPlaceholder(std::string url, std::string_view placeholder, int32_t value) {
  return FillPlaceholder(std::move(url), placeholder, std::to_string(value));
}

// "31,30,29"; empty for no ids.
inline std::string JoinIds(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) {
    if (!out.empty()) out += ',';
    out += std::to_string(id);
  }
  return out;
}

}  // namespace Palvex::RestClient
