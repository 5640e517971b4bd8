// MailRestClient: the client of the "mail/" endpoints: the latest and the older pages of mail
// headers, a mail's body, the preview of a mail's goods, their claim, and the claim state of a set
// of mails.
//
//  - One request per call; every call raises the input blocker, and every 400 is reported and its
//    message shown unless its code is in the common never-alert list (no policy list of its own).
//  - Only the claim changes the game: on 200 it adds the claimed resources, then the claimed gears
//    (with the server's owned-gear ids), converted whole first (GrantedGoods), so a reply that does
//    not convert changes nothing and fails the call with the conversion's exception. Claimed
//    chests, the claim time and the mail's own claimed flag are left to the callers.
//  - The mails are held and cached by the callers (the start-up loader and the mailbox) in
//    MailManager::Mails, newest first.
//
// Paging, as the callers rely on it: the latest page is asked from the newest held mail's id minus
// 1 (0 when none is held), so whenever the held list is still continuous with the server's, the
// page's last row is the newest held mail, which tells that nothing is missing in between; an
// older page is asked from the oldest held id and holds older mails, newest first; an empty older
// page means every mail is loaded.
//
// Ids go into the paths as plain decimal digits; the claim check joins its ids with "," in the
// order given. Stateless; make one per use (the loading scene and the open mailbox keep one),
// await its calls, then dispose it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/messages/shop_mail_reward.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class MailRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* GET_LASTEST_MAIL = "mail/list_latest_mails?last_id={0}";
  static constexpr const char* GET_MORE_MAIL_LIST = "mail/list_more_mails?first_id={0}";
  static constexpr const char* GET_MAIL_BODY = "mail/get_mail_body?mail_id={0}";
  static constexpr const char* URLReviewMailRewards = "mail/review_mail_reward?mail_id={mail_id}";
  static constexpr const char* URLClaimMailRewards = "mail/claim_mail_reward";
  static constexpr const char* URLCheckMailRewardClaimed = "mail/check_mail_reward_claims?mail_ids={mail_ids}";

  MailRestClient() = default;

  // The mails with an id above `lastId`, newest first.
  engine::Task<Kordan::RestClient::Response<Response::MailList>> GetLastestMailList(int32_t lastId);
  // The mails older than `firsId`, newest first.
  engine::Task<Kordan::RestClient::Response<Response::MailList>> GetMoreMailList(int32_t firsId);
  engine::Task<Kordan::RestClient::Response<Response::MailBody>> GetMailBody(int32_t id);
  // Changes nothing, whatever `is_claimed` says.
  engine::Task<Kordan::RestClient::Response<Response::MailReviewReward>> ReviewMailRewards(int32_t mail_id);
  engine::Task<Kordan::RestClient::Response<Response::MailClaimReward>> ClaimMailRewards(int32_t mail_id);
  engine::Task<Kordan::RestClient::Response<Response::CheckMailRewardClaim>> CheckMailRewardClaimed(
      std::vector<int32_t> mailIds);
};

}  // namespace Palvex::RestClient
