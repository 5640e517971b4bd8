// The hero frames, each given a hero table id, a level, a star grade and the owned-hero id (0 for
// a hero the player does not own), looking the rest up in the hero tables:
//  - HeroFrameSmall: portrait, category icon, quality frame, level and star count; it can be
//    redrawn in parts for a recycled list row (SetData, InitText, SetImgNone, ReleaseAsset,
//    InitImg);
//  - HeroFrameLarge: portrait, category icon, quality frame, the localised name, the level and a
//    star row of the quality's maximum;
//  - HeroFrameForHeroList: the hero list's tile, a large frame with a lock overlay for heroes not
//    owned and a red dot;
//  - HeroFrameSmallForTDSelect: the selection marker beside a small frame;
//  - HeroFrameCircleUI: circular portrait with quality frame and (when bound) level.
// Clicks report (hero id, owned-hero id) with the values held at the time of the click, except the
// hero-list tile, which reports (owned-hero id, hero id). A frame's button is taken from its own
// object when the frame is created; drawing a frame again wires it once and releases the loads it
// replaces; every load is released when the frame is destroyed.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace Palvex::GameData::Data {
struct DF_Hero;
}

namespace Palvex::GUI::Common {

// What the small, large and circular frames hold: the values the owner gives, what they copy
// from the hero row, and the click that reports (hero id, owned-hero id).
class HeroFrameValues {
 public:
  // Raised on click with (hero id, owned-hero id).
  engine::Event<int32_t, int32_t> OnClickEvent;
  int32_t Level = 0;
  int32_t UnlockedHeroId = 0;
  int32_t HeroId = 0;
  int32_t Star = 0;
  // Copied from the hero row when the images are loaded.
  int32_t Quality = 0;
  int32_t Category = 0;

 protected:
  void StoreValues(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);
  // The hero row of HeroId; Quality and Category are copied from it.
  const GameData::Data::DF_Hero& ReadHeroRow();
  // Wires `button` (once per frame) so that a click raises OnClickEvent with the values held then.
  void WireClick(const engine::Ref<engine::Button>& button, engine::Component* frame);
};

class HeroFrameSmall : public engine::Component, public HeroFrameValues, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textStar;
  engine::Ref<engine::Image> imageCatIcon;
  engine::Ref<engine::Image> imageFrameBg;
  engine::Ref<engine::Image> imageHero;
  // The empty picture SetImgNone puts into the three images.
  std::shared_ptr<const engine::Sprite> spriteNone;

  // Stores the values, loads the images, writes the texts and wires the click.
  void Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);
  // Stores the values and draws nothing.
  void SetData(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);
  void InitText();
  // Loads the portrait, the category icon and the quality frame of HeroId (releasing the loads
  // it replaces).
  void InitImg();
  void DisableButton();
  void ReleaseAsset() override;
  void SetImgNone();

  engine::Button* Button() const { return button.get(); }

  void Awake() override;
  void OnDestroy() override { ReleaseAsset(); }

 private:
  engine::Ref<engine::Button> button;
  Palvex::Common::Helper::SpriteHandle oloadCat;
  Palvex::Common::Helper::SpriteHandle oloadBg;
  Palvex::Common::Helper::SpriteHandle oloadHero;
};

class HeroFrameLarge : public engine::Component, public HeroFrameValues {
 public:
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Image> imageCatIcon;
  engine::Ref<engine::Image> imageFrameBg;
  engine::Ref<engine::Image> imageHero;
  engine::Ref<StarsUI> stars;

  // The hero row's name (the localisation key).
  std::string HeroName;

  void Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);

  engine::Button* Button() const { return button.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button;
  Palvex::Common::Helper::SpriteHandle oloadCat;
  Palvex::Common::Helper::SpriteHandle oloadBg;
  Palvex::Common::Helper::SpriteHandle oloadHero;
};

class HeroFrameForHeroList : public engine::Component {
 public:
  // Its object carries the button wired for clicks.
  engine::Ref<engine::CanvasGroup> CanvasGroupWrp;
  engine::Ref<GUI::Common::HeroFrameLarge> HeroFrameLarge;
  engine::Ref<engine::Image> imageLockOverlay;

  // Raised on click with (owned-hero id, hero id).
  engine::Event<int32_t, int32_t> OnClickEvent;

  // Draws the large frame and the lock look and wires the click.
  void Init(int32_t heroId, int32_t level, int32_t star, bool isUnlock, int32_t unlockedHeroId);
  bool IsUnlocked() const { return isUnlocked; }
  // Shows the lock overlay while the hero is not owned.
  void SetIsUnlocked(bool value);
  // The red dot, taken from the tile's own object when it is created.
  Notice::DotNoticeUI* NoticeUI() const { return noticeUI.get(); }

  void Awake() override;

 private:
  engine::Ref<Notice::DotNoticeUI> noticeUI;
  bool isUnlocked = false;
};

class HeroFrameSmallForTDSelect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> gojSelect;

  bool IsSelect() const { return isSelect; }
  void SetIsSelect(bool value);

 private:
  bool isSelect = false;
};

// A frame without a button never raises OnClickEvent.
class HeroFrameCircleUI : public engine::Component, public HeroFrameValues, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::Image> imageFrameBg;
  engine::Ref<engine::Image> imageHero;
  // May be left unbound.
  engine::Ref<engine::Text> textLevel;

  void Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);
  // Stores the values and loads the portrait and quality frame of the new hero; the level text
  // and the click wiring stay.
  void Reload(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId);
  void DisableButton();
  void ReleaseAsset() override;

  engine::Button* Button() const { return button.get(); }

  void Awake() override;
  void OnDestroy() override { ReleaseAsset(); }

 private:
  void LoadImages();

  engine::Ref<engine::Button> button;
  Palvex::Common::Helper::SpriteHandle oloadBg;
  Palvex::Common::Helper::SpriteHandle oloadHero;
};

}  // namespace Palvex::GUI::Common
