/*
 * Awake hides the list, then Reveal takes one of two paths to the same fade: straight to FadeIn,
 * or through a coroutine that scrolls first. The item click runs separately and needs neither path
 * to have finished.
 */
#include "battle/vs/lobby/lobby_picker.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/common/helper.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::VSBattle {

void LobbyPicker::Awake() {
  cg = GetComponent<engine::CanvasGroup>();
  if (cg) cg->SetAlpha(0);
}

void LobbyPicker::Reveal(bool centre, engine::ScrollRect* scroll, engine::RectTransform* activeItem) {
  if (centre) {
    StartCoroutine(CenterRoutine(scroll, activeItem));
  } else {
    FadeIn();
  }
}

engine::Routine LobbyPicker::CenterRoutine(engine::ScrollRect* scroll, engine::RectTransform* activeItem) {
  // The raw pointers are held as references across the wait, so a view or item destroyed meanwhile
  // skips the centring and the fade still runs.
  engine::Ref<engine::ScrollRect> view(scroll);
  engine::Ref<engine::RectTransform> item(activeItem);
  co_await engine::WaitForEndOfFrame{};
  if (view && item) Common::Helper::ScrollViewCenterOnItem(view.get(), item.get());
  co_await engine::WaitForEndOfFrame{};
  FadeIn();
}

void LobbyPicker::FadeIn() {
  if (cg) engine::tween::Fade(cg.get(), 1, kFadeInSeconds).SetLink(gameObject());
}

void LobbyPicker::ClosePopupThenRaise(engine::Event<int32_t>& picked, int32_t id) {
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
  picked.Invoke(id);
}

}  // namespace Palvex::VSBattle
