// Internal to the foundation content: the registration of the popup contents.
#pragma once

namespace content {
void RegisterPopupContent();
}
