/*
 * Holds one process-wide set of scripts in a function-local static, built on first use and
 * replaced whole.
 */
#include "engine/sdk/local_scripts.h"

#include <utility>

namespace engine::sdk {

namespace {

LocalScripts& Slot() {
  static LocalScripts scripts;
  return scripts;
}

}  // namespace

void SetLocalScripts(LocalScripts scripts) { Slot() = std::move(scripts); }

const LocalScripts& CurrentLocalScripts() { return Slot(); }

}  // namespace engine::sdk
