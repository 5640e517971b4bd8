// The markers on the home buttons of features that open with the player level (the unlock level
// is the feature's LevelToUnlock in the feature-unlock table):
//  - HomeFeatureLock sits on a button that stays visible: on its first frame, below the unlock
//    level, it shows its lock overlay with the localised "Level {0}" (the unlock level) and
//    disables the button on its object, so clicks are not handled; at or above it, it hides the
//    overlay.
//  - HomeFeatureHide hides the object it sits on, when created, below the unlock level (and shows
//    it at or above).
// Each decides once; UnlockFeature opens it again later (the player header's live unlock after a
// level-up). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "gamedata/core/define.h"

namespace Palvex::GUI::Home {

class HomeFeatureLock : public engine::Component {
 public:
  static constexpr const char* kTextLevelToUnlock = "Level {0}";

  // Set in the content.
  Define::FeatureUnlock feature = Define::FeatureUnlock::None;
  engine::Ref<engine::Text> textLevelToUnlock;
  engine::Ref<engine::GameObject> gojLockGroup;

  Define::FeatureUnlock Feature() const { return feature; }

  // Hides the overlay and enables the button again.
  void UnlockFeature();

  void Start() override;
};

class HomeFeatureHide : public engine::Component {
 public:
  // Set in the content.
  Define::FeatureUnlock feature = Define::FeatureUnlock::None;

  Define::FeatureUnlock Feature() const { return feature; }

  // Shows the object.
  void UnlockFeature();

  void Awake() override;
};

}  // namespace Palvex::GUI::Home
