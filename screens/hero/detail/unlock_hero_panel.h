// UnlockHeroPanel: the content of the unlock celebration popup ("GUI/UnlockHeroPanel.prefab") the
// hero detail screen opens in front of itself after a successful unlock.
//
// Timeline, on real time: SetHeroId (called right after the popup is shown) plays the unlock
// sound and shows the shard stage, the shard shaking in scale for 1.1 s; then the model stage
// replaces it and the hero model is instantiated (its load awaited: a failed load shows no model),
// scaled by 3.5, placed 5 in front of gojHeroLocation, turned to face the main camera and shown
// 0.4 s later. The close button stays hidden for 1.5 s after the popup's first frame; then it
// shows, OnBtnCloseShowed is raised and the close handler is added: it disables the button, stops
// the shard's tweens where they stand and releases the model. The close button's own close-popup
// behaviour (ButtonClosePopup, set in the content) closes the popup.
//
// When destroyed it releases the shard icon, and the model when it is still held; a model whose
// load ends after the popup went is released at once.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"

namespace Palvex::GUI::Hero::HeroDetail {

class UnlockHeroPanel : public engine::Component {
 public:
  static constexpr float kCloseButtonSeconds = 1.5f;
  static constexpr float kShardSeconds = 1.1f;
  static constexpr float kModelSeconds = 0.4f;
  static constexpr float kHeroModelScale = 3.5f;
  static constexpr float kHeroModelDepth = 5;

  // Set in the content.
  engine::Ref<engine::Button> buttonClose;
  engine::Ref<engine::GameObject> gojHeroShard;
  engine::Ref<engine::Image> imageHeroShard;
  engine::Ref<engine::GameObject> gojHeroShow;
  engine::Ref<engine::GameObject> gojHeroLocation;

  Palvex::Common::Helper::SpriteHandle oloadHeroShard;
  engine::AssetHandle<engine::GameObject*> oloadHero3d;
  engine::Ref<engine::GameObject> hero3d;
  int32_t heroId = 0;
  engine::Event<> OnBtnCloseShowed;

  engine::Button* BtnClose() const { return buttonClose.get(); }

  engine::Async SetHeroId(int32_t heroId);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Async FirstFrame();
  void OnCloseClick();
};

}  // namespace Palvex::GUI::Hero::HeroDetail
