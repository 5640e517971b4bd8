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
//  - `std::optional` tells absent from empty: an absent value reads as nullopt and is written as null;
//  - a member named twice counts once, with its last value;
//  - texts are read by simdjson (FromJson): its document is walked in place into the record, with
//    no document of its own; a text simdjson refuses goes to Parse, so a text is refused with
//    Parse's error. Parse and Dump are the nlohmann parser's, and so is the text a record is
//    written as (Writer builds its document behind json.cpp);
//  - FromJson reads a text whose members come in declared order (unknown ones anywhere) in one
//    pass; any other text, and any text in error, is read again into a fresh record by mapping its
//    members first, which gives the same record and the same error (see InOrderTapeValue).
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
//
// This header holds records, their reading from text and their writing as text, and declares the
// document type only: what works on documents (Json, Parse, Dump, ToJsonValue, FromJsonValue) is in
// engine/platform/json_document.h, which brings in the whole document library.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/exceptions.h"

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

// Writes one value as JSON text: what a record's writing function (PALVEX_JSON_FIELDS) and ToJson
// call, value by value. Members are placed in the order written; a member named again takes the
// place of the first one, with the last value. The document it builds lives behind json.cpp.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Null();
  void Bool(bool value);
  void Signed(int64_t value);
  void Unsigned(uint64_t value);
  // Non-finite values are written as null.
  void Number(double value);
  void String(std::string_view value);
  void BeginArray();
  void BeginObject();
  // Closes the innermost array or object.
  void End();
  // The next value is the member `name` of the innermost object.
  void Key(const char* name);

  // The compact text of what was written (see Dump).
  std::string Text() const;
  // The document of what was written (json_document.h).
  Json TakeDocument();

 private:
  struct State;
  std::unique_ptr<State> state_;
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

// ---------------------------------------------------------------------------------------------
// The values the readers walk. Two kinds of document give them, read by one code: the fast
// reader's (simdjson's tape) and a Json document (FromJsonValue). Both answer the same questions
// with the same names, so a record reads the same from either, errors included.

enum class ValueKind : uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Array, Object, Other };

// The names a document gives its kinds in errors.
constexpr const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Boolean: return "boolean";
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Float: return "number";
    case ValueKind::String: return "string";
    case ValueKind::Array: return "array";
    case ValueKind::Object: return "object";
    case ValueKind::Other: break;
  }
  return "discarded";
}

// Whether two short texts (member names) are the same, a word at a time and without a call into
// the C library; every load stays inside the texts (the last word overlaps the one before).
inline bool SameName(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  auto same = [&](std::size_t at, auto word) {
    decltype(word) x, y;
    std::memcpy(&x, p + at, sizeof x);
    std::memcpy(&y, q + at, sizeof y);
    return x == y;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (!same(i, uint64_t{})) return false;
    }
    return same(n - 8, uint64_t{});
  }
  if (n >= 4) return same(0, uint32_t{}) && same(n - 4, uint32_t{});
  return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

// A member name prepared for the fast reader's comparison: the name as its document keeps texts
// (a 32-bit length, then the bytes), little-endian in 64-bit words, so that one comparison of the
// first word tells most names apart by their lengths and first bytes. Names longer than the words
// hold are compared as texts.
struct MemberKey {
  static constexpr std::size_t kWords = 4;
  std::string_view name;
  uint64_t word[kWords] = {};
  // The bytes of the last word that belong to the name (the rest may hold anything).
  uint64_t lastMask = 0;
  // How many words the name takes; 0 for a longer name.
  uint32_t words = 0;
};

template <std::size_t N>
constexpr std::array<MemberKey, N> MemberKeys(const std::string_view (&names)[N]) {
  static_assert(std::endian::native == std::endian::little, "member keys are laid out little-endian");
  std::array<MemberKey, N> keys{};
  for (std::size_t f = 0; f < N; ++f) {
    MemberKey& k = keys[f];
    k.name = names[f];
    const std::size_t bytes = 4 + k.name.size();
    if (bytes > 8 * MemberKey::kWords) continue;
    k.words = static_cast<uint32_t>((bytes + 7) / 8);
    for (std::size_t b = 0; b < bytes; ++b) {
      const uint64_t byte = b < 4 ? (k.name.size() >> (8 * b)) & 0xFF : static_cast<unsigned char>(k.name[b - 4]);
      k.word[b / 8] |= byte << (8 * (b % 8));
    }
    const std::size_t tail = bytes - 8 * (k.words - 1);
    k.lastMask = tail == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * tail)) - 1;
  }
  return keys;
}

// The fast reader's document: simdjson's tape, read in place. Its layout is simdjson's tape
// format: one 64-bit word per value, the kind's character in the top byte and a 56-bit payload;
// numbers keep their value in the next word; a text's payload is its place in the string buffer
// (a 32-bit length, then the bytes); an array's or object's payload holds the place after its end
// (low 32 bits) and its count of elements (the next 24 bits, saturated).
struct Tape {
  const uint64_t* words = nullptr;
  const char* strings = nullptr;
};
// The bytes the string buffer is known to hold past the NUL byte that ends its last text.
inline constexpr std::size_t kStringReadAhead = 16;

// Raised inside the in-order reading (see InOrderTapeValue) when a text is not in its fields'
// order; never leaves FromJson.
struct NotInOrder {};

// A value of a tape; default-made, a member the object lacks. `InOrder` tells the reading that
// reads a text's members as they come (InOrderTapeValue) from the one that maps them first.
template <bool InOrder>
class TapeValueOf {
 public:
  static constexpr bool kInOrder = InOrder;
  // Texts are followed by kStringReadAhead bytes that may be read.
  static constexpr bool kPaddedTexts = true;
  TapeValueOf() = default;
  TapeValueOf(const Tape* tape, std::size_t index) : tape_(tape), index_(index) {}
  bool Present() const { return tape_ != nullptr; }
  ValueKind Kind() const {
    switch (Tag(index_)) {
      case 'n': return ValueKind::Null;
      case 't':
      case 'f': return ValueKind::Boolean;
      case 'l': return ValueKind::Signed;
      case 'u': return ValueKind::Unsigned;
      case 'd': return ValueKind::Float;
      case '"': return ValueKind::String;
      case '[': return ValueKind::Array;
      case '{': return ValueKind::Object;
      default: return ValueKind::Other;
    }
  }
  bool IsNull() const { return Tag(index_) == 'n'; }
  bool IsBool() const { return Tag(index_) == 't' || Tag(index_) == 'f'; }
  bool IsNumber() const { return IsSigned() || IsUnsigned() || IsFloat(); }
  bool IsSigned() const { return Tag(index_) == 'l'; }
  bool IsUnsigned() const { return Tag(index_) == 'u'; }
  bool IsFloat() const { return Tag(index_) == 'd'; }
  bool IsString() const { return Tag(index_) == '"'; }
  bool IsArray() const { return Tag(index_) == '['; }
  bool IsObject() const { return Tag(index_) == '{'; }
  const char* TypeName() const { return KindName(Kind()); }
  bool Bool() const { return Tag(index_) == 't'; }
  int64_t Signed() const { return static_cast<int64_t>(tape_->words[index_ + 1]); }
  uint64_t Unsigned() const { return tape_->words[index_ + 1]; }
  double Number() const {
    const uint64_t v = tape_->words[index_ + 1];
    switch (Tag(index_)) {
      case 'l': return static_cast<double>(static_cast<int64_t>(v));
      case 'u': return static_cast<double>(v);
      default: return std::bit_cast<double>(v);
    }
  }
  std::string_view String() const { return TextAt(tape_, index_); }
  std::size_t Size() const {
    const std::size_t count = (tape_->words[index_] >> 32) & 0xFFFFFF;
    if (count < 0xFFFFFF) return count;
    std::size_t n = 0;
    for (std::size_t i = index_ + 1; i < End(); i = After(tape_, i)) ++n;
    return Tag(index_) == '{' ? n / 2 : n;
  }
  template <class F>
  [[gnu::always_inline]] void ForEachElement(F&& f) const {
    const std::size_t end = End();
    for (std::size_t i = index_ + 1; i < end; i = After(tape_, i)) f(TapeValueOf(tape_, i));
  }

  // See MapMembers: the place of each field's member in the tape, 0 when the object lacks it.
  // (Places are whole words: a short result comes back in registers, and loading it whole from
  // narrower stores would stall.)
  template <std::size_t N>
  struct MemberPlaces {
    const Tape* tape;
    std::size_t at[N];
    TapeValueOf operator[](std::size_t f) const { return at[f] != 0 ? TapeValueOf(tape, at[f]) : TapeValueOf(); }
  };
  template <std::size_t N>
  MemberPlaces<N> Members(const std::array<MemberKey, N>& keys) const {
    MemberPlaces<N> places{tape_, {}};
    std::size_t next = 0;
    const std::size_t end = End();
    for (std::size_t i = index_ + 1; i < end;) {
      const char* key = KeyAt(tape_, i);
      const std::size_t value = i + 1;
      i = After(tape_, value);
      std::size_t f = next;
      if (f >= N || !KeyIs(key, keys[f])) {
        f = FindKey(key, keys);
        if (f == N) continue;  // unknown members are ignored
      }
      places.at[f] = value;
      next = f + 1;
    }
    return places;
  }

  // The in-order reading of an object's members (see ReadFields): a cursor over the members that
  // each field in declared order takes its member from, when the member there is its own.
  class Cursor {
   public:
    explicit Cursor(const TapeValueOf& object) : tape_(object.tape_), at_(object.index_ + 1), end_(object.End()) {}
    // The member of field I, when it is the next one (after unknown members); otherwise field I
    // is absent, or the text is not in order (NotInOrder).
    template <std::size_t I, std::size_t N>
    [[gnu::always_inline]] TapeValueOf Take(const std::array<MemberKey, N>& keys) {
      if (at_ >= end_) return {};
      if (!KeyIs(KeyAt(tape_, at_), keys[I])) {
        const Sought found = Seek(tape_, at_, end_, keys, I);
        at_ = found.at;
        if (!found.found) return {};
      }
      const std::size_t value = at_ + 1;
      at_ = After(tape_, value);
      return TapeValueOf(tape_, value);
    }
    // After the last field: the members left must all be unknown ones.
    template <std::size_t N>
    void Finish(const std::array<MemberKey, N>& keys) {
      for (; at_ < end_; at_ = After(tape_, at_ + 1)) {
        if (FindKey(KeyAt(tape_, at_), keys) != N) throw NotInOrder{};
      }
    }

   private:
    // The member at the cursor is not field I's: skips unknown members up to field I's (true), or
    // stops before a later field's or at the end of the object (false: field I is absent); an
    // earlier field's raises NotInOrder.
    // (By value, so that the cursor stays in registers in the fields' code.)
    struct Sought {
      std::size_t at;
      bool found;
    };
    template <std::size_t N>
    [[gnu::noinline]] static Sought Seek(const Tape* tape, std::size_t at, std::size_t end,
                                         const std::array<MemberKey, N>& keys, std::size_t field) {
      for (; at < end; at = After(tape, at + 1)) {
        const std::size_t f = FindKey(KeyAt(tape, at), keys);
        if (f == field) return {at, true};
        if (f == N) continue;
        if (f < field) throw NotInOrder{};
        return {at, false};
      }
      return {at, false};
    }
    const Tape* tape_;
    std::size_t at_;
    std::size_t end_;
  };

 private:
  char Tag(std::size_t i) const { return static_cast<char>(tape_->words[i] >> 56); }
  // The closing word of this array or object.
  std::size_t End() const { return static_cast<uint32_t>(tape_->words[index_]) - 1; }
  static constexpr uint64_t kPayload = 0x00FFFFFFFFFFFFFFULL;
  // The word after the value at `i`. Branches, not a table: the texts' regular shapes let the
  // branches predict the next place without waiting for the load of this one.
  static std::size_t After(const Tape* tape, std::size_t i) {
    const uint64_t word = tape->words[i];
    switch (static_cast<char>(word >> 56)) {
      case '[':
      case '{':
        return static_cast<uint32_t>(word);
      case 'l':
      case 'u':
      case 'd': return i + 2;
      default: return i + 1;
    }
  }
  static const char* KeyAt(const Tape* tape, std::size_t i) { return tape->strings + (tape->words[i] & kPayload); }
  static std::string_view TextFrom(const char* at) {
    uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {at + sizeof length, length};
  }
  static std::string_view TextAt(const Tape* tape, std::size_t i) { return TextFrom(KeyAt(tape, i)); }
  // Whether the text at `at` of the string buffer is the key's name. Words are read whole: the
  // buffer ends each text with a NUL byte and keeps kStringReadAhead bytes past its last text, so
  // the first word (at least the length and that byte) and, when the lengths agree, the words of
  // the name's length all lie inside it.
  [[gnu::always_inline]] static bool KeyIs(const char* at, const MemberKey& k) {
    auto wordAt = [at](std::size_t w) {
      uint64_t x;
      std::memcpy(&x, at + 8 * w, sizeof x);
      return x;
    };
    switch (k.words) {
      case 0:
        return SameName(k.name, TextFrom(at));
      case 1:
        return ((wordAt(0) ^ k.word[0]) & k.lastMask) == 0;
      default:
        if (wordAt(0) != k.word[0]) return false;
        for (std::size_t w = 1; w + 1 < k.words; ++w) {
          if (wordAt(w) != k.word[w]) return false;
        }
        return ((wordAt(k.words - 1) ^ k.word[k.words - 1]) & k.lastMask) == 0;
    }
  }
  // The field whose name the text at `at` is, or N.
  template <std::size_t N>
  static std::size_t FindKey(const char* at, const std::array<MemberKey, N>& keys) {
    std::size_t f = 0;
    while (f < N && !KeyIs(at, keys[f])) ++f;
    return f;
  }
  const Tape* tape_ = nullptr;
  std::size_t index_ = 0;
};

// The reading that maps an object's members first (FromJsonOverwrite, and whenever a text is not
// in order).
using TapeValue = TapeValueOf<false>;
// The reading of a fresh record (FromJson): members are read as they come, which gives the same
// record as mapping them first as long as each field's member comes after the members of the
// fields declared before it (unknown members anywhere); a text that is not so raises NotInOrder,
// and any error ends this reading too: FromJson then reads the text again into a fresh record with
// TapeValue, which decides the values and the error. Errors here need no element names.
using InOrderTapeValue = TapeValueOf<true>;

template <class V>
concept ReadsInOrder = requires {
  requires V::kInOrder;
};

// ---------------------------------------------------------------------------------------------
// Reading records from either kind of value.

template <class V>
[[noreturn]] void WrongShape(const char* field, const char* expected, const V& got) {
  throw JsonException(std::string("JSON member '") + field + "' should be " + expected + " but is " + got.TypeName());
}

[[noreturn]] inline void OutOfRange(const char* field, const char* type) {
  throw JsonException(std::string("JSON member '") + field + "' holds a number that does not fit " + type);
}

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

// A JSON number as an integer of type I: whole numbers only (1.0 is 1), within I's range. Made
// part of its caller: most members are integers, and most of those are signed and in range.
template <class I, class V>
[[gnu::always_inline]] inline I ReadInteger(const V& j, const char* field, const char* type) {
  using Limits = std::numeric_limits<I>;
  // Signed first, the kind a parser gives every integer that fits 64 bits signed.
  if (j.IsSigned()) {
    const int64_t i = j.Signed();
    if constexpr (std::is_signed_v<I>) {
      if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) OutOfRange(field, type);
    } else {
      if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) OutOfRange(field, type);
    }
    return static_cast<I>(i);
  }
  if (j.IsUnsigned()) {
    const uint64_t u = j.Unsigned();
    if (u > static_cast<uint64_t>(Limits::max())) OutOfRange(field, type);
    return static_cast<I>(u);
  }
  if (j.IsFloat()) {
    const double d = j.Number();
    if (d != std::trunc(d)) WrongShape(field, "a whole number", j);
    // The bounds are powers of two (or next to them), so the comparisons are exact.
    if (!(d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0)) {
      OutOfRange(field, type);
    }
    return static_cast<I>(d);
  }
  WrongShape(field, "a number", j);
}

// The names an enumeration travels by (PALVEX_JSON_ENUM_NAMES), when it declares them.
template <class E>
concept NamedEnum = requires { PalvexJsonEnumNames(static_cast<E*>(nullptr)); };

// An enumeration's value from its name: the first name listed that matches, which must also be the
// name its value is written as (the first name listed for that value). A lenient enumeration
// reads any other text as the first name listed.
template <class E, class V>
E EnumFromName(const V& j, const char* field) {
  if constexpr (NamedEnum<E>) {
    const auto names = PalvexJsonEnumNames(static_cast<E*>(nullptr));
    const std::string_view text = j.String();
    E value = names[0].first;
    bool found = false;
    for (const auto& [v, name] : names) {
      if (name == text) {
        value = v;
        found = true;
        break;
      }
    }
    constexpr bool lenient = requires { PalvexJsonLenientEnum(static_cast<E*>(nullptr)); };
    if constexpr (!lenient) {
      std::string_view written = names[0].second;
      for (const auto& [v, name] : names) {
        if (v == value) {
          written = name;
          break;
        }
      }
      if (!found || written != text) {
        throw JsonException(std::string("JSON member '") + field + "' holds a text that is no name of the enumeration");
      }
    }
    return value;
  } else {
    WrongShape(field, "a number", j);
  }
}

template <class T>
void WriteValue(Writer& w, const T& v);

template <class V, class T>
void FromValue(const V& j, T& out, const char* field);

// Lists, fixed arrays and optionals: the kinds that are read by a call of their own.
template <class T>
inline constexpr bool kCompound = IsOptional<T>::value || IsVector<T>::value || IsArray<T>::value;

template <class V, class T>
void FromCompound(const V& j, T& out, const char* field);

template <class V, class T>
void ReadElement(const V& e, T& item, const char* field, std::size_t index);

// The names an enumeration travels by, when it declares them: its value's name, the first one
// listed for it; null for a value without a name, or whose name is first listed for another value
// (so that the text reads back as the value written).
template <class E>
const std::string_view* WireName(E v) {
  if constexpr (NamedEnum<E>) {
    const auto names = PalvexJsonEnumNames(static_cast<E*>(nullptr));
    for (const auto& [value, name] : names) {
      if (value != v) continue;
      for (const auto& [first, same] : names) {
        if (same == name) return first == v ? &name : nullptr;
      }
    }
  }
  return nullptr;
}

template <class T>
void WriteValue(Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    w.Number(ShortestFloat(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    w.Number(static_cast<double>(v));
  } else if constexpr (IsOptional<T>::value) {
    if (v) {
      WriteValue(w, *v);
    } else {
      w.Null();
    }
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    w.BeginArray();
    for (const auto& e : v) WriteValue(w, e);
    w.End();
  } else if constexpr (std::is_enum_v<T>) {
    // An enumeration with wire names writes its number for a value that has no name.
    if (const std::string_view* name = WireName(v)) {
      w.String(*name);
    } else {
      WriteValue(w, static_cast<std::underlying_type_t<T>>(v));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Signed(v);
  } else if constexpr (std::is_integral_v<T>) {
    w.Unsigned(v);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    w.String(v);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    w.Null();
  } else {
    w.BeginObject();
    palvex_json_write(w, v);
    w.End();
  }
}

// The longest text a string holds in its own buffer (libstdc++'s; 0: no short path).
#if defined(__GLIBCXX__) && _GLIBCXX_USE_CXX11_ABI
inline constexpr std::size_t kLocalText = 15;
#else
inline constexpr std::size_t kLocalText = 0;
#endif

// A value into a field. Numbers, booleans, enumerations and texts are read in place, in the
// caller's code (most fields are of those kinds), and a record by a call of its reading function;
// the other kinds take a call of their own.
template <class V, class T>
[[gnu::always_inline]] inline void FromValue(const V& j, T& out, const char* field) {
  if constexpr (kCompound<T>) {
    FromCompound(j, out, field);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.IsBool()) WrongShape(field, "a boolean", j);
    out = j.Bool();
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if (j.IsNumber()) {
      out = static_cast<T>(ReadInteger<U>(j, field, "the enumeration"));
    } else if (j.IsString()) {
      // Only an enumeration that declares wire names reads texts, and only its own names.
      out = EnumFromName<T>(j, field);
    } else {
      WrongShape(field, "a number", j);
    }
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(j, field, IntegerLabel<T>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.IsNumber()) WrongShape(field, "a number", j);
    double d = j.Number();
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
    if (!j.IsString()) WrongShape(field, "a string", j);
    const std::string_view text = j.String();
    if constexpr (kLocalText > 0 && requires { V::kPaddedTexts; }) {
      if (text.size() <= kLocalText) {
        // A short text without a call: the string is made anew in its own buffer, kLocalText
        // long, the text and the bytes after it are copied over in one move of that fixed size
        // (the document holds them), and the string is cut to the text's length. (A string
        // made in a member's place is that member again; nothing here can throw.)
        std::destroy_at(&out);
        std::construct_at(&out, kLocalText, '\0');
        std::memcpy(out.data(), text.data(), kLocalText);
        out.erase(text.size());
        return;
      }
      // A longer one is made aside and moved in, which takes one call (the allocation).
      out = std::string(text);
      return;
    }
    out.assign(text.data(), text.size());
  } else {
    if (!j.IsObject()) WrongShape(field, "an object", j);
    palvex_json_read(j, out);
  }
}

template <class V, class T>
[[gnu::always_inline]] inline void FromCompound(const V& j, T& out, const char* field) {
  if constexpr (IsOptional<T>::value) {
    if (j.IsNull()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      FromValue(j, inner, field);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!j.IsArray()) WrongShape(field, "an array", j);
    out.clear();
    out.reserve(j.Size());
    std::size_t index = 0;
    j.ForEachElement([&](const V& e) {
      using E = typename T::value_type;
      if constexpr (ReadsInOrder<V>) {
        // An error ends the whole reading: no element to drop, no element to name.
        E& item = out.emplace_back();
        if (!e.IsNull()) FromValue(e, item, field);
      } else if constexpr (std::is_class_v<E>) {
        // Read in place; an element that fails to read is not kept.
        E& item = out.emplace_back();
        // A null element is an element with its initial value.
        if (!e.IsNull()) {
          try {
            ReadElement(e, item, field, index);
          } catch (...) {
            out.pop_back();
            throw;
          }
        }
      } else {
        E item{};
        if (!e.IsNull()) ReadElement(e, item, field, index);
        out.push_back(item);
      }
      ++index;
    });
  } else if constexpr (IsArray<T>::value) {
    if (!j.IsArray()) WrongShape(field, "an array", j);
    const std::size_t size = j.Size();
    if (size != out.size()) {
      throw JsonException(std::string("JSON member '") + field + "' should hold " + std::to_string(out.size()) +
                          " elements but holds " + std::to_string(size));
    }
    std::size_t i = 0;
    j.ForEachElement([&](const V& e) {
      out[i] = typename T::value_type{};
      if (!e.IsNull()) ReadElement(e, out[i], field, i);
      ++i;
    });
  }
}

// One element of a list; an error names the element.
template <class V, class T>
void ReadElement(const V& e, T& item, const char* field, std::size_t index) {
  try {
    FromValue(e, item, field);
  } catch (const JsonException& ex) {
    throw JsonException(std::string(ex.what()) + " (element " + std::to_string(index) + " of '" + field + "')");
  }
}

// The members of an object that a record's fields read, by field: the value of each field's
// member, the last one when a name repeats (as a Json document keeps it), or absent. Texts written
// by a writer of the same record hold the members in declared order, so most members take one
// comparison of their name.
template <class V, std::size_t N>
auto MapMembers(const V& object, const std::array<MemberKey, N>& keys) {
  return object.template Members<N>(keys);
}

// Reads one field from its member: a missing member (or null, except for an optional) leaves it.
template <class V, class T>
[[gnu::always_inline]] inline void ReadMember(const V& value, const char* name, T& v) {
  if constexpr (!Skipped<T>::value) {
    if (!value.Present()) return;
    if (value.IsNull() && !IsOptional<T>::value) return;
    FromValue(value, v, name);
  }
}

template <class V, std::size_t N, std::size_t... I, class... F>
[[gnu::always_inline]] inline void ReadFieldsAt(const V& object, const std::array<MemberKey, N>& keys,
                                                std::index_sequence<I...>, F&... fields) {
  if constexpr (ReadsInOrder<V>) {
    typename V::Cursor members(object);
    (ReadMember(members.template Take<I>(keys), keys[I].name.data(), fields), ...);
    members.Finish(keys);
  } else {
    const auto m = MapMembers(object, keys);
    (ReadMember(m[I], keys[I].name.data(), fields), ...);
  }
}

// Reads a record's fields (in declared order, named by `keys`) from an object: each from its
// member, found first (MapMembers), or for the in-order reading as the members come. Made part of
// the record's reading function, where the keys are constants: a name's comparison becomes a
// word or two compared with numbers in the code.
template <class V, std::size_t N, class... F>
[[gnu::always_inline]] inline void ReadFields(const V& object, const std::array<MemberKey, N>& keys, F&... fields) {
  static_assert(sizeof...(F) == N);
  ReadFieldsAt(object, keys, std::make_index_sequence<N>{}, fields...);
}

// Reads a document's root into `into`.
template <class V, class T>
void ReadRoot(const V& root, T& into) {
  FromValue(root, into, "(root)");
}

// The text as Parse reads it and Dump writes it again (for a text simdjson refuses).
std::string PlainText(std::string_view text);

// The fast reader's document of one text, parsed by simdjson on the calling thread (a parser of
// the thread's, kept between texts; another for a text read while that one is in use). Parsed()
// is false for a text that simdjson refuses: the full parser then decides, with its own errors.
class FastDocument {
 public:
  explicit FastDocument(std::string_view text);
  ~FastDocument();
  FastDocument(const FastDocument&) = delete;
  FastDocument& operator=(const FastDocument&) = delete;
  bool Parsed() const { return tape_.words != nullptr; }
  TapeValue Root() const { return TapeValue(&tape_, 1); }
  InOrderTapeValue InOrderRoot() const { return InOrderTapeValue(&tape_, 1); }

 private:
  Tape tape_;
  void* parser_ = nullptr;
  bool owned_ = false;
};

// Reads the text of `doc` over `into`: from simdjson's document, or, for a text simdjson refused,
// as Parse reads it (see FromJsonOverwrite).
template <class T>
void ReadText(const FastDocument& doc, std::string_view text, T& into) {
  if (doc.Parsed()) {
    ReadRoot(doc.Root(), into);
    return;
  }
  FastDocument plain(PlainText(text));
  if (!plain.Parsed()) throw JsonException("JSON read error: the document could not be read");
  ReadRoot(plain.Root(), into);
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
void WriteField(Writer& w, const char* name, const T& v) {
  if constexpr (!Skipped<T>::value) {
    w.Key(name);
    WriteValue(w, v);
  }
}

}  // namespace detail

// Sets every field of a record to its zero value (see detail::ZeroValue), whatever its initial value.
template <class T>
void ZeroFields(T& record) {
  detail::ZeroValue(record);
}

// The compact text of a value (a record, list, number, ...), as Dump writes its document.
template <class T>
std::string ToJson(const T& value) {
  Writer w;
  detail::WriteValue(w, value);
  return w.Text();
}

// Reads `text` over an existing record: members present overwrite, others stay. The text is read
// by simdjson straight into the record. A text simdjson refuses goes to Parse, whose error it is;
// the few that Parse reads (integers beyond 64 bits, text after a NUL byte) are read from their
// plain form, which holds the same values. A leading byte-order mark is skipped.
template <class T>
void FromJsonOverwrite(std::string_view text, T& into) {
  detail::FastDocument doc(text);
  detail::ReadText(doc, text, into);
}

// Reads `text` into a fresh record of type T (fields missing from the text keep their initial
// values), as FromJsonOverwrite reads it: first as its members come (detail::InOrderTapeValue),
// and only a text that is not in its fields' order, or that fails, is read again the other way.
template <class T>
T FromJson(std::string_view text) {
  detail::FastDocument doc(text);
  if (doc.Parsed()) {
    try {
      T out{};
      detail::ReadRoot(doc.InOrderRoot(), out);
      return out;
    } catch (const detail::NotInOrder&) {
    } catch (const JsonException&) {
    }
  }
  T out{};
  detail::ReadText(doc, text, out);
  return out;
}

}  // namespace engine::json

// PALVEX_JSON_EACH(m, a, b, ...) is m(a) m(b) ...: up to 64 arguments.
#define PALVEX_JSON_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                          _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                          _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56,  \
                          _57, _58, _59, _60, _61, _62, _63, _64, NAME, ...)                                         \
  NAME
#define PALVEX_JSON_EACH(m, ...)                                                                                     \
  PALVEX_JSON_PICK_(__VA_ARGS__, PALVEX_JSON_EACH64_, PALVEX_JSON_EACH63_, PALVEX_JSON_EACH62_, PALVEX_JSON_EACH61_, \
                    PALVEX_JSON_EACH60_, PALVEX_JSON_EACH59_, PALVEX_JSON_EACH58_, PALVEX_JSON_EACH57_,              \
                    PALVEX_JSON_EACH56_, PALVEX_JSON_EACH55_, PALVEX_JSON_EACH54_, PALVEX_JSON_EACH53_,              \
                    PALVEX_JSON_EACH52_, PALVEX_JSON_EACH51_, PALVEX_JSON_EACH50_, PALVEX_JSON_EACH49_,              \
                    PALVEX_JSON_EACH48_, PALVEX_JSON_EACH47_, PALVEX_JSON_EACH46_, PALVEX_JSON_EACH45_,              \
                    PALVEX_JSON_EACH44_, PALVEX_JSON_EACH43_, PALVEX_JSON_EACH42_, PALVEX_JSON_EACH41_,              \
                    PALVEX_JSON_EACH40_, PALVEX_JSON_EACH39_, PALVEX_JSON_EACH38_, PALVEX_JSON_EACH37_,              \
                    PALVEX_JSON_EACH36_, PALVEX_JSON_EACH35_, PALVEX_JSON_EACH34_, PALVEX_JSON_EACH33_,              \
                    PALVEX_JSON_EACH32_, PALVEX_JSON_EACH31_, PALVEX_JSON_EACH30_, PALVEX_JSON_EACH29_,              \
                    PALVEX_JSON_EACH28_, PALVEX_JSON_EACH27_, PALVEX_JSON_EACH26_, PALVEX_JSON_EACH25_,              \
                    PALVEX_JSON_EACH24_, PALVEX_JSON_EACH23_, PALVEX_JSON_EACH22_, PALVEX_JSON_EACH21_,              \
                    PALVEX_JSON_EACH20_, PALVEX_JSON_EACH19_, PALVEX_JSON_EACH18_, PALVEX_JSON_EACH17_,              \
                    PALVEX_JSON_EACH16_, PALVEX_JSON_EACH15_, PALVEX_JSON_EACH14_, PALVEX_JSON_EACH13_,              \
                    PALVEX_JSON_EACH12_, PALVEX_JSON_EACH11_, PALVEX_JSON_EACH10_, PALVEX_JSON_EACH9_,               \
                    PALVEX_JSON_EACH8_, PALVEX_JSON_EACH7_, PALVEX_JSON_EACH6_, PALVEX_JSON_EACH5_,                  \
                    PALVEX_JSON_EACH4_, PALVEX_JSON_EACH3_, PALVEX_JSON_EACH2_, PALVEX_JSON_EACH1_)                  \
  (m, __VA_ARGS__)
#define PALVEX_JSON_EACH1_(m, a) m(a)
#define PALVEX_JSON_EACH2_(m, a, ...) m(a) PALVEX_JSON_EACH1_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH3_(m, a, ...) m(a) PALVEX_JSON_EACH2_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH4_(m, a, ...) m(a) PALVEX_JSON_EACH3_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH5_(m, a, ...) m(a) PALVEX_JSON_EACH4_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH6_(m, a, ...) m(a) PALVEX_JSON_EACH5_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH7_(m, a, ...) m(a) PALVEX_JSON_EACH6_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH8_(m, a, ...) m(a) PALVEX_JSON_EACH7_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH9_(m, a, ...) m(a) PALVEX_JSON_EACH8_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH10_(m, a, ...) m(a) PALVEX_JSON_EACH9_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH11_(m, a, ...) m(a) PALVEX_JSON_EACH10_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH12_(m, a, ...) m(a) PALVEX_JSON_EACH11_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH13_(m, a, ...) m(a) PALVEX_JSON_EACH12_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH14_(m, a, ...) m(a) PALVEX_JSON_EACH13_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH15_(m, a, ...) m(a) PALVEX_JSON_EACH14_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH16_(m, a, ...) m(a) PALVEX_JSON_EACH15_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH17_(m, a, ...) m(a) PALVEX_JSON_EACH16_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH18_(m, a, ...) m(a) PALVEX_JSON_EACH17_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH19_(m, a, ...) m(a) PALVEX_JSON_EACH18_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH20_(m, a, ...) m(a) PALVEX_JSON_EACH19_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH21_(m, a, ...) m(a) PALVEX_JSON_EACH20_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH22_(m, a, ...) m(a) PALVEX_JSON_EACH21_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH23_(m, a, ...) m(a) PALVEX_JSON_EACH22_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH24_(m, a, ...) m(a) PALVEX_JSON_EACH23_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH25_(m, a, ...) m(a) PALVEX_JSON_EACH24_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH26_(m, a, ...) m(a) PALVEX_JSON_EACH25_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH27_(m, a, ...) m(a) PALVEX_JSON_EACH26_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH28_(m, a, ...) m(a) PALVEX_JSON_EACH27_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH29_(m, a, ...) m(a) PALVEX_JSON_EACH28_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH30_(m, a, ...) m(a) PALVEX_JSON_EACH29_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH31_(m, a, ...) m(a) PALVEX_JSON_EACH30_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH32_(m, a, ...) m(a) PALVEX_JSON_EACH31_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH33_(m, a, ...) m(a) PALVEX_JSON_EACH32_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH34_(m, a, ...) m(a) PALVEX_JSON_EACH33_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH35_(m, a, ...) m(a) PALVEX_JSON_EACH34_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH36_(m, a, ...) m(a) PALVEX_JSON_EACH35_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH37_(m, a, ...) m(a) PALVEX_JSON_EACH36_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH38_(m, a, ...) m(a) PALVEX_JSON_EACH37_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH39_(m, a, ...) m(a) PALVEX_JSON_EACH38_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH40_(m, a, ...) m(a) PALVEX_JSON_EACH39_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH41_(m, a, ...) m(a) PALVEX_JSON_EACH40_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH42_(m, a, ...) m(a) PALVEX_JSON_EACH41_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH43_(m, a, ...) m(a) PALVEX_JSON_EACH42_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH44_(m, a, ...) m(a) PALVEX_JSON_EACH43_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH45_(m, a, ...) m(a) PALVEX_JSON_EACH44_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH46_(m, a, ...) m(a) PALVEX_JSON_EACH45_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH47_(m, a, ...) m(a) PALVEX_JSON_EACH46_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH48_(m, a, ...) m(a) PALVEX_JSON_EACH47_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH49_(m, a, ...) m(a) PALVEX_JSON_EACH48_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH50_(m, a, ...) m(a) PALVEX_JSON_EACH49_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH51_(m, a, ...) m(a) PALVEX_JSON_EACH50_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH52_(m, a, ...) m(a) PALVEX_JSON_EACH51_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH53_(m, a, ...) m(a) PALVEX_JSON_EACH52_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH54_(m, a, ...) m(a) PALVEX_JSON_EACH53_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH55_(m, a, ...) m(a) PALVEX_JSON_EACH54_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH56_(m, a, ...) m(a) PALVEX_JSON_EACH55_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH57_(m, a, ...) m(a) PALVEX_JSON_EACH56_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH58_(m, a, ...) m(a) PALVEX_JSON_EACH57_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH59_(m, a, ...) m(a) PALVEX_JSON_EACH58_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH60_(m, a, ...) m(a) PALVEX_JSON_EACH59_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH61_(m, a, ...) m(a) PALVEX_JSON_EACH60_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH62_(m, a, ...) m(a) PALVEX_JSON_EACH61_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH63_(m, a, ...) m(a) PALVEX_JSON_EACH62_(m, __VA_ARGS__)
#define PALVEX_JSON_EACH64_(m, a, ...) m(a) PALVEX_JSON_EACH63_(m, __VA_ARGS__)

#define PALVEX_JSON_WRITE_ONE(field) ::engine::json::detail::WriteField(w_, #field, v_.field);
#define PALVEX_JSON_NAME_ONE(field) #field,
#define PALVEX_JSON_FIELD_REF_(field) , v_.field
#define PALVEX_JSON_ZERO_ONE(field) ::engine::json::detail::ZeroValue(v_.field);

// The record functions are templates (over the writer, always Writer, for writing; over the kind of
// value, for reading), so that a header full of records costs only its parsing: the field code is
// instantiated in the files that read or write the record, not in every file that includes it.
#define PALVEX_JSON_FRIEND_ template <class J_> requires ::std::is_same_v<J_, ::engine::json::Json> friend
#define PALVEX_JSON_WRITER_                             \
  template <class W_>                                   \
  requires ::std::is_same_v<W_, ::engine::json::Writer> \
  friend

// Reads the listed fields of `v_` from the object `o_`.
#define PALVEX_JSON_READ_FIELDS_(...)                                                               \
  static constexpr ::std::string_view n_[] = {PALVEX_JSON_EACH(PALVEX_JSON_NAME_ONE, __VA_ARGS__)}; \
  static constexpr auto k_ = ::engine::json::detail::MemberKeys(n_);                                \
  ::engine::json::detail::ReadFields(o_, k_ PALVEX_JSON_EACH(PALVEX_JSON_FIELD_REF_, __VA_ARGS__));

// Inside a record's body: the record's fields in declared order. (palvex_json_write writes the
// members of the record's object, which the caller opens and closes.)
#define PALVEX_JSON_FIELDS(Type, ...)                                                                                  \
  PALVEX_JSON_WRITER_ void palvex_json_write(W_& w_, const Type& v_) {                                                 \
    PALVEX_JSON_EACH(PALVEX_JSON_WRITE_ONE, __VA_ARGS__)                                                               \
  }                                                                                                                    \
  template <class O_>                                                                                                  \
  friend void palvex_json_read(const O_& o_, Type& v_){PALVEX_JSON_READ_FIELDS_(__VA_ARGS__)} PALVEX_JSON_FRIEND_ void \
  palvex_json_zero(J_*, Type& v_) {                                                                                    \
    PALVEX_JSON_EACH(PALVEX_JSON_ZERO_ONE, __VA_ARGS__)                                                                \
  }

// Inside a derived record's body: the base's fields come first, then these.
#define PALVEX_JSON_FIELDS_DERIVED(Type, Base, ...)                    \
  PALVEX_JSON_WRITER_ void palvex_json_write(W_& w_, const Type& v_) { \
    palvex_json_write(w_, static_cast<const Base&>(v_));               \
    PALVEX_JSON_EACH(PALVEX_JSON_WRITE_ONE, __VA_ARGS__)               \
  }                                                                    \
  template <class O_>                                                  \
  friend void palvex_json_read(const O_& o_, Type& v_) {               \
    palvex_json_read(o_, static_cast<Base&>(v_));                      \
    PALVEX_JSON_READ_FIELDS_(__VA_ARGS__)                              \
  }                                                                    \
  PALVEX_JSON_FRIEND_ void palvex_json_zero(J_* j_, Type& v_) {        \
    palvex_json_zero(j_, static_cast<Base&>(v_));                      \
    PALVEX_JSON_EACH(PALVEX_JSON_ZERO_ONE, __VA_ARGS__)                \
  }

// A record without fields.
#define PALVEX_JSON_EMPTY(Type)                                   \
  PALVEX_JSON_WRITER_ void palvex_json_write(W_&, const Type&) {} \
  template <class O_>                                             \
  friend void palvex_json_read(const O_&, Type&) {}               \
  PALVEX_JSON_FRIEND_ void palvex_json_zero(J_*, Type&) {}

// Inside a type's body: fields of this type (and lists or optionals of it) are never written nor read.
#define PALVEX_JSON_NOT_SERIALIZED using JsonNotSerialized = void;

// Next to an enumeration (in its namespace): the names it travels by, as
//   PALVEX_JSON_ENUM_NAMES(Provider, {{Provider::None, "None"}, {Provider::google, "google"}})
// Such an enumeration is written as its name (as its number when the value has no name) and read
// from its names or from a number; any other text is an error.
#define PALVEX_JSON_ENUM_NAMES(Enum, ...)                                                                       \
  [[maybe_unused]] inline ::std::span<const ::std::pair<Enum, ::std::string_view>> PalvexJsonEnumNames(Enum*) { \
    static const ::std::pair<Enum, ::std::string_view> names[] = __VA_ARGS__;                                   \
    return names;                                                                                               \
  }
// The same for an enumeration that a peer may extend: a text that is none of its names reads as
// the first name listed, instead of an error.
#define PALVEX_JSON_ENUM_NAMES_LENIENT(Enum, ...) \
  PALVEX_JSON_ENUM_NAMES(Enum, __VA_ARGS__)       \
  [[maybe_unused]] constexpr bool PalvexJsonLenientEnum(Enum*) { return true; }
