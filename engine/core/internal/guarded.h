// Private to the engine: runs engine-called code (hooks, phase work, posted work) so that an
// exception escaping it is logged as an exception entry and the frame goes on.
#pragma once

#include <exception>

#include "engine/core/log.h"
#include "engine/core/stacktrace.h"

namespace engine::detail {

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "Exception: unknown exception", CaptureStackTrace());
  }
}

}  // namespace engine::detail
