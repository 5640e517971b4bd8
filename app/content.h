// The client's authored content, registered once at start (before the scene table): what
// main() does and the screen test bed does alike.
#pragma once

namespace app {
// Registers every content builder and the sprites list (read from the asset root, so set it first).
void RegisterContent();
}  // namespace app
