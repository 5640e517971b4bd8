// The addresses the response policy loads: its two popup contents.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

inline constexpr const char* kPleaseCheckInternetAddress = "PleaseCheckInternet.prefab";
inline constexpr const char* kUnauthorizedAddress = "Unauthorized.prefab";

}  // namespace content
