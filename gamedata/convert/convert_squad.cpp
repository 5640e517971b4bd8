/*
 * Converts lists of squad-battle records by casting each element to the target type, so the field
 * mappings live in those types' explicit conversions. The Convert overloads are told apart by the
 * source element type alone, since C++ does not overload on return type.
 */
#include "gamedata/convert/convert_squad.h"

#include "gamedata/core/convert_each.h"

namespace Palvex::Extension::ConvertData {

using GameData::ConvertEach;
using GameData::ConvertEachShared;

std::vector<GameData::Data::SquadPosition> Convert(
    const std::vector<RestClient::Response::SquadPosition>& squadPositions) {
  return ConvertEach<GameData::Data::SquadPosition>(squadPositions);
}

// The outgoing direction: squad positions held by the game become the form a request carries.
std::vector<RestClient::Request::VSSquad::SquadPosition> Convert(
    const std::vector<GameData::Data::SquadPosition>& squadPositions) {
  return ConvertEach<RestClient::Request::VSSquad::SquadPosition>(squadPositions);
}

std::vector<GameData::Data::OpponentSquadFullDetail> Convert(
    const std::vector<RestClient::Response::OpponentSquadFullDetail>& opponentSquadFullDetails) {
  return ConvertEach<GameData::Data::OpponentSquadFullDetail>(opponentSquadFullDetails);
}

std::vector<GameData::VS::Challenge::PlayedChallenge> Convert(
    const std::vector<RestClient::Response::ChallengeBattleInfo::PlayedChallenge>& playedChallenges) {
  return ConvertEach<GameData::VS::Challenge::PlayedChallenge>(playedChallenges);
}

// Each entry is cast to a temporary OwnedGear, which then initialises its own shared object, so no
// two elements share one.
std::vector<std::shared_ptr<GameData::Data::OwnedGear>> ConvertToOwnedGears(
    const std::vector<GameData::Data::OpponentSquadFullDetail::Gear>& item) {
  return ConvertEachShared<GameData::Data::OwnedGear>(item);
}

std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> ConvertToUnlockedSkills(
    const std::vector<GameData::Data::OpponentSquadFullDetail::Skill>& item) {
  return ConvertEachShared<GameData::Data::UnlockedSkill>(item);
}

}  // namespace Palvex::Extension::ConvertData
