// The simple name of a C++ type as error messages show it: no namespaces and no template
// arguments ("AudioManager" for Palvex::Audio::AudioManager).
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Kordan::Common {

namespace detail {
// Demangles a type's mangled name and strips it down to its simple name.
std::string SimpleTypeNameOf(const std::type_info& type);
// Strips an already readable name ("a::b::Foo<int>" gives "Foo").
std::string SimpleTypeNameFromQualified(std::string_view qualified);
}  // namespace detail

template <class T>
const std::string& SimpleTypeName() {
  static const std::string name = detail::SimpleTypeNameOf(typeid(T));
  return name;
}

}  // namespace Kordan::Common
