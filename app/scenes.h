#pragma once

namespace app {
// Fills the scene table by build index.
void RegisterScenes();
}
