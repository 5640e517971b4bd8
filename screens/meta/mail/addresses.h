// The addresses the mailbox (scene Mail, build index 2) creates its parts from: one mail's row of
// the list and the detail pane; both are registered by content/screens/meta.
#pragma once

namespace Palvex::GUI::Mail {

inline constexpr const char* kMailTitleExcerptAddress = "GUI/MailTitleExcerpt";
inline constexpr const char* kMailContentAddress = "GUI/MailContent";

}  // namespace Palvex::GUI::Mail
