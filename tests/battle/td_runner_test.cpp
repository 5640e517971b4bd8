// The headless runner: the same seed and inputs give the same outcome and the same hash of the
// damage notifications, and its input files are read strictly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/source_dir.h"
#include "tools/battle/td_runner.h"

namespace battle_test {
namespace {

std::string Source() { return test_support::SourceDir(); }

constexpr const char* kReplay = R"(# chapter 2 with two heroes, a late third, and two aimed spells
chapter 2
seed 31337
hero 1 3
hero 3 3
hero 2 3
deploy 0 0 0
deploy 0.5 1 4
start 1
deploy 0 2 1   # after the start: the list is gone, nothing happens
cast 4 0 2 0
cast 20 1 -3 1
limit 400
)";

TEST(TDRunnerTest, TwoRunsOfOneReplayAreIdentical) {
  const palvex_battle::TDInputs inputs = palvex_battle::ParseTDInputs(kReplay);
  const palvex_battle::TDOutcome first = palvex_battle::RunTD(inputs, Source());
  const palvex_battle::TDOutcome second = palvex_battle::RunTD(inputs, Source());
  EXPECT_TRUE(first.error.empty()) << first.error;
  EXPECT_NE(first.hash, 1469598103934665603ull);  // damage was reported
  EXPECT_EQ(palvex_battle::FormatTDOutcome(first), palvex_battle::FormatTDOutcome(second));
}

TEST(TDRunnerTest, MalformedLinesAreRefusedWithTheirNumber) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {{"chapter x\n", "line 1"}, {"hero 1 1\nhero 26 1\n", "line 2"}, {"\n\ncast 1 0 2\n", "line 3"},
               {"jump 3\n", "line 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)palvex_battle::ParseTDInputs(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace battle_test
