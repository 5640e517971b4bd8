#include "engine/platform/json.h"

#include "engine/platform/json_document.h"

#include <simdjson.h>

#include <cstdint>
#include <memory>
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

namespace {

// The document's string buffer holds SIMDJSON_PADDING bytes past the texts it may hold (its size
// is five thirds of the parser's capacity plus that padding), which member names are read into.
static_assert(simdjson::SIMDJSON_PADDING >= kStringReadAhead);

// A parser with the depth bound of Parse: a text that nests deeper is refused.
struct FastParser {
  simdjson::dom::parser parser;
  bool busy = false;
  FastParser() {
    if (parser.allocate(64 * 1024, kMaxDepth) != simdjson::SUCCESS) throw std::bad_alloc();
  }
};

// Texts up to this size are read with the thread's parser, which keeps its buffers for the next
// one; a larger text has a parser of its own, so that the thread does not keep its buffers.
constexpr std::size_t kKeptParserLimit = 4 * 1024 * 1024;

FastParser& ThreadParser() {
  thread_local FastParser parser;
  return parser;
}

// Whether the parser may read the text where it is. It reads up to SIMDJSON_PADDING bytes past a
// text's end, whatever they hold; when those bytes lie on the memory page of the text's last byte
// they can be read (memory is mapped a whole page at a time, and pages are multiples of 4 KB), so
// the text needs no padded copy. Otherwise it is copied into the parser's padded buffer.
bool ReadableInPlace(std::string_view text) {
  constexpr std::uintptr_t kPage = 4096;
  if (text.empty()) return false;
  const auto last = reinterpret_cast<std::uintptr_t>(text.data()) + (text.size() - 1);
  return last / kPage == (last + simdjson::SIMDJSON_PADDING) / kPage;
}

}  // namespace

FastDocument::FastDocument(std::string_view text) {
  // A leading byte-order mark is skipped, as Parse does.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  FastParser* p = &ThreadParser();
  if (p->busy || text.size() > kKeptParserLimit) {
    p = new FastParser();
    owned_ = true;
  }
  p->busy = true;
  parser_ = p;
  // Otherwise the parser reads a padded copy of the text, in a buffer it keeps.
  simdjson::dom::element root;
  if (p->parser.parse(text.data(), text.size(), !ReadableInPlace(text)).get(root) != simdjson::SUCCESS) return;
  tape_.words = p->parser.doc.tape.get();
  tape_.strings = reinterpret_cast<const char*>(p->parser.doc.string_buf.get());
}

FastDocument::~FastDocument() {
  auto* p = static_cast<FastParser*>(parser_);
  if (owned_) {
    delete p;
  } else {
    p->busy = false;
  }
}

std::string PlainText(std::string_view text) { return Dump(Parse(text)); }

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

// The document being written and the arrays and objects open in it, innermost last. A value goes
// into the innermost one (an object's at the member named last), or is the root.
struct Writer::State {
  Json root;
  std::vector<Json*> open;
  std::string key;

  Json& Slot() {
    if (open.empty()) return root;
    Json& into = *open.back();
    if (into.is_array()) {
      into.push_back(nullptr);
      return into.back();
    }
    return into[key];
  }
  void Open(Json value) {
    Json& slot = Slot();
    slot = std::move(value);
    open.push_back(&slot);
  }
};

Writer::Writer() : state_(std::make_unique<State>()) {}
Writer::~Writer() = default;

void Writer::Null() { state_->Slot() = nullptr; }
void Writer::Bool(bool value) { state_->Slot() = value; }
void Writer::Signed(int64_t value) { state_->Slot() = value; }
void Writer::Unsigned(uint64_t value) { state_->Slot() = value; }
void Writer::Number(double value) { state_->Slot() = value; }
void Writer::String(std::string_view value) { state_->Slot() = value; }
void Writer::BeginArray() { state_->Open(Json::array()); }
void Writer::BeginObject() { state_->Open(Json::object()); }
void Writer::End() { state_->open.pop_back(); }
void Writer::Key(const char* name) { state_->key = name; }
std::string Writer::Text() const { return Dump(state_->root); }
Json Writer::TakeDocument() { return std::move(state_->root); }

}  // namespace engine::json
