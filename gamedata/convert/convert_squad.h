// The squad-battle members of ConvertData, the one set of conversions from server records to game
// records: squads both ways, opponents' squads, played challenges, and an opponent hero's gear and
// skill entries as the player-side records the power and attribute rules take.
//
// Each makes a new array of the source's length whose element i is the explicit conversion of
// source element i; none changes its source or anything else, so a whole reply can be converted
// before any of it is applied. Gears and skills derive their values from the tables, and a gear
// or skill id the tables do not know raises there.
#pragma once

#include <memory>
#include <vector>

#include "gamedata/data/hero.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/messages/battle_arena.h"

namespace Palvex::Extension::ConvertData {

std::vector<GameData::Data::SquadPosition> Convert(
    const std::vector<RestClient::Response::SquadPosition>& squadPositions);
std::vector<RestClient::Request::VSSquad::SquadPosition> Convert(
    const std::vector<GameData::Data::SquadPosition>& squadPositions);
std::vector<GameData::Data::OpponentSquadFullDetail> Convert(
    const std::vector<RestClient::Response::OpponentSquadFullDetail>& opponentSquadFullDetails);
std::vector<GameData::VS::Challenge::PlayedChallenge> Convert(
    const std::vector<RestClient::Response::ChallengeBattleInfo::PlayedChallenge>& playedChallenges);
std::vector<std::shared_ptr<GameData::Data::OwnedGear>> ConvertToOwnedGears(
    const std::vector<GameData::Data::OpponentSquadFullDetail::Gear>& item);
std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> ConvertToUnlockedSkills(
    const std::vector<GameData::Data::OpponentSquadFullDetail::Skill>& item);

}  // namespace Palvex::Extension::ConvertData
