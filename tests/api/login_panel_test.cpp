// The guest-login panel from its authored content, pressed through the real ray cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/login/login_panel.h"
#include "api/startup/addresses.h"
#include "content/api/api_content.h"
#include "engine/content/assets.h"
#include "engine/core/time.h"
#include "gamedata/managers/auth_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {
namespace {

using Palvex::Login::LoginPanel;

// Each test gets a freshly instantiated panel, and the values its completion event raises are
// collected in order.
class LoginPanelTest : public ApiFixture {
 protected:
  // The content must be registered before the prefab is looked up by address, and the listener is
  // attached before the first frame so that no early event is missed.
  LoginPanelTest() {
    content::RegisterApiContent();
    engine::Canvas* canvas = ScreenCanvas();
    engine::GameObject* root =
        engine::Instantiate(engine::AssetCatalog::FindPrefab(content::kLoginPanelAddress), canvas->transform());
    panel = root->GetComponent<LoginPanel>();
    panel->OnLoginCompletedEvent.Add([this](bool completed) { events.push_back(completed); });
    harness.RunFrames(1);  // the panel's first frame
  }

  LoginPanel* panel = nullptr;
  std::vector<bool> events;
};

TEST_F(LoginPanelTest, TheContentCarriesBothButtons) {
  EXPECT_TRUE(panel->guestBtn);
  EXPECT_TRUE(panel->socialBtn);
}

TEST_F(LoginPanelTest, AGuestWithoutATokenIsRegisteredAndTheEventRaised) {
  struct Case {
    const char* name;
    Answer answer;
    std::vector<bool> events;
    std::string token;
  };
  const std::vector<Case> cases = {
      {"500", Answer::Json(500, "{}"), {}, ""},
      {"200", Answer::Json(200, R"({"token":"guest-1"})"), {true}, "guest-1"},
  };
  // Both cases click the same panel, so their order matters: the 500 leaves the token empty and
  // the next click registers again. With the 200 first, a token would be held and the second click
  // would send nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    server.ClearRequests();
    server.Route("POST", "account/register_user", c.answer);
    input.Click(panel->guestBtn.get());
    // Waits for the request itself before settling; otherwise an empty event list could just mean
    // that the click had not been handled yet.
    ASSERT_TRUE(harness.RunUntil([&] { return !Sent("POST", "account/register_user").empty(); }, 5));
    Settle();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(Data()->AuthMng.Auth.Token, c.token);
    ClosePopups();
    harness.Advance(0.5);  // past the button's click lock
  }
}

TEST_F(LoginPanelTest, AGuestWithATokenSendsNothingButTheBlockerStillShows) {
  HoldToken("held");
  input.Click(panel->guestBtn.get());
  ASSERT_TRUE(harness.RunUntil([] { return Blocker()->RequestShowCount() == 1; }, 1));
  // The two advances bracket the 0.6 s limit: at about 0.55 s the blocker is still up, at about
  // 0.65 s it is down.
  harness.Advance(0.55);
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  harness.Advance(0.1);
  EXPECT_EQ(Blocker()->RequestShowCount(), 0);  // lowered after 0.6 s
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Data()->AuthMng.Auth.Token, "held");
}

TEST_F(LoginPanelTest, TheGamesVisibilitySetsTheTimeScale) {
  panel->OnGameVisibilityChanged(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Showing the game again also puts the time scale back to 1, so the test does not leave time
  // stopped.
  panel->OnGameVisibilityChanged(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace api_test
