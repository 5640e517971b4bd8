// Mail paging as the loader and the mailbox use it: the latest page asked from the newest held id
// minus one, so its last row overlaps the newest held mail; older pages from the oldest held id;
// the claim check of exactly the ids given, joined with ",". The client returns the rows as the
// server sent them, the overlapping one included, and holds none of them itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/client/mail_rest_client.h"
#include "gamedata/managers/mail_manager.h"
#include "meta_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::RestClient::MailRestClient;

std::string Page(const std::vector<int32_t>& ids) {
  std::string rows;
  for (int32_t id : ids) {
    if (!rows.empty()) rows += ",";
    rows += R"({"id":)" + std::to_string(id) +
            R"(,"title":"t","excerpt":"","mail_type_id":2,"publish_time":"","is_read":false})";
  }
  return R"({"mails":[)" + rows + "]}";
}

class MailPagingTest : public MetaClientsTest {};

TEST_F(MailPagingTest, PagesAreAskedFromTheHeldEndsAndComeBackWhole) {
  struct Case {
    const char* what;
    std::vector<int32_t> held;  // newest first
    bool latest;
    std::string target;
    std::vector<int32_t> page;
    std::string checkTarget;  // the claim check of the page's ids
  };
  const std::vector<Case> cases = {
      {"latest with nothing held", {}, true, "mail/list_latest_mails?last_id=0", {2, 1},
       "mail/check_mail_reward_claims?mail_ids=2,1"},
      {"latest, the newest held row overlapping", {41, 40, 39}, true, "mail/list_latest_mails?last_id=40",
       {43, 42, 41}, "mail/check_mail_reward_claims?mail_ids=43,42,41"},
      {"latest with a held mail 0", {0}, true, "mail/list_latest_mails?last_id=-1", {0},
       "mail/check_mail_reward_claims?mail_ids=0"},
      {"older", {41, 40, 39}, false, "mail/list_more_mails?first_id=39", {38, 35},
       "mail/check_mail_reward_claims?mail_ids=38,35"},
      {"older, all loaded", {41, 40, 39}, false, "mail/list_more_mails?first_id=39", {},
       "mail/check_mail_reward_claims?mail_ids="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.ClearRequests();
    server.Route("GET", c.target, Answer::Json(200, Page(c.page)));
    server.Route("GET", c.checkTarget, Answer::Json(200, R"({"claim_histories":[]})"));
    auto client = std::make_shared<MailRestClient>();
    const int32_t cursor = c.held.empty() ? 0 : (c.latest ? c.held.front() - 1 : c.held.back());
    auto page = Run(c.latest ? client->GetLastestMailList(cursor) : client->GetMoreMailList(cursor));
    ASSERT_EQ(page.HttpStatusCode, 200);
    std::vector<int32_t> ids;
    for (const auto& m : page.Data.mails) ids.push_back(m.id);
    EXPECT_EQ(ids, c.page);
    EXPECT_EQ(Run(client->CheckMailRewardClaimed(ids)).HttpStatusCode, 200);
    client->Dispose();
    std::vector<std::string> targets;
    for (const auto& r : server.Requests()) targets.push_back(r.relative);
    EXPECT_EQ(targets, (std::vector<std::string>{c.target, c.checkTarget}));
    EXPECT_TRUE(Data()->MailMng.Mails.empty());
  }
}

}  // namespace
}  // namespace api_test
