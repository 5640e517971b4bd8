// The outcome of one HTTP exchange as the studio's REST library hands it on, and one outgoing
// request header.
//
// RawResponse::Create derives the one status the rest of the client acts on:
//   - an exchange that ended in a connection error (no answer, a broken answer, a time-out) is
//     408 when the platform gave up waiting ("Request timeout") and 0 otherwise, also when a
//     response code had already arrived before the answer broke off: a cut-off answer is never
//     taken for the server's word, so a truncated 200 never reads as game data;
//   - an answer whose body could not be taken in whole (larger than the build setting
//     "http_max_reply_bytes", a broken encoding) is 0 without a body, whatever its status line
//     said: what arrived of it is never read as the server's word, so a 200 cut at the limit does
//     not read as an empty record;
//   - any other finished exchange (success, an HTTP error status) carries the server's response
//     code and the body text;
//   - an exchange that has not finished stays at 0 without a body.
// The body is absent after a connection error or a body not taken in, and for the exchanges that collect none (DELETE,
// HEAD). `RawResponseCode`, `RawResult` and `RawError` keep the platform's own report.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/http.h"

namespace Kordan::RestClient {

struct RequestHeader {
  std::string Key;
  std::string Value;
};

struct RawResponse {
  // 0: no answer; 408: time-out; otherwise the server's status.
  int32_t HttpStatusCode = 0;
  // The response code exactly as the platform reported it.
  int64_t RawResponseCode = 0;
  // The name of the platform's result kind ("Success", "ConnectionError", ...).
  std::string RawResult;
  std::optional<std::string> RawError;
  // The body text (UTF-8); absent after a connection error or a body not taken in.
  std::optional<std::string> RawData;
  // Response headers: never filled.
  std::optional<std::map<std::string, std::string>> Headers;

  // The outcome of a finished platform exchange (see above); the body and error text are moved
  // from `request`.
  static RawResponse Create(engine::HttpResponse request);
};

}  // namespace Kordan::RestClient
