#include "engine/platform/json.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::json {

namespace {

// True when arrays and objects in the text nest deeper than `limit` (texts inside strings are
// skipped). Malformed text is left to the parser.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

// The same for a document, walked without recursion.
bool NestsDeeperThan(const Json& root, int limit) {
  std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [j, depth] = stack.back();
    stack.pop_back();
    if (!j->is_structured()) continue;
    if (depth > limit) return true;
    for (const Json& child : *j) {
      if (child.is_structured()) stack.emplace_back(&child, depth + 1);
    }
  }
  return false;
}

}  // namespace

namespace detail {

std::string ErrorText(const nlohmann::json::exception& e) {
  std::string text = e.what();
  // The parser quotes the token it stopped at; that is content of the document, so it goes.
  if (size_t at = text.find("; last read: "); at != std::string::npos) text.erase(at);
  return text;
}

}  // namespace detail

Json Parse(std::string_view text) {
  if (NestsDeeperThan(text, kMaxDepth)) {
    throw JsonException("JSON parse error: the text nests arrays and objects deeper than " + std::to_string(kMaxDepth) +
                        " levels");
  }
  try {
    // The parser skips a leading byte-order mark itself.
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonException("JSON parse error: " + detail::ErrorText(e));
  }
}

Json TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonException&) {
    return Json(Json::value_t::discarded);
  }
}

std::string Dump(const Json& j) {
  // The writer recurses once per level: a deeper document would exhaust the stack.
  if (NestsDeeperThan(j, kMaxDepth)) {
    throw JsonException("JSON write error: the document nests arrays and objects deeper than " +
                        std::to_string(kMaxDepth) + " levels");
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole write.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json
