/*
 * Picks a battle's salts and composes the proof texts. Both text builders start from ProofHead and
 * append only their own result values, so a change to the head alters both formats at once.
 */
#include "gamedata/data/battle_proof.h"

#include <cstddef>

#include "engine/base/exceptions.h"

namespace Palvex::GameData::Data {

namespace {

// token ":" salts joined by "," ":" — the common head of both proof texts.
std::string ProofHead(const std::optional<std::vector<std::string>>& salts, const std::optional<std::string>& token) {
  // Missing salts raise, but a missing token counts as empty text. An empty salt list is accepted
  // too: token "t" then gives "t::".
  if (!salts) throw engine::ArgumentNullException("Salts");
  std::string text = token.value_or(std::string());
  text += ':';
  for (std::size_t i = 0; i < salts->size(); ++i) {
    if (i > 0) text += ',';
    text += (*salts)[i];
  }
  text += ':';
  return text;
}

}  // namespace

std::vector<std::string> PickSalts(const std::vector<int32_t>& saltIndices, const std::vector<std::string>& listSalt) {
  std::vector<std::string> salts;
  salts.reserve(saltIndices.size());
  for (int32_t index : saltIndices) {
    if (index < 0 || static_cast<std::size_t>(index) >= listSalt.size()) throw engine::IndexOutOfRangeException();
    salts.push_back(listSalt[static_cast<std::size_t>(index)]);
  }
  return salts;
}

std::string TDBattleMagicMeta::ToStrBefHashClaimResult(int32_t aliveMonsters) const {
  // Token "t", salts "a" and "b" and 5 alive monsters give "t:a,b:5".
  return ProofHead(Salts, MagicToken) + std::to_string(aliveMonsters);
}

std::string ArenaBattleMagicMeta::ToStrBefHashClaimResult(std::string_view winner, int32_t param) const {
  std::string text = ProofHead(Salts, MagicToken);
  text.append(winner).append(":").append(std::to_string(param));
  return text;
}

}  // namespace Palvex::GameData::Data
