/*
 * Runs the loot-fight screen from cost set-up to the start of the fight. Awake reads the price,
 * and the first-frame task fetches an opponent if needed, wires the buttons and builds the panel,
 * whose AfterInit hook queues the tutorial. A battle click then checks the squad and the energy,
 * saves the squad and starts the fight. The coroutines hold a reference to the screen and test it
 * after a wait, since the screen can be gone by then.
 */
#include "battle/vs/lobby/loot_fight_squad.h"

#include <memory>
#include <vector>

#include "api/client/battle_rest_client.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/scene.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/overlays.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

Common::Popup::PopupPreventClickManager* Blocker() { return Common::Popup::PopupPreventClickManager::Instance(); }

}  // namespace

void LootFightSquad::Awake() {
  // Read once and kept, so the figure on the button and the one the click checks are the same.
  cePerLootFight =
      LocalDataManager::Instance()->SystemConfigMng.GetSystemConfigValueByKey<int32_t>(kCombatEnergyPerLootFight);
  if (btnBattle) btnBattleWithResource = btnBattle->GetComponent<GUI::Common::ButtonWithResource>();
  if (btnBattleWithResource) btnBattleWithResource->SetTextAmount(cePerLootFight);
}

void LootFightSquad::Start() { firstFrame = FirstFrame(); }

engine::Task<void> LootFightSquad::FirstFrame() {
  engine::Ref<LootFightSquad> self(this);
  auto& vs = LocalDataManager::Instance()->VSBattleManager;
  if (vs.LootFight.Opponent.TimeUntilRefresh.IsZero()) {
    Blocker()->Show();
    auto client = std::make_shared<RestClient::BattleRestClient>();
    co_await client->GetLootFightOpponent();
    client->Dispose();
    Blocker()->Hide();
    // Tested only after the blocker is lowered, so a screen that has gone leaves no blocker
    // behind.
    if (!self) co_return;
  }
  btnBack->onClick.AddListener([] { engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::Home)); }, this);
  btnBattle->onClick.AddListener(
      [self] {
        if (self) self->OnBtnBattleClick();
      },
      this);

  std::vector<HeroSquadElement> opponent;
  // The stored members wrap their hero, while the panel takes plain hero elements; the order is
  // kept because it decides the holder.
  for (const auto& member : vs.LootFight.Opponent.Squad) opponent.push_back(member.Hero);
  Init(vs.BattleVSFightSquadPositions, opponent, vs.LootFight.Opponent.Power);
  InitStatsAllUI();
  GUI::Common::AnimShowUI::AnimButtonBackShowUI(btnBack.get()).Show();
  GUI::Common::AnimShowUI::AnimButtonHomeShowUI(btnHome.get()).Show();
}

void LootFightSquad::InitStatsAllUI() {
  Lobby::ShowResourceBar(statsAllUI.get(), commonObsMng,
                         {Define::Id(Define::Resource::CombatEnergy), Define::Id(Define::Resource::Key)});
}

void LootFightSquad::AfterInit() { CheckTutorial(); }

void LootFightSquad::CheckTutorial() {
  const auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  const int32_t clickIcon = Step(TutorialStep::LootFight_ClickIconLootFight);
  const int32_t clickBattle = Step(TutorialStep::LootFight_ClickToStartBattle);
  // With the icon step done and the battle step open, four steps are queued in the order shown.
  // Once the battle step is done, the second branch decides without looking at the icon step.
  if (tutorials.CheckTutorialProgress_StepsIsCompleted(clickIcon) &&
      !tutorials.CheckTutorialProgress_StepsIsCompleted(clickBattle)) {
    Lobby::QueueInstructionStep(Step(TutorialStep::LootFight_Information1));
    Lobby::QueueInstructionStep(Step(TutorialStep::LootFight_Information2));
    Lobby::QueueInstructionStep(Step(TutorialStep::LootFight_Information3));
    Lobby::QueueButtonFocusStep(clickBattle, btnBattle);
  } else if (tutorials.CheckTutorialProgress_StepsIsCompleted(clickBattle)) {
    Lobby::QueueButtonFocusStep(Step(TutorialStep::LootFight_ClickToHome), btnHome);
  }
}

engine::Async LootFightSquad::OnBtnBattleClick() {
  engine::Ref<LootFightSquad> self(this);
  if (CountSquadHeroes() < Lobby::kSquadSize) {
    Lobby::ShowNotEnoughHeroes();
    co_return;
  }
  const int32_t combatEnergy = Define::Id(Define::Resource::CombatEnergy);
  // Owning exactly the cost is enough: at a cost of 5, 5 passes and 4 opens the popup.
  if (LocalDataManager::Instance()->ResourceMng.GetOwnedResource(combatEnergy, 0).Amount < cePerLootFight) {
    co_await Lobby::OpenBuyOrWatch(combatEnergy, kAdsPlacement, &commonObsMng);
    // Topping up does not resume the fight; the player clicks again and both checks run anew.
    co_return;
  }
  Blocker()->ShowWithAutoHide();
  // Awaited before the start because the start call is given no squad.
  co_await UpdateBattleVSFightSquad();
  if (!self) co_return;
  StartNewBattle();
}

// Uses no member of the screen, so it can run on unawaited.
engine::Async LootFightSquad::StartNewBattle() {
  co_await Lobby::StartSquadFight<RestClient::Response::StartBattleByCE>(
      Define::ModeFight::LootFight, [](RestClient::BattleRestClient& client) { return client.StartNewLootFightBattle(); });
}

}  // namespace Palvex::VSBattle
