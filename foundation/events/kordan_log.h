// KordanLog: fixed-prefix messages to the engine log. Errors and exceptions written this way
// reach the server through the engine-error forwarding like any other engine log entry.
//
//   Info            information  "Info : "
//   InfoWithPrefix  information  "Palvex Debug Info : "
//   Warning         warning      "Warning : "
//   Error           error        "Error : "
//   Exception       exception    (the exception itself)
#pragma once

#include <exception>
#include <string_view>

namespace Kordan::Common {

class KordanLog {
 public:
  KordanLog() = delete;
  static void Info(std::string_view message);
  static void InfoWithPrefix(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(const std::exception& e);
};

}  // namespace Kordan::Common
