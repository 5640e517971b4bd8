/*
 * Records where exceptions are thrown and turns captured return addresses into readable text.
 * RecordThrow puts each throw's frames into a ring shared by all threads, and ThrowSiteStackTrace
 * later finds them by the exception object's address. Capturing only stores raw addresses; the
 * first Text call symbolises them through Symbolise, while AddressText merely looks up the module
 * ranges. One mutex guards the ring's records and another the module table.
 */
#include "engine/core/stacktrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/exceptions.h"

#ifdef PALVEX_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace engine {

namespace {

constexpr int kMaxFrames = 48;

struct ThrowRecord {
  const void* object = nullptr;
  int count = 0;
  std::array<void*, kMaxFrames> frames{};
};

// The most recent throws, keyed by the thrown object's address.
constexpr int kRingSize = 64;
std::array<ThrowRecord, kRingSize> g_ring;
// Counts throws and never wraps by itself; the slot is the count modulo kRingSize. As 64 divides
// the range of unsigned, the slots stay in order even when the counter overflows.
std::atomic<unsigned> g_ringNext{0};
std::mutex g_ringMutex;

std::string Demangle(const char* name) {
  if (!name) return "??";
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. A name that is not
  // mangled, such as a C function's, gives a non-zero status and is returned unchanged.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

#ifdef PALVEX_HAVE_LIBBACKTRACE
backtrace_state* State() {
  // Created once and kept for the whole run, since libbacktrace has no call to free a state. The
  // argument 1 makes it usable from several threads.
  static backtrace_state* state = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
  return state;
}

struct FrameText {
  std::string* out;
  // Set by the callbacks once they have written something; it decides whether the next, coarser
  // lookup is tried.
  bool any = false;
};
#endif

void AppendFrame(std::string& out, void* pc) {
#ifdef PALVEX_HAVE_LIBBACKTRACE
  FrameText ft{&out};
  // A frame holds a return address, which is the instruction after the call. One byte less falls
  // inside the call, so the line is the caller's: a five-byte call at 0x1000 returns to 0x1005,
  // and 0x1004 is looked up.
  backtrace_pcinfo(
      State(), reinterpret_cast<uintptr_t>(pc) - 1,
      [](void* data, uintptr_t, const char* file, int line, const char* function) -> int {
        auto* f = static_cast<FrameText*>(data);
        if (!function) return 0;
        f->any = true;
        *f->out += Demangle(function);
        if (file) {
          const char* base = std::strrchr(file, '/');
          *f->out += " (at " + std::string(base ? base + 1 : file) + ":" + std::to_string(line) + ")";
        }
        *f->out += "\n";
        // Zero lets libbacktrace go on to the next function inlined at this address, so one frame
        // can give several lines.
        return 0;
      },
      [](void*, const char*, int) {}, &ft);
  if (ft.any) return;
  // Without debug information (a plain release build) the symbol table still names the function,
  // local ones included, which the dynamic linker's table does not hold.
  backtrace_syminfo(
      State(), reinterpret_cast<uintptr_t>(pc) - 1,
      [](void* data, uintptr_t, const char* symname, uintptr_t, uintptr_t) {
        auto* f = static_cast<FrameText*>(data);
        if (!symname) return;
        f->any = true;
        *f->out += Demangle(symname) + "\n";
      },
      [](void*, const char*, int) {}, &ft);
  if (ft.any) return;
#endif
  Dl_info info{};
  if (dladdr(pc, &info) && info.dli_sname) {
    out += Demangle(info.dli_sname) + "\n";
  } else {
    // Enough for "0x", 16 digits, the newline and the terminator, 20 characters on a 64-bit
    // platform.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p\n", pc);
    out += buf;
  }
}

bool IsInternalFrame(const std::string& line) {
  // Frames of the trace machinery itself (names are qualified or not, by compiler).
  for (const char* name : {"__cxa_throw", "CaptureStackTrace", "RecordThrow", "backtrace"}) {
    // The name must begin within the first 24 characters, so that a later mention, say in a long
    // parameter list, does not hide a frame. In "engine::detail::RecordThrow" it begins at 16.
    if (line.find(name) != std::string::npos && line.find(name) < 24) return true;
  }
  return false;
}

std::string Symbolise(void* const* frames, int count, int skip) {
  std::string out;
  for (int i = skip; i < count; ++i) {
    std::string line;
    AppendFrame(line, frames[i]);
    if (IsInternalFrame(line)) continue;
    // Frames below main and the runtime's start-up say nothing useful.
    if (line.rfind("__libc_start", 0) == 0 || line.rfind("_start", 0) == 0) break;
    out += line;
  }
  return out;
}

// The loaded modules' executable ranges, read once (and again when a frame lies in none of them,
// after a later dlopen): enough to name a frame by module and offset without any symbol lookup.
struct ModuleRange {
  // The range is half-open. `base` is the module's load bias, not the start of the range.
  uintptr_t begin, end, base;
  std::string name;
};

std::mutex g_modulesMutex;
std::vector<ModuleRange> g_modules;

// Callers must hold g_modulesMutex. Pointers into g_modules are invalid afterwards.
void ReadModules() {
  g_modules.clear();
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) -> int {
        // The dynamic linker reports the main executable with an empty name.
        const char* path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : nullptr;
        std::string name = program_invocation_short_name;  // the executable itself
        if (path) {
          const char* base = std::strrchr(path, '/');
          name = base ? base + 1 : path;
        }
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
          // With a bias of 0x7f0000000000 and p_vaddr 0x1000 the range begins at 0x7f0000001000; a
          // frame at 0x7f0000001234 is then printed as +0x1234, the address within the module's
          // own file.
          const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
          g_modules.push_back({begin, begin + ph.p_memsz, info->dlpi_addr, name});
        }
        return 0;
      },
      nullptr);
}

std::string AddressLines(const std::vector<void*>& frames) {
  std::lock_guard lock(g_modulesMutex);
  std::string out;
  bool reread = false;
  for (void* frame : frames) {
    const auto pc = reinterpret_cast<uintptr_t>(frame);
    auto find = [&]() -> const ModuleRange* {
      for (const ModuleRange& m : g_modules) {
        if (pc >= m.begin && pc < m.end) return &m;
      }
      return nullptr;
    };
    const ModuleRange* module = find();
    // At most one re-read a call, or each frame outside every module would walk all modules again.
    if (!module && !reread) {
      reread = true;
      ReadModules();
      module = find();
    }
    char line[64];
    if (module) {
      std::snprintf(line, sizeof line, "+0x%zx\n", static_cast<size_t>(pc - module->base));
      out += module->name;
      out += line;
    } else {
      std::snprintf(line, sizeof line, "%p\n", frame);
      out += line;
    }
  }
  return out;
}

}  // namespace

StackTrace::StackTrace(std::string text) : impl_(std::make_shared<Impl>()) {
  impl_->symbolised = true;
  impl_->text = std::move(text);
}

// Copies of a trace share one Impl, so symbolising through one copy serves them all.
StackTrace StackTrace::FromFrames(std::vector<void*> frames) {
  StackTrace t;
  t.impl_ = std::make_shared<Impl>();
  t.impl_->frames = std::move(frames);
  return t;
}

const std::string& StackTrace::Text() const {
  static const std::string empty;
  if (!impl_) return empty;
  if (!impl_->symbolised) {
    impl_->text = Symbolise(impl_->frames.data(), static_cast<int>(impl_->frames.size()), 0);
    impl_->symbolised = true;
    // The addresses are no longer needed. From here on AddressText gives the symbolised text too,
    // even if it had built its own before.
    impl_->frames.clear();
  }
  return impl_->text;
}

const std::string& StackTrace::AddressText() const {
  static const std::string empty;
  if (!impl_) return empty;
  if (impl_->symbolised) return impl_->text;
  if (!impl_->addressed) {
    impl_->addressText = AddressLines(impl_->frames);
    impl_->addressed = true;
  }
  return impl_->addressText;
}

// Answers without symbolising. Raw frames count as content even if Symbolise would filter out
// every one of them.
bool StackTrace::empty() const { return !impl_ || (impl_->symbolised ? impl_->text.empty() : impl_->frames.empty()); }

StackTrace CaptureStackTrace(int skipFrames) {
  void* frames[kMaxFrames];
  int n = backtrace(frames, kMaxFrames);
  // The extra one is this function's own frame. With 10 frames and skipFrames 2, three are dropped
  // and seven kept; the minimum keeps the start within the captured frames.
  int skip = std::min(n, 1 + skipFrames);
  return StackTrace::FromFrames(std::vector<void*>(frames + skip, frames + n));
}

namespace detail {
int ThrowHookLinked();
}

StackTrace ThrowSiteStackTrace(const std::exception& e) {
  // The reference makes the linker pull in the unit that defines ThrowHookLinked when it sits in a
  // static library.
  static const int linked = detail::ThrowHookLinked();
  (void)linked;
  // Gives the address of the complete object, which is what a throw hands over; `e` may refer to a
  // base part at another address. A copy of the exception has its own address and is not found.
  const void* object = dynamic_cast<const void*>(&e);
  std::lock_guard lock(g_ringMutex);
  unsigned next = g_ringNext.load();
  // Newest first, because a later exception can reuse an address. With `next` at 0 the subtraction
  // wraps to 4294967295, which is slot 63.
  for (int i = 1; i <= kRingSize; ++i) {
    const ThrowRecord& r = g_ring[(next - i) % kRingSize];
    if (r.object == object && r.count > 0) {
      return StackTrace::FromFrames(std::vector<void*>(r.frames.begin(), r.frames.begin() + r.count));
    }
  }
  return {};
}

ExceptionText DescribeException(const std::exception_ptr& error) {
  ExceptionText t;
  if (!error) return t;
  try {
    // The C++ ABI's runtime raises the same object here, not a copy, so its address still matches
    // the recorded throw.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    t.typeName = ExceptionTypeName(e);
    t.message = e.what();
    t.stackTrace = ThrowSiteStackTrace(e);
  } catch (...) {
    t.typeName = "Exception";
    t.message = "unknown exception";
  }
  return t;
}

const char* ExceptionTypeName(const std::exception& e) {
  // The engine's own exceptions name themselves, so they are asked before any standard base is
  // tried.
  if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->TypeName();
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeException";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentException";
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryException";
  return "Exception";
}

namespace detail {

void RecordThrow(void* thrown) {
  // Reserving the slot atomically lets the stack be walked outside the lock, which then covers
  // only the copy.
  unsigned slot = g_ringNext.fetch_add(1) % kRingSize;
  void* frames[kMaxFrames];
  int n = backtrace(frames, kMaxFrames);
  // The first two frames are this function and the throw hook that calls it (another unit, so
  // never inlined): the trace starts at the throw.
  const int skip = std::min(n, 2);
  std::lock_guard lock(g_ringMutex);
  ThrowRecord& r = g_ring[slot];
  r.object = thrown;
  // At most 46 of the 48 frames remain. A count of 0 makes the lookup pass over the record.
  r.count = n - skip;
  std::copy(frames + skip, frames + n, r.frames.begin());
}

}  // namespace detail

}  // namespace engine

