#include "engine/platform/json.h"

namespace engine::json {

Json Parse(std::string_view text) {
  try {
    // The parser skips a leading byte-order mark itself.
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonException(std::string("JSON parse error: ") + e.what());
  }
}

std::string Dump(const Json& j) {
  // Invalid UTF-8 in a text is replaced rather than failing the whole write.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json
