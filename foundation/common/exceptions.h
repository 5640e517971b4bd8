// The errors raised when a lookup in the static tables or the shop state finds nothing. Each is a
// direct kind of the base exception with two constructors (none, or a message); the game always
// raises them without a message, and then the message is the runtime's default text
// "Exception of type 'Palvex.GUI.Common.Exceptions.<Name>' was thrown.".
#pragma once

#include <string>

#include "engine/base/exceptions.h"

namespace Palvex::GUI::Common::Exceptions {

#define PALVEX_NOT_FOUND_EXCEPTION(Name)                                                             \
  class Name : public engine::Exception {                                                            \
   public:                                                                                           \
    Name() : engine::Exception("Exception of type 'Palvex.GUI.Common.Exceptions." #Name "' was thrown.") {} \
    explicit Name(const std::string& message) : engine::Exception(message) {}                       \
    const char* TypeName() const override { return #Name; }                                          \
  };

// No act row with the asked id.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveActException)
// No chapter row, chapter-play row, chapter monsters or rewards, or chapter progress record.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveChapterException)
// The gear grid was asked for the frame of a gear it does not show.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveGearException)
// No map background of the asked name.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveMapBackgroundException)
// No monster attribute row of the asked name or id.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveMonsterAttributeException)
// No monster attribute value row for the asked monster.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveMonsterAttributeValueException)
// No monster row with the asked id.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveMonsterException)
// The resource grid was asked for the frame of a resource it does not show.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveResourceException)
// A market quote marked bought that the shop state does not hold.
PALVEX_NOT_FOUND_EXCEPTION(NotHaveShopQuoteException)

#undef PALVEX_NOT_FOUND_EXCEPTION

}  // namespace Palvex::GUI::Common::Exceptions
