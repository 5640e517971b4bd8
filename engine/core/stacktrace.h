// Stack traces for log entries: captured as raw frames (cheap) where a C++ exception is thrown
// or an entry is logged, and turned into text only when someone reads them.
#pragma once

#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// One frame a line ("function (at file:line)"); symbolised once, on first read. Symbolising reads
// the debug information of the whole binary (tens of megabytes, a fifth of a second the first
// time); AddressText names each frame by its module and offset ("palvex+0x1a2b3c") at almost no
// cost, for reports that a developer symbolises later (llvm-symbolizer --obj=palvex 0x1a2b3c).
class StackTrace {
 public:
  StackTrace() = default;
  StackTrace(std::string text);  // NOLINT: a ready text reads as a trace
  StackTrace(const char* text) : StackTrace(std::string(text)) {}  // NOLINT
  static StackTrace FromFrames(std::vector<void*> frames);

  const std::string& Text() const;
  // Module and offset a line; a trace made from a ready text gives that text.
  const std::string& AddressText() const;
  operator const std::string&() const { return Text(); }  // NOLINT
  bool empty() const;
  size_t find(const std::string& s, size_t pos = 0) const { return Text().find(s, pos); }
  size_t rfind(const std::string& s, size_t pos = std::string::npos) const { return Text().rfind(s, pos); }
  const char* c_str() const { return Text().c_str(); }

 private:
  struct Impl {
    std::vector<void*> frames;
    bool symbolised = false;
    bool addressed = false;
    std::string text;
    std::string addressText;
  };
  std::shared_ptr<Impl> impl_;
};

inline std::ostream& operator<<(std::ostream& os, const StackTrace& t) { return os << t.Text(); }

// The calling thread's stack.
StackTrace CaptureStackTrace(int skipFrames = 0);

// The stack at the point where `e` was thrown, when it is still remembered; otherwise empty.
StackTrace ThrowSiteStackTrace(const std::exception& e);

// The text form of an exception pointer's kind and message, and its throw-site trace.
struct ExceptionText {
  std::string typeName;
  std::string message;
  StackTrace stackTrace;
};
ExceptionText DescribeException(const std::exception_ptr& error);

}  // namespace engine
