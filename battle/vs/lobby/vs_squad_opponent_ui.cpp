/*
 * Fills the opponent's half of the squad panel for four kinds of opponent. Each Init builds the
 * player's side, passes the opponent to its own InitOpponent method and ends with the AfterInit
 * hook, which therefore sees both sides in place. The InitOpponent methods share one template that
 * swaps the old frames for new ones and differ only in the frame they make. They can be called
 * alone to change the opponent without rebuilding the player's side.
 */
#include "battle/vs/lobby/vs_squad_opponent_ui.h"

#include <string>

#include "engine/base/exceptions.h"

namespace Palvex::VSBattle {

namespace {

// Destroys the frames made before, then makes one frame per entry, entry i in holder i.
template <class TFrame, class TElement, class Make>
void ReplaceOpponentFrames(std::vector<engine::Ref<TFrame>>& frames,
                           const std::vector<engine::Ref<engine::GameObject>>& holders,
                           const std::vector<TElement>& elements, Make make) {
  // Four entries for three holders throw here with the old frames still standing; two entries pass
  // and leave the third holder empty. When the call came through Init, the player's side is
  // already built by then and AfterInit does not run.
  if (elements.size() > holders.size()) {
    throw engine::ArgumentOutOfRangeException("opponentSquad", std::to_string(elements.size()) +
                                                                   " opponents for " + std::to_string(holders.size()) +
                                                                   " places");
  }
  for (const auto& frame : frames) {
    // A frame may have been destroyed with its holder or by other code, so the reference is tested
    // before its object is used.
    if (frame) engine::Destroy(frame->gameObject());
  }
  // Emptied so that the new frames start at index 0 and frame i again matches holder i.
  frames.clear();
  // Each holder up to the number of entries must be set, as its transform becomes the parent. A
  // frame is listed as soon as it is made, so the next replacement can destroy it.
  for (size_t i = 0; i < elements.size(); ++i) frames.emplace_back(make(elements[i], holders[i]->transform()));
}

}  // namespace

// --- Opponent heroes ---

void VSSquadOpponentHeroUI::Init(const std::vector<SquadPosition>& squadPositions,
                                 const std::vector<HeroSquadElement>& opponentHeroSquad, int32_t opponentPower) {
  InitPlayerSide(squadPositions);
  // The power text is optional and is written only here; calling InitOpponentHeroSquad alone
  // leaves the previous power on show.
  if (textPowerOpponent) textPowerOpponent->SetText(std::to_string(opponentPower));
  InitOpponentHeroSquad(opponentHeroSquad);
  AfterInit();
}

void VSSquadOpponentHeroUI::InitOpponentHeroSquad(const std::vector<HeroSquadElement>& opponentHeroSquad) {
  ReplaceOpponentFrames(opponentSquadheroFrames, opponentSquadPositions, opponentHeroSquad,
                        [this](const HeroSquadElement& e, engine::Transform* holder) {
                          // The entry supplies id, level and star; the 0 is the unlocked-hero id,
                          // as an opponent's hero is not one of the player's.
                          return InstantiateSquadElement(e.Id, e.Level, e.Star, 0, holder);
                        });
}

// --- Opponent monsters with their amounts ---

void VSSquadOpponentMonsterAmountUI::Init(const std::vector<SquadPosition>& squadPositions,
                                          const std::vector<MonsterInMapSourceSquadElement>& opponentMonsterSquad) {
  InitPlayerSide(squadPositions);
  InitOpponentMonsterSquad(opponentMonsterSquad);
  AfterInit();
}

void VSSquadOpponentMonsterAmountUI::InitOpponentMonsterSquad(
    const std::vector<MonsterInMapSourceSquadElement>& opponentMonsterSquad) {
  ReplaceOpponentFrames(opponentSquadMonsterFrames, opponentSquadPositions, opponentMonsterSquad,
                        [this](const MonsterInMapSourceSquadElement& e, engine::Transform* holder) {
                          return InstantiateSquadMonsterElement(e.Id, e.Level, e.Count, holder);
                        });
}

// The new frame is returned but not listed here. InitOpponentMonsterSquad lists it through the
// template; a frame made by calling this directly is not destroyed by the next replacement.
VSSquadOpponentMonsterAmountUI::MonsterFrameWithAmount* VSSquadOpponentMonsterAmountUI::InstantiateSquadMonsterElement(
    int32_t monsterId, int32_t level, int32_t count, engine::Transform* parent) {
  auto* frame = engine::Instantiate<MonsterFrameWithAmount>(prfMonsterFrame, parent);
  frame->Init(monsterId, level, count);
  return frame;
}

// --- Opponent monsters with their hit points ---

void VSSquadOpponentMonsterHPUI::Init(const std::vector<SquadPosition>& squadPositions,
                                      const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad) {
  InitPlayerSide(squadPositions);
  InitOpponentMonsterSquad(opponentMonsterSquad);
  AfterInit();
}

void VSSquadOpponentMonsterHPUI::InitOpponentMonsterSquad(
    const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad) {
  ReplaceOpponentFrames(opponentSquadMonsterFrames, opponentSquadPositions, opponentMonsterSquad,
                        [this](const MonsterWithHPSquadElement& e, engine::Transform* holder) {
                          // The third figure is a percentage, so 40 means 40 percent of the hit
                          // points left, not 40 points.
                          return InstantiateSquadMonsterElement(e.Id, e.Level, e.CurrentPercentHP, holder);
                        });
}

VSSquadOpponentMonsterHPUI::MonsterFrameWithHP* VSSquadOpponentMonsterHPUI::InstantiateSquadMonsterElement(
    int32_t monsterId, int32_t level, int32_t currentPercentHP, engine::Transform* parent) {
  // Uses this variant's own template, which must carry the frame type with hit points.
  auto* frame = engine::Instantiate<MonsterFrameWithHP>(prfMonsterFrameWithHP, parent);
  frame->Init(monsterId, level, currentPercentHP);
  return frame;
}

// --- Plain opponent monsters ---

void VSSquadOpponentMonsterUI::Init(const std::vector<SquadPosition>& squadPositions,
                                    const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad) {
  InitPlayerSide(squadPositions);
  InitOpponentMonsterSquad(opponentMonsterSquad);
  AfterInit();
}

void VSSquadOpponentMonsterUI::InitOpponentMonsterSquad(
    const std::vector<MonsterWithHPSquadElement>& opponentMonsterSquad) {
  // The entries are of the same type as in the hit-point variant, but only id and level are read,
  // so a wounded monster looks like a fresh one.
  ReplaceOpponentFrames(opponentSquadMonsterFrames, opponentSquadPositions, opponentMonsterSquad,
                        [this](const MonsterWithHPSquadElement& e, engine::Transform* holder) {
                          return InstantiateSquadMonsterElement(e.Id, e.Level, holder);
                        });
}

VSSquadOpponentMonsterUI::MonsterFrame* VSSquadOpponentMonsterUI::InstantiateSquadMonsterElement(
    int32_t monsterId, int32_t level, engine::Transform* parent) {
  auto* frame = engine::Instantiate<MonsterFrame>(prfMonsterFrame, parent);
  // The plain frame is filled through InitUI, whereas the amount and hit-point frames use an Init
  // with a third argument.
  frame->InitUI(monsterId, level);
  return frame;
}

}  // namespace Palvex::VSBattle
