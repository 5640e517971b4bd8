// The proof material of a running battle, and the proof texts of its result claim.
//
// When a battle starts, the server issues a battle token and a choice of indices into the salt
// list it shares with the client (TDBattleManager::ListSalt(), 16 words of the build settings).
// A meta keeps the token and the salts those indices pick, in the indices' order with repeats
// kept. The result claim hashes the meta's proof text (Helper::CreateMD5 of its ASCII form) and
// sends the digest beside the same result values; the server rebuilds the text byte for byte:
//
//   chapter battle:  token ":" salts joined by "," ":" alive monsters
//   squad battles:   token ":" salts joined by "," ":" winner ":" param
//
// numbers in plain decimal (a minus sign when negative, no grouping). TDBattleMagicMeta serves the
// campaign chapters, ArenaBattleMagicMeta the arena, loot fight, challenge and boss castle.
//
// Salts, tokens and proof texts are secrets shared with the server: no error message here names
// them, and nothing logs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/messages/battle_arena.h"

namespace Palvex::GameData::Data {

// The salts `saltIndices` pick from `listSalt`, in the indices' order, repeats kept.
// IndexOutOfRangeException (naming neither index nor salt) when an index is outside the list.
std::vector<std::string> PickSalts(const std::vector<int32_t>& saltIndices, const std::vector<std::string>& listSalt);

// The chapter battle's proof material. Both parts are missing until a chapter battle starts.
struct TDBattleMagicMeta {
  std::optional<std::vector<std::string>> Salts;
  std::optional<std::string> MagicToken;

  TDBattleMagicMeta() = default;
  TDBattleMagicMeta(std::vector<std::string> salts, std::string magicToken)
      : Salts(std::move(salts)), MagicToken(std::move(magicToken)) {}
  // From the start reply: the salts of `magic_meta.salt_indices` picked from
  // TDBattleManager::ListSalt(), and `magic_meta.magic_token`. An index outside 0 to 15 raises
  // IndexOutOfRangeException. Defined in managers/battle_proof_rules.cpp.
  explicit TDBattleMagicMeta(const RestClient::Response::StartNewBattle& resData);

  // token:salts:aliveMonsters. ArgumentNullException when no battle has started (no salts).
  std::string ToStrBefHashClaimResult(int32_t aliveMonsters) const;

  bool operator==(const TDBattleMagicMeta&) const = default;
};

// A squad battle's proof material (arena, loot fight, challenge, boss castle). Both parts are
// missing until a battle of the mode starts.
struct ArenaBattleMagicMeta {
  std::optional<std::vector<std::string>> Salts;
  std::optional<std::string> MagicToken;

  ArenaBattleMagicMeta() = default;
  ArenaBattleMagicMeta(std::vector<std::string> salts, std::string magicToken)
      : Salts(std::move(salts)), MagicToken(std::move(magicToken)) {}
  // The same picking from `salt_indices` and copying of `magic_token`. Defined in
  // managers/battle_proof_rules.cpp.
  explicit ArenaBattleMagicMeta(const RestClient::Response::MagicMeta& responseMagicMeta);

  // token:salts:winner:param, `winner` "atk" or "def". ArgumentNullException when no battle of
  // the mode has started (no salts).
  std::string ToStrBefHashClaimResult(std::string_view winner, int32_t param) const;

  bool operator==(const ArenaBattleMagicMeta&) const = default;
};

}  // namespace Palvex::GameData::Data
