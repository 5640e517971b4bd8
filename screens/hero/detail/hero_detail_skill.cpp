/*
 * Fills the skill tab: a row of skill frames, the text of the selected skill and the block below
 * it with the upgrade cost, the unlock level or the maximum notice. The tab keeps the selection
 * and writes the texts common to both hero states, while the installed controller decides which
 * block is shown. InitUIRt pairs frames with skill rows, selects one and only then calls the
 * controller's InitUI; a click follows the same path from tab to controller. An upgrade goes to
 * the server first, and the screen changes through the hub notices sent after a good reply.
 */
#include "screens/hero/detail/hero_detail_skill.h"

#include <cmath>
#include <utility>

#include "api/client/asset_rest_client.h"
#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Common::SkillFrameForHeroDetail;
using Common::WholeText;
using GameData::LocalDataManager;

GameData::HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }

}  // namespace

// --- HeroDetailPanel_Skill ---

std::string HeroDetailPanel_Skill::UsageText(int32_t skillUsage) {
  // A value outside 1 to 3 gives an empty label rather than an error.
  switch (skillUsage) {
    case 1:
      return engine::Localization::Get(kUsedInTowerDefense);
    case 2:
      return engine::Localization::Get(kUsedInArena);
    case 3:
      return engine::Localization::Get(kUsedInBoth);
    default:
      return "";
  }
}

// Only stores the controller. InitUIRt uses whichever one is installed when its delay ends, and
// after that the caller has to refresh the tab itself.
void HeroDetailPanel_Skill::SetUICtrl(std::shared_ptr<IHeroDetailPanel_SkillUICtrl> controller) {
  heroDetailPanel_SkillUICtrl = std::move(controller);
}

engine::Routine HeroDetailPanel_Skill::InitUIRt() {
  // HeroId is read after this delay, so it has to be set before the routine resumes.
  co_await engine::WaitForSeconds{kSetUpDelaySeconds};
  const auto& rows = Heroes().GetDF_Skills(HeroId);
  engine::Ref<HeroDetailPanel_Skill> self(this);
  size_t made = 0;
  // Frames and rows are paired by index up to the shorter list. With 4 skills and 6 frames, 4 are
  // set up and the last 2 destroyed; with more skills than frames, the surplus skills are not
  // shown.
  for (; made < rows.size() && made < skillFrames.size(); ++made) {
    SkillFrameForHeroDetail* frame = skillFrames[made].get();
    if (!frame->SkillFrame) frame->SkillFrame = frame->GetComponent<Common::SkillFrame>();
    frame->SetIsSelected(false);
    // Level 1 is the starting value; the unlocked controller later writes the real level for
    // skills the player has.
    frame->SkillFrame->Init(rows[made].Id, 1);
    frame->SkillFrame->OnSkillFrameClickEvt.Add([self](int32_t skillId) {
      if (self) self->OnSkillClick(skillId);
    });
  }
  for (size_t surplus = made; surplus < skillFrames.size(); ++surplus) {
    if (skillFrames[surplus]) engine::Destroy(skillFrames[surplus]->gameObject());
  }
  // Cuts the destroyed frames off the list, so later loops and range checks see only frames that
  // have a skill.
  skillFrames.resize(made);
  // For a hero without skills the list is now empty. The selected id then keeps its value, and the
  // controller's InitUI is not called.
  if (currentIndexSelected < 0 || static_cast<size_t>(currentIndexSelected) >= skillFrames.size()) co_return;
  // Must be set before SelectedFrame is used, which returns null while the id is 0.
  currentSkillIdSelected = skillFrames[static_cast<size_t>(currentIndexSelected)]->SkillFrame->SkillId;
  SelectedFrame()->SetIsSelected(true);
  WriteNameAndUsage();
  if (heroDetailPanel_SkillUICtrl) heroDetailPanel_SkillUICtrl->InitUI();
}

// The index alone cannot show that nothing is selected, because it already holds a starting
// position before set-up; the zero skill id does. Hub handlers must test the result for null.
SkillFrameForHeroDetail* HeroDetailPanel_Skill::SelectedFrame() const {
  // Before the set-up routine no skill is selected; the hub may already be heard then.
  if (currentSkillIdSelected == 0 || currentIndexSelected < 0 ||
      static_cast<size_t>(currentIndexSelected) >= skillFrames.size())
    return nullptr;
  return skillFrames[static_cast<size_t>(currentIndexSelected)].get();
}

void HeroDetailPanel_Skill::WriteNameAndUsage() {
  const auto& row = Heroes().GetDF_Skill(currentSkillIdSelected);
  textSkillUsage->SetText(UsageText(row.SkillUsage));
  skillName->SetText(engine::Localization::Get(row.Name));
}

void HeroDetailPanel_Skill::OnSkillClick(int32_t skillId) {
  int32_t index = -1;
  for (size_t i = 0; i < skillFrames.size(); ++i) {
    if (skillFrames[i] && skillFrames[i]->SkillFrame && skillFrames[i]->SkillFrame->SkillId == skillId) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  // Clicking the selected skill again, or an id without a frame, changes nothing and reloads
  // nothing.
  if (index < 0 || index == currentIndexSelected) return;
  // Fetched before the two fields change, because SelectedFrame works from them and would return
  // the new frame afterwards.
  SkillFrameForHeroDetail* old = SelectedFrame();
  currentIndexSelected = index;
  currentSkillIdSelected = skillId;
  if (old) old->SetIsSelected(false);
  SelectedFrame()->SetIsSelected(true);
  WriteNameAndUsage();
  LoadSkillDesc();
  // The controller comes last, since it reads the new selection from the tab.
  if (heroDetailPanel_SkillUICtrl) heroDetailPanel_SkillUICtrl->OnSkillClick();
}

// Puts the skill's values into its localized description, using the level held by the selected
// frame. That level must therefore be up to date before this is called.
void HeroDetailPanel_Skill::LoadSkillDesc() {
  SkillFrameForHeroDetail* selected = SelectedFrame();
  if (!selected) return;
  const auto& heroes = Heroes();
  std::string desc = engine::Localization::Get(heroes.GetDF_Skill(currentSkillIdSelected).Desc);
  for (const auto& value : heroes.GetSkillAttributeValues(currentSkillIdSelected, selected->SkillFrame->Level())) {
    // An empty marker would be found at every position, and the replace loop below would never
    // end.
    if (value.Format.empty()) continue;
    // The sign is dropped, so -15 is written as 15 and the sentence itself has to say that
    // something is lowered.
    std::string text = Common::DecimalText(std::fabs(value.Value));
    if (heroes.GetDF_SkillAttribute(value.SkillAttributeId).IsPercent) text += "%";
    // Replaces every occurrence of the marker. The search goes on behind the inserted text, so a
    // value that happens to contain the marker is not replaced again.
    for (size_t at = desc.find(value.Format); at != std::string::npos; at = desc.find(value.Format, at + text.size())) {
      desc.replace(at, value.Format.size(), text);
    }
  }
  skillDesc->SetText(std::move(desc));
}

void HeroDetailPanel_Skill::WriteUnlockText() {
  const auto& row = Heroes().GetDF_Skill(currentSkillIdSelected);
  textUnlock->SetText(
      GameData::FormatText(engine::Localization::Get(kAvailableAtHeroLevel), {WholeText(row.HeroLevelToUnlock)}));
}

// Clears the lock on the frame of the named skill, whether or not it is selected. The sound plays
// even if no frame matches.
void HeroDetailPanel_Skill::OnSkillUnlock(int32_t, int32_t, int32_t skillId) {
  for (const auto& frame : skillFrames) {
    if (frame && frame->SkillFrame && frame->SkillFrame->SkillId == skillId) frame->SetIsLock(false);
  }
  Audio::AudioManager::Instance()->PlayUnlockSkill();
}

// The tab joined the hub before the unlocked controller, so the frame has its new level by the
// time the controller reads it for the description and the next cost.
void HeroDetailPanel_Skill::OnSkillLevelUp(int32_t, int32_t, int32_t, int32_t level) {
  SkillFrameForHeroDetail* selected = SelectedFrame();
  if (!selected) return;
  selected->SkillFrame->SetLevel(level);
  Audio::AudioManager::Instance()->PlayUpgradeSkill();
  AnimUpgrade();
}

// Uses the selected frame without a test, so call it only after SelectedFrame has been found not
// null. The second tween waits for the first: 0.2 seconds up, 0.3 back.
void HeroDetailPanel_Skill::AnimUpgrade() {
  engine::Transform* frame = SelectedFrame()->transform();
  engine::tween::Scale(frame, 2.0f, 0.2f);
  engine::tween::Scale(frame, 1.0f, 0.3f).SetDelay(0.2f);
}

// Called once the level-ups have been sent. The cast passes over a controller that holds no loads,
// and also a missing one.
void HeroDetailPanel_Skill::ReleaseAsset() {
  if (auto* releasing = dynamic_cast<Palvex::Common::IReleaseAsset*>(heroDetailPanel_SkillUICtrl.get())) {
    releasing->ReleaseAsset();
  }
  for (const auto& frame : skillFrames) {
    if (frame && frame->SkillFrame) frame->SkillFrame->ReleaseAsset();
  }
}

// --- UnlockedHeroDetailPanel_SkillUICtrl ---

UnlockedHeroDetailPanel_SkillUICtrl::UnlockedHeroDetailPanel_SkillUICtrl(HeroDetailPanel_Skill* tab,
                                                                         int32_t unlockedHeroId,
                                                                         std::shared_ptr<Observer::ObserverManager> hub)
    : observerManager(std::move(hub)),
      heroDetailPanel_Skill(tab),
      skillLevelUpNotice(std::make_shared<Common::Notice::SkillLevelUpNotice>(unlockedHeroId)),
      unlockedHeroId(unlockedHeroId) {
  // Thrown before the registrations below, so a controller without a tab never enters the hub.
  if (!tab) throw engine::ArgumentNullException("heroDetailPanel_Skill");
  // From here on notices can arrive before InitUI has run, which is why the handlers check for a
  // selected frame.
  observerManager->AddSkillLevelUpObserver(this);
  observerManager->AddSkillUnlockObserver(this);
  observerManager->AddOwnedResourceChangeObserver(this);
}

void UnlockedHeroDetailPanel_SkillUICtrl::InitUI() {
  HeroDetailPanel_Skill* tab = heroDetailPanel_Skill.get();
  const auto& heroes = Heroes();
  const auto& rows = heroes.GetDF_Skills(tab->HeroId);
  // Relies on InitUIRt having paired frames and rows by the same index.
  for (size_t i = 0; i < rows.size() && i < tab->skillFrames.size(); ++i) {
    SkillFrameForHeroDetail* frame = tab->skillFrames[i].get();
    GameData::HeroManager::UnlockedSkillPtr unlocked;
    if (heroes.TryGetUnlockedSkillBySkillId(rows[i].Id, unlocked)) {
      frame->SetIsLock(false);
      // Has to come before LoadSkillDesc below, which takes its numbers from the frame's level. A
      // skill still locked stays at level 1.
      frame->SkillFrame->SetLevel(unlocked->Level());
    } else {
      frame->SetIsLock(true);
    }
    frame->DotNoticeUI->SetNoticeCtrl(
        std::make_shared<Common::Notice::SkillNotice>(unlockedHeroId, frame->SkillFrame->SkillId));
  }
  tab->LoadSkillDesc();
  LoadUngradeOrUnlock();
  CheckNotice();
  // A weak pointer, so the button does not keep this controller alive; once the controller has
  // gone, a click does nothing.
  std::weak_ptr<UnlockedHeroDetailPanel_SkillUICtrl> weak = weak_from_this();
  tab->buttonUpgrade->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnUpgradeSkillClick();
  });
}

void UnlockedHeroDetailPanel_SkillUICtrl::OnSkillClick() {
  LoadUngradeOrUnlock();
  CheckNotice();
}

// Shows exactly one of three blocks for the selected skill. With a maximum of 10, level 4 shows
// the upgrade block and level 10 the maximum notice; a skill not yet unlocked shows the hero level
// it needs.
void UnlockedHeroDetailPanel_SkillUICtrl::LoadUngradeOrUnlock() {
  HeroDetailPanel_Skill* tab = heroDetailPanel_Skill.get();
  const auto& heroes = Heroes();
  const auto& row = heroes.GetDF_Skill(tab->currentSkillIdSelected);
  GameData::HeroManager::UnlockedSkillPtr unlocked;
  const bool isUnlocked = heroes.TryGetUnlockedSkillBySkillId(row.Id, unlocked);
  // The unlocked test comes first because the record is only filled in when the lookup succeeds.
  const bool atMax = isUnlocked && unlocked->Level() >= row.MaxLevel;
  tab->gojMaxLevel->SetActive(atMax);
  tab->gojTextUnlock->SetActive(!isUnlocked);
  tab->gojUpgrade->SetActive(isUnlocked && !atMax);
  if (!isUnlocked) {
    tab->WriteUnlockText();
  } else if (!atMax) {
    LoadResourceToLevelUp();
  }
}

void UnlockedHeroDetailPanel_SkillUICtrl::LoadResourceToLevelUp() {
  HeroDetailPanel_Skill* tab = heroDetailPanel_Skill.get();
  Common::SkillFrameForHeroDetail* selected = tab->SelectedFrame();
  if (!selected) return;
  // The level comes from the frame, not from the player's record, so the cost shown belongs to the
  // level shown.
  const int32_t level = selected->SkillFrame->Level();
  const int32_t skillId = tab->currentSkillIdSelected;
  // At the maximum there is no further level to pay for, so the numbers are left as they are.
  if (level >= Heroes().GetDF_Skill(skillId).MaxLevel) return;
  auto& resources = LocalDataManager::Instance()->ResourceMng;
  for (const auto& cost : GameData::HeroManager::GetAmountForSkillLevelUp(skillId, level)) {
    // Books come in kinds, so the owned amount and the image are looked up by subtype; gold uses
    // subtype 0.
    if (cost.ResourceId == Define::Id(Define::Resource::Book)) {
      const int32_t owned = resources.GetOwnedResource(cost.ResourceId, cost.ResourceSubtypeId).Amount;
      tab->textNumBookNeedToUpgrade->SetText(WholeText(cost.Amount));
      tab->textNumBookHaveOnUpgrade->SetText(WholeText(owned));
      // Owning exactly the needed amount is enough: with 30 needed, 29 turns red and 30 stays
      // white.
      tab->textNumBookHaveOnUpgrade->SetColor(owned < cost.Amount ? Define::Color::Red : Define::Color::White);
      // The load is kept in oloadBook, which ReleaseAsset gives back.
      Palvex::Common::ReplaceImage(oloadBook, tab->imageBookToUpgrade.get(),
                                   resources.GetDF_Book(cost.ResourceSubtypeId).Image);
    } else if (cost.ResourceId == Define::Id(Define::Resource::Gold)) {
      const int32_t owned = resources.GetOwnedResource(cost.ResourceId, 0).Amount;
      tab->textNumGoldNeedToUpgrade->SetText(WholeText(cost.Amount));
      // Gold has no owned number in this block, so the needed amount itself carries the colour.
      tab->textNumGoldNeedToUpgrade->SetColor(owned < cost.Amount ? Define::Color::Red : Define::Color::White);
    }
  }
}

void UnlockedHeroDetailPanel_SkillUICtrl::CheckNotice() {
  HeroDetailPanel_Skill* tab = heroDetailPanel_Skill.get();
  Common::SkillFrameForHeroDetail* selected = tab->SelectedFrame();
  // A locked skill is passed over, as its upgrade block is hidden. The one notice object is shared
  // by all skills, so it must be given the selected id before it is checked.
  if (selected && !selected->IsLock()) {
    skillLevelUpNotice->SetSkillId(tab->currentSkillIdSelected);
    tab->noticeUpgrade->SetNoticeCtrl(skillLevelUpNotice);
    tab->noticeUpgrade->CheckNotice();
  }
  for (const auto& frame : tab->skillFrames) {
    if (frame) frame->DotNoticeUI->CheckNotice();
  }
}

void UnlockedHeroDetailPanel_SkillUICtrl::OnOwnedResourceChange() {
  // Ignores notices that come before the tab has a selection or after the tab has gone.
  if (!heroDetailPanel_Skill || !heroDetailPanel_Skill->SelectedFrame()) return;
  LoadUngradeOrUnlock();
  CheckNotice();
}

void UnlockedHeroDetailPanel_SkillUICtrl::OnSkillLevelUp(int32_t, int32_t, int32_t, int32_t) {
  if (!heroDetailPanel_Skill || !heroDetailPanel_Skill->SelectedFrame()) return;
  heroDetailPanel_Skill->LoadSkillDesc();
  // The resource notice sent just before this one was handled with the frame's old level, so the
  // cost is written again for the new level.
  LoadResourceToLevelUp();
}

engine::Async UnlockedHeroDetailPanel_SkillUICtrl::OnUpgradeSkillClick() {
  // Keeps the controller alive across the wait for the server, even if the screen drops it
  // meanwhile.
  auto self = shared_from_this();
  engine::Ref<HeroDetailPanel_Skill> tab = heroDetailPanel_Skill;
  if (!tab || !tab->SelectedFrame()) co_return;
  const int32_t skillId = tab->currentSkillIdSelected;
  skillLevelUpNotice->SetSkillId(skillId);
  // The rule behind the notice dot also decides whether the upgrade may be sent; if it does not
  // pass, its message is shown and no request is made.
  const auto notice = skillLevelUpNotice->CheckHaveNotice();
  if (!notice.Pass) {
    ShowWarningToast(notice.Message.value_or(""));
    co_return;
  }
  // The server is given the id of the player's unlocked skill, not the skill table id used for
  // selection.
  const int32_t unlockedSkillId = Heroes().GetUnlockedSkillBySkillId(skillId)->UnlockedSkillId();
  auto client = std::make_shared<RestClient::AssetRestClient>();
  const auto response = co_await client->UpgradeSkillLevel(unlockedSkillId);
  client->Dispose();
  // On any other status nothing on the screen changes. The tab is tested again because it may have
  // been destroyed during the wait.
  if (response.HttpStatusCode != 200 || !tab) co_return;
  const auto& skill = response.Data.upgraded_skill;
  // Resources go first and the level second. The first notice decides which block is shown; the
  // second brings the frame, description and cost to the new level.
  observerManager->NotifyOwnedResourceChangeObservers();
  observerManager->NotifySkillLevelUpObservers(unlockedHeroId, skill.unlocked_skill_id, skill.skill_id, skill.level);
}

void UnlockedHeroDetailPanel_SkillUICtrl::ReleaseAsset() { Palvex::Common::ReleaseLoad(oloadBook); }

// --- NotUnlockHeroDetailPanel_SkillUICtrl ---

NotUnlockHeroDetailPanel_SkillUICtrl::NotUnlockHeroDetailPanel_SkillUICtrl(HeroDetailPanel_Skill* tab)
    : heroDetailPanel_Skill(tab) {
  // Unlike the unlocked controller, this one does not join the hub; it acts only when the tab
  // calls it.
  if (!tab) throw engine::ArgumentNullException("heroDetailPanel_Skill");
}

void NotUnlockHeroDetailPanel_SkillUICtrl::InitUI() {
  HeroDetailPanel_Skill* tab = heroDetailPanel_Skill.get();
  // None of the hero's skills can be upgraded yet, so the choice of block is fixed here and
  // OnSkillClick need not repeat it.
  tab->gojUpgrade->SetActive(false);
  tab->gojTextUnlock->SetActive(true);
  tab->gojMaxLevel->SetActive(false);
  // Frames are still at the level 1 given by InitUIRt, so the description shows first-level
  // values.
  tab->LoadSkillDesc();
  tab->WriteUnlockText();
}

void NotUnlockHeroDetailPanel_SkillUICtrl::OnSkillClick() {
  heroDetailPanel_Skill->LoadSkillDesc();
  // Each skill has its own required hero level, so the text is written again for every selection.
  heroDetailPanel_Skill->WriteUnlockText();
}

}  // namespace Palvex::GUI::Hero::HeroDetail
