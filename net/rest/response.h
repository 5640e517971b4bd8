// The typed result of one server call and the body of a failed one.
//
//  - `Response<T>`: `HttpStatusCode` (0 no connection, 408 time-out, else the server's status),
//    `Error` (present exactly when the status is not 200) and `Data` (the parsed body; meaningful
//    only on 200 with a non-empty body, otherwise T's empty value). Failed calls are results, not
//    exceptions.
//  - T's empty value is an all-default record. A record type whose absence is "no record at all"
//    declares so by specialising `IsReferenceRecord`; its `Data` is then an optional that stays
//    empty. The specialisation must be visible wherever `Response<T>` of that type is used (the
//    game's are in net/client/reference_records.h, which the base client includes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/platform/json.h"

namespace Kordan::RestClient {

struct ErrorResponse {
  // Always the status of the exchange, whatever the body says.
  int32_t httpStatusCode = 0;
  // The server's error class.
  std::string type;
  // The server's error code (100 to 272); 0 when the body is not a readable error record.
  int32_t code = 0;
  // The text shown to the player for status 400.
  std::string message;
  PALVEX_JSON_FIELDS(ErrorResponse, httpStatusCode, type, code, message)
};

template <class T>
struct IsReferenceRecord : std::false_type {};

template <class T>
struct Response {
  using DataType = std::conditional_t<IsReferenceRecord<T>::value, std::optional<T>, T>;

  int32_t HttpStatusCode = 0;
  std::optional<ErrorResponse> Error;
  DataType Data{};
};

}  // namespace Kordan::RestClient
