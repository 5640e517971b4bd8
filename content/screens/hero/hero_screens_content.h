// The hero screens' content: the hero list scene (build index 3) and the popups the hero list and
// the hero detail open (screens/hero/detail/addresses.h).
#pragma once

namespace content {

// Registers the hero detail popup, its unlock celebration and new-skill popups, the hero picker
// popup and the power-up effect.
void RegisterHeroScreensContent();
// The hero list scene: the main camera the hero models face, the event system and the list screen
// on a camera canvas behind every popup.
void BuildHeroListScene();

}  // namespace content
