// The player's name as the home screens show and send it:
//  - a label that shows a player name shows it as plain text: rich-text markup in a name
//    ("<color=red>") is shown as typed, never rendered;
//  - a name typed by the player is trimmed of white space at both ends (the Unicode White_Space
//    characters) before it is checked and sent;
//  - its length is counted in UTF-16 code units, as the server counts it (a character beyond the
//    Basic Multilingual Plane counts two; a byte that is not valid UTF-8 counts one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace Palvex::GUI::Home {

void ShowPlayerName(engine::Text* label, const std::string& name);
std::string TrimName(std::string_view name);
int32_t Utf16Length(std::string_view text);

}  // namespace Palvex::GUI::Home
