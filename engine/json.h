// JSON records: a record lists its fields once, in declared order, and gets reading and writing
// with the rules the game's data and server messages follow:
//
//  - writing is compact, members in declared order, a derived record's base fields first;
//  - a member missing from the text (or null) leaves the field at its initial value; unknown
//    members are ignored; text that does not parse, or a member of the wrong kind, raises
//    JsonException;
//  - enumerations travel as numbers (unless the enumeration declares names for the wire);
//  - 32-bit floats are written in their shortest form (0.1f as 0.1);
//  - fields whose types are not serialisable records (dictionaries, and types that declare
//    themselves NotSerialized) are never written nor read;
//  - `std::optional` tells absent from empty: an absent value reads as nullopt and is written as null.
//
//   struct Reward {
//     int32_t resource_id = 0;
//     std::vector<Item> items;
//     PALVEX_JSON_FIELDS(Reward, resource_id, items)
//   };
//   struct Bigger : Reward {
//     bool extra = false;
//     PALVEX_JSON_FIELDS_DERIVED(Bigger, Reward, extra)
//   };
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/exceptions.h"

namespace engine::json {

using Json = nlohmann::ordered_json;

// Raised for text that does not parse or does not have the record's shape.
class JsonException : public ArgumentException {
 public:
  explicit JsonException(const std::string& message) : ArgumentException(message) {}
  const char* TypeName() const override { return "ArgumentException"; }
};

// Types that the writer skips and the reader ignores.
template <class T>
struct NotSerialized : std::false_type {};
template <class K, class V, class C, class A>
struct NotSerialized<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct NotSerialized<std::unordered_map<K, V, H, E, A>> : std::true_type {};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The shortest decimal form of a float, as a double that prints the same way.
inline double ShortestFloat(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

[[noreturn]] inline void WrongShape(const char* field, const char* expected, const Json& got) {
  throw JsonException(std::string("JSON member '") + field + "' should be " + expected + " but is " + got.type_name());
}

template <class T>
Json ToValue(const T& v);

template <class T>
void FromValue(const Json& j, T& out, const char* field);

template <class T>
Json ToValue(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return Json(ShortestFloat(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? ToValue(*v) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ToValue(e));
    return a;
  } else {
    return Json(v);
  }
}

template <class T>
void FromValue(const Json& j, T& out, const char* field) {
  if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      FromValue(j, inner, field);
      out = std::move(inner);
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) WrongShape(field, "a boolean", j);
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_number_integer()) {
      out = static_cast<T>(j.get<std::underlying_type_t<T>>());
    } else {
      try {
        out = j.get<T>();
      } catch (const nlohmann::json::exception&) {
        WrongShape(field, "a number", j);
      }
    }
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number()) WrongShape(field, "a number", j);
    if (j.is_number_float()) {
      out = static_cast<T>(j.get<double>());
    } else {
      out = j.get<T>();
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) WrongShape(field, "a number", j);
    out = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) WrongShape(field, "a string", j);
    out = j.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) WrongShape(field, "an array", j);
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type item{};
      FromValue(e, item, field);
      out.push_back(std::move(item));
    }
  } else {
    if (!j.is_object()) WrongShape(field, "an object", j);
    from_json(j, out);
  }
}

template <class T>
void WriteField(Json& j, const char* name, const T& v) {
  if constexpr (!NotSerialized<T>::value) j[name] = ToValue(v);
}

template <class T>
void ReadField(const Json& j, const char* name, T& v) {
  if constexpr (!NotSerialized<T>::value) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_null() && !IsOptional<T>::value) return;
    FromValue(*it, v, name);
  }
}

inline void RequireObject(const Json& j, const char* type) {
  if (!j.is_object()) throw JsonException(std::string("JSON for ") + type + " should be an object but is " + j.type_name());
}

}  // namespace detail

// Parses text; raises JsonException when it is not JSON.
Json Parse(std::string_view text);
// Compact text of a document.
std::string Dump(const Json& j);

template <class T>
std::string ToJson(const T& value) {
  return Dump(detail::ToValue(value));
}

// Reads `text` into a fresh record of type T (fields missing from the text keep their initial values).
template <class T>
T FromJson(std::string_view text) {
  Json j = Parse(text);
  T out{};
  detail::FromValue(j, out, "(root)");
  return out;
}

// Reads `text` over an existing record: members present overwrite, others stay.
template <class T>
void FromJsonOverwrite(std::string_view text, T& into) {
  Json j = Parse(text);
  detail::FromValue(j, into, "(root)");
}

}  // namespace engine::json

#define PALVEX_JSON_WRITE_ONE(field) ::engine::json::detail::WriteField(j_, #field, v_.field);
#define PALVEX_JSON_READ_ONE(field) ::engine::json::detail::ReadField(j_, #field, v_.field);

// The record functions are templates over the document type (always Json), so that a header
// full of records costs only its parsing: the field code is instantiated in the files that read
// or write the record, not in every file that includes it.
#define PALVEX_JSON_FRIEND_ template <class J_> requires ::std::is_same_v<J_, ::engine::json::Json> friend

// Inside a record's body: the record's fields in declared order.
#define PALVEX_JSON_FIELDS(Type, ...)                                                   \
  PALVEX_JSON_FRIEND_ void to_json(J_& j_, const Type& v_) {                            \
    j_ = J_::object();                                                                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_WRITE_ONE, __VA_ARGS__))        \
  }                                                                                     \
  PALVEX_JSON_FRIEND_ void from_json(const J_& j_, Type& v_) {                          \
    ::engine::json::detail::RequireObject(j_, #Type);                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_READ_ONE, __VA_ARGS__))         \
  }

// Inside a derived record's body: the base's fields come first, then these.
#define PALVEX_JSON_FIELDS_DERIVED(Type, Base, ...)                                     \
  PALVEX_JSON_FRIEND_ void to_json(J_& j_, const Type& v_) {                            \
    to_json(j_, static_cast<const Base&>(v_));                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_WRITE_ONE, __VA_ARGS__))        \
  }                                                                                     \
  PALVEX_JSON_FRIEND_ void from_json(const J_& j_, Type& v_) {                          \
    from_json(j_, static_cast<Base&>(v_));                                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_READ_ONE, __VA_ARGS__))         \
  }

// A record without fields.
#define PALVEX_JSON_EMPTY(Type)                                                          \
  PALVEX_JSON_FRIEND_ void to_json(J_& j_, const Type&) { j_ = J_::object(); }           \
  PALVEX_JSON_FRIEND_ void from_json(const J_& j_, Type&) { ::engine::json::detail::RequireObject(j_, #Type); }
