// The one text form of a point in time: ISO 8601 in UTC. Every time stamp the client writes (the
// caches' stamps) is FormatTimeStamp's, and every one it reads (its own, and the server's
// "combat_time", "valid_until", "publish_time", ...) goes through ParseTimeStamp, never a locale's
// form or the platform's general date-time text.
//
//   FormatTimeStamp(t)   "2024-03-05T14:07:09.0000000Z": t in UTC, seven digits of fraction.
//   ParseTimeStamp(s)    "yyyy-MM-ddTHH:mm:ss", an optional fraction of one digit or more (cut
//                        after the seventh, the 100 ns of a tick), then the zone: "Z", or an offset
//                        "+hh:mm" / "-hh:mm" of at most 14:00; the instant in UTC. Anything else
//                        (no zone, a date that does not exist, an hour above 23, a leap second,
//                        text before or after) is refused, as is an instant outside the years 1 to
//                        9999 once in UTC.
//   ReadServerTimeStamp  the server's text read, or a safe default the caller gives (with a
//                        warning naming the field), so a text that does not parse never stops a
//                        screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.h"

namespace Palvex::Common {

std::string FormatTimeStamp(engine::DateTime time);

std::optional<engine::DateTime> ParseTimeStamp(std::string_view text);

// The instant of the server's `field` (its JSON name, for the warning), or `fallback` when `text`
// does not parse; the warning quotes at most 40 characters of the text.
engine::DateTime ReadServerTimeStamp(std::string_view text, std::string_view field, engine::DateTime fallback);

}  // namespace Palvex::Common
