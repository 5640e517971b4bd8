// LobbyPicker: what the lobbies' pickers (the challenges', the boss castles') share. A picker is
// the content of a popup: one item per table row under the content of its scroll view, the list
// hidden (its canvas group at alpha 0) until it stands.
//
//  - Reveal: a picker opened on an item other than the first centres that item at the end of the
//    frame it was filled in and fades in at the end of the next frame; one opened on the first
//    item fades in at once. The fade takes 0.5 s and dies with the picker.
//  - An item's click closes the popup that holds the picker (its 0.3 s fade) and then raises the
//    picked id, so the lobby switches after the picker has begun to go.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace Palvex::VSBattle {

class LobbyPicker : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 0.5f;

  // Found on the picker's own object on creation.
  engine::Ref<engine::CanvasGroup> cg;

  // Centres `activeItem` in `scroll` (end of this frame), then fades in (end of the next).
  engine::Routine CenterRoutine(engine::ScrollRect* scroll, engine::RectTransform* activeItem);

 protected:
  void Awake() override;
  // CenterRoutine when `centre`, otherwise the fade at once.
  void Reveal(bool centre, engine::ScrollRect* scroll, engine::RectTransform* activeItem);
  // The listener of an item's click: closes the popup holding the picker, then raises `picked`.
  void ClosePopupThenRaise(engine::Event<int32_t>& picked, int32_t id);

 private:
  void FadeIn();
};

}  // namespace Palvex::VSBattle
