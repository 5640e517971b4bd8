/*
 * Mirrors the effects acting on combatants as icons that follow them on screen. AddGoj enters a
 * combatant in both a list and a map keyed by object address, then subscribes to its modules.
 * Their events arrive at the manager, which creates the strip when first needed and passes the
 * effect id on; the strip counts stacks and owns the icons and sprite loads. Tracking ends by
 * dropping the listeners first and destroying the strip second.
 */
#include "battle/core/hud/effect_ui_manager.h"

#include <algorithm>

#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "engine/media/camera.h"
#include "engine/ui/graphic.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::Hud {

// --- Strip ---

void EffectsOnCharacterUI::Init(engine::GameObject* owner) {
  ownerGoj = owner;
  auto* getter = owner ? owner->GetComponent<GUI::Effect::IEffectUIGetter>() : nullptr;
  // The offset is read once here, so a later change of the owner's value is not picked up.
  offsetY = getter ? getter->GetEffectUIOffsetY() : 0;
}

void EffectsOnCharacterUI::LateUpdate() { Follow(); }

void EffectsOnCharacterUI::Follow() {
  if (!ownerGoj) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The offset is added in world space before projection, so its size in pixels depends on the
  // camera. Screen depth is dropped to keep the strip at z 0.
  const engine::Vector3 s = camera->WorldToScreenPoint(ownerGoj->transform()->position() + engine::Vector3{0, offsetY, 0});
  transform()->SetPosition({s.x, s.y, 0});
}

void EffectsOnCharacterUI::AddEffect(int32_t skillEffectId) {
  const auto& row = GameData::HeroManager::GetDF_SkillEffect(skillEffectId);
  auto it = effectItemDic.find(skillEffectId);
  if (it == effectItemDic.end()) {
    // A strip emptied earlier is inactive and has not been following, so it is placed at once;
    // otherwise the icon could appear where the owner used to stand.
    if (!gameObject()->activeSelf()) {
      gameObject()->SetActive(true);
      Follow();
    }
    engine::GameObject* icon = engine::Instantiate(prfEffectItemUI, transform());
    Effect effect;
    effect.Goj = icon;
    if (auto* image = icon->GetComponentInChildren<engine::Image>()) effect.loadSkillEffect = Common::Helper::LoadImage(image, row.Image);
    effectItemDic.emplace(skillEffectId, std::move(effect));
    return;
  }
  // The first application already counts as 1 through the field's default. Other overlap types
  // stay at 1 however often they are applied.
  if (row.OverlapType == Define::Id(Define::SkillEffectOverlapType::Stack)) ++it->second.TotalStack;
}

void EffectsOnCharacterUI::RemoveEffect(int32_t skillEffectId) {
  auto it = effectItemDic.find(skillEffectId);
  if (it == effectItemDic.end()) return;
  // Three applications of a Stack effect give 3; two removals bring it to 1, and the third falls
  // through and removes the icon.
  if (it->second.TotalStack != 1) {
    --it->second.TotalStack;
    return;
  }
  if (it->second.Goj) engine::Destroy(it->second.Goj);
  // A load still running is given back when it completes (the release waits for it).
  Common::ReleaseLoad(it->second.loadSkillEffect);
  effectItemDic.erase(it);
  if (effectItemDic.empty()) gameObject()->SetActive(false);
}

// Can run twice for one strip, from the manager and again from OnDestroy; the second call finds an
// empty map and releases nothing twice.
void EffectsOnCharacterUI::RemoveAllEffect() {
  for (auto& [id, effect] : effectItemDic) {
    if (effect.Goj) engine::Destroy(effect.Goj);
    Common::ReleaseLoad(effect.loadSkillEffect);
  }
  effectItemDic.clear();
}

// --- Manager ---

bool EffectUIManager::IsTracked(engine::GameObject* goj) const { return effectsOnCharacterUIDic.count(Key(goj)) > 0; }

// Null means either an untracked object or a tracked one that has had no effect yet; IsTracked
// tells the two apart.
EffectsOnCharacterUI* EffectUIManager::StripOf(engine::GameObject* goj) const {
  auto it = effectsOnCharacterUIDic.find(Key(goj));
  return it == effectsOnCharacterUIDic.end() ? nullptr : it->second.get();
}

void EffectUIManager::AddGoj(engine::GameObject* goj) {
  // The tracked test prevents double subscription, which would count every Stack effect twice.
  if (!goj || IsTracked(goj)) return;
  auto* getter = goj->GetComponent<IModuleGetter>();
  if (!getter || !getter->GetEffectModule() || !getter->GetStatsModule()) return;
  gojUseEffectUI.emplace_back(goj);
  // The null entry marks the object as tracked before it has a strip; OnAddNewEffect ignores
  // objects without an entry.
  effectsOnCharacterUIDic.emplace(Key(goj), nullptr);
  getter->GetEffectModule()->OnAddNewEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnAddNewEffect(g, id); }, this);
  getter->GetEffectModule()->OnRemoveEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnRemoveEffect(g, id); }, this);
  getter->GetStatsModule()->OnAllHPRemoveEvent.Add([this](engine::GameObject* g) { OnChatacterDead(g); }, this);
  if (auto* removable = goj->GetComponent<IRemovedFromMap>()) {
    removable->AddRemovedFromMapListener([this](engine::GameObject* g) { StopTracking(g); }, this);
  }
}

void EffectUIManager::OnAddNewEffect(engine::GameObject* goj, int32_t skillEffectId) {
  // The mutex is recursive, so a nested call on the same thread that reaches another locking
  // method here does not deadlock.
  std::lock_guard lock(syncLock);
  if (!goj) return;
  auto it = effectsOnCharacterUIDic.find(Key(goj));
  if (it == effectsOnCharacterUIDic.end()) return;
  if (!it->second) {
    auto* strip = engine::Instantiate<EffectsOnCharacterUI>(prfEffectsOnCharacterUI, transform());
    strip->Init(goj);
    it->second = strip;
  }
  it->second->AddEffect(skillEffectId);
}

void EffectUIManager::OnRemoveEffect(engine::GameObject* goj, int32_t skillEffectId) {
  std::lock_guard lock(syncLock);
  if (!goj) return;
  auto it = effectsOnCharacterUIDic.find(Key(goj));
  if (it == effectsOnCharacterUIDic.end() || !it->second) return;
  it->second->RemoveEffect(skillEffectId);
}

void EffectUIManager::OnChatacterDead(engine::GameObject* goj) { StopTracking(goj); }

void EffectUIManager::StopTracking(engine::GameObject* goj) {
  gojUseEffectUI.erase(std::remove_if(gojUseEffectUI.begin(), gojUseEffectUI.end(),
                                      [goj](const engine::Ref<engine::GameObject>& g) { return g.get() == goj; }),
                       gojUseEffectUI.end());
  // Listeners go first, so no effect event can reach the manager once the strip is gone. On a
  // death this runs inside OnAllHPRemoveEvent, whose listeners are therefore removed while it is
  // being raised.
  RemoveAllListen(goj);
  RemoveAndDestroy(goj);
}

void EffectUIManager::RemoveAllListen(engine::GameObject* goj) {
  // An object already destroyed is not asked for its components; RemoveAndDestroy can still clear
  // its entry because it uses only the address.
  if (!goj || !goj->IsAlive()) return;
  if (auto* getter = goj->GetComponent<IModuleGetter>()) {
    if (auto* effects = getter->GetEffectModule()) {
      effects->OnAddNewEffectEvent.RemoveByOwner(this);
      effects->OnRemoveEffectEvent.RemoveByOwner(this);
    }
    if (auto* stats = getter->GetStatsModule()) stats->OnAllHPRemoveEvent.RemoveByOwner(this);
  }
  if (auto* removable = goj->GetComponent<IRemovedFromMap>()) removable->RemoveRemovedFromMapListeners(this);
}

void EffectUIManager::RemoveAndDestroy(engine::GameObject* goj) {
  std::lock_guard lock(syncLock);
  auto it = effectsOnCharacterUIDic.find(Key(goj));
  if (it == effectsOnCharacterUIDic.end()) return;
  if (it->second) {
    it->second->RemoveAllEffect();
    engine::Destroy(it->second->gameObject());
  }
  effectsOnCharacterUIDic.erase(it);
}

void EffectUIManager::EndGame() {
  // Walks a copy, so a StopTracking call set off during the loop may erase from gojUseEffectUI
  // without breaking the iteration.
  auto tracked = gojUseEffectUI;
  for (const auto& g : tracked) {
    RemoveAllListen(g.get());
    RemoveAndDestroy(g.get());
  }
  // Entries of objects already destroyed go too.
  effectsOnCharacterUIDic.clear();
  gojUseEffectUI.clear();
}

}  // namespace Palvex::Battle::Hud
