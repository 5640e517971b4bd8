/*
 * Checks and looks up sign-in data. Bound accounts are matched by the provider's name as text, the
 * accounts of this run by the enum value itself. Add drops the old account of a provider before
 * appending the new one, which is why the lookups can stop at the first match.
 */
#include "gamedata/data/auth.h"

#include <algorithm>
#include <utility>

#include "engine/base/exceptions.h"

namespace Palvex::GameData::Data {

using RestClient::Define::ExternalLoginProvider;

MetaData::MetaData(std::optional<std::string> key, std::optional<std::string> value) {
  // Only an absent value raises; an empty string is accepted.
  if (!key) throw engine::ArgumentNullException("key");
  if (!value) throw engine::ArgumentNullException("value");
  Key = std::move(*key);
  Value = std::move(*value);
}

bool Auth::AccInfo::HaveBoundAccount(ExternalLoginProvider provider) const {
  const auto name = RestClient::Define::ToString(provider);
  return std::any_of(Bound.begin(), Bound.end(), [&](const BoundAcc& b) { return b.Provider == name; });
}

// The reference points into Bound, so it must not be kept across a change of that list.
const Auth::AccInfo::BoundAcc& Auth::AccInfo::GetBoundAcc(ExternalLoginProvider provider) const {
  const auto name = RestClient::Define::ToString(provider);
  for (const auto& b : Bound) {
    if (b.Provider == name) return b;
  }
  throw engine::IndexOutOfRangeException();
}

void ListSDKLoginAccount::Add(SDKLoginAccount sDKLogin) {
  auto it = std::find_if(SDKLoginAccounts.begin(), SDKLoginAccounts.end(),
                         [&](const SDKLoginAccount& a) { return a.Provider == sDKLogin.Provider; });
  // The guard is needed because erasing end() is undefined. Adding A again to [A, B] gives [B, A].
  if (it != SDKLoginAccounts.end()) SDKLoginAccounts.erase(it);
  SDKLoginAccounts.push_back(std::move(sDKLogin));
}

bool ListSDKLoginAccount::HaveAccount(ExternalLoginProvider provider) const {
  return std::any_of(SDKLoginAccounts.begin(), SDKLoginAccounts.end(),
                     [&](const SDKLoginAccount& a) { return a.Provider == provider; });
}

std::optional<SDKLoginAccount> ListSDKLoginAccount::GetAccount(ExternalLoginProvider provider) const {
  for (const auto& a : SDKLoginAccounts) {
    // Returns a copy, which a later Add leaves untouched.
    if (a.Provider == provider) return a;
  }
  return std::nullopt;
}

}  // namespace Palvex::GameData::Data
