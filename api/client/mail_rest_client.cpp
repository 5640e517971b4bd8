/*
 * Builds the mail URLs and sends the requests; the reads hand HttpGet's task straight back, and
 * only ClaimMailRewards touches local data, adding the claimed goods after a 200.
 */
#include "api/client/mail_rest_client.h"

#include <string>
#include <utility>

#include "api/client/granted_goods.h"
#include "api/client/relative_url.h"
#include "engine/platform/json.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace {

template <class T>
using Result = Kordan::RestClient::Response<T>;

// `url` must be a pattern with one argument, filled with the decimal text of `id`.
std::string WithId(const char* url, int32_t id) { return GameData::FormatText(url, {std::to_string(id)}); }

}  // namespace

engine::Task<Result<Response::MailList>> MailRestClient::GetLastestMailList(int32_t lastId) {
  return HttpGet<Response::MailList>(WithId(GET_LASTEST_MAIL, lastId));
}

engine::Task<Result<Response::MailList>> MailRestClient::GetMoreMailList(int32_t firsId) {
  return HttpGet<Response::MailList>(WithId(GET_MORE_MAIL_LIST, firsId));
}

engine::Task<Result<Response::MailBody>> MailRestClient::GetMailBody(int32_t id) {
  return HttpGet<Response::MailBody>(WithId(GET_MAIL_BODY, id));
}

engine::Task<Result<Response::MailReviewReward>> MailRestClient::ReviewMailRewards(int32_t mail_id) {
  // This URL has a named placeholder, so WithId does not serve; the name given must match the one
  // in the constant.
  return HttpGet<Response::MailReviewReward>(FillPlaceholder(URLReviewMailRewards, "{mail_id}", mail_id));
}

engine::Task<Result<Response::MailClaimReward>> MailRestClient::ClaimMailRewards(int32_t mail_id) {
  // Needed because this operation resumes after the reply, unlike the plain reads.
  auto keep = KeepAlive();
  Request::MailClaimReward request;
  request.mail_id = mail_id;
  Result<Response::MailClaimReward> response =
      co_await HttpPost<Response::MailClaimReward>(URLClaimMailRewards, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // Claimed leaves out any chests in the reply; they appear with the next load of the player's
    // data.
    GrantedGoods::Claimed(response.Data.claimed_goods).ApplyTo(GameData::LocalDataManager::Instance()->ResourceMng);
  }
  co_return response;
}

engine::Task<Result<Response::CheckMailRewardClaim>> MailRestClient::CheckMailRewardClaimed(
    std::vector<int32_t> mailIds) {
  // All ids are joined into one text for the single placeholder, so one request covers the list.
  return HttpGet<Response::CheckMailRewardClaim>(
      FillPlaceholder(URLCheckMailRewardClaimed, "{mail_ids}", JoinIds(mailIds)));
}

}  // namespace Palvex::RestClient
