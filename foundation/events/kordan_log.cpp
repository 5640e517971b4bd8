/*
 * Builds each text message as its prefix followed by the caller's text and hands it to the engine
 * log at the matching severity; exceptions go through unchanged.
 */
#include "foundation/events/kordan_log.h"

#include <string>

#include "engine/core/log.h"

namespace Kordan::Common {

namespace {
// Appending uses the view's own length, so the message needs no terminating null.
std::string Prefixed(const char* prefix, std::string_view message) {
  std::string text(prefix);
  text.append(message);
  return text;
}
}  // namespace

void KordanLog::Info(std::string_view message) { engine::Log::Info(Prefixed("Info : ", message)); }
void KordanLog::InfoWithPrefix(std::string_view message) {
  engine::Log::Info(Prefixed("Palvex Debug Info : ", message));
}
void KordanLog::Warning(std::string_view message) { engine::Log::Warning(Prefixed("Warning : ", message)); }
void KordanLog::Error(std::string_view message) { engine::Log::Error(Prefixed("Error : ", message)); }
void KordanLog::Exception(const std::exception& e) { engine::Log::Exception(e); }

}  // namespace Kordan::Common
