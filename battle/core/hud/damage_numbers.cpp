/*
 * Turns a damage report into a short-lived text object. The manager picks layer and colour by
 * damage type, projects the world position to the screen, creates the number, and hands it a
 * random drift to animate. The number signals completion through its event, and the manager's
 * handler destroys it.
 */
#include "battle/core/hud/damage_numbers.h"

#include <cmath>
#include <string>

#include "engine/media/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/define/color.h"

namespace Palvex::Battle::Hud {

void ShowDamageHitMeUI::Play(bool critical, engine::Vector2 drift) {
  engine::Transform* t = transform();
  // The drift is relative to the position at this moment, so the caller must place the number
  // before calling Play.
  const engine::Vector3 start = t->position();
  tweenSequence = engine::tween::NewSequence();
  tweenSequence.Append(engine::tween::Scale(t, critical ? 8.0f : 5.0f, 0.2f))
      .Append(engine::tween::Scale(t, critical ? 7.0f : 4.0f, 0.05f))
      .Insert(0, engine::tween::Move(t, start + engine::Vector3{drift.x, drift.y, 0}, 0.25f).SetEase(engine::Ease::OutBack));
  // The zero-length fade holds the number on screen: scaling and drift end at 0.25 s, and this
  // late step stretches the sequence to 0.5 or 0.7 s.
  if (textDamage) tweenSequence.Insert(0, engine::tween::Fade(textDamage.get(), 1, 0).SetDelay(critical ? 0.7f : 0.5f));
  engine::Ref<ShowDamageHitMeUI> self(this);
  tweenSequence.SetUpdate(true).SetLink(this).OnComplete([self] {
    if (self) self->OnAnimCompletedEvent.Invoke();
  });
}

bool ShowDamageHitMeUI::IsPlaying() const { return tweenSequence.IsActive(); }

void ShowDamageHitMeUI::OnDestroy() {
  // Stops the tween when the number is destroyed early, for instance together with its parent.
  if (tweenSequence.IsActive()) tweenSequence.Kill();
}

void ShowDamageHitMeManager::OnTakenDamage(engine::GameObject*, engine::Vector3 pos, DamageInfo info) {
  using Define::DamageType;
  engine::Transform* parent = nullptr;
  engine::Color color = Define::Color::White;
  bool critical = false;
  switch (info.DamageType) {
    case DamageType::Attack_Normal:
    case DamageType::Spell:
      parent = wrpOrder1.get();
      break;
    case DamageType::Attaci_Critical:
      parent = wrpOrder2.get();
      color = engine::Color{1, 0.92156863f, 0.015686275f, 1};
      critical = true;
      break;
    case DamageType::Heal:
      parent = wrpOrder1.get();
      color = Define::Color::Green;
      break;
    default:
      // Leaves before anything is created or drawn from jitter.
      return;
  }
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(pos) : engine::Vector3{};
  auto* number = engine::Instantiate<ShowDamageHitMeUI>(prfShowDamageHitMeUI, parent ? parent : transform());
  number->transform()->SetPosition({screen.x, screen.y, 0});
  if (number->textDamage) {
    // The sign is dropped and the fraction cut, not rounded: -12.7 shows "12" and 0.4 shows "0".
    number->textDamage->SetText(std::to_string(static_cast<long long>(std::trunc(std::fabs(info.FinalDamage)))));
    number->textDamage->SetColor(color);
  }
  const engine::Vector2 drift{jitter.Range(-20.0f, 20.0f), jitter.Range(40.0f, 60.0f)};
  engine::Ref<ShowDamageHitMeUI> ref(number);
  // Subscribed before Play so the completion cannot be missed.
  number->OnAnimCompletedEvent.Add([ref] {
    if (ref) engine::Destroy(ref->gameObject());
  });
  number->Play(critical, drift);
}

}  // namespace Palvex::Battle::Hud
