/*
 * Carries a squad fight from spawning to its win or lose step, in two frames that share their
 * spawning, popups and lobby loaders. Fighters are created one at a time, and each gets a fall
 * handler that leads back to the mode. Those handlers update the dead counts and set endGame under
 * a lock, so one side's defeat is acted on and later falls cannot start a second ending. The end
 * sequence then waits a frame, stops the fighters and calls the mode's Win or Lose. Setup order
 * matters: the teams must be spawned before they are linked or given HP bars.
 */
#include "battle/vs/mode_fight/mode_fight.h"

#include <utility>

#include "api/startup/api_call_helper.h"
#include "battle/core/hud/battle_alerts.h"
#include "battle/core/hud/battle_screen.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/hud/result_popups.h"
#include "battle/vs/map_source/vs_map_source_manager.h"
#include "engine/base/exceptions.h"
#include "engine/content/scene.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle::ModeFight {

namespace {

using GameData::LocalDataManager;

// A fighter whose object is gone counts as fallen, so a destroyed fighter cannot keep its side
// from being entirely dead.
bool Fallen(const engine::Ref<VSController>& fighter) { return !fighter || fighter->GetStatsModule()->HP() <= 0; }

// Counts from the current HP instead of adding one per event, so a repeated event from the same
// fighter cannot count it twice.
int32_t CountFallen(const std::vector<engine::Ref<VSController>>& side) {
  int32_t fallen = 0;
  for (const auto& fighter : side) fallen += Fallen(fighter) ? 1 : 0;
  return fallen;
}

// Keeps fighters whose object still exists, whatever their HP: one at 0 HP stays in the list.
// OnSpawnMonster therefore adds its own HP check.
std::vector<VSController*> Living(const std::vector<engine::Ref<VSController>>& side) {
  std::vector<VSController*> fighters;
  for (const auto& fighter : side) {
    if (fighter) fighters.push_back(fighter.get());
  }
  return fighters;
}

// The cast gives null for a missing fighter as well as for a monster, so both drop out here.
std::vector<HeroVSController*> Heroes(const std::vector<engine::Ref<VSController>>& side) {
  std::vector<HeroVSController*> heroes;
  for (const auto& fighter : side) {
    if (auto* hero = dynamic_cast<HeroVSController*>(fighter.get())) heroes.push_back(hero);
  }
  return heroes;
}

// The argument is the side that lost, not the winner: 2 means the enemies fell and plays the win
// music, while 1 plays the lose music.
void PlayEndMusic(int32_t deadTeam) {
  auto* audio = Audio::AudioManager::Instance();
  if (deadTeam == 2) {
    audio->PlayBattleWin();
  } else {
    audio->PlayBattleLose();
  }
}

template <class T>
void Require(T* part, const char* name) {
  if (!part) throw engine::ArgumentNullException(name);
}

// A squad larger than its layout fails here: with three points, the fourth entry (i = 3) throws.
// Spare points are simply not used.
engine::Vector3 PointOf(const Points& points, size_t i) {
  if (i >= points.size() || !points[i]) throw engine::ArgumentOutOfRangeException("positionTeam");
  return points[i]->position();
}

}  // namespace

// --- What both frames share ---

IModeFight::IModeFight(VSBattleManager* vSBattleManager, Battle::Hud::HPBarManager* hPBarManager,
                       Battle::Hud::EffectUIManager* effectUIManager, engine::Camera* cameraUI,
                       Battle::Hud::BattleUI* battleUI) {
  Require(vSBattleManager, "vSBattleManager");
  Require(hPBarManager, "hPBarManager");
  Require(effectUIManager, "effectUIManager");
  Require(cameraUI, "cameraUI");
  Require(battleUI, "battleUI");
  view = vSBattleManager;
  this->hPBarManager = hPBarManager;
  this->effectUIManager = effectUIManager;
  this->cameraUI = cameraUI;
  this->battleUI = battleUI;
}

// The points and squad are taken by value because the coroutine suspends at each InitHero, and its
// own copies must last until the final entry. The caller receives the list only when the whole
// squad has been spawned.
engine::Task<std::vector<engine::Ref<VSController>>> IModeFight::SpawnTeam1(
    Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad, std::function<void()> onFall) {
  auto keep = shared_from_this();
  auto& heroMng = LocalDataManager::Instance()->HeroMng;
  std::vector<engine::Ref<VSController>> team;
  for (size_t i = 0; i < squad.size(); ++i) {
    const auto h = heroMng.GetUnlockedHero(squad[i].UnlockedHeroId);
    const engine::Vector3 p = PointOf(positionTeam1, i);
    // The second point lies ten units along +x from the first: a hero placed at x = -4 gets x = 6.
    HeroVSController* hero =
        co_await view->InitHero(1, p, p + engine::Vector3{10, 0, 0}, h->HeroId(), h->Level(),
                                heroMng.GetFinalHeroAttributes(h->UnlockedHeroId()),
                                heroMng.GetUnlockedSkillByUnlockedHeroId(h->UnlockedHeroId()), h->UnlockedHeroId());
    // `this` is passed as the owner of the subscription. Both frames build onFall with Weakly, so
    // the hero's event does not keep the mode alive.
    hero->OnAllHealthPointRemovedEvent.Add([onFall](VSController*) { onFall(); }, this);
    team.emplace_back(hero);
  }
  co_return team;
}

void IModeFight::ShowClaimFailed() const { Battle::Hud::ShowClaimFailedAlert(cameraUI.get(), LobbyLoader()); }

std::function<void()> IModeFight::LobbyLoader() const {
  // The scene is read when the loader is made and captured by value, so a button can still call it
  // after the mode is gone.
  return [lobby = LobbyScene()] { engine::SceneManager::LoadScene(Define::Id(lobby)); };
}

std::function<void()> IModeFight::AsyncLobbyLoader() const {
  return [lobby = LobbyScene()] { (void)engine::SceneManager::LoadSceneAsync(Define::Id(lobby)); };
}

void IModeFight::OnGiveUp(std::function<void()> reaction) {
  battleUI->OnGiveUpBtnClickEvent.Add(std::move(reaction), this);
}

void IModeFight::ShowDefeat() const {
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder().SetCamera(cameraUI.get()).SetContentPrefab(ArenaBattleDefeat::kAddress).Show();
  popup->ContentGO()->GetComponent<ArenaBattleDefeat>()->OnBtnCloseClickEvent.Add(LobbyLoader());
}

engine::Task<void> IModeFight::ShowVictoryResult(int32_t star, const RestClient::Response::ClaimedGood& goods) {
  auto keep = shared_from_this();
  // Held as a Ref because the close handler below runs much later and must be able to tell whether
  // the popup still exists before destroying it.
  engine::Ref<Kordan::Popup::PopupUICtrl> popup =
      Kordan::Popup::PopupUIBuilder().SetCamera(cameraUI.get()).SetContentPrefab(kTDBattleResultAddress).Show();
  auto* result = popup->ContentGO()->GetComponent<Battle::Hud::ITDBattleResult>();
  result->Init(star, Extension::ConvertData::ConvertToReward(goods), true);
  result->OnButtonCloseClickEvent().Add([popup, lobby = LobbyScene()] {
    if (popup) popup->DestroyPopup();
    engine::SceneManager::LoadScene(Define::Id(lobby));
  });
  // This does not wait for the player to close the popup; the close handler was attached above and
  // works on its own.
  co_await Common::APICallHelper::CheckToCallUpgradePlayerLevel();
}

// --- The basic frame ---

std::recursive_mutex VSBasicFight::syncLock;

VSBasicFight::VSBasicFight(VSBattleManager* vSBattleManager, Battle::Hud::HPBarManager* hPBarManager,
                           Battle::Hud::EffectUIManager* effectUIManager, engine::Camera* cameraUI,
                           Battle::Hud::BattleUI* battleUI)
    : IModeFight(vSBattleManager, hPBarManager, effectUIManager, cameraUI, battleUI) {}

// characterTeam1 is replaced in one step after the last hero is spawned, not filled entry by
// entry.
engine::Task<void> VSBasicFight::InitTeam1(Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad) {
  auto keep = shared_from_this();
  characterTeam1 = co_await SpawnTeam1(std::move(positionTeam1), std::move(squad), Weakly(&VSBasicFight::OnMyTeamDead));
}

engine::Task<void> VSBasicFight::InitTeam2(Points positionTeam2,
                                           std::vector<GameData::Data::OpponentSquadFullDetail> opponentSquad) {
  auto keep = shared_from_this();
  characterTeam2.clear();
  const std::function<void()> onFall = Weakly(&VSBasicFight::OnEnemyDead);
  auto& heroMng = LocalDataManager::Instance()->HeroMng;
  for (size_t i = 0; i < opponentSquad.size(); ++i) {
    // The reference stays valid across the InitHero wait because opponentSquad is the coroutine's
    // own copy.
    const auto& entry = opponentSquad[i];
    std::vector<VSBattleManager::UnlockedSkillPtr> skills;
    for (const auto& s : entry.Skills)
      skills.push_back(std::make_shared<GameData::Data::UnlockedSkill>(static_cast<GameData::Data::UnlockedSkill>(s)));
    std::vector<GameData::HeroManager::OwnedGearPtr> gears;
    for (const auto& g : entry.Gears)
      gears.push_back(std::make_shared<GameData::Data::OwnedGear>(static_cast<GameData::Data::OwnedGear>(g)));
    // Attributes are worked out in two steps: the base from id, level and star, then gears and
    // skills on top. This has to happen before the InitHero call, which moves `final` and `skills`
    // away.
    const auto base = heroMng.GetOriginalHeroAttributes(entry.Hero.Id, entry.Hero.Level, entry.Hero.Star);
    auto final = heroMng.GetFinalHeroAttributes(entry.Hero.Id, base, gears, skills);
    const engine::Vector3 p = PointOf(positionTeam2, i);
    HeroVSController* hero = co_await view->InitHero(2, p, p - engine::Vector3{10, 0, 0}, entry.Hero.Id,
                                                     entry.Hero.Level, std::move(final), std::move(skills), 0);
    hero->OnAllHealthPointRemovedEvent.Add([onFall](VSController*) { onFall(); }, this);
    characterTeam2.emplace_back(hero);
  }
}

engine::Task<void> VSBasicFight::InitTeam2(Points positionTeam2,
                                           std::vector<GameData::Data::MonsterWithHPSquadElement> monsterSquad) {
  auto keep = shared_from_this();
  // Starts from an empty side, so a repeated call does not mix old and new fighters in the count.
  characterTeam2.clear();
  const std::function<void()> onFall = Weakly(&VSBasicFight::OnEnemyDead);
  for (size_t i = 0; i < monsterSquad.size(); ++i) {
    const auto& entry = monsterSquad[i];
    const engine::Vector3 p = PointOf(positionTeam2, i);
    MonsterVSController* monster = co_await view->InitMonster(p, p - engine::Vector3{10, 0, 0}, entry.Id, entry.Level);
    // The HP is set before the fall handler is added, so an event raised while setting it does not
    // reach this mode. A monster already at 0 HP is still included at the next count, which looks
    // at HP.
    monster->SetCurrentHPByPercent(entry.CurrentPercentHP);
    monster->OnAllHealthPointRemovedEvent.Add([onFall](VSController*) { onFall(); }, this);
    characterTeam2.emplace_back(monster);
  }
}

// Call this after both teams are spawned: it copies the two lists into allCharacter, and
// EndSequence later uses that copy to stop the fighters.
void VSBasicFight::SetEnemiesNAlliesForHero() {
  allCharacter = characterTeam1;
  allCharacter.insert(allCharacter.end(), characterTeam2.begin(), characterTeam2.end());
  const std::vector<VSController*> team1 = Living(characterTeam1);
  const std::vector<VSController*> team2 = Living(characterTeam2);
  // The ally list is the whole team, so it includes the fighter itself.
  for (VSController* fighter : team1) {
    fighter->SetEnemies(team2);
    fighter->SetAllies(team1);
  }
  for (VSController* fighter : team2) {
    fighter->SetEnemies(team1);
    fighter->SetAllies(team2);
  }
}

std::vector<engine::GameObject*> VSBasicFight::Objects(const std::vector<engine::Ref<VSController>>& side) {
  std::vector<engine::GameObject*> objects;
  for (const auto& fighter : side) {
    if (fighter) objects.push_back(fighter->gameObject());
  }
  return objects;
}

// The two fighter types are told apart by cast; a missing fighter matches neither and is skipped.
void VSBasicFight::OnGameReady() {
  for (const auto* side : {&characterTeam1, &characterTeam2}) {
    for (const auto& fighter : *side) {
      if (auto* hero = dynamic_cast<HeroVSController*>(fighter.get())) {
        hero->OnGameReady();
      } else if (auto* monster = dynamic_cast<MonsterVSController*>(fighter.get())) {
        monster->OnGameReady();
      }
    }
  }
}

std::vector<HeroVSController*> VSBasicFight::GetCharactersOnMyTeam() const { return Heroes(characterTeam1); }

void VSBasicFight::OnEnemyDead() { OnSideDead(2); }

void VSBasicFight::OnMyTeamDead() { OnSideDead(1); }

// For a side of six, the fifth fall gives 5 and returns; the sixth gives 6, sets endGame and
// starts the end sequence.
void VSBasicFight::OnSideDead(int32_t team) {
  {
    // The lock is static, so basic fights share it, and recursive, so a fall reported on the same
    // thread while it is held does not block.
    std::lock_guard lock(syncLock);
    // Once the fight is decided the counts stay frozen, so Win and Lose report the numbers of the
    // deciding moment. If both sides fall together, the one handled first loses.
    if (endGame) return;
    const auto& side = team == 2 ? characterTeam2 : characterTeam1;
    const int32_t fallen = CountFallen(side);
    (team == 2 ? countEnemyDead : countMyTeamDead) = fallen;
    if (fallen != static_cast<int32_t>(side.size())) return;
    endGame = true;
  }
  // Started after the lock's block has closed, so the lock is not held while the end steps begin.
  // The task is stored so that EndTask() can hand it out.
  endTask = EndSequence(team);
  engine::Forget(endTask);
}

engine::Task<void> VSBasicFight::EndSequence(int32_t deadTeam) {
  auto keep = shared_from_this();
  // One frame later: the fighter whose fall decided has had its Die by then.
  co_await engine::Yield();
  // The scene may have been left during the waited frame; the steps below use the view and the
  // fighters.
  if (!Alive()) co_return;
  PlayEndMusic(deadTeam);
  view->EndGame();
  for (const auto& fighter : allCharacter) {
    if (fighter) fighter->EndGame();
  }
  // Only the chosen branch is evaluated, so the other mode step is never created.
  co_await (deadTeam == 2 ? Win() : Lose());
}

// --- The map-source frame ---

std::recursive_mutex VSMapSourceFight::syncLock;

VSMapSourceFight::VSMapSourceFight(VSBattleManager* vSBattleManager, Battle::ObserverManager* battleObsMng,
                                   Battle::Hud::HPBarManager* hPBarManager,
                                   Battle::Hud::EffectUIManager* effectUIManager, engine::Camera* cameraUI,
                                   Battle::Hud::BattleUI* battleUI)
    : IModeFight(vSBattleManager, hPBarManager, effectUIManager, cameraUI, battleUI), battleObsMng(battleObsMng) {}

engine::Task<void> VSMapSourceFight::InitTeam1(Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad) {
  auto keep = shared_from_this();
  characterTeam1 =
      co_await SpawnTeam1(std::move(positionTeam1), std::move(squad), Weakly(&VSMapSourceFight::OnMyTeamDead));
}

engine::Task<void> VSMapSourceFight::InitMapSource(std::vector<GameData::Data::MonsterInMapSourceSquadElement> elements,
                                                   Points sources) {
  auto keep = shared_from_this();
  mapSourceManager = engine::GameObject::Create("MapSourceManager")->AddComponent<VSMapSourceManager>();
  std::weak_ptr<IModeFight> weak = weak_from_this();
  // Subscribed before the source manager's Init, so a release cannot come before its handler. The
  // weak pointer keeps the manager's event from holding the mode alive.
  mapSourceManager->OnSpawnMonsterEvent.Add(
      [weak](VSController* monster) {
        if (auto self = std::static_pointer_cast<VSMapSourceFight>(weak.lock())) self->OnSpawnMonster(monster);
      },
      this);
  // Sums the monsters still to come, for instance counts of 5 and 3 give 8, the number of deaths
  // that wins the fight. It must be done before `elements` is moved into Init.
  totalEnemyInMapSource = 0;
  for (const auto& element : elements) totalEnemyInMapSource += element.Count;
  co_await mapSourceManager->Init(std::move(elements), std::move(sources), battleObsMng);
}

// Links only the heroes with each other; enemies are added one by one in OnSpawnMonster.
void VSMapSourceFight::SetAlliesForHero() {
  const std::vector<VSController*> team1 = Living(characterTeam1);
  for (VSController* fighter : team1) fighter->SetAllies(team1);
}

// Works from characterTeam1, so it must follow InitTeam1. Monsters get their bars and icons on
// release instead.
void VSMapSourceFight::AfterInit() {
  std::vector<engine::GameObject*> objects;
  for (const auto& fighter : characterTeam1) {
    if (fighter) objects.push_back(fighter->gameObject());
  }
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Large, objects);
  for (engine::GameObject* object : objects) effectUIManager->AddGoj(object);
}

void VSMapSourceFight::OnGameReady() {
  mapSourceManager->StartSpawnMonster();
  for (HeroVSController* hero : Heroes(characterTeam1)) hero->OnGameReady();
}

std::vector<HeroVSController*> VSMapSourceFight::GetCharactersOnMyTeam() const { return Heroes(characterTeam1); }

// Links a released monster with the heroes in both directions, then subscribes to its death. The
// hero side comes first, so the heroes already know the monster when it starts looking for a
// target.
void VSMapSourceFight::OnSpawnMonster(VSController* monster) {
  for (VSController* hero : Living(characterTeam1)) {
    hero->AddEnemies({monster});
    // A hero who already has a target keeps it; only one without a target searches again because
    // of the new monster.
    if (!hero->TargetEnemy()) {
      hero->ManualAddEnemiesInMyAreaAttack();
      hero->TryLoopFindNewTarget();
    }
  }
  std::vector<VSController*> standing;
  for (VSController* hero : Living(characterTeam1)) {
    // Heroes at 0 HP still have their objects and so pass Living; this check keeps the new monster
    // from being given a fallen hero as an enemy.
    if (hero->GetStatsModule()->HP() > 0) standing.push_back(hero);
  }
  monster->AddEnemies(standing);
  monster->ManualAddEnemiesInMyAreaAttack();
  monster->TryLoopFindNewTarget();
  std::weak_ptr<IModeFight> weak = weak_from_this();
  monster->OnAllHealthPointRemovedEvent.Add(
      [weak](VSController* m) {
        if (auto self = std::static_pointer_cast<VSMapSourceFight>(weak.lock())) self->OnMonsterDead(m);
      },
      this);
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Small, {monster->gameObject()});
  effectUIManager->AddGoj(monster->gameObject());
}

void VSMapSourceFight::OnMonsterDead(VSController* monster) {
  {
    std::lock_guard lock(syncLock);
    // Adds one per death, since released monsters are not kept in a list that could be recounted.
    // With a total of 8, the seventh death returns below and the eighth ends the fight.
    ++countEnemyDead;
    // Counted once: the monster is subscribed anew at its next release.
    monster->OnAllHealthPointRemovedEvent.RemoveAllByOwner(this);
    if (hPBarManager) hPBarManager->RemoveHPBar(monster->gameObject());
    if (endGame || countEnemyDead != totalEnemyInMapSource) return;
    endGame = true;
  }
  endTask = EndSequence(2);
  engine::Forget(endTask);
}

// Recounts the heroes by HP, unlike the running count for monsters. It shares endGame with
// OnMonsterDead, so whichever side is found beaten first settles the outcome.
void VSMapSourceFight::OnMyTeamDead() {
  {
    std::lock_guard lock(syncLock);
    if (endGame) return;
    countMyTeamDead = CountFallen(characterTeam1);
    if (countMyTeamDead != Team1Count()) return;
    endGame = true;
  }
  endTask = EndSequence(1);
  engine::Forget(endTask);
}

engine::Task<void> VSMapSourceFight::EndSequence(int32_t deadTeam) {
  auto keep = shared_from_this();
  // Waiting a frame lets the death event that decided the fight finish its other handlers before
  // the fighters are stopped.
  co_await engine::Yield();
  if (!Alive()) co_return;
  PlayEndMusic(deadTeam);
  view->EndGame();
  // Releases stop before the heroes are ended and before Win or Lose, which may wait while the
  // scene goes on running.
  if (mapSourceManager) mapSourceManager->StopSpawnMonster();
  for (const auto& fighter : characterTeam1) {
    if (fighter) fighter->EndGame();
  }
  co_await (deadTeam == 2 ? Win() : Lose());
}

}  // namespace Palvex::VSBattle::ModeFight
