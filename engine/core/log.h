// The engine log: entries of a kind, a message and a stack trace, printed to the console
// (above a chosen level) and delivered to subscribers on the main thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/stacktrace.h"

namespace engine {

// The kinds, numbered as the engine the game was written for numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType type);

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  StackTrace stackTrace;
};

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };
// "debug", "info", "warning", "error", "none"; false when the text is none of them.
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // An exception entry: "<Kind>: <message>" with the stack where it was thrown.
  static void Exception(const std::exception& e);
  static void Exception(const std::exception_ptr& e);
  static void Write(LogType type, std::string message, StackTrace stackTrace);

  // Raised on the main thread for every entry, in order.
  static Event<const LogEntry&>& MessageReceived();

  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  // A prefix that tells when an entry was written (frame and game time), shown on the console.
  static void SetConsoleTimestamps(bool on);
};

}  // namespace engine
