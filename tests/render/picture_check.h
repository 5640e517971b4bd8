// Screenshots compared with golden pictures: the screen drawn by the software renderer at
// 1920 × 1080, reduced four times (480 × 270) and compared with tests/render/golden/NAME.png
// within a small tolerance. A failing comparison writes NAME.png (what was drawn) and
// NAME.diff.png (the difference, amplified) under render_pictures/ in the test's folder.
// PALVEX_UPDATE_GOLDEN=1 writes the golden picture instead (look at it before committing it).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/picture.h"

namespace render_test {

engine::render::SoftwareScreen& Screen();
// Draws the screen as it stands (or takes `drawn`, a picture of the whole screen drawn earlier)
// and compares it with the golden picture `name`.
::testing::AssertionResult LooksLikeGolden(const std::string& name, SDL_Surface* drawn = nullptr);
// The screen as it stands, drawn.
SDL_Surface* Drawn();

}  // namespace render_test
