/*
 * Fills the result popup and builds its whole reveal as one tween sequence. Every widget that will
 * fade in is first made transparent, then the steps are appended in playing order; an absent
 * widget is replaced by a pause of equal length, which keeps the total the same. The end of the
 * sequence calls OnRevealed, which opens the way for close clicks.
 */
#include "battle/core/hud/td_battle_result.h"

#include "engine/content/locale.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"

namespace Palvex::Battle::Hud {

namespace {

// Returns null only for a null component, so a caller's test of the group also covers the missing
// widget.
engine::CanvasGroup* GroupOf(engine::Component* c) {
  if (!c) return nullptr;
  auto* g = c->GetComponent<engine::CanvasGroup>();
  return g ? g : c->gameObject()->AddComponent<engine::CanvasGroup>();
}

void Transparent(engine::Graphic* g) {
  engine::Color c = g->color();
  c.a = 0;
  g->SetColor(c);
}

// Lowers the transform at once, when the sequence is built, and not when the tween starts. The
// target must be read first: at y 2 with drop 1.5 it jumps to 0.5 and later rises back to 2.
engine::Tween RiseFrom(engine::Transform* t, float drop, float seconds) {
  const float y = t->position().y;
  t->SetPosition(t->position() - engine::Vector3{0, drop, 0});
  return engine::tween::MoveY(t, y, seconds);
}

}  // namespace

void TDBattleResult::Init(int32_t star, const GameData::Data::Reward& reward, bool isWin) {
  if (txtWinLose) txtWinLose->SetText(engine::Localization::Get(isWin ? "Victory" : "Defeat"));
  if (starsUI) starsUI->SetStar(star);
  engine::CanvasGroup* starsGroup = GroupOf(starsUI.get());
  engine::CanvasGroup* closeGroup = GroupOf(btnClose.get());
  engine::CanvasGroup* stripGroup = GroupOf(rewardHorizontalScrollView.get());
  if (textVictory) Transparent(textVictory.get());
  for (engine::CanvasGroup* g : {starsGroup, closeGroup, stripGroup}) {
    if (g) g->SetAlpha(0);
  }
  if (rewardHorizontalScrollView) {
    // The strip works on a copy, so the caller's reward stays unchanged whatever the strip does to
    // it.
    GameData::Data::Reward copy = reward;
    rewardHorizontalScrollView->InstantiateReward(copy);
  }
  reveal = engine::tween::NewSequence();
  if (imageVictory) {
    engine::Transform* t = imageVictory->transform();
    Transparent(imageVictory.get());
    t->SetLocalScale({1.2f, 1.2f, 1.2f});
    reveal.Append(RiseFrom(t, 1.5f, 0.5f)).Join(engine::tween::Fade(imageVictory.get(), 1, 0.5f).SetEase(engine::Ease::InQuint));
    reveal.Append(engine::tween::Scale(t, 1.0f, 0.3f));
  } else {
    // Stands for the 0.5 s rise and the 0.3 s settling.
    reveal.AppendInterval(0.8f);
  }
  if (textVictory) {
    reveal.Append(engine::tween::Fade(textVictory.get(), 1, 0.3f));
  } else {
    reveal.AppendInterval(0.3f);
  }
  if (starsUI) {
    engine::Transform* t = starsUI->transform();
    t->SetLocalScale({1.5f, 1.5f, 1.5f});
    reveal.Append(RiseFrom(t, 0.5f, 0.3f)).Join(engine::tween::Fade(starsGroup, 1, 0.3f));
    reveal.Append(engine::tween::Scale(t, 1.0f, 0.2f));
  } else {
    reveal.AppendInterval(0.5f);
  }
  if (stripGroup) {
    reveal.Append(engine::tween::Fade(stripGroup, 1, 0.3f));
  } else {
    reveal.AppendInterval(0.3f);
  }
  if (closeGroup) {
    reveal.Append(engine::tween::Fade(closeGroup, 1, 0.3f));
  } else {
    reveal.AppendInterval(0.3f);
  }
  engine::Ref<TDBattleResult> self(this);
  // The captured reference is tested because the component may be gone when the callback runs.
  reveal.SetUpdate(true).SetLink(gameObject()).OnComplete([self] {
    if (self) self->OnRevealed();
  });
}

void TDBattleResult::OnRevealed() {
  // Set before the event, so that its listeners already read IsRevealed as true; the click
  // listener is attached after they have returned.
  revealed = true;
  onBtnCloseShowedEvent.Invoke();
  if (btnClose) btnClose->onClick.AddListener([this] { onButtonCloseClickEvent.Invoke(); }, this);
}

}  // namespace Palvex::Battle::Hud
