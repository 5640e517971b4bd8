/*
 * Every logging call ends in Write, which builds one entry and gets it to the main thread: at once
 * when already there, otherwise through the main thread's queue. Deliver then prints the entry and
 * raises the event, in that order. The console level filters only the printing, so subscribers
 * also receive entries the console leaves out. The settings and the event live in one state object
 * behind S().
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

#include "engine/base/exceptions.h"
#include "engine/core/main_thread.h"
#include "engine/core/stacktrace.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  LogLevel console = LogLevel::Info;
  bool timestamps = true;
  Event<const LogEntry&> received;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& S() {
  static LogState s;
  return s;
}

LogLevel LevelOf(LogType t) {
  switch (t) {
    case LogType::Log:
      return LogLevel::Info;
    case LogType::Warning:
      return LogLevel::Warning;
    default:
      return LogLevel::Error;
  }
}

void Print(const LogEntry& e) {
  LogState& s = S();
  // With the console at Warning (2), a Log entry maps to Info (1) and is dropped; None (4) lies
  // above every mapped level, so it silences all.
  if (LevelOf(e.type) < s.console) return;
  std::lock_guard lock(s.mutex);
  if (s.timestamps) {
    std::fprintf(stderr, "[%6d %9.3f] %-9s %s\n", Time::frameCount(), Time::unscaledTime(), LogTypeName(e.type),
                 e.message.c_str());
  } else {
    std::fprintf(stderr, "%-9s %s\n", LogTypeName(e.type), e.message.c_str());
  }
  // Traces are printed only at the Debug level, and never for plain Log entries.
  if (s.console == LogLevel::Debug && !e.stackTrace.empty() && e.type != LogType::Log) {
    std::fprintf(stderr, "%s", e.stackTrace.c_str());
  }
}

void Deliver(const LogEntry& e) {
  Print(e);
  try {
    S().received.Invoke(e);
  } catch (const std::exception& ex) {
    // A subscriber that fails must not loop back into the log.
    std::fprintf(stderr, "log subscriber failed: %s\n", ex.what());
  }
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Log";
}

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") out = LogLevel::Debug;
  else if (text == "info") out = LogLevel::Info;
  else if (text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else if (text == "none") out = LogLevel::None;
  else return false;
  return true;
}

void Log::Write(LogType type, std::string message, StackTrace stackTrace) {
  LogEntry e{type, std::move(message), std::move(stackTrace)};
  if (MainThread::IsCurrent()) {
    Deliver(e);
  } else {
    // The entry is printed when the queue drains, so its prefix shows the frame and time of that
    // moment.
    MainThread::Post([e = std::move(e)] { Deliver(e); });
  }
}

void Log::Info(std::string_view message) { Write(LogType::Log, std::string(message), {}); }

void Log::Warning(std::string_view message) { Write(LogType::Warning, std::string(message), CaptureStackTrace(1)); }

void Log::Error(std::string_view message) { Write(LogType::Error, std::string(message), CaptureStackTrace(1)); }

void Log::Exception(const std::exception& e) {
  StackTrace trace = ThrowSiteStackTrace(e);
  // Without a recorded throw site, the trace of this logging call stands in.
  if (trace.empty()) trace = CaptureStackTrace(1);
  Write(LogType::Exception, std::string(ExceptionTypeName(e)) + ": " + e.what(), std::move(trace));
}

void Log::Exception(const std::exception_ptr& e) {
  ExceptionText t = DescribeException(e);
  Write(LogType::Exception, t.typeName + ": " + t.message, t.stackTrace.empty() ? CaptureStackTrace(1) : t.stackTrace);
}

Event<const LogEntry&>& Log::MessageReceived() { return S().received; }

void Log::SetConsoleLevel(LogLevel level) { S().console = level; }
LogLevel Log::ConsoleLevel() { return S().console; }
void Log::SetConsoleTimestamps(bool on) { S().timestamps = on; }

}  // namespace engine
