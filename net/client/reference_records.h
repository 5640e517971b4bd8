// The response records whose absent payload is no record at all: their Response<T>::Data is an
// optional that stays empty unless a 200 answer carried a body.
#pragma once

#include <type_traits>

#include "gamedata/messages/battle_arena.h"
#include "net/rest/response.h"

namespace Kordan::RestClient {

template <>
struct IsReferenceRecord<Palvex::RestClient::Response::LootFightOpponent> : std::true_type {};
template <>
struct IsReferenceRecord<Palvex::RestClient::Response::ClaimVSBattleReward> : std::true_type {};
template <>
struct IsReferenceRecord<Palvex::RestClient::Response::ClaimArenaBattleReward> : std::true_type {};
template <>
struct IsReferenceRecord<Palvex::RestClient::Response::StartNewVSBattle> : std::true_type {};
template <>
struct IsReferenceRecord<Palvex::RestClient::Response::StartBattleByCE> : std::true_type {};
template <>
struct IsReferenceRecord<Palvex::RestClient::Response::StartNewArenaBattle> : std::true_type {};

}  // namespace Kordan::RestClient
