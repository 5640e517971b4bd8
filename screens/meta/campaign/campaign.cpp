/*
 * Runs the campaign screen: a row of act tabs above the page of the selected act. Start builds the
 * tabs before it loads a page, because LoadAct finds its act through them. A tab click saves the
 * choice and loads the page asynchronously; OnActLoaded then shows it at once or fades it in over
 * the held one. Page handles are owned here: oloadAct keeps the settled page, fadingActs those
 * still fading in, and each must be released. The pages and the resource strip share commonObsMng.
 */
#include "screens/meta/campaign/campaign.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/gui/anim_show_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"

namespace Palvex::GUI::TDCampaign {

namespace {

using GameData::LocalDataManager;
using PageHandle = engine::AssetHandle<engine::GameObject*>;

constexpr float kPageFadeSeconds = 0.3f;
// Negative, so it cannot be mistaken for a button position.
constexpr int32_t kHome = -1;

GameData::TDBattleManager& TD() { return LocalDataManager::Instance()->TDBattleManager; }

// One row of the tutorial check: the step is queued when `done` (0: no condition) is a completed
// step, `valid` is valid and `notDone` (0: no condition) is not completed, in that order.
struct TutorialRow {
  int32_t done;
  int32_t valid;
  int32_t notDone;
  int32_t step;
  // The position of the chapter button on the page, or kHome.
  int32_t target;
};

// Order matters, because CheckTutorial queues the first row that fits and stops. The row {106,
// 108, 107, 107, kHome} needs step 106 completed, 108 valid and 107 not completed, and then queues
// 107 on the home button.
constexpr TutorialRow kTutorialRows[] = {
    {0, 2, 0, 2, 0},   {7, 10, 0, 10, kHome},  {0, 18, 0, 18, 1},           {21, 23, 0, 23, kHome},
    {0, 32, 0, 32, 2}, {36, 37, 0, 37, kHome}, {0, 46, 0, 46, 3},           {49, 50, 0, 50, kHome},
    {0, 58, 0, 58, 4}, {0, 72, 0, 72, 7},      {106, 108, 107, 107, kHome}, {111, 112, 0, 112, kHome},
};

// Two handles count as the same page when they hold the same object; an invalid handle matches
// nothing.
bool SamePage(const PageHandle& a, const PageHandle& b) {
  return a.IsValid() && b.IsValid() && a.Result() == b.Result();
}

}  // namespace

void Campaign::Start() {
  auto& td = TD();
  dF_Campaign = td.GetDF_Campaign(td.OpenCampaignId);
  Acts = td.GetActsByCampaign(dF_Campaign.Id);
  textTitle->SetText(engine::Localization::Get(dF_Campaign.Name));
  GameData::Data::Campaign saved;
  // Without saved data the act is 0, which the check below replaces by the first act unless the
  // campaign has an act of that id.
  int32_t act = td.TryGetCampaignData(dF_Campaign.Id, saved) ? saved.LastActSelectionId : 0;
  // A remembered act the campaign no longer has (an old cache) shows the first act.
  if (std::none_of(Acts.begin(), Acts.end(), [act](const GameData::Data::Act& a) { return a.Id == act; })) {
    act = td.GetFirstActByCampaign(dF_Campaign.Id).Id;
  }
  LoadActSelection(act);
  LoadAct(act);
  InitStatsAllUI();
}

// Pages still fading in are not yet in oloadAct, so their handles are released separately.
void Campaign::OnDestroy() {
  commonObsMng.RemoveAllObserver();
  oloadAct.Release();
  for (const PageHandle& page : fadingActs) page.Release();
  fadingActs.clear();
}

// The result also indexes Acts, since LoadActSelection makes one tab per act in the same order.
// Returns -1 for an act without a tab.
int32_t Campaign::IndexOfAct(int32_t actId) const {
  for (size_t i = 0; i < actSelections.size(); ++i) {
    if (actSelections[i] && actSelections[i]->ActId() == actId) return static_cast<int32_t>(i);
  }
  return -1;
}

void Campaign::LoadActSelection(int32_t actId) {
  auto& td = TD();
  for (size_t i = 0; i < Acts.size(); ++i) {
    auto* tab = engine::Instantiate<ActSelection>(prfActSelection, actSelectionWrapper->transform());
    tab->OnClickEvent.Add([this](int32_t id) { OnActClick(id); }, this);
    const GameData::Data::DF_Act& row = td.GetDF_Act(Acts[i].Id);
    const bool selected = row.Id == actId;
    tab->InitUI(Acts[i].Id, Acts[i].IsUnlock, selected);
    // Remembered so that the next click can deselect this tab without searching for it.
    if (selected) currentIndexActSelected = static_cast<int32_t>(i);
    actSelections.emplace_back(tab);
  }
}

void Campaign::OnActClick(int32_t actId) {
  const int32_t index = IndexOfAct(actId);
  if (index < 0) return;
  // The index may not point at a tab yet, in which case there is nothing to deselect.
  if (currentIndexActSelected >= 0 && currentIndexActSelected < static_cast<int32_t>(actSelections.size())) {
    actSelections[currentIndexActSelected]->SetIsSelect(false);
  }
  actSelections[index]->SetIsSelect(true);
  currentIndexActSelected = index;
  auto& td = TD();
  // Saved before the load, so the choice is remembered even if the page fails to appear.
  td.SetCampaignData(dF_Campaign.Id, actId);
  td.SaveCampaignToDisk();
  LoadAct(actId);
}

void Campaign::LoadAct(int32_t actId) {
  const int32_t index = IndexOfAct(actId);
  if (index < 0) return;
  const GameData::Data::DF_Act& row = TD().GetDF_Act(Acts[index].Id);
  const PageHandle handle = engine::Assets::InstantiateAsync(row.Prefab, actUIWrapper->transform());
  engine::Ref<Campaign> self(this);
  handle.OnCompleted([self, actId](const PageHandle& loaded) {
    // With the screen gone, OnDestroy has already run and nobody else knows this handle, so it is
    // released here.
    if (!self) {
      loaded.Release();
      return;
    }
    self->OnActLoaded(loaded, actId);
  });
}

void Campaign::OnActLoaded(const PageHandle& handle, int32_t actId) {
  engine::GameObject* page = handle.Result();
  ActUI* ui = page ? page->GetComponent<ActUI>() : nullptr;
  if (!ui) {
    // A failed load is logged by the asset system; a page without its root component shows nothing.
    handle.Release();
    return;
  }
  // Set before CheckTutorial, which looks up chapter buttons through actUI.
  actUI = ui;
  ui->InitUI(actId, &commonObsMng);
  if (!isHaveHeroUnlock) CheckTutorial();
  engine::CanvasGroup* group = page->GetComponent<engine::CanvasGroup>();
  // With no page to fade over, or no canvas group to fade, the new page takes over at once.
  if (!oloadAct.IsValid() || !group) {
    oloadAct.Release();
    oloadAct = handle;
    return;
  }
  // The held page stays visible beneath the fade, but its chapter popup must not remain open over
  // the new page.
  if (engine::GameObject* held = oloadAct.Result()) {
    if (auto* heldPage = held->GetComponent<ActUI>()) heldPage->DestroyPopupChapterDetail();
  }
  group->SetAlpha(0);
  // Held here during the fade while oloadAct still keeps the old page, so OnDestroy can release
  // both.
  fadingActs.push_back(handle);
  engine::Ref<Campaign> self(this);
  engine::tween::Fade(group, 1, kPageFadeSeconds).SetLink(page).OnComplete([self, handle] {
    if (self) self->HoldAfterFade(handle);
  });
}

// Moves the page from fadingActs to oloadAct and only now releases the one beneath it. If A is
// held while B and C fade in, the end of B's fade releases A and holds B, and the end of C's
// releases B and holds C.
void Campaign::HoldAfterFade(const PageHandle& handle) {
  std::erase_if(fadingActs, [&handle](const PageHandle& page) { return SamePage(page, handle); });
  oloadAct.Release();
  oloadAct = handle;
}

void Campaign::InitStatsAllUI() {
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  using Define::Resource;
  statsAllUI->Instantiate({resources.GetOwnedResource(Define::Id(Resource::Gold), 0),
                           resources.GetOwnedResource(Define::Id(Resource::CombatEnergy), 0),
                           resources.GetOwnedResource(Define::Id(Resource::MemorySphere), 0)});
  // Registered after the strip has its resources, so later changes reach entries that exist.
  // OnDestroy takes the observer off again.
  commonObsMng.AddResourcesChangeObserver(statsAllUI.get());
  Common::AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
}

void Campaign::CheckTutorial() {
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  for (const TutorialRow& row : kTutorialRows) {
    if (row.done != 0 && !tutorials.CheckTutorialProgress_StepsIsCompleted(row.done)) continue;
    if (!tutorials.CheckStepIsValid(row.valid)) continue;
    if (row.notDone != 0 && tutorials.CheckTutorialProgress_StepsIsCompleted(row.notDone)) continue;
    engine::Button* target = nullptr;
    if (row.target == kHome) {
      target = btnHome.get();
    } else if (actUI && row.target < static_cast<int32_t>(actUI->ActChapters().size())) {
      target = actUI->ActChapters()[row.target]->Button();
    }
    // The step is shown later, when the page may already have been replaced, so the callback holds
    // a reference and not a bare pointer.
    engine::Ref<engine::Button> button(target);
    tutorials.AddStepToQueue(row.step, [button](int32_t tutorialId, int32_t stepId) {
      return std::make_shared<Common::Tutorials::TutorialStepFocusRectByButtonShowing>(tutorialId, stepId,
                                                                                       button.get());
    });
    // One step per check; later rows get their turn when another page loads.
    return;
  }
}

}  // namespace Palvex::GUI::TDCampaign
