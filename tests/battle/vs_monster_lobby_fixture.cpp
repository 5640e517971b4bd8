/*
 * Puts a lobby test into a known state and gives it taps to drive the lobby and readers to check
 * it. The constructor sets up services, scene builder, heroes, saved squad and save route, but
 * loads no scene, so a test can still change data or routes before it opens the lobby. Taps
 * advance the harness clock themselves, while the readers only look at the current state.
 */
#include "tests/battle/vs_monster_lobby_fixture.h"

namespace battle_test {

MonsterLobbyFixture::MonsterLobbyFixture(test_support::SceneEnum scene, void (*build)()) : scene(scene) {
  // The buy-or-watch popup and the advert service it asks.
  content::RegisterAdSurfaceContent();
  Palvex::Ads::VideoAdsManager::ResetInitializeForTesting();
  content::InstantiateApiServices();
  test_support::OverrideScene(scene, build);
  GiveHeroes(4, Strength::Strong);
  Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
  server.Route("POST", "battle/create_battle_vs_fight_squad", Answer::Json(200, "{}"));
}

void MonsterLobbyFixture::Tap(const std::string& target) {
  Person().Tap(target);
  harness.Advance(0.4);
}

void MonsterLobbyFixture::Tap(const engine::Component* target) {
  input.Click(target);
  harness.Advance(0.4);
}

// Slots count from 1, so slot 2 is matched against squadHeroePositions[1], by the frame's parent
// transform. The break ends the walk right after the tap, which changes the squad. An empty slot
// gets no tap, yet the pick-list tap still follows.
void MonsterLobbyFixture::SwapSlotHero(const Palvex::VSBattle::VSSquadUI* panel, int32_t slot, int32_t unlockedHeroId) {
  for (const auto& f : panel->squadHeroFrames) {
    if (f && f->transform()->parent() == panel->squadHeroePositions[static_cast<size_t>(slot - 1)]->transform()) {
      Tap(f.get());
      break;
    }
  }
  for (const auto& f : panel->notSquadHeroFrames) {
    if (f && f->UnlockedHeroId == unlockedHeroId) Tap(f.get());
  }
}

void MonsterLobbyFixture::Rest() { Settle(); }

bool MonsterLobbyFixture::BattleLoaded() const { return View() != nullptr; }

int32_t MonsterLobbyFixture::Owned(int32_t resource) {
  return Data()->ResourceMng.GetOwnedResource(resource, 0).Amount;
}

std::string MonsterLobbyFixture::BuyOrWatchTitle() {
  auto* popup = PopupContent<Palvex::Ads::PopupBuyOrWatchAdsToGetResource>();
  return popup ? popup->textTitle->text() : "";
}

std::vector<nlohmann::json> MonsterLobbyFixture::Saves() const { return Bodies("battle/create_battle_vs_fight_squad"); }

bool MonsterLobbyFixture::LoadingPopupOpen() {
  for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) {
    // A popup already being destroyed counts as closed, even while it is still listed.
    if (!p->IsDestroying() && p->ContentGO() && p->ContentGO()->GetComponent<Palvex::Battle::Hud::BattleLoading>()) {
      return true;
    }
  }
  return false;
}

void MonsterLobbyFixture::InTutorial(int32_t tutorial, const std::vector<int32_t>& done) {
  auto& tutorials = Data()->TutorialManager;
  // Cleared before the check for 0, so a test looping over cases carries no steps over from the
  // last one.
  tutorials.StepInQueues.clear();
  tutorials.TutorialInProgress.reset();
  if (tutorial == 0) return;
  tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorial);
  for (int32_t step : done) {
    tutorials.TutorialInProgress->SetCurrentStep({tutorial, step, nullptr, {}, {}});
    tutorials.TutorialInProgress->SetCurrentStepCompleted(step);
  }
}

std::vector<int32_t> MonsterLobbyFixture::TutorialSteps() {
  auto& tutorials = Data()->TutorialManager;
  std::vector<int32_t> steps;
  // With step 85 current and 86 and 87 queued this gives {85, 86, 87}; with neither it gives an
  // empty list.
  if (tutorials.TutorialInProgress && tutorials.TutorialInProgress->CurrentStep()) {
    steps.push_back(tutorials.TutorialInProgress->CurrentStepId());
  }
  for (const auto& step : tutorials.StepInQueues) steps.push_back(step.StepId);
  return steps;
}

}  // namespace battle_test
