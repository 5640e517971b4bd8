// Internal to the foundation content: the registration of the overlays and the audio service.
#pragma once

namespace content {
void RegisterServiceContent();
}
