/*
 * Start builds one frame for each unlocked hero under the scroll content, relays the frames'
 * clicks through the popup's own event, and wires the close button to the PopupUICtrl found above
 * it at click time.
 */
#include "screens/hero/detail/hero_list_popup.h"

#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"

namespace Palvex::GUI::Hero {

void HeroListPopup::Start() {
  const auto& heroes = GameData::LocalDataManager::Instance()->HeroMng;
  // Both handlers capture this Ref and test it before use, so a click that arrives after the popup
  // is gone does nothing.
  engine::Ref<HeroListPopup> self(this);
  for (int32_t unlockedHeroId : heroes.GetUnlockedHeroIds()) {
    const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
    auto* frame = engine::Instantiate<Common::HeroFrameSmall>(prfHeroFrameSmall, scrollRect->content()->transform());
    frame->Init(hero->HeroId(), hero->Level(), hero->Star(), hero->UnlockedHeroId());
    frame->OnClickEvent.Add([self](int32_t heroId, int32_t id) {
      if (self) self->OnHeroFrameClick.Invoke(heroId, id);
    });
    heroFrames.emplace_back(frame);
  }
  btnClose->onClick.AddListener(
      [self] {
        if (!self) return;
        if (auto* popup = self->GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
      },
      this);
}

}  // namespace Palvex::GUI::Hero
