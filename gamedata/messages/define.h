// The two enumerations of the server protocol.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/platform/json.h"

namespace Palvex::RestClient::Define {

// The `code` of a failed reply. The first eight are the invalid-request code of each server area;
// the others name one condition each within their area's range. The error body carries a plain
// int32 that is compared with these values as integers.
enum class ErrorCode : int32_t {
  AccountException_InvalidRequestParams = 100,
  MailException_InvalidRequestParams = 120,
  UpdateException_InvalidRequestParams = 140,
  AssetException_InvalidRequestParams = 160,
  RewardException_InvalidRequestParams = 200,
  ShopException_InvalidRequestParams = 220,
  BattleException_InvalidRequestParams = 240,
  ArenaException_InvalidRequestParams = 260,
  DeactivatedUser = 101,
  NotExistedUser = 102,
  InvalidExternalToken = 103,
  InvalidGuestToken = 104,
  NotSupportedProvider = 105,
  InvalidDeviceInfo = 106,
  AlreadyBoundAccount = 107,
  NotBoundAccount = 108,
  DailyRewardExpired = 206,
  OutOfStockQuote = 225,
  NotValidRankSnapshot = 269,
  AlreadyClaimedReward = 270,
  AdsViewNotYetS2sCallback = 201,
  NotEnoughWaitTime = 272,
  ExpiredDailyQuestCycle = 208,
  NoSuchLinkedUser = 111,
  AlreadyBoundUser = 112,
  AlreadyBoundSuccessfully = 113,
};

// A platform sign-in provider. On the wire it travels as its member name ("google").
enum class ExternalLoginProvider : int32_t {
  None = 0,
  facebook = 1,
  google = 2,
  apple = 3,
};

// The member name of a provider ("google"); empty for a value that is not a member.
constexpr std::string_view ToString(ExternalLoginProvider provider) {
  switch (provider) {
    case ExternalLoginProvider::None: return "None";
    case ExternalLoginProvider::facebook: return "facebook";
    case ExternalLoginProvider::google: return "google";
    case ExternalLoginProvider::apple: return "apple";
  }
  return {};
}

// A name that is not a member reads as None.
PALVEX_JSON_ENUM_NAMES_LENIENT(ExternalLoginProvider, {
                                                        {ExternalLoginProvider::None, "None"},
                                                        {ExternalLoginProvider::facebook, "facebook"},
                                                        {ExternalLoginProvider::google, "google"},
                                                        {ExternalLoginProvider::apple, "apple"},
                                                    })

}  // namespace Palvex::RestClient::Define
