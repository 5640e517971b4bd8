// Shared set-up of the UI kit tests: the foundation content registered, the popup manager given
// its shell, the audio service and the two overlays standing, an event system and a finger.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/foundation/foundation_content.h"
#include "engine/content/assets.h"
#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"

namespace uikit_test {

class UiKitFixture : public ::testing::Test {
 protected:
  explicit UiKitFixture(double frameSeconds = 0.01);
  ~UiKitFixture() override;

  static Kordan::Popup::PopupManager* Popups() { return Kordan::Popup::PopupManager::Instance(); }
  static Palvex::Audio::AudioManager* Audio() { return Palvex::Audio::AudioManager::Instance(); }
  static Palvex::Common::Popup::PopupPreventClickManager* Blocker() {
    return Palvex::Common::Popup::PopupPreventClickManager::Instance();
  }
  static Palvex::Common::Popup::PopupWaitingConnManager* Waiting() {
    return Palvex::Common::Popup::PopupWaitingConnManager::Instance();
  }

  // A screen canvas of the test's own, under the popups.
  engine::Canvas* ScreenCanvas(const std::string& name = "Screen");

  // A button with an image, anchored at its parent's centre.
  template <class TButton = engine::Button>
  static TButton* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 position = {},
                             engine::Vector2 size = {200, 80}) {
    engine::GameObject* g = engine::CreateUIObject(name, parent);
    g->AddComponent<engine::Image>();
    engine::RectTransform* rt = engine::RectOf(g);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return g->AddComponent<TButton>();
  }

  // Runs frames until `seconds` of real time have passed.
  void Wait(double seconds) { harness.Advance(seconds); }

  engine::test::Harness harness;
  engine::test::UiInput input;
};

}  // namespace uikit_test
