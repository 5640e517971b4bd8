// The system client: the version check, the server status, and the two signed reports with
// their redaction of secrets. Digests come from the md5sum tool.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "net/client/report_body.h"
#include "net/client/update_rest_client.h"
#include "support/command.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

using Palvex::RestClient::RedactSecrets;
using Palvex::RestClient::ReportBody;
using Palvex::RestClient::UpdateRestClient;

// The tests send reports and checks through UpdateRestClient, or let a failing TestClient call
// trigger a report, then read back what the server received. A signature is verified by building
// the signed text again from the report's own salt indices and the expected members, and comparing
// its MD5 with the one sent. Player id, server version and bearer token come from the shared local
// data, so they must be set before the call that uses them. The redaction and cutting rules are
// tested directly on strings, without a server.
class SystemClientTest : public NetFixture {
 protected:
  // The MD5 of a text's bytes as md5sum computes it.
  std::string Md5sum(const std::string& text) {
    const std::string file = folder.str() + "/signature.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // md5sum opens the file. Binary mode keeps line breaks as the bytes that were signed.
    std::ofstream(file, std::ios::binary) << text;
    int status = 0;
    std::string out = test_support::RunCommand("md5sum " + file, status);
    EXPECT_EQ(status, 0);
    // The tool prints 32 hex digits and then the file name; only the digits are the digest.
    return out.substr(0, 32);
  }
  // The salts the report says it used, joined as in its signature.
  static std::string SaltsOf(const nlohmann::json& report) {
    std::string joined;
    // The order of the indices counts, since it changes the digest: indices 3 and 0 give the
    // fourth salt, a comma, then the first. An index outside the table throws in at instead of
    // reading past its end.
    for (int index : report["salt_indices"]) joined += (joined.empty() ? "" : ",") + kSalts.at(static_cast<size_t>(index));
    return joined;
  }
  std::shared_ptr<UpdateRestClient> client = std::make_shared<UpdateRestClient>();
};

TEST_F(SystemClientTest, TheVersionCheckStoresTheServerVersionOnlyOn200) {
  struct Case {
    const char* name;
    Answer answer;
    // "N/A" is what the setting holds until a version check succeeds.
    std::string serverVersion;
    size_t reports;
    std::vector<std::string> shown;
  };
  // The two failures differ in what follows: a 400 with code 140 is neither reported nor shown,
  // while a 500 causes one report and the reload alert.
  const std::vector<Case> cases = {
      {"200", Answer::Json(200, R"({"app_version":"1.5.0","server_version":"2.3.1","is_latest":false,"is_compatible":true})"),
       "2.3.1", 0, {}},
      {"400 with code 140", Answer::Json(400, R"({"type":"UpdateException","code":140,"message":"bad"})"), "N/A", 0, {}},
      {"500", Answer::Json(500, "{}"), "N/A", 1, {"Alert:Oops!|Something went wrong. App will be reloaded."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the stored version back to "N/A". Without it the 2.3.1 of the first case would still
    // be there when the 400 and the 500 are checked.
    LocalDataManager::ResetInstanceForTesting();
    server.ClearRequests();
    server.Route("POST", "system/check_update", c.answer);
    Result<Palvex::RestClient::Response::AppUpdate> r = Finish(client->CheckUpdate());
    EXPECT_EQ(Data()->SettingMng.ServerVersion, c.serverVersion);
    EXPECT_EQ(ServerBugReports().size(), c.reports);
    EXPECT_EQ(Shown(), c.shown);
    auto sent = server.Requests("POST", "system/check_update");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"app_version":"1.4.2"})");
    if (r.HttpStatusCode == 200) {
      EXPECT_EQ(r.Data.app_version, "1.5.0");
      EXPECT_FALSE(r.Data.is_latest);
      EXPECT_TRUE(r.Data.is_compatible);
    }
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) engine::DestroyImmediate(p->gameObject());
  }
}

TEST_F(SystemClientTest, TheServerStatusIsAPlainGet) {
  server.Route("GET", "system/get_server_status", Answer::Json(200, R"({"current_status":0,"seconds_until_completion":900})"));
  auto r = Finish(client->GetServerStatus());
  ASSERT_EQ(r.HttpStatusCode, 200);
  EXPECT_EQ(r.Data.current_status, 0);
  // A status of 0 could also come from a record that was never filled; 900 shows that the body was
  // read.
  EXPECT_EQ(r.Data.seconds_until_completion, 900);
  auto sent = server.Requests("GET", "system/get_server_status");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, "");
  ExpectOverlaysDown();
}

TEST_F(SystemClientTest, AClientBugReportIsSignedOverWhatItSends) {
  // Before the player's details are loaded the player id is 0.
  const std::string condition = "NullReferenceException: Object reference not set to an instance of an object.";
  // The accented letter takes two bytes in UTF-8 but becomes a single "?" in the signed text, so
  // the replacement goes by character and not by byte. The trace also holds colons and a line
  // break, which are signed as they are although the colon is the separator too.
  const std::string trace = "HeroPanel::Refresh (at screens/hero/hero_panel.cpp:88)\nCaf\xC3\xA9::Open: a:b";
  for (int i = 0; i < 3; ++i) {
    Finish(client->ReportClientBug("Exception", condition, trace));
  }
  // Set after the first three reports have finished, so those carry id 0 and only the fourth
  // carries 40321.
  Data()->PlayerManager.PlayerInfo.Id = 40321;
  Finish(client->ReportClientBug("Error", "Scene with build index: 15 could not be loaded", ""));
  auto reports = ClientBugReports();
  ASSERT_EQ(reports.size(), 4u);
  // No token is stored in this test, and a report must be able to go out without one.
  EXPECT_EQ(server.Requests("POST", "system/report_client_bug")[0].Header("Authorization"), std::nullopt);
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& r = reports[i];
    const bool last = i == 3;
    EXPECT_EQ(r["app_version"], kAppVersion);
    EXPECT_EQ(r["device_uuid"], kDeviceId);
    EXPECT_EQ(r["player_id"], last ? 40321 : 0);
    EXPECT_EQ(r["log_type"], last ? "Error" : "Exception");
    EXPECT_EQ(r["stack_trace"], last ? "" : trace);  // sent unchanged, non-ASCII included
    // The digest reads each character outside ASCII as "?".
    const std::string text = SaltsOf(r) + (last ? ":40321:" : ":0:") + kAppVersion + ":" + kDeviceId + ":" +
                             (last ? "Error:Scene with build index: 15 could not be loaded:"
                                   : "Exception:" + condition + ":" +
                                         "HeroPanel::Refresh (at screens/hero/hero_panel.cpp:88)\nCaf?::Open: a:b");
    // The signed text is salts, player id, app version, device id, log type, condition and stack
    // trace, joined by colons. The last report has an empty trace, so its text ends with the colon
    // after the condition.
    EXPECT_EQ(r["magic_hash"], Md5sum(text));
  }
  // Members in the record's order.
  const std::string raw = server.Requests("POST", "system/report_client_bug")[0].body;
  // Member order is checked on the raw text because a parsed nlohmann::json object sorts its keys
  // and no longer shows the order in which they were sent.
  EXPECT_EQ(raw.rfind("{\"app_version\":", 0), 0u);
  EXPECT_LT(raw.find("\"salt_indices\""), raw.find("\"magic_hash\""));
  EXPECT_LT(raw.find("\"stack_trace\""), raw.find("\"device_uuid\""));
  EXPECT_LT(raw.find("\"device_uuid\""), raw.find("\"player_id\""));
}

TEST_F(SystemClientTest, SaltIndicesAreTwoToFifteenDistinctDrawsAmongTheFirstFifteen) {
  std::set<size_t> counts;
  std::vector<engine::Task<Result<Palvex::RestClient::Response::VoidResponse>>> sent;
  // All forty calls are started before the first is awaited, so the draws are also made with other
  // reports still under way.
  for (int i = 0; i < 40; ++i) sent.push_back(client->ReportClientBug("Error", "e" + std::to_string(i), ""));
  for (const auto& report : sent) EXPECT_EQ(harness.Await(report).HttpStatusCode, 200);
  auto reports = ClientBugReports();
  ASSERT_EQ(reports.size(), 40u);
  for (const nlohmann::json& r : reports) {
    std::vector<int> indices = r["salt_indices"];
    counts.insert(indices.size());
    EXPECT_GE(indices.size(), 2u);
    EXPECT_LE(indices.size(), 15u);
    // A set drops repeats, so equal sizes mean that no index was drawn twice.
    EXPECT_EQ(std::set<int>(indices.begin(), indices.end()).size(), indices.size());
    for (int index : indices) {
      EXPECT_GE(index, 0);
      // With 15 as the largest count and 0 to 14 as the range, the largest draw uses each index
      // exactly once.
      EXPECT_LE(index, 14);
    }
  }
  // Counts from 2 to 15 allow 14 different sizes. A fixed count would leave one entry in the set,
  // and forty random draws practically always give more than three.
  EXPECT_GT(counts.size(), 3u);  // the count is drawn too
}

TEST_F(SystemClientTest, AServerBugReportCarriesTheFailedCallWithItsSecretsRedacted) {
  // A sign-in call the server refused, with an id token and an auth code in its body, while a
  // bearer token is stored.
  const std::string secretToken = "tok-Zm9vYmFy-7731";
  Data()->AuthMng.Auth.Token = secretToken;
  // The secrets sit under the plain name "value", with the telling name in the neighbouring "key",
  // so a search by member name alone would not find them.
  const std::string body =
      R"({"provider":"google","device_uuid":"d-1","app_version":"1.4.2","meta_data":[{"key":"id_token","value":"eyJhbGciOiJSUzI1NiJ9.c2VjcmV0.sig"},{"key":"server_auth_code","value":"4/0AbCdEf"}]})";
  const std::string answer = R"({"type":"AccountException","code":103,"message":"Invalid token","token":"leaked-9"})";
  server.Route("POST", "account/external_login", Answer::Json(400, answer));
  auto caller = std::make_shared<TestClient>();
  // These codes suppress the report. The answer's 103 is not among them, so this call is reported.
  caller->reportList = {108, 107, 113, 112};
  Finish(caller->HttpPost<Payload>("account/external_login", body));

  auto reports = ServerBugReports();
  ASSERT_EQ(reports.size(), 1u);
  const nlohmann::json& r = reports[0];
  const std::string redactedBody =
      R"({"provider":"google","device_uuid":"d-1","app_version":"1.4.2","meta_data":[{"key":"id_token","value":"[redacted]"},{"key":"server_auth_code","value":"[redacted]"}]})";
  const std::string redactedAnswer =
      R"({"type":"AccountException","code":103,"message":"Invalid token","token":"[redacted]"})";
  EXPECT_EQ(r["request_body"], redactedBody);
  EXPECT_EQ(r["response_body"], redactedAnswer);
  EXPECT_EQ(r["server_version"], "N/A");
  EXPECT_EQ(r["status_code"], 400);
  EXPECT_EQ(r["error_code"], 103);
  const std::string url = server.BaseUrl() + "account/external_login";
  EXPECT_EQ(r["url"], url);
  // The digest covers the redacted bodies, the same texts the report carries, so the receiver can
  // compute it again from what it got. Compared with a client report, the server version follows
  // the app version, and the url, both bodies, the status and the code take the place of the log
  // texts.
  const std::string text = SaltsOf(r) + ":0:" + kAppVersion + ":N/A:" + kDeviceId + ":" + url + ":" + redactedBody +
                           ":" + redactedAnswer + ":400:103";
  EXPECT_EQ(r["magic_hash"], Md5sum(text));

  // Nothing that left or was logged holds a secret.
  for (const auto& sent : server.Requests("POST", "system/report_server_bug")) {
    for (const char* secret : {"eyQaoUjfSbNXDvK3KjS7", "4/0AbCdEf", "leaked-9", secretToken.c_str()}) {
      EXPECT_EQ(sent.body.find(secret), std::string::npos) << secret;
    }
    // Redaction applies to the report's contents, not to its own request: with a token stored, the
    // report call sends the bearer header like other calls.
    EXPECT_EQ(sent.Header("Authorization"), "Bearer " + secretToken);  // the report call's own bearer
  }
  for (const engine::LogEntry& e : harness.logs()) EXPECT_EQ(e.message.find(secretToken), std::string::npos);
}

TEST_F(SystemClientTest, AServerBugReportOfAGetWithoutAnswerHasEmptyBodies) {
  Data()->PlayerManager.PlayerInfo.Id = 12;
  Data()->SettingMng.ServerVersion = "2.3.1";
  const std::string url = server.BaseUrl() + "asset/get_owned_chests";
  // Called directly, with no failed call before it; the arguments after the url are request body,
  // response body, status and error code.
  Finish(client->ReportServerBug(url, "", "", 0, 0));
  auto reports = ServerBugReports();
  ASSERT_EQ(reports.size(), 1u);
  const nlohmann::json& r = reports[0];
  EXPECT_EQ(r["request_body"], "");
  EXPECT_EQ(r["response_body"], "");
  EXPECT_EQ(r["player_id"], 12);
  EXPECT_EQ(r["server_version"], "2.3.1");
  // The three colons in a row are the separators around two empty bodies: url, nothing, nothing,
  // then status 0 and code 0. Empty parts keep their place in the signed text.
  const std::string text = SaltsOf(r) + ":12:" + kAppVersion + ":2.3.1:" + kDeviceId + ":" + url + ":::0:0";
  EXPECT_EQ(r["magic_hash"], Md5sum(text));
  // Bodies that hold no secret, or are not JSON, go as they came.
  EXPECT_EQ(RedactSecrets(R"({"a": 1,  "token":null})"), R"({"a": 1,  "token":null})");
  // The word "token" alone changes nothing: in a text that is not JSON there is no member whose
  // value could be replaced.
  EXPECT_EQ(RedactSecrets("<html>token</html>"), "<html>token</html>");
  // The search goes down through lists and nested objects and does not stop at the outermost
  // members.
  EXPECT_EQ(RedactSecrets(R"([{"x":{"token":"t"}}])"), R"([{"x":{"token":"[redacted]"}}])");
}

// Plain string tests that need neither the server nor the fixture.
TEST(ReportRedaction, EverySecretMemberAndBearerValueIsReplaced) {
  struct Case {
    const char* name;
    std::string body;
    std::string sent;
  };
  // A matching name replaces the whole value whatever its kind, so the number 7 and the list [1,2]
  // both become the same string, but null stays. A bearer value counts only at the start of a
  // string: "a Bearer z" is kept. When the text ends inside a secret value, the replacement brings
  // its own closing quote, but the brackets still open around it are not closed.
  const Case cases[] = {
      {"names holding a secret word, any letter case, any value",
       R"({"access_token":"a1","Auth":{"scheme":"x"},"client_secret":7,"PassWord":[1,2],"api_key":true,"id":3})",
       R"({"access_token":"[redacted]","Auth":"[redacted]","client_secret":"[redacted]","PassWord":"[redacted]","api_key":"[redacted]","id":3})"},
      {"a bearer value under any name, in objects and lists",
       R"({"header":"Bearer abc.def","list":["Bearer x","Bear y"],"note":"a Bearer z"})",
       R"({"header":"[redacted]","list":["[redacted]","Bear y"],"note":"a Bearer z"})"},
      {"nested, layout kept, escapes inside strings",
       "[ {\"a\" : { \"refresh_token\" : \"r\\\"}q\" } ,\n \"t\\\"oken\": 1 } ]",
       "[ {\"a\" : { \"refresh_token\" : \"[redacted]\" } ,\n \"t\\\"oken\": 1 } ]"},
      {"a meta_data list: values go, the names of its entries stay",
       R"({"meta_data":[{"key":"id_token","value":"v1"},"v2",null,{"key":"k","secret_hint":"h"}]})",
       R"({"meta_data":[{"key":"id_token","value":"[redacted]"},"[redacted]",null,{"key":"k","secret_hint":"[redacted]"}]})"},
      {"nulls stay", R"({"token":null,"auth":null})", R"({"token":null,"auth":null})"},
      {"a value broken off at the end goes whole", R"({"id":1,"password":"hunter)",
       R"({"id":1,"password":"[redacted]")"},
      {"a container broken off at the end goes whole", R"({"auth":{"bearer":"abc","x":[1,)", R"({"auth":"[redacted]")"},
      {"a text that is not an object or a list goes as it is", R"("Bearer abc")", R"("Bearer abc")"},
      {"brackets that do not match: not JSON, as it is", R"({"token":"a"])", R"({"token":"a"])"},
  };
  for (const Case& c : cases) EXPECT_EQ(RedactSecrets(c.body), c.sent) << c.name;
}

TEST(ReportRedaction, ABodyIsCutToItsFirst16KilobytesAtACharacterAndMarked) {
  // 16384 bytes, counted on the body as it came and not on the text after redaction.
  const size_t limit = 16 * 1024;
  // "é" (2 bytes) straddling the limit: the kept text ends before it.
  const std::string head = R"({"token":"t","text":")";
  // The padding puts the first byte of the letter at index limit - 1, the last one that fits, and
  // its second byte just beyond. The kept part therefore ends one byte early, at 16383 bytes.
  // Redaction then turns "t" into "[redacted]", 9 characters more, so the text sent may be longer
  // than the limit.
  const std::string straddling =
      head + std::string(limit - head.size() - 1, 'a') + "\xC3\xA9" + std::string(100, 'b') + "\"}";
  // The opening takes 8 bytes, the padding limit - 30 and the text up to the token's value 11, so
  // the cut leaves the first 11 of the token's 26 characters. They must not be sent, although the
  // closing quote is lost.
  const std::string tokenAtTheCut =
      std::string(R"({"pad":")") + std::string(limit - 30, 'p') + R"(","token":"0123456789abcdef0123456789"})";
  struct Case {
    const char* name;
    std::string body;
    std::string sent;
  };
  // A body of exactly the limit gets no mark. The mark gives the size of the whole body, so a
  // reader of the report can tell how much is gone.
  const Case cases[] = {
      {"at the limit: whole", std::string(limit, 'x'), std::string(limit, 'x')},
      {"a character across the limit", straddling,
       R"({"token":"[redacted]","text":")" + std::string(limit - head.size() - 1, 'a') +
           "...[cut: " + std::to_string(straddling.size()) + " bytes in all]"},
      {"a secret broken off by the cut", tokenAtTheCut,
       std::string(R"({"pad":")") + std::string(limit - 30, 'p') + R"(","token":"[redacted]"...[cut: )" +
           std::to_string(tokenAtTheCut.size()) + " bytes in all]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportBody(c.body), c.sent) << c.name;
}

// Failed calls with large answers, one after another: each report carries the first 16 KB of the
// answer, and they go one at a time (the next once the one in flight has been answered).
TEST_F(SystemClientTest, ServerBugReportsOfLargeAnswersAreCutAndGoOneAtATime) {
  const std::string large = R"({"message":")" + std::string(1024 * 1024, 'm') + R"("})";
  server.Route("GET", "asset/get_owned_gears", Answer::Json(500, large));
  // Each report stays unanswered for 2 s, long enough for the other two to become due while the
  // first is in flight.
  server.Route("POST", "system/report_server_bug", Answer::Json(200, "{}").After(2));
  auto caller = std::make_shared<TestClient>();
  std::vector<engine::Task<Result<Payload>>> calls;
  for (int i = 0; i < 3; ++i) calls.push_back(caller->HttpGet<Payload>("asset/get_owned_gears"));
  for (const auto& call : calls) EXPECT_EQ(harness.Await(call).HttpStatusCode, 500);
  // Ten frames give a second report the chance to leave too early, yet they pass well before the
  // first one's 2 s are over.
  harness.RunFrames(10);
  EXPECT_EQ(server.Requests("POST", "system/report_server_bug").size(), 1u) << "one report in flight";
  Settle();
  auto reports = ServerBugReports();
  ASSERT_EQ(reports.size(), 3u);
  // The answer is plain ASCII without a secret, so the cut falls exactly at 16384 bytes. With 12
  // bytes before the letters and 2 after them, the mark names 1048590 bytes.
  const std::string sent = large.substr(0, 16 * 1024) + "...[cut: " + std::to_string(large.size()) + " bytes in all]";
  for (const nlohmann::json& r : reports) EXPECT_EQ(r["response_body"], sent);
}

}  // namespace
}  // namespace net_test
