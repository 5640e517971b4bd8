// The forwarding of engine errors as client bug reports, with its bounds, and the exception that
// carries a failed call's error record.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/client/http_exception.h"
#include "net/client/log_router.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

using Palvex::Common::LogRouter;

class LogRouterTest : public NetFixture {
 protected:
  LogRouterTest() {
    engine::Log::SetConsoleLevel(engine::LogLevel::None);  // the errors below are the tests' own
    LogRouter::Instance()->Init();
    LogRouter::Instance()->Init();  // a second start changes nothing
  }
};

TEST_F(LogRouterTest, ErrorsAndExceptionsAreForwardedOnceEach) {
  struct Case {
    const char* name;
    std::function<void()> log;
    const char* logType;  // nullptr: not forwarded
  };
  const Case cases[] = {
      {"plain message", [] { engine::Log::Info("Scene loaded: 1 Home"); }, nullptr},
      {"warning", [] { engine::Log::Warning("Slow frame"); }, nullptr},
      {"assert", [] { engine::Log::Write(engine::LogType::Assert, "Assertion failed", "at here"); }, nullptr},
      {"error", [] { engine::Log::Error("The popup shell is missing"); }, "Error"},
      {"exception",
       [] {
         try {
           throw engine::InvalidOperationException("The hero is not unlocked.");
         } catch (const std::exception& e) {
           engine::Log::Exception(e);
         }
       },
       "Exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    harness.ClearLogs();
    c.log();
    const engine::LogEntry entry = harness.logs().at(0);
    Settle();
    auto reports = ClientBugReports();
    ASSERT_EQ(reports.size(), c.logType ? 1u : 0u);
    if (!c.logType) continue;
    EXPECT_EQ(reports[0]["log_type"], c.logType);
    EXPECT_EQ(reports[0]["condition"], entry.message);
    // Frames by module and offset, the first one in this test binary; nothing symbolised.
    const std::string trace = reports[0]["stack_trace"];
    EXPECT_EQ(trace, entry.stackTrace.AddressText());
    EXPECT_TRUE(std::regex_search(trace, std::regex("^net_tests\\+0x[0-9a-f]+\n"))) << trace;
    EXPECT_TRUE(std::regex_match(trace, std::regex("([^ +\n]+\\+0x[0-9a-f]+\n|0x[0-9a-f]+\n)+"))) << trace;
    EXPECT_EQ(Blocker()->RequestShowCount(), 0);
  }
  EXPECT_EQ(LogRouter::Instance()->ReportsStarted(), 2);
}

TEST_F(LogRouterTest, ARepeatedEntryIsForwardedOnceAndAFloodIsCapped) {
  // One place logs the entry three times (traces name frames by address: the loop stays a loop).
#pragma clang loop unroll(disable)
  for (int i = 0; i < 3; ++i) engine::Log::Error("Missing sprite HeroShard_NoSpecify.png");
  Settle();
  EXPECT_EQ(ClientBugReports().size(), 1u);

  for (int i = 0; i < 2 * LogRouter::kMaxReportsPerRun; ++i) engine::Log::Error("Missing sprite " + std::to_string(i));
  Settle();
  EXPECT_EQ(ClientBugReports().size(), static_cast<size_t>(LogRouter::kMaxReportsPerRun));
  EXPECT_EQ(harness.CountLogs(engine::LogType::Warning), 1);
}

TEST_F(LogRouterTest, OfflineReportsEndWithOneConnectionPopupAndNoFurtherReport) {
  server.Route("POST", "system/report_client_bug", Answer::Dropped());
  engine::Log::Error("Cannot load Popup.prefab");
  engine::Log::Error("Cannot load GUI_Message.prefab");
  Settle();
  EXPECT_EQ(server.Requests("POST", "system/report_client_bug").size(), 6u);  // two reports, three attempts each
  EXPECT_TRUE(ServerBugReports().empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"PleaseCheckInternet"});
  ExpectOverlaysDown();
}

TEST_F(LogRouterTest, AReportThatFailsIsNotReported) {
  engine::BuildSettings settings = engine::Settings::Current();
  settings.salts.pop_back();  // no valid salt list: every report fails before it is sent
  engine::Settings::Set(settings);
  engine::Log::Error("first");
  engine::Log::Error("second");
  Settle();
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(harness.CountLogs(engine::LogType::Warning), 2);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Warning, "A bug report could not be sent"));
  EXPECT_EQ(harness.CountLogs(engine::LogType::Error), 2);
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
}

TEST(HttpExceptionTest, CarriesTheErrorRecordAndRefusesNone) {
  Kordan::RestClient::ErrorResponse error{400, "AccountException", 108, "Not bound"};
  Palvex::Extension::HttpException e(error);
  EXPECT_EQ(e.Error.code, 108);
  EXPECT_EQ(e.Error.message, "Not bound");
  try {
    Palvex::Extension::HttpException none(std::nullopt);
    FAIL() << "built from none";
  } catch (const engine::ArgumentNullException& refused) {
    EXPECT_EQ(refused.ParamName(), "error");
  }
}

}  // namespace
}  // namespace net_test
