/*
 * Plays the entrance of screen parts by combining two helpers, an alpha fade and a one-axis move.
 * A constructor checks and keeps references to its parts; nothing changes on screen until Show.
 * Show looks up the needed component first, then fades, then moves, so a missing component raises
 * before that part is hidden or displaced. Grid items take another path: they kill the group's
 * running tweens and build a sequence, which makes them fit to be shown again.
 */
#include "foundation/gui/anim_show_ui.h"

#include <string>

#include "engine/base/exceptions.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/core/type_name.h"
#include "foundation/define/color.h"

namespace Palvex::GUI::Common::AnimShowUI {

namespace {

// Runs inside the constructors' member initialisers, so a missing part stops construction. With
// several parts the members' declaration order decides which is reported: if both level and star
// are null, the exception names "level".
template <class T>
engine::Ref<T> NotNull(T* part, const char* parameter) {
  if (!part) throw engine::ArgumentNullException(parameter);
  return engine::Ref<T>(part);
}

// Looks only on the object itself, not its children. The message carries the component type and
// the object's name, so the log shows which part is set up wrongly.
template <class T>
T* Require(engine::GameObject* g) {
  T* c = g->GetComponent<T>();
  if (!c) {
    throw engine::MissingReferenceException("There is no '" + Kordan::Common::SimpleTypeName<T>() +
                                            "' attached to the \"" + g->name() + "\" game object.");
  }
  return c;
}

// The alpha is set outside the tween because the delay holds back only the tween; otherwise the
// part would stay visible until its delay ran out.
void FadeIn(engine::CanvasGroup* group, float duration, float delay = 0) {
  group->SetAlpha(0);
  engine::tween::Fade(group, 1, duration).SetDelay(delay).SetLink(group->gameObject());
}

// Replaces the whole colour, not just its alpha. The tween then changes alpha alone, so the
// graphic ends with the red, green and blue of WhiteTransparent and not with an earlier tint.
void FadeIn(engine::Graphic* graphic, float duration, float delay = 0) {
  graphic->SetColor(Palvex::Define::Color::WhiteTransparent);
  engine::tween::Fade(graphic, 1, duration).SetDelay(delay).SetLink(graphic->gameObject());
}

// Places the part at its local position plus `offset` along one axis (0 x, 1 y) at once, and
// tweens it back.
void MoveIn(engine::Transform* t, int axis, float offset, float duration, float delay = 0) {
  // The resting place is read at the moment of the call, so the part must already stand at its
  // final position. With local y 40 and offset 100 it jumps to 140 and tweens back to 40; with x
  // 20 and offset -100 it starts at -80.
  const engine::Vector3 rest = t->localPosition();
  engine::Vector3 start = rest;
  start[axis] += offset;
  t->SetLocalPosition(start);
  // Only the chosen coordinate is tweened; the other two keep their values.
  engine::Tween move = axis == 0 ? engine::tween::LocalMoveX(t, rest.x, duration)
                                 : engine::tween::LocalMoveY(t, rest.y, duration);
  move.SetDelay(delay).SetLink(t->gameObject());
}

constexpr float kPartSeconds = 0.75f;
// Distance in local units. The sign passed to MoveIn picks the side: negative x starts to the
// left, positive y starts above.
constexpr float kOffset = 100.0f;

}  // namespace

AnimButtonBackShowUI::AnimButtonBackShowUI(engine::Button* btn) : btnBack(NotNull(btn, "btnBack")) {}

void AnimButtonBackShowUI::Show() {
  engine::GameObject* g = btnBack->gameObject();
  // The image must sit on the button's own object, unlike the home button, which uses a child's
  // image.
  FadeIn(Require<engine::Image>(g), kPartSeconds);
  MoveIn(g->transform(), 0, -kOffset, kPartSeconds);
}

AnimButtonHomeShowUI::AnimButtonHomeShowUI(engine::Button* btn) : btnHome(NotNull(btn, "btnHome")) {}

void AnimButtonHomeShowUI::Show() {
  engine::GameObject* g = btnHome->gameObject();
  engine::Image* image = nullptr;
  for (engine::Image* candidate : g->GetComponentsInChildren<engine::Image>()) {
    // The search can also return the button's own image, so that one is passed over and the first
    // image on another object wins.
    if (candidate->gameObject() != g) {
      image = candidate;
      break;
    }
  }
  if (!image) {
    throw engine::MissingReferenceException("The home button \"" + g->name() + "\" has no active child image.");
  }
  FadeIn(image, kPartSeconds);
  // Moves the button's object, not the image's, so the child image travels along with it.
  MoveIn(g->transform(), 1, kOffset, kPartSeconds);
}

AnimFilterShowUI::AnimFilterShowUI(engine::GameObject* part) : filter(NotNull(part, "filter")) {}

void AnimFilterShowUI::Show() {
  // Calling operator-> directly takes the plain pointer out of the reference for the helpers.
  engine::GameObject* g = filter.operator->();
  FadeIn(Require<engine::CanvasGroup>(g), kPartSeconds);
  MoveIn(g->transform(), 1, kOffset, kPartSeconds);
}

AnimHeroDetailShowUI::AnimHeroDetailShowUI(engine::GameObject* heroName_, engine::GameObject* level_,
                                           engine::GameObject* star_, engine::GameObject* detail_,
                                           engine::GameObject* unlock_, engine::GameObject* allGearAction_)
    : heroName(NotNull(heroName_, "heroName")),
      level(NotNull(level_, "level")),
      star(NotNull(star_, "star")),
      detail(NotNull(detail_, "detail")),
      unlock(NotNull(unlock_, "unlock")),
      allGearAction(NotNull(allGearAction_, "allGearAction")) {}

void AnimHeroDetailShowUI::Show() {
  engine::GameObject* name = heroName.operator->();
  FadeIn(Require<engine::Text>(name), 0.75f, 0.3f);
  MoveIn(name->transform(), 1, kOffset, 0.5f, 0.3f);

  engine::GameObject* lv = level.operator->();
  FadeIn(Require<engine::CanvasGroup>(lv), 0.75f, 0.15f);
  MoveIn(lv->transform(), 1, kOffset, 0.5f, 0.15f);

  engine::GameObject* st = star.operator->();
  FadeIn(Require<engine::CanvasGroup>(st), 0.75f);
  MoveIn(st->transform(), 1, kOffset, 0.5f);

  engine::GameObject* dt = detail.operator->();
  FadeIn(Require<engine::CanvasGroup>(dt), 1.0f, 0.2f);
  // The negative offset brings this part up from below, while name, level and star come down from
  // above.
  MoveIn(dt->transform(), 1, -60.0f, 0.5f, 0.2f);

  // These two only fade; their positions are left alone.
  FadeIn(Require<engine::CanvasGroup>(unlock.operator->()), 1.0f, 0.2f);
  FadeIn(Require<engine::CanvasGroup>(allGearAction.operator->()), 1.0f, 0.2f);
}

namespace {

// Restarts a grid item's fade: alpha 0, earlier tweens of its group killed, a new sequence bound
// to the group's object.
engine::Sequence RestartGridFade(engine::CanvasGroup* group) {
  group->SetAlpha(0);
  // Without this, a fade still running from an earlier Show would keep writing the same alpha as
  // the new one.
  engine::tween::Kill(group);
  engine::Sequence sequence = engine::tween::NewSequence();
  sequence.Append(engine::tween::Fade(group, 1, 0.5f));
  // The sequence is handed back without a link, so the caller can still join tweens to it and must
  // then call SetLink itself.
  return sequence;
}

}  // namespace

AnimItemsGrid2ShowUI::AnimItemsGrid2ShowUI(engine::GameObject* part) : item(NotNull(part, "item")) {}

void AnimItemsGrid2ShowUI::Show() {
  engine::CanvasGroup* group = Require<engine::CanvasGroup>(item.operator->());
  RestartGridFade(group).SetLink(group->gameObject());
}

AnimItemsGridShowUI::AnimItemsGridShowUI(engine::GameObject* part) : item(NotNull(part, "item")) {}

void AnimItemsGridShowUI::Show() {
  engine::GameObject* g = item.operator->();
  engine::CanvasGroup* group = Require<engine::CanvasGroup>(g);
  engine::Sequence sequence = RestartGridFade(group);
  engine::Transform* t = g->transform();
  engine::Vector3 p = t->localPosition();
  t->SetLocalPosition({p.x, p.y - 60.0f, p.z});
  // Join runs the move beside the 0.5 s fade instead of after it, so it ends 0.05 s earlier. The
  // target is the fixed local y 0, not the position read above: an item at y 0 drops to -60 and
  // rises to 0, and one shown again midway at -30 drops to -90 and still lands on 0.
  sequence.Join(engine::tween::LocalMoveY(t, 0.0f, 0.45f));
  sequence.SetLink(group->gameObject());
}

AnimMechanicShowUI::AnimMechanicShowUI(engine::GameObject* part) : panel(NotNull(part, "panel")) {}

void AnimMechanicShowUI::Show() { FadeIn(Require<engine::CanvasGroup>(panel.operator->()), 1.0f); }

AnimStatsAllShowUI::AnimStatsAllShowUI(engine::GameObject* part) : statsAllUI(NotNull(part, "statsAllUI")) {}

void AnimStatsAllShowUI::Show() {
  engine::GameObject* g = statsAllUI.operator->();
  FadeIn(Require<engine::CanvasGroup>(g), kPartSeconds);
  MoveIn(g->transform(), 1, kOffset, kPartSeconds);
}

AnimTitlePanelShowUI::AnimTitlePanelShowUI(engine::GameObject* part) : goj(NotNull(part, "goj")) {}

void AnimTitlePanelShowUI::Show() {
  engine::GameObject* g = goj.operator->();
  FadeIn(Require<engine::CanvasGroup>(g), kPartSeconds);
  // Uses its own, longer distance: a panel resting at local x 0 starts at -130.
  MoveIn(g->transform(), 0, -130.0f, kPartSeconds);
}

}  // namespace Palvex::GUI::Common::AnimShowUI
