// The error kinds that game code raises and catches, with the names and messages of the
// managed runtime the game was written for, so that logs and reports read the same.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The kind's name as it appears in a log entry ("InvalidOperationException: ...").
  virtual const char* TypeName() const { return "Exception"; }
  std::string Message() const { return what(); }
};

#define ENGINE_EXCEPTION(Name, Base, DefaultMessage)                          \
  class Name : public Base {                                                \
   public:                                                                  \
    Name() : Base(DefaultMessage) {}                                        \
    explicit Name(const std::string& message) : Base(message) {}           \
    const char* TypeName() const override { return #Name; }                 \
  };

ENGINE_EXCEPTION(SystemException, Exception, "System error.")
ENGINE_EXCEPTION(NullReferenceException, SystemException, "Object reference not set to an instance of an object.")
ENGINE_EXCEPTION(InvalidOperationException, SystemException, "Operation is not valid due to the current state of the object.")
ENGINE_EXCEPTION(KeyNotFoundException, SystemException, "The given key was not present in the dictionary.")
ENGINE_EXCEPTION(IndexOutOfRangeException, SystemException, "Index was outside the bounds of the array.")
ENGINE_EXCEPTION(NotImplementedException, SystemException, "The method or operation is not implemented.")
ENGINE_EXCEPTION(NotSupportedException, SystemException, "Specified method is not supported.")
ENGINE_EXCEPTION(FormatException, SystemException, "One of the identified items was in an invalid format.")
ENGINE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.")
ENGINE_EXCEPTION(OverflowException, SystemException, "Arithmetic operation resulted in an overflow.")
ENGINE_EXCEPTION(IOException, SystemException, "I/O error occurred.")
ENGINE_EXCEPTION(OperationCanceledException, SystemException, "The operation was canceled.")
ENGINE_EXCEPTION(TaskCanceledException, OperationCanceledException, "A task was canceled.")
// A handle to an engine object that has been destroyed was used.
ENGINE_EXCEPTION(MissingReferenceException, SystemException, "The object you are trying to access has been destroyed.")

#undef ENGINE_EXCEPTION

class ArgumentException : public SystemException {
 public:
  ArgumentException() : SystemException("Value does not fall within the expected range.") {}
  explicit ArgumentException(const std::string& message) : SystemException(message) {}
  ArgumentException(const std::string& message, std::string paramName)
      : SystemException(WithParam(message, paramName)), paramName_(std::move(paramName)) {}
  const char* TypeName() const override { return "ArgumentException"; }
  const std::string& ParamName() const { return paramName_; }

 protected:
  static std::string WithParam(const std::string& message, const std::string& paramName) {
    return paramName.empty() ? message : message + " (Parameter '" + paramName + "')";
  }

 private:
  std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
 public:
  // The parameter's name, as the runtime's constructor takes it.
  explicit ArgumentNullException(const std::string& paramName)
      : ArgumentException("Value cannot be null.", paramName) {}
  ArgumentNullException(const std::string& paramName, const std::string& message)
      : ArgumentException(message, paramName) {}
  const char* TypeName() const override { return "ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(const std::string& paramName)
      : ArgumentException("Specified argument was out of the range of valid values.", paramName) {}
  ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
      : ArgumentException(message, paramName) {}
  const char* TypeName() const override { return "ArgumentOutOfRangeException"; }
};

// The kind name of any exception: ours report their own, others read as the C++ type's kind.
const char* ExceptionTypeName(const std::exception& e);

}  // namespace engine
