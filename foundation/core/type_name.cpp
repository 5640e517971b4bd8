#include "foundation/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kordan::Common::detail {

std::string SimpleTypeNameFromQualified(std::string_view qualified) {
  // Keep what follows the last "::" outside template brackets and parentheses, then cut its
  // template arguments: "a::Outer<b::X>::Inner" gives "Inner", "(anonymous namespace)::Foo<int>"
  // gives "Foo".
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < qualified.size(); ++i) {
    char c = qualified[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') start = i + 2;
  }
  std::string_view last = qualified.substr(start);
  size_t bracket = last.find('<');
  return std::string(bracket == std::string_view::npos ? last : last.substr(0, bracket));
}

std::string SimpleTypeNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return SimpleTypeNameFromQualified(status == 0 && readable ? readable.get() : type.name());
}

}  // namespace Kordan::Common::detail
