#include "engine/platform/json.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::json {

namespace {

// The parser's document builder, counting how deep arrays and objects nest: past the limit it
// stops the parse (the parser keeps its own stack, so only the depth needs a bound).
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit BoundedBuilder(Json& out) : json_sax_dom_parser(out, true) {}
  bool tooDeep = false;

  bool start_object(std::size_t elements) { return Enter() && json_sax_dom_parser::start_object(elements); }
  bool end_object() {
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool start_array(std::size_t elements) { return Enter() && json_sax_dom_parser::start_array(elements); }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }

 private:
  bool Enter() {
    if (++depth_ <= kMaxDepth) return true;
    tooDeep = true;
    return false;
  }
  int depth_ = 0;
};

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
  Json out;
  BoundedBuilder builder(out);
  try {
    // The parser skips a leading byte-order mark itself.
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    throw JsonException("JSON parse error: " + detail::ErrorText(e));
  }
  if (builder.tooDeep) {
    throw JsonException("JSON parse error: the text nests arrays and objects deeper than " + std::to_string(kMaxDepth) +
                        " levels");
  }
  return out;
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
