/*
 * Moves heroes between a pick list and a row of slot holders. InitPlayerSide fills the slots,
 * builds the pick list and then totals the power, and from there the two click handlers keep both
 * sides in step. The state they share is squadHeroFrames: the power, the search for a free slot
 * and the squad to save are worked out from it, with slot numbers read from the frames' parents.
 * UpdateBattleVSFightSquad turns it back into hero and position pairs for the server.
 */
#include "battle/vs/lobby/vs_squad_ui.h"

#include <algorithm>
#include <memory>
#include <string>

#include "api/client/battle_rest_client.h"
#include "engine/base/exceptions.h"
#include "engine/ui/rect_transform.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle {

namespace {

GameData::HeroManager& Heroes() { return GameData::LocalDataManager::Instance()->HeroMng; }

}  // namespace

void VSSquadUI::InitPlayerSide(const std::vector<SquadPosition>& squadPositions) {
  InitPlayerSquad(squadPositions);
  InitPlayerSelectHero(squadPositions);
  CalculatePlayerPower();
}

void VSSquadUI::InitPlayerSquad(const std::vector<SquadPosition>& squadPositions) {
  for (const SquadPosition& entry : squadPositions) {
    // Positions count from 1, holders from 0: with three holders, positions 1 to 3 give 0 to 2,
    // while 0 gives -1 and 4 gives 3, and both raise. The index stays signed for this check, since
    // -1 cast to size_t would be a huge index.
    const int32_t index = entry.Position - 1;
    if (index < 0 || index >= static_cast<int32_t>(squadHeroePositions.size())) {
      throw engine::ArgumentOutOfRangeException("squadPositions",
                                                "no slot " + std::to_string(entry.Position) + " in the squad panel");
    }
    PutIntoSlot(entry.UnlockedHeroId, static_cast<size_t>(index));
  }
}

void VSSquadUI::InitPlayerSelectHero(const std::vector<SquadPosition>& squadPositions) {
  unlockedHeroIds = Heroes().GetUnlockedHeroIds();
  notSquadHeroFrames.assign(unlockedHeroIds.size(), {});
  engine::Transform* parent = selectHeroesContentWrapper ? selectHeroesContentWrapper->transform() : transform();
  engine::Ref<VSSquadUI> self(this);
  for (size_t k = 0; k < unlockedHeroIds.size(); ++k) {
    const auto hero = Heroes().GetUnlockedHero(unlockedHeroIds[k]);
    auto* frame = engine::Instantiate<HeroFrameSmall>(prfHeroFrameSmall, parent);
    frame->Init(hero->HeroId(), hero->Level(), hero->Star(), hero->UnlockedHeroId());
    frame->OnClickEvent.Add(
        [self](int32_t heroId, int32_t unlockedHeroId) {
          if (self) self->OnClickToAddSquad(heroId, unlockedHeroId);
        },
        this);
    notSquadHeroFrames[k] = frame;
    const bool inSquad = std::any_of(squadPositions.begin(), squadPositions.end(), [&](const SquadPosition& p) {
      return p.UnlockedHeroId == hero->UnlockedHeroId();
    });
    // A hero of the squad still gets a pick-list frame, only hidden, so that OnClickToRemoveSquad
    // can show it again instead of building one.
    if (inSquad) frame->gameObject()->SetActive(false);
  }
}

// Sums afresh over the slot frames rather than adjusting the old total, so it has to run after
// squadHeroFrames has changed.
void VSSquadUI::CalculatePlayerPower() {
  int64_t power = 0;
  for (const auto& frame : squadHeroFrames) {
    if (frame) power += Heroes().CalculatePowerUnlockedHero(frame->UnlockedHeroId);
  }
  if (textPower) textPower->SetText(std::to_string(power));
}

VSSquadUI::HeroFrameSmall* VSSquadUI::InstantiateSquadElement(int32_t heroId, int32_t level, int32_t star,
                                                              int32_t unlockedHeroId, engine::Transform* parent) {
  auto* frame = engine::Instantiate<HeroFrameSmall>(prfHeroFrameSmall, parent);
  Common::Helper::SetAndStretchToParentSize(engine::RectOf(frame), nullptr);
  frame->Init(heroId, level, star, unlockedHeroId);
  return frame;
}

// Adding the frame to squadHeroFrames is what marks the holder as taken. Neither the index nor
// whether the holder is free is checked here; that is up to the caller.
void VSSquadUI::PutIntoSlot(int32_t unlockedHeroId, size_t index) {
  const auto hero = Heroes().GetUnlockedHero(unlockedHeroId);
  HeroFrameSmall* frame = InstantiateSquadElement(hero->HeroId(), hero->Level(), hero->Star(),
                                                  hero->UnlockedHeroId(), squadHeroePositions[index]->transform());
  engine::Ref<VSSquadUI> self(this);
  frame->OnClickEvent.Add(
      [self](int32_t heroId, int32_t id) {
        if (self) self->OnClickToRemoveSquad(heroId, id);
      },
      this);
  squadHeroFrames.emplace_back(frame);
}

// Compares the frame's parent with the holders' transforms. A null frame, or one whose parent is
// no holder, gives -1, which matches no slot in the search of OnClickToAddSquad.
int32_t VSSquadUI::HolderIndexOf(const HeroFrameSmall* frame) const {
  if (!frame) return -1;
  const engine::Transform* parent = frame->transform()->parent();
  for (size_t i = 0; i < squadHeroePositions.size(); ++i) {
    if (squadHeroePositions[i] && squadHeroePositions[i]->transform() == parent) return static_cast<int32_t>(i);
  }
  return -1;
}

VSSquadUI::HeroFrameSmall* VSSquadUI::PickListFrameOf(int32_t unlockedHeroId) const {
  for (const auto& frame : notSquadHeroFrames) {
    if (frame && frame->UnlockedHeroId == unlockedHeroId) return frame.get();
  }
  return nullptr;
}

void VSSquadUI::OnClickToAddSquad(int32_t, int32_t unlockedHeroId) {
  for (size_t i = 0; i < squadHeroePositions.size(); ++i) {
    // Holders are tried in ascending order: with the first and third of three filled, i = 0 is
    // taken, i = 1 is free, and the hero lands in slot 2.
    const bool taken = std::any_of(squadHeroFrames.begin(), squadHeroFrames.end(),
                                   [&](const auto& f) { return HolderIndexOf(f.get()) == static_cast<int32_t>(i); });
    if (taken) continue;
    PutIntoSlot(unlockedHeroId, i);
    if (HeroFrameSmall* listed = PickListFrameOf(unlockedHeroId)) listed->gameObject()->SetActive(false);
    CalculatePlayerPower();
    break;
  }
  AfterOnClickToAddSquad();
}

void VSSquadUI::OnClickToRemoveSquad(int32_t, int32_t unlockedHeroId) {
  if (HeroFrameSmall* listed = PickListFrameOf(unlockedHeroId)) listed->gameObject()->SetActive(true);
  auto it = std::find_if(squadHeroFrames.begin(), squadHeroFrames.end(),
                         [&](const auto& f) { return f && f->UnlockedHeroId == unlockedHeroId; });
  if (it != squadHeroFrames.end()) {
    // The iterator is still needed to reach the object, so Destroy comes before the erase. The
    // erase is what frees the slot and keeps the hero out of the power sum below.
    engine::Destroy((*it)->gameObject());
    squadHeroFrames.erase(it);
  }
  CalculatePlayerPower();
}

std::vector<VSSquadUI::SquadPosition> VSSquadUI::CurrentSquad() const {
  std::vector<SquadPosition> squad;
  for (const auto& frame : squadHeroFrames) {
    if (!frame) continue;
    squad.emplace_back(frame->UnlockedHeroId, HolderIndexOf(frame.get()) + 1);
  }
  return squad;
}

int32_t VSSquadUI::CountSquadHeroes() const {
  return static_cast<int32_t>(std::count_if(squadHeroFrames.begin(), squadHeroFrames.end(),
                                            [](const auto& f) { return static_cast<bool>(f); }));
}

// Checks the sizes, then looks up each entry by hero. As (hero, slot) pairs, {(7,1),(9,2)} equals
// {(9,2),(7,1)} but not {(7,2),(9,1)}, where hero 7 is found in another slot. Two empty squads are
// equal.
bool VSSquadUI::IsSameSquad(const std::vector<SquadPosition>& squad, const std::vector<SquadPosition>& saved) {
  if (squad.size() != saved.size()) return false;
  return std::all_of(squad.begin(), squad.end(), [&](const SquadPosition& entry) {
    auto it = std::find_if(saved.begin(), saved.end(),
                           [&](const SquadPosition& s) { return s.UnlockedHeroId == entry.UnlockedHeroId; });
    return it != saved.end() && it->Position == entry.Position;
  });
}

engine::Task<void> VSSquadUI::UpdateBattleVSFightSquad() {
  // A snapshot taken before the request, so clicks made while the save is awaited do not change
  // what is sent.
  std::vector<SquadPosition> squad = CurrentSquad();
  if (IsSameSquad(squad, GameData::LocalDataManager::Instance()->VSBattleManager.BattleVSFightSquadPositions)) {
    co_return;
  }
  auto client = std::make_shared<RestClient::BattleRestClient>();
  co_await client->CreateBattleVSFightSquad(std::move(squad));
}

void VSSquadUI::OnDestroy() {
  for (const auto& frame : notSquadHeroFrames) {
    if (frame) frame->ReleaseAsset();
  }
}

}  // namespace Palvex::VSBattle
