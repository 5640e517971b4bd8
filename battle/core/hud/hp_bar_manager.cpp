#include "battle/core/hud/hp_bar_manager.h"

#include <algorithm>

#include "battle/core/modules/stats_module.h"
#include "engine/core/time.h"

namespace Palvex::Battle::Hud {

bool HPBarManager::CheckGameObjectAddedHPBar(engine::GameObject* go) {
  return std::any_of(bars.begin(), bars.end(), [go](const HPBar& b) { return b.GojTarget.get() == go; });
}

GUI::Common::HPBarUI* HPBarManager::BarOf(engine::GameObject* go) const {
  for (const auto& b : bars) {
    if (b.GojTarget.get() == go) return b.HPBarUI.get();
  }
  return nullptr;
}

void HPBarManager::AddGameObjectUseHPBar(Size size, const std::vector<engine::GameObject*>& targets) {
  for (engine::GameObject* target : targets) {
    auto* hpBar = target->GetComponent<GUI::HPBar::IHPBar>();
    auto* getter = target->GetComponent<IModuleGetter>();
    if (!hpBar || !getter) continue;
    const engine::Prefab& prefab = size == Size::Boss ? prfHPBarUIBoss : size == Size::Large ? prfHPBarUILarge : prfHPBarUISmall;
    auto* bar = engine::Instantiate<GUI::Common::HPBarUI>(prefab, transform());
    bar->transform()->SetPosition(hpBar->GetHPBarScreenPosition());
    Modules::Stats::StatsModule* stats = getter->GetStatsModule();
    bar->Init(stats->BaseHP(), stats->HP(), hpBar->GetHPBarFillColor());
    bars.push_back({bar, hpBar, target, stats, 0});
    if (mode == Mode::ShowOnlyTakenDamage) bar->gameObject()->SetActive(false);
  }
}

void HPBarManager::RemoveHPBar(engine::GameObject* go) {
  auto it = std::find_if(bars.begin(), bars.end(), [go](const HPBar& b) { return b.GojTarget.get() == go; });
  if (it == bars.end()) return;
  if (it->HPBarUI) engine::Destroy(it->HPBarUI->gameObject());
  bars.erase(it);
}

void HPBarManager::Update() {
  const float now = engine::Time::time();
  for (auto& b : bars) {
    if (!b.HPBarUI || !b.GojTarget) continue;
    engine::GameObject* bar = b.HPBarUI->gameObject();
    if (bar->activeSelf() && b.StatsModule->HP() > 0) bar->transform()->SetPosition(b.IHPBar->GetHPBarScreenPosition());
    if (mode == Mode::ShowOnlyTakenDamage && now - b.TimeTakenDamage > kShowSeconds && bar->activeSelf()) bar->SetActive(false);
  }
}

void HPBarManager::OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo) {
  auto it = std::find_if(bars.begin(), bars.end(), [goj](const HPBar& b) { return b.GojTarget.get() == goj; });
  if (it == bars.end()) return;
  it->TimeTakenDamage = engine::Time::time();
  const float hp = it->StatsModule->HP();
  if (it->HPBarUI) it->HPBarUI->ChangeValue(hp);
  if (hp <= 0) {
    if (it->HPBarUI) engine::Destroy(it->HPBarUI->gameObject());
    bars.erase(it);
    return;
  }
  if (mode == Mode::ShowOnlyTakenDamage && it->HPBarUI && !it->HPBarUI->gameObject()->activeSelf()) {
    it->HPBarUI->gameObject()->SetActive(true);
    it->HPBarUI->transform()->SetPosition(it->IHPBar->GetHPBarScreenPosition());
  }
}

}  // namespace Palvex::Battle::Hud
