// The authored content of the campaign screens (screens/meta/campaign):
//  - the campaign scene (build index 8, BuildCampaignScene): the screen canvas with the title, the
//    back and home buttons (both lead home), the resource bar, the row of act tabs (made from the
//    tab template, "Act {0}" each) and the holder of the act page;
//  - one page per act of the tables (acts 1 to kActPages), at the address the act row names:
//    ten chapter buttons "Chapter1" to "Chapter10" along the map, each with its number, star row
//    and lock; a canvas group on the page for its fade;
//  - the chapter popup "ChapterDetail" (a frame with the title, the monster and reward strips,
//    "BtnBattle" with its combat-energy price and "BtnInstant" with its memory-sphere price).
// Texts are localised where they stand.
#pragma once

#include <string>

namespace content {

inline constexpr int kActPages = 3;

// Registers the pages and the popup (again harmlessly).
void RegisterCampaignContent();
// The pages alone, and the address of one.
void RegisterActPages();
std::string ActPageAddress(int actId);

// The scene builder, for the scene table.
void BuildCampaignScene();

}  // namespace content
