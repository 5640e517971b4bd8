// HttpException: turns a failed server call that a sequence cannot do without into an exception
// that carries the server's ErrorResponse (the start-up loaders throw it).
//
//   if (response.HttpStatusCode != 200) throw Palvex::Extension::HttpException(response.Error);
//
// A missing error record is refused with engine::ArgumentNullException naming "error".
#pragma once

#include <optional>

#include "engine/base/exceptions.h"
#include "net/rest/response.h"

namespace Palvex::Extension {

class HttpException : public engine::Exception {
 public:
  explicit HttpException(const std::optional<Kordan::RestClient::ErrorResponse>& error)
      : engine::Exception("Exception of type 'HttpException' was thrown."), Error(Checked(error)) {}
  const char* TypeName() const override { return "HttpException"; }

  Kordan::RestClient::ErrorResponse Error;

 private:
  static Kordan::RestClient::ErrorResponse Checked(const std::optional<Kordan::RestClient::ErrorResponse>& error) {
    if (!error) throw engine::ArgumentNullException("error");
    return *error;
  }
};

}  // namespace Palvex::Extension
