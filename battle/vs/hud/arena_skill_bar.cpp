/*
 * Fills the player's skill bar and passes button clicks on. Init makes the buttons and wires each
 * one's click event into the bar's own, so a listener subscribes once for the whole bar. The
 * cool-down calls later find a button by hero id in the list that Init filled.
 */
#include "battle/vs/hud/arena_skill_bar.h"

#include <algorithm>

#include "battle/core/battle_define.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::VSBattle {

using Define::Id;

// --- A button ---

void SkillFrameForArenaBattle::OnStart() {
  BaseSkillCountdown::OnStart();
  if (button) button->onClick.AddListener([this] { UseSkill(); }, this);
}

void SkillFrameForArenaBattle::UseSkill() {
  // The waiting check sits here rather than on the button, so a direct call obeys the cool-down
  // too.
  if (!waitCountdown) OnClickEvt.Invoke(UnlockedHeroId(), HeroId(), SkillId());
}

// --- The bar ---

void UseSkillArenaBattleUIManager::Init(const std::vector<Battle::VSBattle::HeroVSController*>& heroes) {
  auto& heroMng = GameData::LocalDataManager::Instance()->HeroMng;
  for (Battle::VSBattle::HeroVSController* hero : heroes) {
    const auto h = heroMng.GetUnlockedHero(hero->UnlockedHeroId());
    const auto& skills = hero->UnlockedSkills();
    for (const auto& row : GameData::HeroManager::GetDF_Skills(hero->HeroId())) {
      if (row.SkillUsage != Id(Define::SkillUsage::Arena) || row.SkillType != Id(Define::SkillType::Proactive))
        continue;
      // Table rows cover the hero's skills whether owned or not, so each is matched by id against
      // the unlocked list. Null entries in that list are skipped.
      const bool unlocked =
          std::any_of(skills.begin(), skills.end(), [&row](const auto& s) { return s && s->SkillId() == row.Id; });
      if (!unlocked) continue;
      engine::GameObject* object = engine::Instantiate(prfSkillFrame, gojWrp->transform());
      auto* frame = object->GetComponent<SkillFrameForArenaBattle>();
      frame->Init(hero->UnlockedHeroId(), hero->HeroId(), row.Id);
      frame->OnClickEvt.Add([this](int32_t unlockedHeroId, int32_t heroId,
                                   int32_t skillId) { OnGUISkillClickEvt.Invoke(unlockedHeroId, heroId, skillId); },
                            this);
      // The order of this list decides which button FirstOf finds when a hero has several.
      skillFrameForArenaBattles.emplace_back(frame);
      // The avatar is optional: a template without one still gives a working button.
      if (auto* avatar = object->GetComponent<GUI::Common::HeroFrameCircleUI>()) {
        avatar->Init(h->HeroId(), h->Level(), h->Star(), h->UnlockedHeroId());
      }
    }
  }
}

SkillFrameForArenaBattle* UseSkillArenaBattleUIManager::FirstOf(int32_t heroId) const {
  for (const auto& frame : skillFrameForArenaBattles) {
    // The reference is tested first, so a button that no longer exists is passed over.
    if (frame && frame->HeroId() == heroId) return frame.get();
  }
  return nullptr;
}

void UseSkillArenaBattleUIManager::StartCountdownSkill(int32_t heroId, float abilityCountdown) {
  if (SkillFrameForArenaBattle* frame = FirstOf(heroId)) frame->StartCountdown(abilityCountdown);
}

void UseSkillArenaBattleUIManager::DisableSkill(int32_t heroId) {
  // Uses the endless cool-down display, which also makes UseSkill ignore clicks.
  if (SkillFrameForArenaBattle* frame = FirstOf(heroId)) frame->ShowCountdownForever();
}

}  // namespace Palvex::VSBattle
