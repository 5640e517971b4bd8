// The proof metas made from the start replies, picking their salts from the shared salt list.
#include "gamedata/data/battle_proof.h"
#include "gamedata/managers/td_battle_manager.h"

namespace Palvex::GameData::Data {

TDBattleMagicMeta::TDBattleMagicMeta(const RestClient::Response::StartNewBattle& resData)
    : Salts(PickSalts(resData.magic_meta.salt_indices, TDBattleManager::ListSalt())),
      MagicToken(resData.magic_meta.magic_token) {}

ArenaBattleMagicMeta::ArenaBattleMagicMeta(const RestClient::Response::MagicMeta& responseMagicMeta)
    : Salts(PickSalts(responseMagicMeta.salt_indices, TDBattleManager::ListSalt())),
      MagicToken(responseMagicMeta.magic_token) {}

}  // namespace Palvex::GameData::Data
