// The authored content of the game API layer: the guest-login panel "LoginPanel.prefab" (a
// LoginPanel with its sign-in and guest buttons), registered as a builder under its address.
#pragma once

namespace content {

inline constexpr const char* kLoginPanelAddress = "LoginPanel.prefab";

// Registers the builder (again harmlessly).
void RegisterApiContent();

}  // namespace content
