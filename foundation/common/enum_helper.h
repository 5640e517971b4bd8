// Per-member metadata of enumerations: an identifier (IdAttribute) or a sprite name
// (SpriteNameAttribute) attached to members, and lookups by identifier.
//
// C++ enumerations carry no member list, so an enumeration that wants metadata describes its
// members once, in declaration order, by specialising EnumMetadata:
//
//   enum class Rarity { Common, Rare, Epic };
//   template <> struct Kordan::Common::EnumMetadata<Rarity> {
//     static const EnumMembers<Rarity>& Members() {
//       static const EnumMembers<Rarity> members{
//           {Rarity::Common, "Common", IdAttribute(10)},
//           {Rarity::Rare, "Rare", IdAttribute(20), SpriteNameAttribute("rare")},
//           {Rarity::Epic, "Epic"}};
//       return members;
//     }
//   };
//
//   EnumHelper::GetId(Rarity::Rare);        // 20
//   EnumHelper::GetEnumById<Rarity>(10);    // Rarity::Common
//   EnumHelper::ConvertToString(Rarity::Epic);  // "Epic"
//
// An enumeration without a specialisation has no listed members: every member counts as having
// no attribute, and its text form is its number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kordan::Common {

// Base of the attributes that can be placed on enumeration members.
class EnumAttribute {
 public:
  virtual ~EnumAttribute() = default;
};

class IdAttribute : public EnumAttribute {
 public:
  explicit IdAttribute(int32_t id) : id_(id) {}
  int32_t Id() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

 private:
  int32_t id_;
};

class SpriteNameAttribute : public EnumAttribute {
 public:
  explicit SpriteNameAttribute(std::string spriteName) : spriteName_(std::move(spriteName)) {}
  const std::string& SpriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }

 private:
  std::string spriteName_;
};

// One member: its value, its name and the attributes placed directly on it.
template <class T>
struct EnumMember {
  template <class... A>
  EnumMember(T v, std::string_view n, A... attrs) : value(v), name(n) {
    (attributes.push_back(std::make_shared<const A>(std::move(attrs))), ...);
  }

  T value;
  std::string name;
  std::vector<std::shared_ptr<const EnumAttribute>> attributes;
};

template <class T>
using EnumMembers = std::vector<EnumMember<T>>;

// Specialise for an enumeration to list its members in declaration order.
template <class T>
struct EnumMetadata {
  static const EnumMembers<T>& Members() {
    static const EnumMembers<T> none;
    return none;
  }
};

class EnumHelper {
 public:
  EnumHelper() = delete;

  // The member's IdAttribute identifier, or 0 when it has none.
  template <class T>
  static int32_t GetId(T e) {
    const IdAttribute* id = GetCustomeAttribute<T, IdAttribute>(e);
    return id ? id->Id() : 0;
  }

  // The first member in declaration order whose GetId equals `id` (members without an identifier
  // count as 0); the zero value of T when none does.
  template <class T>
  static T GetEnumById(int32_t id) {
    for (const EnumMember<T>& m : EnumMetadata<T>::Members()) {
      if (GetId(m.value) == id) return m.value;
    }
    return static_cast<T>(0);
  }

  // The first attribute of type TResult placed directly on the member with e's value, or null
  // (also for a value that no member has).
  template <class T, class TResult>
  static const TResult* GetCustomeAttribute(T e) {
    const EnumMember<T>* member = Find(e);
    if (!member) return nullptr;
    for (const auto& a : member->attributes) {
      if (auto* r = dynamic_cast<const TResult*>(a.get())) return r;
    }
    return nullptr;
  }

  // The member's name; the number for a value that no listed member has.
  template <class T>
  static std::string ConvertToString(T e) {
    if (const EnumMember<T>* member = Find(e)) return member->name;
    return std::to_string(static_cast<std::underlying_type_t<T>>(e));
  }

 private:
  template <class T>
  static const EnumMember<T>* Find(T e) {
    static_assert(std::is_enum_v<T>, "EnumHelper works on enumerations");
    for (const EnumMember<T>& m : EnumMetadata<T>::Members()) {
      if (m.value == e) return &m;
    }
    return nullptr;
  }
};

}  // namespace Kordan::Common
