// Every C++ throw passes through here first, so that the stack at the throw site can be logged
// later with the exception, as the managed runtime the game was written for does. The runtime's
// own routine is found once and called afterwards. (No runtime header here: its declaration of
// the routine differs from ours in its throw clause.)
#include <dlfcn.h>

#include <cstdlib>

namespace engine::detail {
void RecordThrow(void* thrown);
// Referenced from the trace code so that this object is always linked in.
int ThrowHookLinked() { return 1; }
}

extern "C" {
using CxaThrow = void (*)(void*, void*, void (*)(void*));

[[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destructor)(void*)) {
  static CxaThrow real = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  engine::detail::RecordThrow(thrown);
  real(thrown, type, destructor);
  std::abort();
}
}
