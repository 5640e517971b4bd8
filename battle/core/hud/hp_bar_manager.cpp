/*
 * Keeps a list of bar records and updates them from two sides: damage reports change the value and
 * visibility, while the frame update moves the shown bars and hides those that timed out. Lookups
 * go through Find, a linear search by target object. Each record holds plain pointers beside its
 * checked references, so the references are tested before the pointers are used.
 */
#include "battle/core/hud/hp_bar_manager.h"

#include <algorithm>

#include "battle/core/modules/stats_module.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"

namespace Palvex::Battle::Hud {

// The first bar whose target is `go` (a null `go` finds the first bar whose target is gone).
std::vector<HPBarManager::HPBar>::iterator HPBarManager::Find(engine::GameObject* go) {
  if (!go) return std::find_if(bars.begin(), bars.end(), [](const HPBar& b) { return !b.GojTarget; });
  // The plain pointer rejects most records cheaply; the reference then confirms that the object
  // still lives, since a new object could reuse the address of a destroyed one.
  return std::find_if(bars.begin(), bars.end(), [go](const HPBar& b) { return b.Target == go && b.GojTarget.get() == go; });
}

void HPBarManager::Show(HPBar& bar, bool shown) {
  bar.HPBarUI->gameObject()->SetActive(shown);
  bar.Shown = shown;
}

bool HPBarManager::CheckGameObjectAddedHPBar(engine::GameObject* go) { return Find(go) != bars.end(); }

GUI::Common::HPBarUI* HPBarManager::BarOf(engine::GameObject* go) const {
  // The cast only reaches the non-const Find; nothing is modified.
  auto it = const_cast<HPBarManager*>(this)->Find(go);
  return it == bars.end() ? nullptr : it->HPBarUI.get();
}

void HPBarManager::AddGameObjectUseHPBar(Size size, const std::vector<engine::GameObject*>& targets) {
  // Targets must be non-null and not yet registered. A repeated one would get a second bar, while
  // Find returns only the first.
  for (engine::GameObject* target : targets) {
    auto* hpBar = target->GetComponent<GUI::HPBar::IHPBar>();
    auto* getter = target->GetComponent<IModuleGetter>();
    if (!hpBar || !getter) continue;
    const engine::Prefab& prefab = size == Size::Boss ? prfHPBarUIBoss : size == Size::Large ? prfHPBarUILarge : prfHPBarUISmall;
    auto* bar = engine::Instantiate<GUI::Common::HPBarUI>(prefab, transform());
    bar->transform()->SetPosition(hpBar->GetHPBarScreenPosition());
    Modules::Stats::StatsModule* stats = getter->GetStatsModule();
    bar->Init(stats->BaseHP(), stats->HP(), hpBar->GetHPBarFillColor());
    bars.push_back({bar, hpBar, target, stats, 0, bar->gameObject()->activeSelf(), target, bar->transform()});
    if (mode == Mode::ShowOnlyTakenDamage) Show(bars.back(), false);
  }
}

void HPBarManager::RemoveHPBar(engine::GameObject* go) {
  auto it = Find(go);
  if (it == bars.end()) return;
  if (it->HPBarUI) engine::Destroy(it->HPBarUI->gameObject());
  bars.erase(it);
}

void HPBarManager::Update() {
  const float now = engine::Time::time();
  // The camera is read once for all the bars (placing them moves only the bars); without one, each
  // bar's combatant answers as it does alone.
  const engine::Camera* camera = engine::Camera::main();
  const engine::Camera::ScreenMapping view = camera ? camera->ScreenMappingNow() : engine::Camera::ScreenMapping{};
  for (auto& b : bars) {
    // The target test also protects StatsModule and IHPBar, plain pointers obtained from that
    // target.
    if (!b.Shown || !b.HPBarUI || !b.GojTarget) continue;
    // At 0 HP the bar stops following and stays at its last place until a report or RemoveHPBar
    // takes it away.
    if (b.StatsModule->HP() > 0) {
      b.BarTransform->SetPosition(camera ? view.ScreenPoint(b.IHPBar->GetHPBarWorldPosition())
                                         : b.IHPBar->GetHPBarScreenPosition());
    }
    // With a last report at 12.0, the bar hides in the first update after 17.0. The record stays,
    // so a later report can show it again.
    if (mode == Mode::ShowOnlyTakenDamage && now - b.TimeTakenDamage > kShowSeconds) Show(b, false);
  }
}

void HPBarManager::OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo) {
  auto it = Find(goj);
  if (it == bars.end()) return;
  it->TimeTakenDamage = engine::Time::time();
  const float hp = it->StatsModule->HP();
  if (it->HPBarUI) it->HPBarUI->ChangeValue(hp);
  if (hp <= 0) {
    if (it->HPBarUI) engine::Destroy(it->HPBarUI->gameObject());
    // Erasing invalidates the iterator, so the method must return here.
    bars.erase(it);
    return;
  }
  if (mode == Mode::ShowOnlyTakenDamage && it->HPBarUI && !it->Shown) {
    Show(*it, true);
    // A hidden bar has not been following, so it is placed now instead of waiting for the next
    // Update.
    it->HPBarUI->transform()->SetPosition(it->IHPBar->GetHPBarScreenPosition());
  }
}

}  // namespace Palvex::Battle::Hud
