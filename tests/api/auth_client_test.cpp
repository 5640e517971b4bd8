// The account client: what each call sends (bodies written out by hand from the wire records),
// what a 200 stores and saves, the device login's token rule, empty tokens, the account
// information with its reload of the user's caches, and the client's two policy lists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/client/auth_rest_client.h"
#include "engine/core/time.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {
namespace {

using Palvex::GameData::Data::MetaData;
using Palvex::GameData::Data::SDKLoginAccount;
using Palvex::RestClient::AuthRestClient;
using Client = std::shared_ptr<AuthRestClient>;

// The metadata entries stand in the order id_token, auth_code, external_user_id. Request bodies
// are compared as plain strings, so kMeta has to repeat the same values in the same order; change
// one and the other must follow.
SDKLoginAccount SignedInAccount() {
  SDKLoginAccount account;
  account.Provider = Palvex::RestClient::Define::ExternalLoginProvider::google;
  account.Name = "Kim";
  account.Email = "kim@example.org";
  account.ExternalUserId = "g-1001";
  account.MetaData = {MetaData(std::string("id_token"), std::string("local-id-token-1")),
                      MetaData(std::string("auth_code"), std::string("local-auth-code-1")),
                      MetaData(std::string("external_user_id"), std::string("g-1001"))};
  return account;
}

// One row for each call that answers with a token. The call is held as a function, not as a
// started task, so a test can first set the held token and the server's route and only then send
// the request.
struct TokenCall {
  const char* name;
  const char* target;
  std::function<engine::Task<int32_t>(const Client&)> call;
  // The body as the wire records write it.
  std::string body;
};

// Defined above kTokenCalls because that table concatenates it while being initialised, and
// namespace-scope objects of one source file are initialised in the order of their definitions.
const std::string kMeta =
    R"([{"key":"id_token","value":"local-id-token-1"},{"key":"auth_code","value":"local-auth-code-1"},)"
    R"({"key":"external_user_id","value":"g-1001"}])";

// The bodies are compared character for character, so field order and the absence of spaces count
// too. Renewal sends an empty body, not "{}".
const std::vector<TokenCall> kTokenCalls = {
    {"renew", "account/renew_token", [](const Client& c) { return StatusOf(c->RenewToken()); }, ""},
    {"register user", "account/register_user", [](const Client& c) { return StatusOf(c->RegisterUser()); },
     R"({"device_uuid":"7c0a5e1e-2f7d-4d6b-9a51-4f2d8e0b9c11","app_version":"1.4.2","utc_offset":"UTC+07:00"})"},
    {"device login", "account/device_login", [](const Client& c) { return StatusOf(c->LoginViaDeviceUUID()); },
     R"({"device_uuid":"7c0a5e1e-2f7d-4d6b-9a51-4f2d8e0b9c11","app_version":"1.4.2"})"},
    {"external login", "account/external_login",
     [](const Client& c) { return StatusOf(c->ExternalLogin(SignedInAccount())); },
     R"({"provider":"google","device_uuid":"7c0a5e1e-2f7d-4d6b-9a51-4f2d8e0b9c11","app_version":"1.4.2","meta_data":)" +
         kMeta + "}"},
    {"bind", "account/bind_account", [](const Client& c) { return StatusOf(c->BindAccount(SignedInAccount())); },
     R"({"provider":"google","meta_data":)" + kMeta + "}"},
    {"force renew", "account/force_renew_token", [](const Client& c) { return StatusOf(c->ForceRenewToken()); },
     R"({"app_version":"1.4.2"})"},
};

class AuthClientTest : public ApiFixture {
 protected:
  // Seven hours gives the "UTC+07:00" in the registration body above. The client already exists
  // when this runs, which is fine because the offset is read when the request is made, not when
  // the client is built.
  AuthClientTest() { engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(7)); }
  Client client = std::make_shared<AuthRestClient>();
};

// Each row starts from "old-token" and must end with "new-token" both in memory and in the saved
// file. The request itself has to carry the old one, since the new one is known only after the
// reply.
TEST_F(AuthClientTest, EachTokenCallSendsItsRecordWithTheHeldTokenAndStoresTheNewOne) {
  for (const TokenCall& c : kTokenCalls) {
    SCOPED_TRACE(c.name);
    // Put back for every row, because the row before has left "new-token" behind.
    HoldToken("old-token");
    server.ClearRequests();
    server.Route("POST", c.target, Answer::Json(200, R"({"token":"new-token"})"));
    // The task is started but not yet finished, so the blocker can be checked while the request is
    // still under way.
    engine::Task<int32_t> call = c.call(client);
    EXPECT_EQ(Blocker()->RequestShowCount(), 1);  // every account call raises the blocker
    EXPECT_EQ(Finish(call), 200);
    auto sent = Sent("POST", c.target);
    // A fatal check, as the lines below index the first request and would read past the end of an
    // empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.body);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer old-token");
    EXPECT_EQ(Data()->AuthMng.Auth.Token, "new-token");
    EXPECT_EQ(SavedAuth().Token, "new-token");
    ExpectOverlaysDown();
  }
}

// An empty body, an object without the field and an empty string count alike as no token. The call
// still reports 200, so a caller can't take that status as proof that a new token was stored; the
// old one must stay in memory and on disk.
TEST_F(AuthClientTest, ATokenReplyWithoutATokenStoresNothing) {
  for (const TokenCall& c : kTokenCalls) {
    for (const char* reply : {"", "{}", R"({"token":""})"}) {
      SCOPED_TRACE(std::string(c.name) + " answered '" + reply + "'");
      HoldToken("old-token");
      server.Route("POST", c.target, Answer::Json(200, reply));
      EXPECT_EQ(Finish(c.call(client)), 200);
      EXPECT_EQ(Data()->AuthMng.Auth.Token, "old-token");
      EXPECT_EQ(SavedAuth().Token, "old-token");
    }
  }
}

TEST_F(AuthClientTest, AFailedTokenCallKeepsTheToken) {
  for (const TokenCall& c : kTokenCalls) {
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text.
    if (std::string(c.target) == AuthRestClient::UrlLoginViaDeviceUUID) continue;  // its own rule, below
    SCOPED_TRACE(c.name);
    HoldToken("old-token");
    server.Route("POST", c.target, Answer::Json(400, ErrorBody(150)));
    EXPECT_EQ(Finish(c.call(client)), 400);
    EXPECT_EQ(Data()->AuthMng.Auth.Token, "old-token");
    EXPECT_EQ(SavedAuth().Token, "old-token");
    // A refusal may leave a popup open, as code 150 does for the external login; it is closed so
    // that it can't carry over into the next row.
    ClosePopups();
  }
}

// Losing the token depends on who ended the call. A 400 with code 111 and a 401 clear it in
// memory, while a lost connection (status 0), a 500, a 503 and a time-out (408) leave it, since
// none of these says anything about the token itself.
TEST_F(AuthClientTest, TheDeviceLoginDropsTheTokenOnlyWhenTheServerRefusesIt) {
  struct Case {
    const char* name;
    Answer answer;
    int32_t status;
    bool cleared;
  };
  // The time-out row answers after 120 s, later than the client waits, so the call ends with 408.
  // Its body holds the token "late", which must not be stored.
  const std::vector<Case> cases = {
      {"no connection", Answer::Dropped(), 0, false},
      {"500", Answer::Json(500, "{}"), 500, false},
      {"503", Answer::Json(503, ""), 503, false},
      {"400 with 111", Answer::Json(400, ErrorBody(111)), 400, true},
      {"401", Answer::Json(401, ErrorBody(104)), 401, true},
      // Last: its stalled answers hold server threads until the server stops.
      {"time-out", Answer::Json(200, R"({"token":"late"})").After(120), 408, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness.SetRealWaitPerFrame(c.status == 408 ? 0.0002 : 0.05);  // a stalled answer never comes
    // Needed in each round, as a row that clears the token would otherwise leave nothing for the
    // next one to keep or drop.
    HoldToken("old-token");
    server.Route("POST", AuthRestClient::UrlLoginViaDeviceUUID, c.answer);
    EXPECT_EQ(Finish(client->LoginViaDeviceUUID()).HttpStatusCode, c.status);
    EXPECT_EQ(Data()->AuthMng.Auth.Token, c.cleared ? "" : "old-token");
    // The file keeps the token until a new one comes: a crash before the user registration
    // answers finds the device as it was, not logged out (which would cost the player's settings).
    EXPECT_EQ(SavedAuth().Token, "old-token");
    ClosePopups();
  }
}

// A refused registration must leave the flag false, so that the device doesn't count as
// registered. An accepted one sets it in memory and in the file although the reply body is empty:
// the status alone decides.
TEST_F(AuthClientTest, TheDeviceIsRegisteredWithItsDescription) {
  server.Route("POST", AuthRestClient::UrlRegisterDevice, Answer::Json(400, ErrorBody(106)));
  EXPECT_EQ(Finish(client->RegisterDevice()).HttpStatusCode, 400);
  EXPECT_FALSE(Data()->AuthMng.Auth.IsDeviceRegister);

  server.Route("POST", AuthRestClient::UrlRegisterDevice, Answer::Json(200, ""));
  EXPECT_EQ(Finish(client->RegisterDevice()).HttpStatusCode, 200);
  auto sent = Sent("POST", AuthRestClient::UrlRegisterDevice);
  // Both attempts are in the list because the requests aren't cleared in between; index 1 is the
  // accepted one.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body,
            R"({"model":"Pixel 7","name":"Kim's phone","uuid":"7c0a5e1e-2f7d-4d6b-9a51-4f2d8e0b9c11",)"
            R"("os":"Android OS 14 / API-34"})");
  EXPECT_EQ(sent[1].Header("Authorization"), std::nullopt);  // no token yet: no header at all
  EXPECT_TRUE(Data()->AuthMng.Auth.IsDeviceRegister);
  EXPECT_TRUE(SavedAuth().IsDeviceRegister);
}

// The sign belongs to the whole offset, and hours and minutes come from its absolute value: -210
// minutes is 3 h 30 min, so "UTC-03:30". The -30 row guards the case where the hours are zero and
// can't carry the sign: it must give "UTC-00:30". Zero is written with a plus.
TEST_F(AuthClientTest, TheUtcOffsetIsTheZonesBaseOffset) {
  struct Case {
    double minutes;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{-210, "UTC-03:30"}, {345, "UTC+05:45"}, {0, "UTC+00:00"},
                                         {-600, "UTC-10:00"}, {840, "UTC+14:00"}, {-30, "UTC-00:30"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AuthRestClient::FormatUtcOffset(engine::TimeSpan::FromMinutes(c.minutes)), c.text);
  }
  // The request takes the clock's base offset (daylight saving is not part of it).
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromMinutes(-210));
  server.Route("POST", AuthRestClient::UrlRegisterUser, Answer::Json(200, R"({"token":"t"})"));
  Finish(client->RegisterUser());
  // Only the one field is searched for here; the full body is compared in the token call table.
  EXPECT_NE(Sent("POST", AuthRestClient::UrlRegisterUser).at(0).body.find(R"("utc_offset":"UTC-03:30")"),
            std::string::npos);
}

// No token is held at the start, so the registration goes out without the header. The binding must
// then send "guest-7", which shows that the header is built from the stored token at each call and
// that the token is stored before the first call ends.
TEST_F(AuthClientTest, ACallRightAfterATokenCallCarriesTheNewToken) {
  server.Route("POST", AuthRestClient::UrlRegisterUser, Answer::Json(200, R"({"token":"guest-7"})"));
  server.Route("POST", AuthRestClient::UrlBindAccount, Answer::Json(200, R"({"token":"bound-7"})"));
  Finish(client->RegisterUser());
  Finish(client->BindAccount(SignedInAccount()));
  EXPECT_EQ(Sent("POST", AuthRestClient::UrlRegisterUser).at(0).Header("Authorization"), std::nullopt);
  EXPECT_EQ(Sent("POST", AuthRestClient::UrlBindAccount).at(0).Header("Authorization"), "Bearer guest-7");
  EXPECT_EQ(Data()->AuthMng.Auth.Token, "bound-7");
}

// The code in the reply is compared with the cached one. Only a cached code that differs, ACC-1
// against ACC-2, drops the user's caches; with nothing cached there is no other account whose data
// could be left over.
TEST_F(AuthClientTest, AccountInformationOfAnotherAccountReloadsTheUsersCachesFirst) {
  const std::string reply =
      R"({"code":"ACC-2","bound":[{"provider":"google","name":"Kim","email":"kim@example.org",)"
      R"("external_user_id":"g-1001"}]})";
  struct Case {
    const char* name;
    std::optional<std::string> cachedCode;
    bool reloaded;
  };
  for (const Case& c : std::vector<Case>{{"nothing cached", std::nullopt, false},
                                         {"the same account", "ACC-2", false},
                                         {"another account", "ACC-1", true}}) {
    SCOPED_TRACE(c.name);
    HoldToken("t");
    // The round before has left ACC-2 in memory, which would turn the "nothing cached" row into
    // "the same account".
    Data()->AuthMng.Auth.AccountInformation.reset();
    if (c.cachedCode) Data()->AuthMng.Auth.AccountInformation = Palvex::GameData::Data::Auth::AccInfo{*c.cachedCode, {}};
    // A cache bound to the user: the settings, saved with music off.
    Data()->SettingMng.Setting.Music = false;
    // Saved as well as set: if the reload left this file in place, it would read music off again
    // and the check below would fail.
    Data()->SettingMng.SaveToDisk();
    server.Route("GET", AuthRestClient::UrlGetAccountInfo, Answer::Json(200, reply));
    auto r = Finish(client->GetAccInfomation());
    ASSERT_EQ(r.HttpStatusCode, 200);
    EXPECT_EQ(r.Data.code, "ACC-2");
    // Reloaded: the settings file is gone and the settings are back to their defaults.
    EXPECT_EQ(Data()->SettingMng.Setting.Music, c.reloaded);
    const auto& info = Data()->AuthMng.Auth.AccountInformation;
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Code, "ACC-2");
    ASSERT_EQ(info->Bound.size(), 1u);
    EXPECT_EQ(info->Bound[0].Provider, "google");
    EXPECT_EQ(info->Bound[0].Name, "Kim");
    EXPECT_EQ(info->Bound[0].Email, "kim@example.org");
    EXPECT_EQ(info->Bound[0].ExternalUserId, "g-1001");
    EXPECT_EQ(SavedAuth().AccountInformation->Code, "ACC-2");
    EXPECT_EQ(SavedAuth().Token, "t");  // the account's own cache is kept
  }
  // A failed read changes nothing.
  server.Route("GET", AuthRestClient::UrlGetAccountInfo, Answer::Json(500, "{}"));
  // The information compared next is what the last round stored, so a failed read must neither
  // clear nor replace it.
  EXPECT_EQ(Finish(client->GetAccInfomation()).HttpStatusCode, 500);
  EXPECT_EQ(Data()->AuthMng.Auth.AccountInformation->Code, "ACC-2");
  auto gets = Sent("GET", AuthRestClient::UrlGetAccountInfo);
  // Three rounds and the failed read, counted together because the requests are never cleared in
  // this test.
  ASSERT_EQ(gets.size(), 4u);
  EXPECT_EQ(gets[0].body, "");
}

// Showing a toast and sending a report are decided separately. Codes 107, 112, 113 and 108 do
// neither, 111 and 103 are reported without a toast, and 150, which stands for a code on neither
// list, does both.
TEST_F(AuthClientTest, TheBindingCodesShowNothingAndOnlyNoSuchLinkedUserIsReported) {
  struct Case {
    const char* name;
    const char* target;
    std::function<engine::Task<int32_t>(const Client&)> call;
    int32_t code;
    bool toast;
    bool reported;
  };
  auto bind = [](const Client& c) { return StatusOf(c->BindAccount(SignedInAccount())); };
  auto external = [](const Client& c) { return StatusOf(c->ExternalLogin(SignedInAccount())); };
  auto device = [](const Client& c) { return StatusOf(c->LoginViaDeviceUUID()); };
  const std::vector<Case> cases = {
      {"device login, no such linked user", AuthRestClient::UrlLoginViaDeviceUUID, device, 111, false, true},
      {"bind, already bound account", AuthRestClient::UrlBindAccount, bind, 107, false, false},
      {"bind, already bound user", AuthRestClient::UrlBindAccount, bind, 112, false, false},
      {"bind, already bound successfully", AuthRestClient::UrlBindAccount, bind, 113, false, false},
      {"external login, not bound", AuthRestClient::UrlExternalLogin, external, 108, false, false},
      {"external login, invalid token", AuthRestClient::UrlExternalLogin, external, 103, false, true},
      {"external login, another code", AuthRestClient::UrlExternalLogin, external, 150, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row expects its own number of reports, so what earlier rows sent must not be counted.
    server.ClearRequests();
    server.Route("POST", c.target, Answer::Json(400, ErrorBody(c.code, "Refused by the server")));
    EXPECT_EQ(Finish(c.call(client)), 400);
    // The toast carries the message from the server's error body, not a text of the client's own.
    EXPECT_EQ(Shown(), c.toast ? std::vector<std::string>{"Toast:Refused by the server"} : std::vector<std::string>{});
    auto reports = ServerBugReports();
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
    if (c.reported) EXPECT_EQ(reports[0]["error_code"], c.code);
    ClosePopups();
  }
}

}  // namespace
}  // namespace api_test
