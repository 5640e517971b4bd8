/*
 * Runs the screen where the player picks a challenge, sees its monsters and either fights it or
 * wins it instantly with a memory sphere. The member challengeId is the challenge on show and
 * feeds the name, the opponent panel, the picker and both requests. A fight checks heroes and
 * energy, saves the squad and asks the server to start; the shared challenge record is updated
 * only when that succeeds. An instant win needs an earlier win, then makes two server calls, the
 * win and the claim of its reward, before the result is shown.
 */
#include "battle/vs/lobby/challenge_squad.h"

#include <memory>

#include "api/client/battle_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "battle/core/addresses.h"
#include "battle/core/hud/td_battle_result.h"
#include "battle/vs/lobby/challenge_select.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "foundation/define/locale_string_key.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;
using InstructionPlace = GUI::TutorialMask::BaseTutorialUIMask::InstructionPlace;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }
constexpr int32_t kCombatEnergy = Define::Id(Define::Resource::CombatEnergy);
constexpr int32_t kMemorySphere = Define::Id(Define::Resource::MemorySphere);
constexpr float kPickInstructionWidth = 1210;

int32_t Config(const char* key) {
  return LocalDataManager::Instance()->SystemConfigMng.GetSystemConfigValueByKey<int32_t>(key);
}

Common::Popup::PopupPreventClickManager* Blocker() { return Common::Popup::PopupPreventClickManager::Instance(); }

void Warn(const std::string& message) { GUI::Common::Popup::MessageWarningPopupBuilder().SetMessage(message).Show(); }

}  // namespace

// Reads the energy cost before the buttons are wired, so the amount printed on the battle button
// and the one checked on its click are the same value.
void ChallengeSquad::Awake() {
  cePerChallenge = Config(kCombatEnergyPerChallenge);
  if (btnBattle) btnBattleWithResource = btnBattle->GetComponent<GUI::Common::ButtonWithResource>();
  if (btnBattleWithResource) btnBattleWithResource->SetTextAmount(cePerChallenge);
}

void ChallengeSquad::Start() {
  auto& vs = LocalDataManager::Instance()->VSBattleManager;
  const auto& challenge = vs.Challenge;
  // The condition groups as (flag or no current challenge). With 12 as the last challenge and 9 as
  // the current one, the screen opens on 9; if the flag is set, or the current id is 0, it opens
  // on 12. The flag thus makes the selection follow the last challenge as it moves on.
  challengeId = challenge.FightLastChallenge || challenge.CurrentChallengeId == 0 ? challenge.LastChallengeId
                                                                                   : challenge.CurrentChallengeId;
  textChallengeName->SetText(ChallengeName(challengeId));
  textMemorySphere->SetText(std::to_string(Config(kMemorySpherePerUse)));
  VSSquadOpponentMonsterAmountUI::Init(vs.BattleVSFightSquadPositions, GetMonsterSquad());

  // The battle and instant-win handlers are coroutines that can outlast the screen, so their
  // listeners test this reference first.
  engine::Ref<ChallengeSquad> self(this);
  btnBattle->onClick.AddListener([self] { if (self) self->OnBtnBattleClick(); }, this);
  btnBack->onClick.AddListener([] { engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::Home)); }, this);
  btnSelectChallenge->onClick.AddListener([this] { OpenPicker(); }, this);
  buttonInstant->onClick.AddListener([self] { if (self) self->OnBtnInstantClick(); }, this);
  InitStatsAllUI();
  CheckTutorial();
}

// Refreshes only what depends on the selected challenge. The player's squad is set up once, by the
// base class's Init in Start, and is left alone here.
void ChallengeSquad::Init() {
  textChallengeName->SetText(ChallengeName(challengeId));
  InitOpponentMonsterSquad(GetMonsterSquad());
}

std::vector<GameData::Data::MonsterInMapSourceSquadElement> ChallengeSquad::GetMonsterSquad() const {
  std::vector<MonsterInMapSourceSquadElement> squad;
  const auto& monsters = LocalDataManager::Instance()->VSBattleManager.GetDF_ChallengeMonster(challengeId).Monsters;
  for (size_t i = 0; i < monsters.size(); ++i) {
    const auto& m = monsters[i];
    // The third value is the group's position in the table counted from 1, so three groups get 1,
    // 2 and 3. The group's count and release gap are carried over unchanged.
    squad.push_back({m.MonsterId, m.Level, static_cast<int32_t>(i) + 1, m.Count, m.ReleaseTimeGap});
  }
  return squad;
}

void ChallengeSquad::OpenPicker() {
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder().SetCloseOnClickOutside().SetContentPrefab(kChallengeSelectAddress).Show();
  auto* picker = popup->ContentGO()->GetComponent<ChallengeSelect>();
  // Init comes before the subscription below and receives the challenge on show, so the list opens
  // with that one focused.
  picker->Init(challengeId);
  picker->OnChallengeItemClick.Add([this](int32_t id) { OnChallengeItemClick(id); }, this);
}

void ChallengeSquad::OnChallengeItemClick(int32_t pickedChallengeId) {
  // Picking the challenge already on show returns early and spares the rebuild of the opponent
  // panel.
  if (pickedChallengeId == challengeId) return;
  challengeId = pickedChallengeId;
  Init();
}

void ChallengeSquad::InitStatsAllUI() { Lobby::ShowResourceBar(statsAllUI.get(), commonObsMng, {kCombatEnergy, kMemorySphere}); }

void ChallengeSquad::CheckTutorial() {
  const auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  if (tutorials.CheckTutorialProgress_StepsIsCompleted(Step(TutorialStep::Challenge_ClickIconChallenge))) {
    Lobby::QueueInstructionStep(Step(TutorialStep::Challenge_Information1));
    Lobby::QueueInstructionStep(Step(TutorialStep::Challenge_Information2));
    const TutorialStep picks[] = {TutorialStep::Challenge_ClickHeroToArrangeSquad1,
                                  TutorialStep::Challenge_ClickHeroToArrangeSquad2,
                                  TutorialStep::Challenge_ClickHeroToArrangeSquad3};
    for (size_t i = 0; i < std::size(picks); ++i) {
      engine::Ref<engine::Button> hero;
      // A pick step is queued even when there is no hero frame for it: with two frames, the third
      // step gets an empty button reference.
      if (i < notSquadHeroFrames.size() && notSquadHeroFrames[i]) hero = notSquadHeroFrames[i]->Button();
      // Runs with the step's popup, which may be null or lack content, so both are checked before
      // the mask is looked up. It then sets the width and place of the instruction for these hero
      // picks; the battle steps below pass no such callback.
      Lobby::QueueButtonFocusStep(Step(picks[i]), hero, [](Kordan::Popup::PopupUICtrl* popup) {
        if (!popup || !popup->ContentGO()) return;
        if (auto* mask = popup->ContentGO()->GetComponent<GUI::TutorialMask::BaseTutorialUIMask>()) {
          mask->SetInstructionSizeNPlace(kPickInstructionWidth, InstructionPlace::RightBot);
        }
      });
    }
    Lobby::QueueButtonFocusStep(Step(TutorialStep::Challenge_ClickToStartBattle), btnBattle);
  } else if (tutorials.CheckTutIsInProgress(Define::Id(Define::Tutorial::Challenge2))) {
    Lobby::QueueButtonFocusStep(Step(TutorialStep::Challenge2_ClickToStartBattle), btnBattle);
  }
}

engine::Async ChallengeSquad::OnBtnBattleClick() {
  engine::Ref<ChallengeSquad> self(this);
  if (CountSquadHeroes() < Lobby::kSquadSize) {
    Lobby::ShowNotEnoughHeroes();
    co_return;
  }
  // Having exactly the cost is enough. When energy is short the click ends after the buy-or-watch
  // popup, so the player has to press battle again.
  if (Lobby::Owned(kCombatEnergy) < cePerChallenge) {
    co_await Lobby::OpenBuyOrWatch(kCombatEnergy, Lobby::kCombatEnergyPlacement, &commonObsMng);
    co_return;
  }
  Blocker()->ShowWithAutoHide();
  co_await UpdateBattleVSFightSquad();
  // The screen may have been destroyed while the squad was being saved; StartNewBattle reads a
  // member, so it must not be called then.
  if (!self) co_return;
  co_await StartNewBattle();
}

engine::Task<void> ChallengeSquad::StartNewBattle() {
  // Copied before the wait, so the request and the record written afterwards name the same
  // challenge even if the selection changes meanwhile.
  const int32_t id = challengeId;
  const int32_t status = co_await Lobby::StartSquadFight<RestClient::Response::StartBattleByCE>(
      Define::ModeFight::Challenge,
      [id](RestClient::BattleRestClient& client) { return client.StartNewChallengeBattle(id); });
  if (status != 200) co_return;
  // Written before the squad battle, loading from the next frame on, wakes.
  auto& challenge = LocalDataManager::Instance()->VSBattleManager.Challenge;
  // Remembers whether this was the newest challenge, which Start reads to choose what to show next
  // time. With 12 as the last, starting 12 sets the flag and starting 9 clears it.
  challenge.FightLastChallenge = id == challenge.LastChallengeId;
  challenge.CurrentChallengeId = id;
}

engine::Async ChallengeSquad::OnBtnInstantClick() {
  engine::Ref<ChallengeSquad> self(this);
  auto* data = LocalDataManager::Instance();
  const auto& histories = data->VSBattleManager.Challenge.ChallengeHistories;
  const GameData::VS::Challenge::PlayedChallenge* played = nullptr;
  // The history list is optional. When it is absent, played stays null and the challenge counts as
  // not yet won.
  if (histories) {
    for (const auto& h : *histories) {
      if (h.ChallengeId == challengeId) {
        played = &h;
        break;
      }
    }
  }
  // A challenge that was played but has a best result of 0 is turned away just like one that was
  // never played.
  if (!played || played->BestResult == 0) {
    Warn(engine::Localization::Get(Define::LocaleStringKey::ChallengeMustBeWonBeforeYouCanUseMemorySphereForIt));
    co_return;
  }
  // Energy is checked before spheres, so a player short of both gets the energy popup first. The
  // cost is read from the config again here instead of from the cached member.
  if (Lobby::Owned(kCombatEnergy) < Config(kCombatEnergyPerChallenge)) {
    co_await Lobby::OpenBuyOrWatch(kCombatEnergy, Lobby::kCombatEnergyPlacement, &commonObsMng);
    co_return;
  }
  if (Lobby::Owned(kMemorySphere) < Config(kMemorySpherePerUse)) {
    Warn(data->ResourceMng.GetMsgDontHaveEnoughResource(kMemorySphere));
    co_return;
  }

  // Shown without the auto-hide used for a battle, because two requests follow and their length is
  // unknown. It therefore has to be hidden explicitly at the end.
  Blocker()->Show();
  auto client = std::make_shared<RestClient::BattleRestClient>();
  const auto win = co_await client->InstantChallengeWin(challengeId);
  // The reference is tested after each request because the observers used next belong to the
  // screen, which may be gone by then.
  if (win.HttpStatusCode == 200 && self) {
    // The server reports the amounts spent as positive numbers, so they are negated to lower the
    // counters: 5 energy spent is sent as -5.
    commonObsMng.NotifyResourcesChangeObservers(
        {{kCombatEnergy, 0, -win.Data.combat_energy}, {kMemorySphere, 0, -win.Data.memory_sphere}});
    // The claim needs the history id returned by the win, so the two requests cannot be swapped or
    // run side by side.
    const auto reward = co_await client->ClaimChallengeReward(win.Data.challenge_history_id);
    if (reward.HttpStatusCode == 200 && reward.Data && self) {
      engine::Ref<Kordan::Popup::PopupUICtrl> popup =
          Kordan::Popup::PopupUIBuilder().SetContentPrefab(content::kTDBattleResultAddress).Show();
      // The gains are reported separately from the costs above, and only once the claim has
      // succeeded.
      commonObsMng.NotifyResourcesChangeObservers(
          Extension::ConvertData::ConvertToResource(reward.Data->claimed_goods.claimed_resources));
      auto* result = popup->ContentGO()->GetComponent<Battle::Hud::ITDBattleResult>();
      // The stars come from the win response and the goods from the claim, so both responses are
      // needed to fill the result.
      result->Init(win.Data.star, Extension::ConvertData::ConvertToReward(reward.Data->claimed_goods), true);
      // The handler captures a reference to the popup, not the screen, and tests it in case the
      // popup has already been destroyed.
      result->OnButtonCloseClickEvent().Add([popup] {
        if (popup) popup->DestroyPopup();
      });
      // Awaited before the blocker is hidden, so input stays blocked until the player-level check
      // has finished.
      co_await Common::APICallHelper::CheckToCallUpgradePlayerLevel();
    }
  }
  // No branch above returns once the blocker is up, so a refused win or claim also reaches this
  // clean-up. It uses no member of the screen.
  client->Dispose();
  Blocker()->Hide();
}

}  // namespace Palvex::VSBattle
