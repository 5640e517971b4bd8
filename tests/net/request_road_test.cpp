// The base client's road: the bearer header, the attempts and their pauses, the two overlays,
// the parse of the last answer, and the exception path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/messages/battle_arena.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

using Kordan::RestClient::ErrorResponse;
using Kordan::RestClient::RawResponse;

// The tests give the fixture's server its answers in advance, start calls on a TestClient, and run
// engine frames until the call's task completes. They then compare the result with what the server
// received, how long the call took on the engine's clock, and which overlays, popups and log lines
// it left. The stored token, the server's request list, the log and the open popups outlive a
// single call, so the loops over cases reset them or count from a mark. The two parse tests at the
// end need no exchange: they hand a RawResponse straight to ParseRes.
class RoadTest : public NetFixture {
 protected:
  std::shared_ptr<TestClient> client = std::make_shared<TestClient>();
};

// Works on its own copy of the name. The cast to unsigned char is needed because tolower is
// undefined for negative values, which a plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST_F(RoadTest, TheBearerGoesOutOnlyWithAStoredTokenAndNothingElseIsAdded) {
  server.Route("GET", "asset/get_owned_chests", Answer::Json(200, "{}"));
  server.Route("POST", "asset/open_chest", Answer::Json(200, "{}"));
  struct Case {
    const char* token;
    bool post;
    // No value means the header must be absent, which is not the same as present and empty.
    std::optional<std::string> authorization;
  };
  const Case cases[] = {
      {"", false, std::nullopt},
      {"", true, std::nullopt},
      {"eyJhbGciOi.J9.sig", false, "Bearer eyJhbGciOi.J9.sig"},
      {"eyJhbGciOi.J9.sig", true, "Bearer eyJhbGciOi.J9.sig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + (c.post ? " POST" : " GET"));
    server.ClearRequests();
    // The token must be stored before the call starts. An empty one counts as no token, so no
    // header may go out, not even a bare "Bearer ".
    Data()->AuthMng.Auth.Token = c.token;
    if (c.post) {
      Finish(client->HttpPost<Payload>("asset/open_chest", "{\"owned_chest_id\":3}"));
    } else {
      Finish(client->HttpGet<Payload>("asset/get_owned_chests"));
    }
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Authorization"), c.authorization);
    // Header gives a single value, so a bearer added twice would pass the check above; the count
    // catches it.
    EXPECT_LE(seen[0].HeaderCount("Authorization"), 1u);
    // Only what the HTTP client itself sends, the bearer and, for a POST, the body's type and length.
    std::set<std::string> allowed = {"host", "accept", "authorization"};
    if (c.post) allowed.insert({"content-type", "content-length"});
    // Header names are case-insensitive in HTTP, so they are lowered before the lookup in the
    // lower-case set.
    for (const auto& [name, value] : seen[0].headers) EXPECT_TRUE(allowed.count(Lower(name))) << name << ": " << value;
    if (c.post) EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
  }
}

// The cases show the cost of trying again: 0.5 s when the second attempt succeeds, 1.5 s when all
// three fail. A status such as 400 or 500 is an answer, so it ends the call on the first attempt.
TEST_F(RoadTest, OnlyNoConnectionAndTimeOutAreTriedAgainAfterAPause) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    bool post;
    // Attempts the server must have seen, the first one included.
    size_t requests;
    int32_t status;
    double seconds;  // engine time from the call to its result, within a few frames
  };
  const std::string good = R"({"id":9,"name":"nine","items":[9]})";
  // A reply above the limit is cut off by the transport: no answer, never an empty 200.
  engine::BuildSettings settings = engine::Settings::Current();
  // The limit lies between the two bodies: the short record fits in 4096 bytes, while the 5000
  // letters of the long name alone exceed it.
  settings.http_max_reply_bytes = 4096;
  engine::Settings::Set(settings);
  // A well-formed record apart from its size, so the status 0 expected for it can come only from
  // the limit and not from a failed parse.
  const std::string tooLarge = R"({"id":9,"name":")" + std::string(5000, 'n') + R"(","items":[9]})";
  const std::vector<Case> cases = {
      {"0 then 200", {Answer::Dropped(), Answer::Json(200, good)}, false, 2, 200, 0.5},
      {"500 at once", {Answer::Json(500, "{}")}, false, 1, 500, 0.0},
      {"400 at once", {Answer::Json(400, R"({"code":225})")}, true, 1, 400, 0.0},
      {"0 three times", {Answer::Dropped()}, false, 3, 0, 1.5},
      {"a POST sent again with its body", {Answer::Dropped(), Answer::Json(200, good)}, true, 2, 200, 0.5},
      {"a 200 broken off, then whole", {Answer::Truncated(200, good, 10), Answer::Json(200, good)}, false, 2, 200, 0.5},
      {"a 200 above the reply limit", {Answer::Json(200, tooLarge)}, false, 3, 0, 1.5},
      {"above the limit, then within it", {Answer::Json(200, tooLarge), Answer::Json(200, good)}, true, 2, 200, 0.5},
  };
  const std::string body = R"({"owned_chest_id":3})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    // The last answer of a list repeats, so a single Dropped serves all three attempts of "0 three
    // times", and Dropped followed by a 200 fails just the first.
    server.Route(c.post ? "POST" : "GET", "asset/open_chest", c.answers);
    const double start = engine::Clock::WallSeconds();
    auto task = c.post ? client->HttpPost<Payload>("asset/open_chest", body) : client->HttpGet<Payload>("asset/open_chest");
    Result<Payload> result = harness.Await(task);
    const double took = engine::Clock::WallSeconds() - start;
    EXPECT_EQ(result.HttpStatusCode, c.status);
    // The pauses may not be cut short, so the lower bound is exact; the 0.3 s above it leaves room
    // for the frames in which the answers arrive.
    EXPECT_GE(took, c.seconds);
    EXPECT_LT(took, c.seconds + 0.3);
    auto seen = server.Requests(c.post ? "POST" : "GET", "asset/open_chest");
    EXPECT_EQ(seen.size(), c.requests);
    // Checks all the attempts and not just the last: a body used up by the first POST would leave
    // the second one empty.
    for (const auto& r : seen) EXPECT_EQ(r.body, c.post ? body : "");
    if (c.status == 200) {
      EXPECT_EQ(result.Data.id, 9);
      EXPECT_EQ(result.Data.name, "nine");
    } else {
      // A failed call still returns a record, but one with its default members; what went wrong is
      // in Error, whose status repeats the call's own.
      EXPECT_EQ(result.Data.id, 0);
      ASSERT_TRUE(result.Error);
      EXPECT_EQ(result.Error->httpStatusCode, c.status);
    }
    Settle();
    ExpectOverlaysDown();
    // The failed cases leave popups open; they are destroyed at once so that the next case starts
    // without them.
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) engine::DestroyImmediate(p->gameObject());
  }
}

// The attempts take 30 s together and the pauses add the 1.5 s that three attempts cost in the
// table above. The overlay's 4 s count from the start of the call, so they pass while the first
// attempt is still waiting.
TEST_F(RoadTest, ThreeTimeOutsTakeThirtyOneAndAHalfSecondsWithTheWaitingOverlayFromTheFourth) {
  harness.SetRealWaitPerFrame(0.0002);  // the answers never come: no frame need wait for them
  // A delay of 120 s outlasts the whole call, so none of the three attempts can receive this 200.
  server.Route("GET", "battle/list_chapter_histories", Answer::Json(200, "{}").After(120));
  const double start = engine::Clock::WallSeconds();
  auto task = client->HttpGet<Payload>("battle/list_chapter_histories");
  // The blocker is already up when HttpGet returns, before a frame has run, so there is no gap in
  // which the player could tap again.
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  // Negative means not seen yet. If the overlay never shows, the value stays at -1 and the
  // comparison with 4.0 fails.
  double overlayAt = -1;
  // The condition is also the probe: it looks at the overlay as the frames run and keeps the first
  // time it is up. The 40 s bound leaves room above 31.5, and the assertion stops the test before
  // the result of an unfinished task is read.
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        if (overlayAt < 0 && Waiting()->IsShow()) overlayAt = engine::Clock::WallSeconds() - start;
        return task.IsCompleted();
      },
      40));
  const double took = engine::Clock::WallSeconds() - start;
  Result<Payload> result = task.Result();
  EXPECT_EQ(result.HttpStatusCode, 408);
  ASSERT_TRUE(result.Error);
  EXPECT_EQ(result.Error->httpStatusCode, 408);
  EXPECT_NEAR(overlayAt, 4.0, 0.06);
  EXPECT_NEAR(took, 31.5, 0.2);
  EXPECT_EQ(server.Requests("GET", "battle/list_chapter_histories").size(), 3u);
  ExpectOverlaysDown();
  Settle();
  // Three attempts lead to one popup and one report, because both follow the final status of the
  // call and not the single attempts.
  EXPECT_EQ(Shown(), std::vector<std::string>{"PleaseCheckInternet"});
  auto reports = ServerBugReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["status_code"], 408);
}

TEST_F(RoadTest, TheWaitingOverlayNeverShowsForACallAnsweredInTime) {
  server.Route("GET", "asset/get_owned_chests", Answer::Json(200, "{}"));
  Finish(client->HttpGet<Payload>("asset/get_owned_chests"));
  harness.Advance(5);  // the call's timer wakes at 4 s and finds the call over
  ExpectOverlaysDown();
}

TEST_F(RoadTest, AnExemptCallRaisesNoBlockerAndLeavesAnotherCallsBlockerUp) {
  harness.SetRealWaitPerFrame(0.01);
  client->noBlockerList = {"asset/harvest_combat_energy"};
  server.Route("POST", "asset/harvest_combat_energy", Answer::Json(200, "{}"));
  // The 0.3 s delay keeps this call in flight while the exempt one starts and ends.
  server.Route("GET", "asset/get_owned_chests", Answer::Json(200, "{}").After(0.3));
  auto other = client->HttpGet<Payload>("asset/get_owned_chests");
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  auto exempt = client->HttpPost<Payload>("asset/harvest_combat_energy", "");
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  harness.Await(exempt);
  EXPECT_FALSE(other.IsCompleted());
  // The exempt call added nothing to the count, so its end may take nothing away. A decrement here
  // would bring the count from 1 to 0 and drop the blocker while the other call still waits.
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  harness.Await(other);
  ExpectOverlaysDown();
}

TEST_F(RoadTest, AnExceptionEndsTheCallWithEveryOverlayDown) {
  server.Route("GET", "asset/get_player", Answer::Json(200, "<html>not json</html>"));
  struct Case {
    const char* name;
    const char* token;  // a token that cannot be a header value makes the exchange itself raise
    bool transport;
  };
  const Case cases[] = {{"an unusable header value", "abc\r\nX-Injected: 1", true},
                        {"a 200 body that is not the record", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty token of the second case also clears the unusable one left by the first, which
    // would otherwise stop the request before it was sent.
    Data()->AuthMng.Auth.Token = c.token;
    server.ClearRequests();
    auto task = client->HttpGet<Payload>("asset/get_player");
    // Waits for completion without asking for the result, so the fault can be checked on the task
    // before Result raises it.
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsFaulted());
    if (c.transport) {
      EXPECT_THROW(task.Result(), engine::ArgumentException);
    } else {
      EXPECT_THROW(task.Result(), engine::json::JsonException);
    }
    ExpectOverlaysDown();
    harness.Advance(5);  // the call's timer shows nothing once the call has ended
    ExpectOverlaysDown();
    // The header value contains a line break and fails before anything is sent, so the server sees
    // no request; the unreadable body needs one exchange, and the exception does not lead to
    // another attempt.
    EXPECT_EQ(server.Requests("GET", "asset/get_player").size(), c.transport ? 0u : 1u);
    // An exception bypasses the reaction to a failed status: there is no report and no popup, and
    // the caller learns of it from the task alone.
    EXPECT_TRUE(ServerBugReports().empty());
    EXPECT_TRUE(Shown().empty());
  }
}

// The trace line of each completed call, the calls whose body cannot be read included.
TEST_F(RoadTest, EveryCompletedCallLeavesOneTraceLine) {
  struct Case {
    const char* name;
    bool post;
    Answer answer;
    const char* line;
  };
  const Case cases[] = {
      {"a 200", false, Answer::Json(200, R"({"id":1})"), "Server: GET asset/get_player?id=4 -> 200"},
      {"a 400 with a code", true, Answer::Json(400, R"({"code":225})"),
       "Server: POST asset/get_player?id=4 -> 400 (code 225)"},
      {"no answer", false, Answer::Dropped(), "Server: GET asset/get_player?id=4 -> no answer"},
      {"a 200 whose body cannot be read", false, Answer::Json(200, "<html>not json</html>"),
       "Server: GET asset/get_player?id=4 -> 200 (a body that cannot be read)"},
      {"a 200 of another record", true, Answer::Json(200, R"({"id":"seven"})"),
       "Server: POST asset/get_player?id=4 -> 200 (a body that cannot be read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route(c.post ? "POST" : "GET", "asset/get_player?id=4", c.answer);
    // The log keeps growing over the cases, so only messages from this index on belong to the
    // current call.
    const size_t before = harness.logs().size();
    auto task = c.post ? client->HttpPost<Payload>("asset/get_player?id=4", "{}")
                       : client->HttpGet<Payload>("asset/get_player?id=4");
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }));
    std::vector<std::string> traced;
    for (size_t i = before; i < harness.logs().size(); ++i) {
      const std::string& message = harness.logs()[i].message;
      // Searching backwards from position 0 can match only at the start, which makes rfind a
      // prefix test. Lines with "report_" are left out because a failed call can trigger a bug
      // report, which is a call with a trace line of its own.
      if (message.rfind("Server: ", 0) == 0 && message.find("report_") == std::string::npos) traced.push_back(message);
    }
    // Comparing the whole list also catches a second line: the dropped case makes three attempts
    // and must still leave one.
    EXPECT_EQ(traced, std::vector<std::string>{c.line});
    Settle();
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) engine::DestroyImmediate(p->gameObject());
  }
}

TEST_F(RoadTest, TheParseOfTheLastAnswer) {
  struct Case {
    const char* name;
    int32_t status;
    // No value is an answer without a body, an empty string a body of no bytes; with a 200 both
    // give the default record.
    std::optional<std::string> body;
    std::optional<ErrorResponse> error;
    Payload data;
  };
  // The status is passed in because the record takes it from the HTTP answer: a body naming 999
  // under a 400 still yields 400.
  auto err = [](int32_t status, std::string type, int32_t code, std::string message) {
    return std::optional<ErrorResponse>(ErrorResponse{status, std::move(type), code, std::move(message)});
  };
  // Only a 200 fills the data, so a 201 carrying id 5 leaves id at 0. For other statuses a body
  // that cannot be read as an error record does not raise: a code of "x" under a 500 gives code 0
  // and empty texts.
  const std::vector<Case> cases = {
      {"200 with the record (unknown members ignored)", 200, R"({"id":7,"name":"x","items":[1,2],"extra":true})",
       std::nullopt, Payload{7, "x", {1, 2}}},
      {"200 with missing members", 200, R"({"id":7})", std::nullopt, Payload{7, "", {}}},
      {"200 with an empty body", 200, "", std::nullopt, Payload{}},
      {"200 without a body", 200, std::nullopt, std::nullopt, Payload{}},
      {"400 with an error record", 400, R"({"type":"ShopException","code":225,"message":"Out of stock"})",
       err(400, "ShopException", 225, "Out of stock"), Payload{}},
      {"400 whose record names another status", 400, R"({"httpStatusCode":999,"code":101})", err(400, "", 101, ""),
       Payload{}},
      {"400 with a page", 400, "<html>Bad Request</html>", err(400, "", 0, ""), Payload{}},
      {"400 with an array", 400, "[1,2]", err(400, "", 0, ""), Payload{}},
      {"400 with an object of none of the keys", 400, R"({"detail":"x"})", err(400, "", 0, ""), Payload{}},
      {"500 with a wrong kind", 500, R"({"code":"x"})", err(500, "", 0, ""), Payload{}},
      {"0 without a body", 0, std::nullopt, err(0, "", 0, ""), Payload{}},
      {"408 without a body", 408, std::nullopt, err(408, "", 0, ""), Payload{}},
      {"201 is a failure", 201, R"({"id":5})", err(201, "", 0, ""), Payload{}},
      {"204 is a failure", 204, "", err(204, "", 0, ""), Payload{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawResponse raw;
    raw.HttpStatusCode = c.status;
    raw.RawData = c.body;
    Result<Payload> r = TestClient::ParseRes<Payload>(raw);
    EXPECT_EQ(r.HttpStatusCode, c.status);
    // Must stop the case on a mismatch, since the members of Error are read next.
    ASSERT_EQ(r.Error.has_value(), c.error.has_value());
    if (c.error) {
      EXPECT_EQ(r.Error->httpStatusCode, c.error->httpStatusCode);
      EXPECT_EQ(r.Error->type, c.error->type);
      EXPECT_EQ(r.Error->code, c.error->code);
      EXPECT_EQ(r.Error->message, c.error->message);
    }
    EXPECT_EQ(r.Data.id, c.data.id);
    EXPECT_EQ(r.Data.name, c.data.name);
    EXPECT_EQ(r.Data.items, c.data.items);
  }
  // Under a 200 the parse is strict and raises where a failure status would fall back to defaults.
  // Blanks count as a body that cannot be read, unlike the empty string above, which gives a
  // default record.
  for (const char* unreadable : {"<html></html>", "[1]", R"({"id":"seven"})", "   "}) {
    SCOPED_TRACE(unreadable);
    RawResponse raw;
    raw.HttpStatusCode = 200;
    raw.RawData = unreadable;
    EXPECT_THROW(TestClient::ParseRes<Payload>(raw), engine::json::JsonException);
  }
}

TEST_F(RoadTest, ARecordWhoseAbsenceIsNoRecordStaysEmptyUnlessA200CarriesIt) {
  using Palvex::RestClient::Response::LootFightOpponent;
  RawResponse raw;
  raw.HttpStatusCode = 200;
  // Here the data can be absent, so a 200 without a body gives no record at all, where Payload
  // would give one with default members.
  EXPECT_FALSE(TestClient::ParseRes<LootFightOpponent>(raw).Data);
  raw.RawData = R"({"seconds_until_next_refresh":30})";
  auto filled = TestClient::ParseRes<LootFightOpponent>(raw);
  ASSERT_TRUE(filled.Data);
  EXPECT_EQ(filled.Data->seconds_until_next_refresh, 30);
  // The body stays in place and only the status changes, so it is the 400 alone that keeps the
  // record out.
  raw.HttpStatusCode = 400;
  EXPECT_FALSE(TestClient::ParseRes<LootFightOpponent>(raw).Data);
}

}  // namespace
}  // namespace net_test
