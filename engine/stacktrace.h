// Stack traces for log entries: captured where a C++ exception is thrown, symbolised when read.
#pragma once

#include <exception>
#include <string>

namespace engine {

// The calling thread's stack as text, one frame a line ("function (at file:line)").
std::string CaptureStackTrace(int skipFrames = 0);

// The stack at the point where `e` was thrown, when it is still remembered; otherwise empty.
std::string ThrowSiteStackTrace(const std::exception& e);

// The text form of an exception pointer's message and its throw-site trace.
struct ExceptionText {
  std::string typeName;
  std::string message;
  std::string stackTrace;
};
ExceptionText DescribeException(const std::exception_ptr& error);

}  // namespace engine
