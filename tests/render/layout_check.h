// What a person sees wrong on a screen drawn with the real font (DejaVu Sans, through the software
// renderer's text cache), read from the screen as it stands (engine::TakeUiDump):
//
//  - a word wider than its label's box, which the drawing breaks inside the word ("Weapo" / "n");
//  - a label whose lines, as the drawing wraps them, stand taller than its box (they spill over
//    what lies above and below it);
//  - a label cut by the screen's edge;
//  - a label that meets a button that does not hold it, or a small picture (an icon, a dot, at
//    most 100 x 100) drawn over it, or drawn under it from elsewhere than beside it (a label beside
//    a picture in one parent is written on it: a level on a portrait);
//  - two buttons of one canvas that overlap, neither holding the other.
//
// Each fault is one line naming the objects' paths. Labels are taken where their glyphs stand (the
// band above and below a line's glyphs left out) and as far as the scroll views' masks show them;
// hidden parts (alpha near 0) and full-screen buttons (a popup's or a tutorial's backdrop) are
// left out.
#pragma once

#include <string>
#include <vector>

namespace render_test {

std::vector<std::string> LayoutFaults();

}  // namespace render_test
