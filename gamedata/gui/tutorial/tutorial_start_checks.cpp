/*
 * Lets a tutorial's start depend on whether the mechanic notice currently passes, evaluated on
 * each call.
 */
#include "gamedata/tutorial/tutorial_start_checks.h"

#include "gamedata/notices/gear_notices.h"

namespace Palvex::GameData::Tutorial {

bool CheckMechanicNotice() { return GUI::Common::Notice::MechanicNotice().CheckHaveNotice().Pass; }

}  // namespace Palvex::GameData::Tutorial
