// The addresses the campaign screens load.
//  - The chapter popup's content, opened by an act page.
//  - The act pages are data: each act row names its page ("Prefab" of the act table), in the form
//    kActPagePrefix + two-digit act id + kActPageExtension
//    ("Assets/Prefabs/Campaign/Act_01.prefab"); the content registers one page under each.
#pragma once

namespace Palvex::GUI::TDCampaign {

inline constexpr const char* kChapterDetailAddress = "Assets/Prefabs/GUI/Campaign/ChapterDetail.prefab";
inline constexpr const char* kActPagePrefix = "Assets/Prefabs/Campaign/Act_";
inline constexpr const char* kActPageExtension = ".prefab";

}  // namespace Palvex::GUI::TDCampaign
