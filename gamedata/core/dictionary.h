// Dictionaries of the game state: keyed containers that enumerate in insertion order (the static
// tables are listed in file order, the tutorial state in the order it was built or read).
//
// Dictionary<K, V> is the mutable one: Add raises ArgumentException for a key it already holds,
// a lookup of a missing key raises KeyNotFoundException. Values are changed in place through
// at() / operator[] (which never insert) or Find(). There is no removal.
//
// ReadOnlyDictionary<K, V> shares one finished Dictionary without giving write access; copies
// are cheap and keep the rows they were made from, so a reader holding one is not disturbed when
// the owner swaps in a newly loaded table.
//
// Neither is a serialisable record: the JSON writer and reader skip fields of these types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/platform/json.h"

namespace Palvex::GameData {

namespace detail {
template <class K>
std::string KeyText(const K& key) {
  std::ostringstream s;
  s << key;
  return s.str();
}
}  // namespace detail

// The error of adding a key a dictionary already holds, for code that checks its keys before it
// changes anything.
template <class K>
[[noreturn]] void ThrowDuplicateKey(const K& key) {
  throw engine::ArgumentException("An item with the same key has already been added. Key: " + detail::KeyText(key));
}

template <class K, class V>
class Dictionary {
 public:
  using Entry = std::pair<const K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;
  using iterator = typename std::vector<Entry>::iterator;

  PALVEX_JSON_NOT_SERIALIZED

  Dictionary() = default;

  // Adds the entry at the end; a key already held raises ArgumentException and changes nothing.
  void Add(K key, V value) {
    if (index_.find(key) != index_.end()) ThrowDuplicateKey(key);
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
  }

  bool ContainsKey(const K& key) const { return index_.find(key) != index_.end(); }

  // The value of the key, or null.
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }

  // The value of the key; KeyNotFoundException when it is missing.
  V& at(const K& key) {
    V* v = Find(key);
    if (!v) throw engine::KeyNotFoundException();
    return *v;
  }
  const V& at(const K& key) const {
    const V* v = Find(key);
    if (!v) throw engine::KeyNotFoundException();
    return *v;
  }
  V& operator[](const K& key) { return at(key); }
  const V& operator[](const K& key) const { return at(key); }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  // Entries (key, value) in insertion order.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
};

template <class K, class V>
class ReadOnlyDictionary {
 public:
  using const_iterator = typename Dictionary<K, V>::const_iterator;

  PALVEX_JSON_NOT_SERIALIZED

  // Empty.
  ReadOnlyDictionary() = default;
  explicit ReadOnlyDictionary(Dictionary<K, V> dictionary)
      : data_(std::make_shared<const Dictionary<K, V>>(std::move(dictionary))) {}

  bool ContainsKey(const K& key) const { return data_ && data_->ContainsKey(key); }
  const V* Find(const K& key) const { return data_ ? data_->Find(key) : nullptr; }
  // KeyNotFoundException when the key is missing.
  const V& at(const K& key) const {
    const V* v = Find(key);
    if (!v) throw engine::KeyNotFoundException();
    return *v;
  }
  const V& operator[](const K& key) const { return at(key); }

  int32_t Count() const { return data_ ? data_->Count() : 0; }
  bool empty() const { return Count() == 0; }

  const_iterator begin() const { return data_ ? data_->begin() : Empty().begin(); }
  const_iterator end() const { return data_ ? data_->end() : Empty().end(); }

 private:
  static const Dictionary<K, V>& Empty() {
    static const Dictionary<K, V> empty;
    return empty;
  }
  std::shared_ptr<const Dictionary<K, V>> data_;
};

}  // namespace Palvex::GameData
