// JSON records: a record lists its fields once, in declared order, and gets reading and writing
// with the rules the game's data and server messages follow:
//
//  - writing is compact, members in declared order, a derived record's base fields first;
//  - a member missing from the text (or null) leaves the field at its initial value; unknown
//    members are ignored; a null element of a list reads as an element with its initial value;
//  - text that does not parse, or a member of the wrong kind, raises JsonException: a text where
//    a number belongs, a fraction (1.5) or a number out of range (3000000000) for an integer;
//    whole numbers written with a fraction part (2.0) are read; the error names the member and
//    what is wrong with it, never the content (a damaged file may hold a token);
//  - arrays and objects nest at most kMaxDepth levels, on reading and on writing;
//  - enumerations travel as numbers, unless the enumeration declares names for the wire
//    (PALVEX_JSON_ENUM_NAMES): then as its member names, and a name it lacks is an error;
//  - 32-bit floats are written in their shortest form (0.1f as 0.1, 3.0f as 3.0, 1e20f as
//    1e+20); non-finite values are written as null;
//  - fields whose types are not serialisable records (dictionaries, and types that declare
//    PALVEX_JSON_NOT_SERIALIZED, and lists or optionals of those) are never written nor read;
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

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/exceptions.h"

namespace engine::json {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that Parse reads and Dump writes.
inline constexpr int kMaxDepth = 256;

// Raised for text that does not parse or does not have the record's shape.
class JsonException : public ArgumentException {
 public:
  explicit JsonException(const std::string& message) : ArgumentException(message) {}
  const char* TypeName() const override { return "ArgumentException"; }
};

// Types that the writer skips and the reader ignores: dictionaries, and types that declare
// PALVEX_JSON_NOT_SERIALIZED (or specialise this trait).
template <class T, class = void>
struct NotSerialized : std::false_type {};
template <class T>
struct NotSerialized<T, std::void_t<typename T::JsonNotSerialized>> : std::true_type {};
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
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A field is skipped when its type, or the element type of its list or optional, is not serialised.
template <class T>
struct Skipped : NotSerialized<T> {};
template <class T, class A>
struct Skipped<std::vector<T, A>> : Skipped<T> {};
template <class T, std::size_t N>
struct Skipped<std::array<T, N>> : Skipped<T> {};
template <class T>
struct Skipped<std::optional<T>> : Skipped<T> {};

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

[[noreturn]] inline void OutOfRange(const char* field, const char* type, const Json&) {
  throw JsonException(std::string("JSON member '") + field + "' holds a number that does not fit " + type);
}

// The parser's error text without the part of the document it quotes.
std::string ErrorText(const nlohmann::json::exception& e);

template <class I>
constexpr const char* IntegerLabel() {
  constexpr bool s = std::is_signed_v<I>;
  switch (sizeof(I)) {
    case 1: return s ? "an 8-bit integer" : "an unsigned 8-bit integer";
    case 2: return s ? "a 16-bit integer" : "an unsigned 16-bit integer";
    case 4: return s ? "a 32-bit integer" : "an unsigned 32-bit integer";
    default: return s ? "a 64-bit integer" : "an unsigned 64-bit integer";
  }
}

// A JSON number as an integer of type I: whole numbers only (1.0 is 1), within I's range.
template <class I>
I ReadInteger(const Json& j, const char* field, const char* type) {
  using Limits = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(Limits::max())) OutOfRange(field, type, j);
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto i = j.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) OutOfRange(field, type, j);
    } else {
      if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) OutOfRange(field, type, j);
    }
    return static_cast<I>(i);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (d != std::trunc(d)) WrongShape(field, "a whole number", j);
    // The bounds are powers of two (or next to them), so the comparisons are exact.
    if (!(d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0)) {
      OutOfRange(field, type, j);
    }
    return static_cast<I>(d);
  }
  WrongShape(field, "a number", j);
}

template <class T>
Json ToValue(const T& v);

template <class T>
void FromValue(const Json& j, T& out, const char* field);

template <class T>
void ReadElement(const Json& e, T& item, const char* field, std::size_t index);

template <class T>
Json ToValue(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return Json(ShortestFloat(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? ToValue(*v) : Json(nullptr);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ToValue(e));
    return a;
  } else if constexpr (std::is_enum_v<T>) {
    Json out(v);
    // An enumeration with wire names writes its number for a value that has no name.
    if (out.is_string() && out.template get<T>() != v) return Json(static_cast<std::underlying_type_t<T>>(v));
    return out;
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
    using U = std::underlying_type_t<T>;
    if (j.is_number()) {
      out = static_cast<T>(ReadInteger<U>(j, field, "the enumeration"));
    } else if (j.is_string()) {
      // Only an enumeration that declares wire names reads texts, and only its own names (the
      // names' reader falls back to the first name for any other text: that is an error here).
      T value{};
      try {
        value = j.get<T>();
      } catch (const nlohmann::json::exception&) {
        WrongShape(field, "a number", j);
      }
      constexpr bool lenient = requires { PalvexJsonLenientEnum(static_cast<T*>(nullptr)); };
      if (!lenient && Json(value) != j) {
        throw JsonException(std::string("JSON member '") + field + "' holds a text that is no name of the enumeration");
      }
      out = value;
    } else {
      WrongShape(field, "a number", j);
    }
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(j, field, IntegerLabel<T>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) WrongShape(field, "a number", j);
    double d = j.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // Beyond the float range the value becomes an infinity, as the runtime's parser gives.
      constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
      if (d > kMax || d < -kMax) {
        // Past the largest float by half a unit in the last place or more: infinite; closer: the largest.
        constexpr double kEdge = 3.4028235677973366e38;
        const float big = std::fabs(d) >= kEdge ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
        out = d > 0 ? big : -big;
        return;
      }
    }
    out = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) WrongShape(field, "a string", j);
    out = j.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) WrongShape(field, "an array", j);
    out.clear();
    out.reserve(j.size());
    std::size_t index = 0;
    for (const auto& e : j) {
      typename T::value_type item{};
      // A null element is an element with its initial value.
      if (!e.is_null()) ReadElement(e, item, field, index);
      out.push_back(std::move(item));
      ++index;
    }
  } else if constexpr (IsArray<T>::value) {
    if (!j.is_array()) WrongShape(field, "an array", j);
    if (j.size() != out.size()) {
      throw JsonException(std::string("JSON member '") + field + "' should hold " + std::to_string(out.size()) +
                          " elements but holds " + std::to_string(j.size()));
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = typename T::value_type{};
      if (!j[i].is_null()) ReadElement(j[i], out[i], field, i);
    }
  } else {
    if (!j.is_object()) WrongShape(field, "an object", j);
    from_json(j, out);
  }
}

// One element of a list; an error names the element.
template <class T>
void ReadElement(const Json& e, T& item, const char* field, std::size_t index) {
  try {
    FromValue(e, item, field);
  } catch (const JsonException& ex) {
    throw JsonException(std::string(ex.what()) + " (element " + std::to_string(index) + " of '" + field + "')");
  }
}

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// The zero value of a field: numbers, booleans and enumerations 0, texts, lists and dictionaries
// empty, optionals absent, fixed arrays element by element, records field by field; other types
// that are not serialised take their default.
template <class T>
void ZeroValue(T& v) {
  if constexpr (IsOptional<T>::value) {
    v.reset();
  } else if constexpr (IsVector<T>::value || IsMap<T>::value || std::is_same_v<T, std::string>) {
    v.clear();
  } else if constexpr (IsArray<T>::value) {
    for (auto& e : v) ZeroValue(e);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    v = T{};
  } else if constexpr (NotSerialized<T>::value) {
    v = T{};
  } else {
    palvex_json_zero(static_cast<Json*>(nullptr), v);
  }
}

template <class T>
void WriteField(Json& j, const char* name, const T& v) {
  if constexpr (!Skipped<T>::value) j[name] = ToValue(v);
}

// Reads one member. `hint` is where the next member usually is: texts written by a writer of
// the same record hold the members in declared order, so most look-ups take one comparison.
template <class T>
void ReadField(const Json::object_t& o, std::size_t& hint, const char* name, T& v) {
  if constexpr (!Skipped<T>::value) {
    std::size_t at = o.size();
    if (hint < o.size() && (o.begin() + static_cast<std::ptrdiff_t>(hint))->first == name) {
      at = hint;
    } else {
      for (std::size_t i = 0; i < o.size(); ++i) {
        if ((o.begin() + static_cast<std::ptrdiff_t>(i))->first == name) {
          at = i;
          break;
        }
      }
    }
    if (at == o.size()) return;
    hint = at + 1;
    const Json& value = (o.begin() + static_cast<std::ptrdiff_t>(at))->second;
    if (value.is_null() && !IsOptional<T>::value) return;
    FromValue(value, v, name);
  }
}

// The same without a position hint.
template <class T>
void ReadField(const Json& j, const char* name, T& v) {
  std::size_t hint = 0;
  ReadField(j.get_ref<const Json::object_t&>(), hint, name, v);
}

inline const Json::object_t& RequireObject(const Json& j, const char* type) {
  if (!j.is_object()) throw JsonException(std::string("JSON for ") + type + " should be an object but is " + j.type_name());
  return j.get_ref<const Json::object_t&>();
}

}  // namespace detail

// Parses text; raises JsonException when it is not JSON or nests deeper than kMaxDepth. A leading
// UTF-8 byte-order mark is skipped.
Json Parse(std::string_view text);
// The same, but a text that Parse refuses gives a discarded document (is_discarded()).
Json TryParse(std::string_view text);
// Compact text of a document (invalid UTF-8 in texts is replaced by U+FFFD); a document that nests
// deeper than kMaxDepth raises JsonException.
std::string Dump(const Json& j);

// Sets every field of a record to its zero value (see detail::ZeroValue), whatever its initial value.
template <class T>
void ZeroFields(T& record) {
  detail::ZeroValue(record);
}

// The document of a value (a record, list, number, ...).
template <class T>
Json ToJsonValue(const T& value) {
  return detail::ToValue(value);
}

template <class T>
std::string ToJson(const T& value) {
  return Dump(detail::ToValue(value));
}

// Reads a document over an existing value: members present overwrite (nested records member by
// member, lists as a whole), others stay.
template <class T>
void FromJsonValueOverwrite(const Json& j, T& into) {
  try {
    detail::FromValue(j, into, "(root)");
  } catch (const nlohmann::json::exception& e) {
    throw JsonException("JSON read error: " + detail::ErrorText(e));
  }
}

// Reads a document into a fresh value of type T (members missing from it keep their initial values).
template <class T>
T FromJsonValue(const Json& j) {
  T out{};
  FromJsonValueOverwrite(j, out);
  return out;
}

// Reads `text` into a fresh record of type T (fields missing from the text keep their initial values).
template <class T>
T FromJson(std::string_view text) {
  return FromJsonValue<T>(Parse(text));
}

// Reads `text` over an existing record: members present overwrite, others stay.
template <class T>
void FromJsonOverwrite(std::string_view text, T& into) {
  FromJsonValueOverwrite(Parse(text), into);
}

}  // namespace engine::json

#define PALVEX_JSON_WRITE_ONE(field) ::engine::json::detail::WriteField(j_, #field, v_.field);
#define PALVEX_JSON_READ_ONE(field) ::engine::json::detail::ReadField(o_, h_, #field, v_.field);
#define PALVEX_JSON_ZERO_ONE(field) ::engine::json::detail::ZeroValue(v_.field);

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
    const auto& o_ = ::engine::json::detail::RequireObject(j_, #Type);                  \
    std::size_t h_ = 0;                                                                 \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_READ_ONE, __VA_ARGS__))         \
  }                                                                                     \
  PALVEX_JSON_FRIEND_ void palvex_json_zero(J_*, Type& v_) {                            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_ZERO_ONE, __VA_ARGS__))         \
  }

// Inside a derived record's body: the base's fields come first, then these.
#define PALVEX_JSON_FIELDS_DERIVED(Type, Base, ...)                                     \
  PALVEX_JSON_FRIEND_ void to_json(J_& j_, const Type& v_) {                            \
    to_json(j_, static_cast<const Base&>(v_));                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_WRITE_ONE, __VA_ARGS__))        \
  }                                                                                     \
  PALVEX_JSON_FRIEND_ void from_json(const J_& j_, Type& v_) {                          \
    from_json(j_, static_cast<Base&>(v_));                                              \
    const auto& o_ = j_.template get_ref<const ::engine::json::Json::object_t&>();      \
    std::size_t h_ = 0;                                                                 \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_READ_ONE, __VA_ARGS__))         \
  }                                                                                     \
  PALVEX_JSON_FRIEND_ void palvex_json_zero(J_* j_, Type& v_) {                         \
    palvex_json_zero(j_, static_cast<Base&>(v_));                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PALVEX_JSON_ZERO_ONE, __VA_ARGS__))         \
  }

// A record without fields.
#define PALVEX_JSON_EMPTY(Type)                                                          \
  PALVEX_JSON_FRIEND_ void to_json(J_& j_, const Type&) { j_ = J_::object(); }           \
  PALVEX_JSON_FRIEND_ void from_json(const J_& j_, Type&) { ::engine::json::detail::RequireObject(j_, #Type); } \
  PALVEX_JSON_FRIEND_ void palvex_json_zero(J_*, Type&) {}

// Inside a type's body: fields of this type (and lists or optionals of it) are never written nor read.
#define PALVEX_JSON_NOT_SERIALIZED using JsonNotSerialized = void;

// Next to an enumeration (in its namespace): the names it travels by, as
//   PALVEX_JSON_ENUM_NAMES(Provider, {{Provider::None, "None"}, {Provider::google, "google"}})
// Such an enumeration is written as its name (as its number when the value has no name) and read
// from its names or from a number; any other text is an error.
#define PALVEX_JSON_ENUM_NAMES(Enum, ...) NLOHMANN_JSON_SERIALIZE_ENUM(Enum, __VA_ARGS__)
// The same for an enumeration that a peer may extend: a text that is none of its names reads as
// the first name listed, instead of an error.
#define PALVEX_JSON_ENUM_NAMES_LENIENT(Enum, ...)        \
  NLOHMANN_JSON_SERIALIZE_ENUM(Enum, __VA_ARGS__)        \
  [[maybe_unused]] constexpr bool PalvexJsonLenientEnum(Enum*) { return true; }
