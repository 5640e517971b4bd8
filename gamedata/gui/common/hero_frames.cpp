/*
 * Draws hero avatars in several forms from one set of stored values. Init stores the ids, level
 * and star, reads the hero's row for quality and category, and starts the picture loads that these
 * select. The order matters, because the row is found by the stored id and the pictures by what
 * the row gave. Clicks read the values when they happen, so a frame drawn again for another hero
 * reports that hero.
 */
#include "gamedata/gui/common/hero_frames.h"

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GUI::Common {

namespace {

using Palvex::Common::ReleaseLoad;
using Palvex::Common::ReplaceImage;
using Heroes = GameData::HeroManager;

// Wires `button` once per owner: a click runs `click` (drawing a frame again replaces the wiring).
template <class F>
void WireButton(const engine::Ref<engine::Button>& button, const void* owner, F click) {
  // An unbound button is skipped, so a frame drawn before its Awake has found the button takes no
  // clicks until Init runs again.
  if (!button) return;
  button->onClick.RemoveListeners(owner);
  button->onClick.AddListener(std::move(click), owner);
}

}  // namespace

// --- The values of a hero frame ---

void HeroFrameValues::StoreValues(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  HeroId = heroId;
  Level = level;
  Star = star;
  UnlockedHeroId = unlockedHeroId;
}

const GameData::Data::DF_Hero& HeroFrameValues::ReadHeroRow() {
  // HeroId must be stored before this call. Quality and Category are filled as a side effect, and
  // the callers use them right after to pick the background and the category icon.
  const auto& hero = Heroes::GetDF_Hero(HeroId);
  Quality = hero.Quality;
  Category = hero.Category;
  return hero;
}

void HeroFrameValues::WireClick(const engine::Ref<engine::Button>& button, engine::Component* frame) {
  // The bare values pointer is guarded by the frame reference: the values are part of the frame,
  // so they exist as long as it does.
  WireButton(button, this, [frame = engine::Ref<engine::Component>(frame), values = this] {
    if (frame) values->OnClickEvent.Invoke(values->HeroId, values->UnlockedHeroId);
  });
}

// --- HeroFrameSmall ---

void HeroFrameSmall::Awake() { button = GetComponent<engine::Button>(); }

void HeroFrameSmall::Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  SetData(heroId, level, star, unlockedHeroId);
  InitImg();
  InitText();
  WireClick(button, this);
}

void HeroFrameSmall::SetData(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  // Stores only; the pictures and labels change when InitImg and InitText run.
  StoreValues(heroId, level, star, unlockedHeroId);
}

void HeroFrameSmall::InitText() {
  textLevel->SetText(WholeText(Level));
  textStar->SetText(WholeText(Star));
}

void HeroFrameSmall::InitImg() {
  const auto& hero = ReadHeroRow();
  ReplaceImage(oloadHero, imageHero.get(), hero.Image);
  ReplaceImage(oloadCat, imageCatIcon.get(), Heroes::GetDF_HeroCategory(Category).Image);
  ReplaceImage(oloadBg, imageFrameBg.get(), Heroes::GetDF_HeroQuality(Quality).Image);
}

void HeroFrameSmall::DisableButton() {
  // Drawing the frame again does not enable the button.
  if (button) button->SetEnabled(false);
}

void HeroFrameSmall::ReleaseAsset() {
  ReleaseLoad(oloadCat);
  ReleaseLoad(oloadBg);
  ReleaseLoad(oloadHero);
}

void HeroFrameSmall::SetImgNone() {
  // The load handles are not touched here; ReleaseAsset gives them up.
  imageCatIcon->SetSprite(spriteNone);
  imageHero->SetSprite(spriteNone);
  imageFrameBg->SetSprite(spriteNone);
}

// --- HeroFrameLarge ---

void HeroFrameLarge::Awake() { button = GetComponent<engine::Button>(); }

void HeroFrameLarge::Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  StoreValues(heroId, level, star, unlockedHeroId);
  const auto& hero = ReadHeroRow();
  HeroName = hero.Name;
  textName->SetText(engine::Localization::Get(HeroName));
  const auto& quality = Heroes::GetDF_HeroQuality(Quality);
  ReplaceImage(oloadHero, imageHero.get(), hero.Image);
  ReplaceImage(oloadCat, imageCatIcon.get(), Heroes::GetDF_HeroCategory(Category).Image);
  ReplaceImage(oloadBg, imageFrameBg.get(), quality.Image);
  // The total comes from the quality row, so heroes with equal stars can have different totals.
  stars->SetTotalStar(quality.MaxStar, true);
  stars->SetStar(star);
  textLevel->SetText(WholeText(level));
  WireClick(button, this);
}

void HeroFrameLarge::OnDestroy() {
  ReleaseLoad(oloadCat);
  ReleaseLoad(oloadBg);
  ReleaseLoad(oloadHero);
}

// --- HeroFrameForHeroList ---

void HeroFrameForHeroList::Awake() { noticeUI = GetComponent<Notice::DotNoticeUI>(); }

void HeroFrameForHeroList::Init(int32_t heroId, int32_t level, int32_t star, bool isUnlock, int32_t unlockedHeroId) {
  HeroFrameLarge->Init(heroId, level, star, unlockedHeroId);
  SetIsUnlocked(isUnlock);
  WireButton(engine::Ref<engine::Button>(CanvasGroupWrp->GetComponent<engine::Button>()), this,
            [tile = engine::Ref<HeroFrameForHeroList>(this)] {
              if (tile && tile->HeroFrameLarge) {
                // The ids go out in the reverse order of the inner frame's event: hero 7 with
                // unlocked id 42 is (42, 7) here and (7, 42) there.
                tile->OnClickEvent.Invoke(tile->HeroFrameLarge->UnlockedHeroId, tile->HeroFrameLarge->HeroId);
              }
            });
}

void HeroFrameForHeroList::SetIsUnlocked(bool value) {
  isUnlocked = value;
  imageLockOverlay->gameObject()->SetActive(!value);
}

// --- HeroFrameSmallForTDSelect ---

void HeroFrameSmallForTDSelect::SetIsSelect(bool value) {
  isSelect = value;
  gojSelect->SetActive(value);
}

// --- HeroFrameCircleUI ---

void HeroFrameCircleUI::Awake() { button = GetComponent<engine::Button>(); }

void HeroFrameCircleUI::Init(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  StoreValues(heroId, level, star, unlockedHeroId);
  if (textLevel) textLevel->SetText(WholeText(level));
  LoadImages();
  WireClick(button, this);
}

// Meant for a frame that Init has already wired: the click reads the stored values and needs no
// new wiring. The level label is not rewritten.
void HeroFrameCircleUI::Reload(int32_t heroId, int32_t level, int32_t star, int32_t unlockedHeroId) {
  StoreValues(heroId, level, star, unlockedHeroId);
  LoadImages();
}

void HeroFrameCircleUI::LoadImages() {
  // No category icon is loaded here, unlike in the small and large frames.
  const auto& hero = ReadHeroRow();
  ReplaceImage(oloadHero, imageHero.get(), hero.Image);
  ReplaceImage(oloadBg, imageFrameBg.get(), Heroes::GetDF_HeroQuality(Quality).Image);
}

void HeroFrameCircleUI::DisableButton() {
  if (button) button->SetEnabled(false);
}

void HeroFrameCircleUI::ReleaseAsset() {
  ReleaseLoad(oloadBg);
  ReleaseLoad(oloadHero);
}

}  // namespace Palvex::GUI::Common
