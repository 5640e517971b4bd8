// JSON documents: a parsed text as a tree of values (Json, the nlohmann library's ordered document),
// for code that looks into a text whose shape no record gives, builds a text by hand or compares
// documents; and records read from or written as documents. Records, their reading from text and
// their writing as text are in engine/platform/json.h, which does not bring in the document library:
// include this header only where documents are used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/json.h"

namespace engine::json {

// Parses text; raises JsonException when it is not JSON or nests deeper than kMaxDepth. A leading
// UTF-8 byte-order mark is skipped.
Json Parse(std::string_view text);
// The same, but a text that Parse refuses gives a discarded document (is_discarded()).
Json TryParse(std::string_view text);
// Compact text of a document (invalid UTF-8 in texts is replaced by U+FFFD); a document that nests
// deeper than kMaxDepth raises JsonException.
std::string Dump(const Json& j);

namespace detail {

// A value of a Json document; default-made, a member the object lacks.
class DomValue {
 public:
  DomValue() = default;
  explicit DomValue(const Json& j) : j_(&j) {}
  bool Present() const { return j_ != nullptr; }
  ValueKind Kind() const {
    switch (j_->type()) {
      case Json::value_t::null:
        return ValueKind::Null;
      case Json::value_t::boolean:
        return ValueKind::Boolean;
      case Json::value_t::number_integer:
        return ValueKind::Signed;
      case Json::value_t::number_unsigned:
        return ValueKind::Unsigned;
      case Json::value_t::number_float:
        return ValueKind::Float;
      case Json::value_t::string:
        return ValueKind::String;
      case Json::value_t::array:
        return ValueKind::Array;
      case Json::value_t::object:
        return ValueKind::Object;
      default:
        return ValueKind::Other;
    }
  }
  bool IsNull() const { return j_->is_null(); }
  bool IsBool() const { return j_->is_boolean(); }
  bool IsNumber() const { return j_->is_number(); }
  bool IsSigned() const { return j_->is_number_integer() && !j_->is_number_unsigned(); }
  bool IsUnsigned() const { return j_->is_number_unsigned(); }
  bool IsFloat() const { return j_->is_number_float(); }
  bool IsString() const { return j_->is_string(); }
  bool IsArray() const { return j_->is_array(); }
  bool IsObject() const { return j_->is_object(); }
  const char* TypeName() const { return j_->type_name(); }
  bool Bool() const { return *j_->get_ptr<const Json::boolean_t*>(); }
  int64_t Signed() const { return *j_->get_ptr<const Json::number_integer_t*>(); }
  uint64_t Unsigned() const { return *j_->get_ptr<const Json::number_unsigned_t*>(); }
  double Number() const { return j_->get<double>(); }
  std::string_view String() const { return *j_->get_ptr<const Json::string_t*>(); }
  std::size_t Size() const { return j_->size(); }
  template <class F>
  void ForEachElement(F&& f) const {
    for (const Json& e : *j_) f(DomValue(e));
  }
  // See MapMembers. A Json document keeps one member per name.
  template <std::size_t N>
  std::array<DomValue, N> Members(const std::array<MemberKey, N>& keys) const {
    std::array<DomValue, N> slots{};
    for (const auto& [key, value] : *j_->get_ptr<const Json::object_t*>()) {
      for (std::size_t f = 0; f < N; ++f) {
        if (SameName(keys[f].name, key)) {
          slots[f] = DomValue(value);
          break;
        }
      }
    }
    return slots;
  }

 private:
  const Json* j_ = nullptr;
};

// The parser's error text without the part of the document it quotes.
std::string ErrorText(const nlohmann::json::exception& e);

}  // namespace detail

// The document of a value (a record, list, number, ...): the one ToJson writes as text.
template <class T>
Json ToJsonValue(const T& value) {
  Writer w;
  detail::WriteValue(w, value);
  return w.TakeDocument();
}

// Reads a document over an existing value: members present overwrite (nested records member by
// member, lists as a whole), others stay.
template <class T>
void FromJsonValueOverwrite(const Json& j, T& into) {
  try {
    detail::ReadRoot(detail::DomValue(j), into);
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

}  // namespace engine::json
