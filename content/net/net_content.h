// The authored content of the server connection: the two popup contents of the response policy,
// "PleaseCheckInternet.prefab" and "Unauthorized.prefab" (addresses in
// net/client/network_popups.h), registered as builders under their addresses.
#pragma once

namespace content {

// Registers both builders (again harmlessly).
void RegisterNetContent();

}  // namespace content
