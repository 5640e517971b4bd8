#include "tools/testserver/routes_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace testserver {

namespace {

using nlohmann::json;

// HTTP's field names are tokens: one or more of these characters.
bool IsFieldName(std::string_view name) {
  constexpr std::string_view kSigns = "!#$%&'*+-.^_`|~";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kSigns.find(c) != std::string_view::npos;
  });
}

// A field's value: anything but control characters (a tab aside), which would end the header or
// the head early.
bool IsFieldValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7f;
  });
}

// The deepest nesting of arrays and objects in a JSON text (strings skipped): one pass, so that a
// document too deep is refused before it is parsed.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The characters of a text for the parser, which look at the stop request every 64 KiB read.
struct StoppableChars {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  const std::atomic<bool>* stop;

  reference operator*() const { return *at; }
  StoppableChars& operator++() {
    ++at;
    if ((reinterpret_cast<std::uintptr_t>(at) & 0xffff) == 0 && stop && stop->load(std::memory_order_relaxed)) {
      throw RoutesLoadStopped();
    }
    return *this;
  }
  bool operator==(const StoppableChars& other) const { return at == other.at; }
  bool operator!=(const StoppableChars& other) const { return at != other.at; }
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("routes file: " + where + ": " + what);
}

Answer ReadAnswer(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "an answer must be an object");
  Answer a;
  for (const auto& [key, value] : j.items()) {
    if (key == "status") {
      // (Read whole: a larger number must not wrap into another status.)
      if (!value.is_number_integer() || value.get<int64_t>() < kMinStatus || value.get<int64_t>() > kMaxStatus ||
          (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kMaxStatus))) {
        Fail(where, "\"status\" must be a whole number from " + std::to_string(kMinStatus) + " to " +
                        std::to_string(kMaxStatus) + ", not " + value.dump());
      }
      a.status = value.get<int>();
    } else if (key == "body") {
      a.body = value.is_string() ? value.get<std::string>() : value.dump();
    } else if (key == "content_type") {
      if (!value.is_string() || !IsFieldValue(value.get<std::string>())) {
        Fail(where, "\"content_type\" must be text without control characters");
      }
      a.contentType = value.get<std::string>();
    } else if (key == "headers") {
      if (!value.is_object()) Fail(where, "\"headers\" must be an object");
      for (const auto& [name, v] : value.items()) {
        if (!IsFieldName(name)) {
          Fail(where, "header name " + json(name).dump() +
                          " is not a field name (letters, digits and !#$%&'*+-.^_`|~, nothing else)");
        }
        if (!v.is_string()) Fail(where, "header \"" + name + "\" must be text");
        if (!IsFieldValue(v.get<std::string>())) {
          Fail(where, "header \"" + name + "\" holds a line break or another control character");
        }
        a.headers.emplace_back(name, v.get<std::string>());
      }
    } else if (key == "delay") {
      if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= kMaxDelaySeconds)) {
        Fail(where, "\"delay\" must be a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxDelaySeconds)) + ", not " + value.dump());
      }
      a.delaySeconds = value.get<double>();
    } else if (key == "drop") {
      if (!value.is_boolean()) Fail(where, "\"drop\" must be true or false");
      a.drop = value.get<bool>();
    } else {
      Fail(where, "unknown member \"" + key + "\"");
    }
  }
  return a;
}

std::string ReadText(const json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
    Fail(where, std::string("\"") + key + "\" must be given as text");
  return it->get<std::string>();
}

}  // namespace

RoutesFile ParseRoutesFile(std::string_view text, const std::atomic<bool>* stop) {
  // The parser keeps its own stack, but writing a body back out recurses once per level. (The
  // depth is found by a pass of its own: the parser's callback form rescans a parent's members at
  // the end of each child, which makes a long list of routes cost its length squared.)
  if (NestingDepth(text) > kMaxRoutesDepth) {
    Fail("document", "arrays and objects nest deeper than " + std::to_string(kMaxRoutesDepth) + " levels");
  }
  auto stopped = [&] {
    if (stop && stop->load(std::memory_order_relaxed)) throw RoutesLoadStopped();
  };
  stopped();
  json doc =
      json::parse(StoppableChars{text.data(), stop}, StoppableChars{text.data() + text.size(), stop}, nullptr, false);
  if (doc.is_discarded()) Fail("document", "not valid JSON");
  if (!doc.is_object()) Fail("document", "must be an object");
  RoutesFile out;
  if (auto it = doc.find("prefix"); it != doc.end()) {
    if (!it->is_string()) Fail("document", "\"prefix\" must be text");
    out.prefix = it->get<std::string>();
  }
  if (auto it = doc.find("fallback"); it != doc.end()) out.fallback = ReadAnswer(*it, "fallback");
  auto routes = doc.find("routes");
  if (routes == doc.end() || !routes->is_array()) Fail("document", "\"routes\" must be an array");
  for (size_t i = 0; i < routes->size(); ++i) {
    if (i % 1024 == 0) stopped();
    const json& r = (*routes)[i];
    std::string where = "route " + std::to_string(i);
    if (!r.is_object()) Fail(where, "must be an object");
    RouteSpec route;
    route.method = ReadText(r, "method", where);
    route.target = ReadText(r, "target", where);
    where += " (" + route.method + " " + route.target + ")";
    if (auto body = r.find("request_body"); body != r.end()) {
      if (!body->is_object()) Fail(where, "\"request_body\" must be an object");
      route.requestBody = *body;
    }
    auto one = r.find("answer");
    auto many = r.find("answers");
    if ((one == r.end()) == (many == r.end())) Fail(where, "give either \"answer\" or \"answers\"");
    if (one != r.end()) {
      route.answers.push_back(ReadAnswer(*one, where));
    } else {
      if (!many->is_array() || many->empty()) Fail(where, "\"answers\" must be a non-empty array");
      for (const auto& a : *many) route.answers.push_back(ReadAnswer(a, where));
    }
    out.routes.push_back(std::move(route));
  }
  return out;
}

std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
  return port;
}

void ApplyRoutes(FixtureServer& server, const RoutesFile& routes) {
  // The routes for any body first: scripting one drops the target's routes for bodies.
  for (const auto& r : routes.routes) {
    if (r.requestBody.is_null()) server.Route(r.method, r.target, r.answers);
  }
  for (const auto& r : routes.routes) {
    if (!r.requestBody.is_null()) server.RouteForBody(r.method, r.target, r.requestBody, r.answers);
  }
  if (routes.fallback) server.SetFallback(*routes.fallback);
}

}  // namespace testserver
