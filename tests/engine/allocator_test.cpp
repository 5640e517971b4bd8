// The process-wide allocator (cmake/allocator.cmake): with PALVEX_MIMALLOC every road to the heap
// (malloc and its kin, new and delete, the C library's and libstdc++'s own allocations, other
// threads) is served by mimalloc; without it (the option off, or a sanitizer build) mimalloc is
// not in the process at all, so a sanitizer's allocator stands alone.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if PALVEX_MIMALLOC
#include <mimalloc.h>
#endif

namespace {

struct alignas(128) OverAlignedBlock {
  char bytes[256];
};

// Each road to the heap: allocates, hands the address to `check`, releases.
struct HeapRoad {
  const char* name;
  std::function<void(const std::function<void(const void*)>& check)> run;
};

std::vector<HeapRoad> HeapRoads() {
  return {
      {"malloc, small",
       [](auto& check) {
         void* p = std::malloc(24);
         check(p);
         std::free(p);
       }},
      {"malloc, 8 MB",
       [](auto& check) {
         void* p = std::malloc(8 << 20);
         check(p);
         std::free(p);
       }},
      {"calloc",
       [](auto& check) {
         void* p = std::calloc(100, 16);
         check(p);
         std::free(p);
       }},
      {"realloc, grown",
       [](auto& check) {
         void* p = std::realloc(std::malloc(16), 1 << 16);
         check(p);
         std::free(p);
       }},
      {"aligned_alloc",
       [](auto& check) {
         void* p = std::aligned_alloc(4096, 8192);
         check(p);
         std::free(p);
       }},
      {"new",
       [](auto& check) {
         auto p = std::make_unique<int>(7);
         check(p.get());
       }},
      {"new[], 1 MB",
       [](auto& check) {
         auto p = std::make_unique<char[]>(1 << 20);
         check(p.get());
       }},
      {"aligned new",
       [](auto& check) {
         auto p = std::make_unique<OverAlignedBlock>();
         check(p.get());
       }},
      {"the C library's strdup",
       [](auto& check) {
         char* p = strdup("a text the C library copies");
         check(p);
         std::free(p);
       }},
      {"the C library's stream buffer",
       [](auto& check) {
         char* text = nullptr;
         size_t size = 0;
         FILE* stream = open_memstream(&text, &size);
         std::fputs("written through the C library", stream);
         std::fclose(stream);
         check(text);
         std::free(text);
       }},
      {"libstdc++'s exception text",
       [](auto& check) {
         const std::runtime_error error(std::string(200, 'x'));
         check(error.what());
       }},
      {"another thread",
       [](auto& check) {
         const void* seen = nullptr;
         std::thread([&] {
           auto p = std::make_unique<std::string>(100, 'y');
           seen = p->data();
           check(seen);
         }).join();
         EXPECT_NE(seen, nullptr);
       }},
  };
}

}  // namespace

TEST(ProcessAllocator, ServesEveryRoadToTheHeap) {
#if PALVEX_MIMALLOC
  // A check that can fail: addresses outside mimalloc's heap are told apart.
  int onTheStack = 0;
  static int aStatic = 0;
  EXPECT_FALSE(mi_is_in_heap_region(&onTheStack));
  EXPECT_FALSE(mi_is_in_heap_region(&aStatic));
  for (const HeapRoad& road : HeapRoads()) {
    SCOPED_TRACE(road.name);
    int checked = 0;
    road.run([&](const void* p) {
      ++checked;
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(mi_is_in_heap_region(p));
    });
    EXPECT_EQ(checked, 1);
  }
  // Sizes answer as mimalloc's: the C library's malloc_usable_size is mimalloc's too.
  void* p = std::malloc(100);
  EXPECT_EQ(mi_usable_size(p), malloc_usable_size(p));
  std::free(p);
#else
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "mi_malloc"), nullptr) << "mimalloc is in a process built without it";
  for (const HeapRoad& road : HeapRoads()) {
    SCOPED_TRACE(road.name);
    road.run([](const void* p) { EXPECT_NE(p, nullptr); });
  }
#endif
}
