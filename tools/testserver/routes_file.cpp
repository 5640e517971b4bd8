#include "tools/testserver/routes_file.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace testserver {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("routes file: " + where + ": " + what);
}

Answer ReadAnswer(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "an answer must be an object");
  Answer a;
  for (const auto& [key, value] : j.items()) {
    if (key == "status") {
      if (!value.is_number_integer()) Fail(where, "\"status\" must be a whole number");
      a.status = value.get<int>();
    } else if (key == "body") {
      a.body = value.is_string() ? value.get<std::string>() : value.dump();
    } else if (key == "content_type") {
      if (!value.is_string()) Fail(where, "\"content_type\" must be text");
      a.contentType = value.get<std::string>();
    } else if (key == "headers") {
      if (!value.is_object()) Fail(where, "\"headers\" must be an object");
      for (const auto& [name, v] : value.items()) {
        if (!v.is_string()) Fail(where, "header \"" + name + "\" must be text");
        a.headers.emplace_back(name, v.get<std::string>());
      }
    } else if (key == "delay") {
      if (!value.is_number() || value.get<double>() < 0) Fail(where, "\"delay\" must be a number of seconds");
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
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) Fail(where, std::string("\"") + key + "\" must be given as text");
  return it->get<std::string>();
}

struct TooDeep {};

}  // namespace

RoutesFile ParseRoutesFile(std::string_view text) {
  // The parser keeps its own stack, but writing a body back out recurses once per level.
  json doc;
  try {
    doc = json::parse(
        text.begin(), text.end(),
        [](int depth, json::parse_event_t event, json&) {
          if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
              depth >= kMaxRoutesDepth) {
            throw TooDeep{};
          }
          return true;
        },
        false);
  } catch (const TooDeep&) {
    Fail("document", "arrays and objects nest deeper than " + std::to_string(kMaxRoutesDepth) + " levels");
  }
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
