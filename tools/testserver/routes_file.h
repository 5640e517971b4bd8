// The routes file of palvex-testserver: a JSON document that scripts the fixture server.
//
//   {
//     "prefix": "/api/v1.0/",
//     "routes": [
//       { "method": "GET", "target": "system/get_server_status",
//         "answer": { "status": 200, "body": { "current_status": 1, "seconds_until_completion": 0 } } },
//       { "method": "POST", "target": "account/device_login",
//         "answers": [ { "drop": true }, { "status": 200, "body": "{\"token\":\"t\"}", "delay": 0.5 } ] }
//     ],
//     "fallback": { "status": 404, "body": { "error": "no route" } }
//   }
//
// An answer has "status" (200), "body" (text as is; any other JSON value is sent as its compact
// text), "content_type" ("application/json"), "headers" (an object of names to values), "delay"
// (seconds) and "drop" (false). A route has "answer" or "answers" (given in turn, the last repeats)
// and may have "request_body", an object: the route then answers only the requests whose JSON
// body holds its members (FixtureServer::RouteForBody), before the target's route for any body
// (in a file, whatever the order of the two):
//       { "method": "POST", "target": "asset/open_chest", "request_body": { "owned_chest_id": 301 },
//         "answer": { "status": 200, "body": { "consumed_chest_id": 301 } } }
// Arrays and objects nest at most kMaxRoutesDepth levels.
#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/fixture_server.h"

namespace testserver {

struct RouteSpec {
  std::string method;
  std::string target;
  std::vector<Answer> answers;
  // The members a request's body must hold; none (null) for every body.
  nlohmann::json requestBody;
};

struct RoutesFile {
  std::string prefix = "/";
  std::vector<RouteSpec> routes;
  std::optional<Answer> fallback;
};

inline constexpr int kMaxRoutesDepth = 256;
// An answer's "status" is one of HTTP's three-digit codes.
inline constexpr int kMinStatus = 100;
inline constexpr int kMaxStatus = 599;

// Raised by ParseRoutesFile when `stop` is set part-way.
struct RoutesLoadStopped : std::exception {
  const char* what() const noexcept override { return "the load of the routes was stopped"; }
};

// Raises std::runtime_error naming what is wrong when the text is not a routes file: a status
// outside kMinStatus..kMaxStatus, a delay outside 0..kMaxDelaySeconds, a header name that is not
// an HTTP field name, a header value or content type with a control character among the rest.
// Takes time in proportion to the text; gives up with RoutesLoadStopped soon after `stop` is set.
RoutesFile ParseRoutesFile(std::string_view text, const std::atomic<bool>* stop = nullptr);
void ApplyRoutes(FixtureServer& server, const RoutesFile& routes);

// The value of --port: a whole number from 0 (any free port) to 65535; none otherwise.
std::optional<int> ParsePort(std::string_view text);

}  // namespace testserver
