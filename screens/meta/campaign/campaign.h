// Campaign: the screen of the campaign scene (8). It shows the campaign that
// TDBattleManager.OpenCampaignId names (set by whoever loads the scene): its title, one tab per
// act, the page of the selected act with a button per chapter (ActUI, act_ui.h), the resource bar,
// and the campaign steps of the guided tutorials.
//
//  - On creation: the screen's resource-change hub (commonObsMng), owned by the screen; the
//    chapter popups report to it.
//  - First frame: the campaign row and its acts (in the manager's order); the title (the campaign
//    row's Name, localised); the act shown: the campaign's remembered act when it has a record and
//    that act has a tab, else its first act; the tabs (LoadActSelection), the page (LoadAct), the
//    resource bar (InitStatsAllUI).
//  - LoadActSelection(actId): one tab per act from prfActSelection under actSelectionWrapper, in
//    order, each tab's click to OnActClick, the act's tab selected.
//  - OnActClick(actId): nothing when no tab has that act; otherwise the selection moves to it, the
//    act becomes the campaign's remembered act (SetCampaignData, then the campaign cache saved:
//    on each change, never on leaving), and its page loads. A first visit saves nothing until the
//    player picks another act.
//  - LoadAct(actId): the act's page, the address its act row names, instantiated asynchronously
//    under actUIWrapper. When it arrives: InitUI, the tutorial check (unless isHaveHeroUnlock),
//    then either (a page held already) the held page's chapter popup closes and the new page fades
//    in from alpha 0 over 0.3 s, and when the fade ends the page held at that moment is released
//    (destroyed) and the new one held; or (none held) the new page is held at once. The earlier
//    page stays visible under the fading one; after quick switches the page held is the one of the
//    last fade that ended.
//  - InitStatsAllUI: the bar with the owned Gold, CombatEnergy and MemorySphere (sub-kind 0), in
//    that order, following the hub, with its entrance.
//  - CheckTutorial: at most one step, the first of these whose condition holds, focused on a
//    button of the page just loaded or on btnHome:
//      valid 2 -> 2 (chapter 1); done 7 and valid 10 -> 10 (home); valid 18 -> 18 (chapter 2);
//      done 21 and valid 23 -> 23 (home); valid 32 -> 32 (chapter 3); done 36 and valid 37 -> 37
//      (home); valid 46 -> 46 (chapter 4); done 49 and valid 50 -> 50 (home); valid 58 -> 58
//      (chapter 5); valid 72 -> 72 (chapter 8); done 106, valid 108 and not done 107 -> 107 (home);
//      done 111 and valid 112 -> 112 (home).
//    "valid N" is TutorialManager::CheckStepIsValid(N), "done N" that N is a completed step of the
//    tutorial in progress. Step 107 is queued only until it is done, not on every visit.
//  - When destroyed: the hub drops its observers, and every page load the screen holds or fades
//    in is released.
// No server call is made here. The back and home buttons get their handlers from the content.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/data/td_battle.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/tables/td_battle_tables.h"
#include "screens/meta/campaign/act_selection.h"
#include "screens/meta/campaign/act_ui.h"

namespace Palvex::GUI::TDCampaign {

class Campaign : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::GameObject> actUIWrapper;
  engine::Prefab prfActSelection;
  engine::Ref<engine::GameObject> actSelectionWrapper;
  engine::Ref<Common::StatsAllUI> statsAllUI;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;

  // The screen's state.
  Common::Observer::ObserverManager commonObsMng;
  std::vector<GameData::Data::Act> Acts;
  GameData::Data::DF_Campaign dF_Campaign;
  engine::AssetHandle<engine::GameObject*> oloadAct;
  engine::Ref<ActUI> actUI;
  std::vector<engine::Ref<ActSelection>> actSelections;
  int32_t currentIndexActSelected = 0;
  // Skips the tutorial check; nothing sets it.
  bool isHaveHeroUnlock = false;

  void OnActClick(int32_t actId);
  void LoadAct(int32_t actId);
  void LoadActSelection(int32_t actId);
  void InitStatsAllUI();
  void CheckTutorial();

  // The page loads that arrived and are fading in, not held yet.
  const std::vector<engine::AssetHandle<engine::GameObject*>>& FadingActs() const { return fadingActs; }

  void Start() override;
  void OnDestroy() override;

 private:
  // The position of the tab of that act, or -1.
  int32_t IndexOfAct(int32_t actId) const;
  void OnActLoaded(const engine::AssetHandle<engine::GameObject*>& handle, int32_t actId);
  void HoldAfterFade(const engine::AssetHandle<engine::GameObject*>& handle);

  std::vector<engine::AssetHandle<engine::GameObject*>> fadingActs;
};

}  // namespace Palvex::GUI::TDCampaign
