// The authored content of the game API layer: the guest-login panel "LoginPanel.prefab" (a
// LoginPanel with its sign-in and guest buttons), registered as a builder under its address
// (content/addresses.h).
#pragma once

#include "content/addresses.h"

namespace content {

// Registers the builder (again harmlessly).
void RegisterApiContent();

}  // namespace content
