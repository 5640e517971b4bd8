// Checks that the tutorials' start rules ask of parts above the managers. Declared here, below
// the engine, and defined beside what they ask (gui/tutorial/tutorial_start_checks.cpp), so that
// no file includes anything above its own folder.
#pragma once

namespace Palvex::GameData::Tutorial {

// Whether some gear combination can be done now: the mechanic notice passes.
bool CheckMechanicNotice();

}  // namespace Palvex::GameData::Tutorial
