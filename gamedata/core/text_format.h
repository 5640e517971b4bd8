// Filling the placeholders of a localised text: "{0}", "{1}", ... are replaced, everywhere they
// occur, by the texts given in that order; placeholders without a text stay as they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Palvex::GameData {

inline std::string FormatText(std::string text, std::initializer_list<std::string_view> args) {
  std::size_t index = 0;
  for (std::string_view arg : args) {
    const std::string placeholder = "{" + std::to_string(index++) + "}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + arg.size())) {
      text.replace(at, placeholder.size(), arg);
    }
  }
  return text;
}

}  // namespace Palvex::GameData
