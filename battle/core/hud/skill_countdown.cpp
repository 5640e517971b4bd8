/*
 * Runs a skill button's cooldown overlay with one coroutine at a time: both entry points stop a
 * running routine first, so two countdowns can't write the fill in turn. SetWaitCountdown changes
 * the waiting flag and the overlay's visibility together, and a missing image leaves the timing
 * intact.
 */
#include "battle/core/hud/skill_countdown.h"

#include "engine/core/time.h"

namespace Palvex::Battle::Hud {

void BaseSkillCountdown::Awake() {
  IsEnable = true;
  button = GetComponent<engine::Button>();
  SetWaitCountdown(false);
}

// Applies the current flag again instead of clearing it, so a countdown begun between Awake and
// Start keeps its overlay.
void BaseSkillCountdown::OnStart() { SetWaitCountdown(waitCountdown); }

void BaseSkillCountdown::Init(int32_t unlockedHero, int32_t hero, int32_t skill) {
  unlockedHeroId = unlockedHero;
  heroId = hero;
  skillId = skill;
}

void BaseSkillCountdown::SetWaitCountdown(bool value) {
  waitCountdown = value;
  if (imageCountdownOverlay) imageCountdownOverlay->gameObject()->SetActive(value);
}

void BaseSkillCountdown::StartCountdown(float timeCountdown) {
  if (showCountdownOverlayRt.IsRunning()) StopCoroutine(showCountdownOverlayRt);
  showCountdownOverlayRt = StartCoroutine(ShowCountdownOverlay(timeCountdown));
}

void BaseSkillCountdown::ShowCountdownForever() {
  if (showCountdownOverlayRt.IsRunning()) StopCoroutine(showCountdownOverlayRt);
  SetWaitCountdown(true);
  if (imageCountdownOverlay) imageCountdownOverlay->SetFillAmount(1);
}

engine::Routine BaseSkillCountdown::ShowCountdownOverlay(float timeCountdown) {
  SetWaitCountdown(true);
  float fill = 1;
  if (imageCountdownOverlay) imageCountdownOverlay->SetFillAmount(fill);
  // A countdown of no length is over at once (no division by it).
  while (timeCountdown > 0 && fill > 0) {
    co_await engine::WaitForEndOfFrame();
    // With timeCountdown 4, a frame of 0.5 s takes 0.125, so eight such frames empty the overlay.
    fill -= engine::Time::deltaTime() / timeCountdown;
    if (imageCountdownOverlay) imageCountdownOverlay->SetFillAmount(fill);
  }
  SetWaitCountdown(false);
}

}  // namespace Palvex::Battle::Hud
