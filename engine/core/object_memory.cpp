// The memory of engine objects: pools by size class (16 bytes apart, up to 1 KB), each a free list
// over chunks that are never given back. Objects are made and freed on the main thread only, as
// everything of the object model. Under AddressSanitizer the pools step aside, so that a use of a
// freed object is still caught.
#include <cstdint>
#include <new>

#include "engine/core/object.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALVEX_OBJECT_POOLS 0
#endif
#endif
#if !defined(PALVEX_OBJECT_POOLS) && defined(__SANITIZE_ADDRESS__)
#define PALVEX_OBJECT_POOLS 0
#endif
#ifndef PALVEX_OBJECT_POOLS
#define PALVEX_OBJECT_POOLS 1
#endif

namespace engine {

#if PALVEX_OBJECT_POOLS

namespace {

constexpr std::size_t kGranule = 16;  // what operator new guarantees, so alignment stays as it was
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

// Never destroyed: objects may be freed during static destruction.
SizeClass* Classes() {
  static SizeClass* classes = new SizeClass[kClasses];
  return classes;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Object::operator new(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  SizeClass& c = Classes()[ClassOf(size)];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  const std::size_t block = (ClassOf(size) + 1) * kGranule;
  if (c.next == c.end) {
    c.next = static_cast<char*>(::operator new(kChunkBytes / block * block));
    c.end = c.next + kChunkBytes / block * block;
  }
  void* p = c.next;
  c.next += block;
  return p;
}

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = Classes()[ClassOf(size)];
  c.free = new (p) FreeBlock{c.free};
}

#else

void* Object::operator new(std::size_t size) { return ::operator new(size); }
void Object::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace engine
