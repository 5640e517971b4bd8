/*
 * Drives the loading bar to its end and plays the ready banner. Loading progress ends in
 * SetPercent, the one place that checks for completion and then fades and removes the screen. Both
 * classes report through an event once their animation is over, and their callbacks hold checked
 * references because the component may be gone by then.
 */
#include "battle/core/hud/battle_loading.h"

#include "engine/content/assets.h"
#include "engine/core/routine.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"

namespace Palvex::Battle::Hud {

// --- Loading screen ---

void BattleLoading::Awake() { canvasWrp = GetComponentInParent<engine::CanvasGroup>(true); }

void BattleLoading::AutoLoading(float seconds, float percent) { StartCoroutine(AutoLoadingRt(seconds, percent)); }

engine::Routine BattleLoading::AutoLoadingRt(float seconds, float percent) {
  // From an empty bar, 3 seconds and 0.9 give 0.3, 0.6 and 0.9, one second apart. The steps add to
  // whatever the bar already shows.
  const float wait = seconds / 3;
  const float step = percent / 3;
  for (int i = 0; i < 3; ++i) {
    co_await engine::WaitForSeconds(wait);
    if (progressBar1) progressBar1->SetPercent(progressBar1->Percent() + step);
    if (i == 0) engine::Assets::UnloadUnusedAssets();
  }
  // Sums of thirds can miss the target by a rounding error, and both SetPercent and WaitToPercent
  // compare exactly, so the target is set outright.
  SetPercent(percent);
}

void BattleLoading::SetPercent(float percent) {
  if (progressBar1) progressBar1->SetPercent(percent);
  if (Percent() != 1.0f) return;
  // With no canvas group above there is nothing to fade: completion is raised at once and no
  // object is destroyed here.
  if (!canvasWrp) {
    onLoadingCompleted.Invoke();
    return;
  }
  engine::Ref<BattleLoading> self(this);
  engine::tween::Fade(canvasWrp.get(), 0, 0.3f).SetLink(this).OnComplete([self] {
    if (!self) return;
    // Listeners run before the destruction, so the screen still exists while they do.
    self->onLoadingCompleted.Invoke();
    if (self->canvasWrp) engine::Destroy(self->canvasWrp->gameObject());
  });
}

engine::Routine BattleLoading::WaitToPercent(float percent, std::function<void()> callback) {
  while (Percent() != percent) co_await engine::WaitForEndOfFrame();
  callback();
}

// --- Ready banner ---

void GameReadyUI::SetMessage(const std::string& text) {
  if (textMessage) textMessage->SetText(text);
}

void GameReadyUI::Start() {
  cg = GetComponent<engine::CanvasGroup>();
  if (!cg) cg = gameObject()->AddComponent<engine::CanvasGroup>();
  cg->SetAlpha(0);
  transform()->SetLocalScale({2, 2, 2});
  engine::Ref<GameReadyUI> self(this);
  tweenSequence = engine::tween::NewSequence();
  // The appended scale from 1 to 1 changes nothing; its 1.1 s delay is the hold.
  tweenSequence.Append(engine::tween::Scale(transform(), 1.0f, 0.3f))
      .Join(engine::tween::Fade(cg.get(), 1, 0.3f))
      .Append(engine::tween::Scale(transform(), 1.0f, 0).SetDelay(1.1f))
      .Append(engine::tween::Scale(transform(), 3.0f, 0.5f))
      .Join(engine::tween::Fade(cg.get(), 0, 0.5f).SetEase(engine::Ease::OutCirc))
      .SetLink(this)
      .OnComplete([self] {
        if (!self) return;
        engine::Transform* parent = self->transform()->parent();
        engine::Destroy(parent ? parent->gameObject() : self->gameObject());
        self->onGameReadyCompleted.Invoke();
      });
}

}  // namespace Palvex::Battle::Hud
