// HeroListPopup: the hero picker ("GUI_HeroListPopup.prefab"), a small popup listing the owned
// heroes only, all at once on its first frame, in the hero manager's order, with no sort and no
// filter (HeroFrameSmall with the hero's level and star). A tap on a hero raises
// OnHeroFrameClick(hero id, unlocked-hero id) and leaves the popup open: closing it is the
// opener's choice. btnClose closes the enclosing popup.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/hero_frames.h"

namespace Palvex::GUI::Hero {

class HeroListPopup : public engine::Component {
 public:
  // Set in the content.
  engine::Prefab prfHeroFrameSmall;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Button> btnClose;

  // (hero id, unlocked-hero id) of the tapped hero.
  engine::Event<int32_t, int32_t> OnHeroFrameClick;

  // The frames made on the first frame, in order.
  const std::vector<engine::Ref<Common::HeroFrameSmall>>& HeroFrames() const { return heroFrames; }

  void Start() override;

 private:
  std::vector<engine::Ref<Common::HeroFrameSmall>> heroFrames;
};

}  // namespace Palvex::GUI::Hero
