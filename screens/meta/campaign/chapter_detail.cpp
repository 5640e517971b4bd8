/*
 * Fills a chapter's popup and carries out its two actions, a new battle and an instant win. InitUI
 * must run before a click can do useful work, since the handlers wired in Start read the chapter
 * id and resource hub it stores. Both actions check the prices locally, then talk to the server
 * through a client made for that click. An instant win takes two calls, the win and then the claim
 * of its reward; a record kept outside the popup links them, so a failed claim can be repeated
 * from a later popup.
 */
#include "screens/meta/campaign/chapter_detail.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/client/battle_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "battle/core/addresses.h"
#include "battle/core/hud/battle_screen.h"
#include "battle/core/hud/battle_start.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/engine.h"
#include "foundation/define/locale_string_key.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"

namespace Palvex::GUI::TDCampaign {

namespace {

using GameData::LocalDataManager;

constexpr int32_t kCombatEnergy = Define::Id(Define::Resource::CombatEnergy);
constexpr int32_t kMemorySphere = Define::Id(Define::Resource::MemorySphere);
constexpr int32_t kTowerDefenseScene = Define::Id(Define::SceneEnum::TowerDefense);

// The battle-button steps of the chapter tutorials, then the instant win's.
constexpr int32_t kBattleSteps[] = {3, 19, 33, 47, 59};
constexpr int32_t kInstantStep = 73;

// Accepted instant wins whose reward claim failed, by chapter: the history to claim, the stars won.
struct UnclaimedInstantWins : engine::EngineService {
  // Holds just what a repeated claim needs: the id goes to the server, the stars go to the result
  // popup.
  struct Win {
    int32_t chapterHistoryId = 0;
    int32_t star = 0;
  };
  // Keyed by chapter id, so a chapter has at most one record and writing a second one replaces the
  // first.
  std::map<int32_t, Win> byChapter;
};

// The record is an engine service, not a member of ChapterDetail, because it has to outlive the
// popup that made it.
UnclaimedInstantWins& Unclaimed() { return engine::Engine::Get().Service<UnclaimedInstantWins>(); }

int32_t Config(const char* key) {
  return LocalDataManager::Instance()->SystemConfigMng.GetSystemConfigValueByKey<int32_t>(key);
}

int32_t Owned(int32_t resourceId) {
  return LocalDataManager::Instance()->ResourceMng.GetOwnedResource(resourceId, 0).Amount;
}

void Warn(const std::string& message) { Common::Popup::MessageWarningPopupBuilder().SetMessage(message).Show(); }

::Palvex::Common::Popup::PopupPreventClickManager* Blocker() {
  return ::Palvex::Common::Popup::PopupPreventClickManager::Instance();
}

// The factory runs later, when the step is shown, so it captures a Ref to the button and not the
// raw pointer; by then the popup may be gone.
void QueueFocusStep(int32_t step, engine::Button* target) {
  engine::Ref<engine::Button> button(target);
  LocalDataManager::Instance()->TutorialManager.AddStepToQueue(step, [button](int32_t tutorialId, int32_t stepId) {
    return std::make_shared<Common::Tutorials::TutorialStepFocusRectByButtonShowing>(tutorialId, stepId, button.get());
  });
}

}  // namespace

// Bonus goods go in first, so where both lists name the same item the bonus entry is the one kept.
// Amounts are not compared: bonus resource 1/0 with amount 50 and base resource 1/0 with amount 20
// give one entry, the 50. Each base item is checked against the growing result, so repeats inside
// the base list collapse too.
GameData::Data::DF_ChapterReward::Reward ChapterGoodsShown(const GameData::Data::DF_ChapterReward& row, bool won) {
  GameData::Data::DF_ChapterReward::Reward goods;
  if (!won) goods = row.BonusGoods;
  for (const auto& gear : row.BaseGoods.Gears) {
    const bool listed = std::any_of(goods.Gears.begin(), goods.Gears.end(), [&gear](const auto& g) {
      return g.GearId == gear.GearId && g.Level == gear.Level && g.GearQualityId == gear.GearQualityId;
    });
    if (!listed) goods.Gears.push_back(gear);
  }
  for (const auto& resource : row.BaseGoods.Resources) {
    const bool listed = std::any_of(goods.Resources.begin(), goods.Resources.end(), [&resource](const auto& r) {
      return r.ResourceId == resource.ResourceId && r.ResourceSubtypeId == resource.ResourceSubtypeId;
    });
    if (!listed) goods.Resources.push_back(resource);
  }
  return goods;
}

bool ChapterDetail::HasUnclaimedInstantWin(int32_t id) { return Unclaimed().byChapter.contains(id); }

void ChapterDetail::InitUI(int32_t id, Common::Observer::ObserverManager* hub) {
  commonObsMng = hub;
  chapterId = id;
  // The row itself is not used here; the lookup comes first so that a missing chapter id raises
  // before anything is drawn.
  auto& td = LocalDataManager::Instance()->TDBattleManager;
  td.GetDF_Chapter(id);
  textTitle->SetText(
      GameData::FormatText(engine::Localization::Get(Define::LocaleStringKey::ChapterTitle), {std::to_string(id)}));

  std::vector<GameData::Data::Monster> monsters;
  for (const auto& m : td.GetDF_ChapterMonsterForChapter(id).Monsters) monsters.push_back({m.MonsterId, m.Level});
  monsterHorizontalScrollView->InitUI(std::move(monsters));

  // A star count of 0 stands for a chapter never won; OnInstantClick applies the same test.
  const bool won = td.GetChapterData(id).Star != 0;
  rewardHorizontalScrollView->InstantiateReward(
      static_cast<GameData::Data::Reward>(ChapterGoodsShown(td.GetDF_ChapterRewardForChapter(id), won)));
  CheckTutorial();
}

void ChapterDetail::Start() {
  textCombatEnergy->SetText(std::to_string(Config(kCombatEnergyPerChapter)));
  textMemorySphere->SetText(std::to_string(Config(kMemorySpherePerUse)));
  engine::Ref<ChapterDetail> self(this);
  buttonBattle->onClick.AddListener(
      [self] {
        if (self) self->OnBattleClick();
      },
      this);
  buttonInstant->onClick.AddListener(
      [self] {
        if (self) self->OnInstantClick();
      },
      this);
}

void ChapterDetail::CheckTutorial() {
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  // The array order is the priority, and the return after queueing keeps a second step, the
  // instant one included, from being queued in the same pass.
  for (int32_t step : kBattleSteps) {
    if (tutorials.CheckStepIsValid(step)) {
      QueueFocusStep(step, buttonBattle.get());
      return;
    }
  }
  if (tutorials.CheckStepIsValid(kInstantStep)) QueueFocusStep(kInstantStep, buttonInstant.get());
}

engine::Async ChapterDetail::OnBattleClick() {
  // Owning exactly the price is enough: with a price of 5, an owned 5 starts the battle and 4
  // opens the popup.
  if (Owned(kCombatEnergy) < Config(kCombatEnergyPerChapter)) {
    co_await Battle::Hud::OpenBuyOrWatch(kCombatEnergy, kCombatEnergyPlacement, commonObsMng);
    co_return;
  }
  co_await StartBattle();
}

engine::Task<void> ChapterDetail::StartBattle() {
  // Copied before the await. After it the function uses only locals, so it can finish even if this
  // popup was destroyed while the server was answering.
  const int32_t id = chapterId;
  engine::Ref<Kordan::Popup::PopupUICtrl> loading(Battle::Hud::OpenBattleLoading());
  auto client = std::make_shared<RestClient::BattleRestClient>();
  const auto started = co_await client->StarNewChapterBattle(id);
  client->Dispose();
  if (started.HttpStatusCode == 200) {
    LocalDataManager::Instance()->TDBattleManager.PlayChapterId = id;
    (void)engine::SceneManager::LoadSceneAsync(kTowerDefenseScene);
    co_return;
  }
  // An answer without an error body is reported with code 0.
  Battle::Hud::CloseRefusedStart(*client, loading, started.HttpStatusCode, started.Error ? started.Error->code : 0);
}

engine::Async ChapterDetail::OnInstantClick() {
  // Taken before the first await, as it is the only way to tell afterwards whether the popup still
  // exists.
  engine::Ref<ChapterDetail> self(this);
  const int32_t id = chapterId;
  auto* data = LocalDataManager::Instance();

  auto& unclaimed = Unclaimed().byChapter;
  // Looked up before the star and price checks because this win is already paid for; spending the
  // last energy on it must not block the claim.
  if (auto kept = unclaimed.find(id); kept != unclaimed.end()) {
    // A copy, since an accepted claim erases the map entry while this coroutine is still running.
    const UnclaimedInstantWins::Win win = kept->second;
    Blocker()->ShowWithAutoHide();
    auto client = std::make_shared<RestClient::BattleRestClient>();
    co_await ClaimInstantWin(*client, win.chapterHistoryId, win.star);
    client->Dispose();
    co_return;
  }

  if (data->TDBattleManager.GetChapterData(id).Star == 0) {
    Warn(engine::Localization::Get(Define::LocaleStringKey::ChapterMustBeWonBeforeYouCanUseMemorySphereForIt));
    co_return;
  }
  if (Owned(kCombatEnergy) < Config(kCombatEnergyPerChapter)) {
    co_await Battle::Hud::OpenBuyOrWatch(kCombatEnergy, kCombatEnergyPlacement, commonObsMng);
    co_return;
  }
  if (Owned(kMemorySphere) < Config(kMemorySpherePerUse)) {
    Warn(data->ResourceMng.GetMsgDontHaveEnoughResource(kMemorySphere));
    co_return;
  }

  Blocker()->ShowWithAutoHide();
  auto client = std::make_shared<RestClient::BattleRestClient>();
  const auto win = co_await client->InstantChapterBattleWin(id);
  if (win.HttpStatusCode == 200) {
    // Kept until its claim is accepted.
    Unclaimed().byChapter[id] = {win.Data.chapter_history_id, win.Data.star};
    // The record above is written whether or not the popup survived; only the hub, reached through
    // a member, needs it alive. Spending is sent as negative changes, so a cost of 5 energy
    // arrives as -5.
    if (self && commonObsMng) {
      commonObsMng->NotifyResourcesChangeObservers(
          {{kCombatEnergy, 0, -win.Data.combat_energy}, {kMemorySphere, 0, -win.Data.memory_sphere}});
    }
    co_await ClaimInstantWin(*client, win.Data.chapter_history_id, win.Data.star);
  }
  // Disposed last, because the claim runs on the same client.
  client->Dispose();
}

engine::Task<void> ChapterDetail::ClaimInstantWin(RestClient::BattleRestClient& client, int32_t chapterHistoryId,
                                                  int32_t star) {
  engine::Ref<ChapterDetail> self(this);
  const int32_t id = chapterId;
  const auto reward = co_await client.ClaimChapterBattleReward(chapterHistoryId);
  // Leaving here keeps the record, which is what makes the next click on the instant button claim
  // again.
  if (reward.HttpStatusCode != 200) co_return;
  // Erased before the check on self: the server has accepted the claim, so the record must go even
  // if the popup was closed meanwhile, or the next click would claim the same history twice.
  Unclaimed().byChapter.erase(id);
  if (!self) co_return;

  engine::Ref<Kordan::Popup::PopupUICtrl> popup =
      Kordan::Popup::PopupUIBuilder().SetContentPrefab(content::kTDBattleResultAddress).Show();
  if (commonObsMng) {
    commonObsMng->NotifyResourcesChangeObservers(
        Extension::ConvertData::ConvertToResource(reward.Data.claimed_goods.claimed_resources));
  }
  auto* result = popup->ContentGO()->GetComponent<Battle::Hud::ITDBattleResult>();
  result->Init(star, Extension::ConvertData::ConvertToReward(reward.Data.claimed_goods), true);
  // The handler holds a Ref and tests it, so a click after the popup has gone does nothing.
  result->OnButtonCloseClickEvent().Add([popup] {
    if (popup) popup->DestroyPopup();
  });
  co_await ::Palvex::Common::APICallHelper::CheckToCallUpgradePlayerLevel();
}

}  // namespace Palvex::GUI::TDCampaign
