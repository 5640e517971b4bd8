// The tutorial engine: the start rules, the queue and its states, recording and completing, and
// what survives a restart. Presenters here are fakes that open nothing and close when told.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tutorial/tutorial_showing.h"
#include "rules_fixture.h"
#include "tutorial_fixture.h"

namespace gamedata_test {
namespace {

using Palvex::GameData::Data::BossCastleProgress;
using Palvex::GameData::Data::Chapter;
using Palvex::GameData::Data::DailyReward;
using Palvex::GameData::Data::OwnedChest;
using Palvex::GameData::Data::OwnedChestData;
using Palvex::GUI::Common::Tutorials::BaseTutorialStepShowing;

// Runs `f`, which must raise the engine error with that message.
template <class F>
void ExpectError(F&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no error; expected: " << message;
  } catch (const engine::Exception& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// What happened, in order: "show 2", "destroy 1", "completed 1".
using Journal = std::vector<std::string>;

class FakeStep : public BaseTutorialStepShowing {
 public:
  FakeStep(int32_t tutorialId, int32_t stepId, Journal& journal)
      : BaseTutorialStepShowing(tutorialId, stepId), journal(journal) {}
  Kordan::Popup::PopupUICtrl* Show() override {
    ++shows;
    journal.push_back("show " + std::to_string(stepId));
    return nullptr;
  }
  // The player did the step: the overlay closes and reports.
  void Close() { ClosePopupAndReport(nullptr); }

  int shows = 0;
  Journal& journal;
};

class TutorialEngineTest : public TutorialTest {
 public:
  void SetUp() override {
    TutorialTest::SetUp();
    Tutorials().OnTutorialCompleted.Add([this](int32_t id) { journal.push_back("completed " + std::to_string(id)); });
  }

  // Queues a step with a fake presenter (remembered by step id) and a destroy action that writes
  // to the journal.
  void Queue(int stepId) {
    Tutorials().AddStepToQueue(
        stepId,
        [this](int32_t t, int32_t s) {
          auto step = std::make_shared<FakeStep>(t, s, journal);
          made[s] = step;
          return step;
        },
        {},
        [this](int32_t, int32_t s, Kordan::Popup::PopupUICtrl*) { journal.push_back("destroy " + std::to_string(s)); });
  }
  void Close(int stepId) { made.at(stepId)->Close(); }

  std::optional<int> CurrentStep() const {
    const auto& p = Tutorials().TutorialInProgress;
    if (!p || !p->CurrentStep()) return std::nullopt;
    return p->CurrentStepId();
  }
  std::vector<int32_t> StepsCompleted() const {
    const auto& p = Tutorials().TutorialInProgress;
    return p ? p->StepsCompleted() : std::vector<int32_t>{};
  }
  int InProgress() const { return Tutorials().TutorialInProgress ? Tutorials().TutorialInProgress->TutorialId() : 0; }
  bool StepRecorded(int tutorialId, int stepId) const {
    for (const auto& s : Tutorials().TutorialData.at(tutorialId).Steps) {
      if (s.Id == stepId) return s.IsCompleted;
    }
    return false;
  }

  Journal journal;
  std::map<int, std::shared_ptr<FakeStep>> made;
};

// --- Start and the first check ---

TEST_F(TutorialEngineTest, AFreshInstallHasEveryTutorialOpenAndNoFileUntilAStepIsRecorded) {
  ASSERT_EQ(Tutorials().TutorialData.Count(), 20);
  for (int t = 1; t <= 20; ++t) {
    const auto& data = Tutorials().TutorialData.at(t);
    EXPECT_FALSE(data.IsCompleted);
    ASSERT_EQ(data.Steps.size(), static_cast<size_t>(LastStep(t) - FirstStep(t) + 1)) << t;
    EXPECT_EQ(data.Steps.front().Id, FirstStep(t));
  }
  EXPECT_TRUE(CacheFiles().empty());

  Queue(1);
  EXPECT_TRUE(CacheFiles().empty());  // shown, not yet recorded
  Close(1);
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"Tutorial.json.bytes"});
  EXPECT_NE(TutorialFile().find(
                R"({"Id":1,"IsCompleted":false,"Steps":[{"Id":1,"IsCompleted":true},{"Id":2,"IsCompleted":false})"),
            std::string::npos);
}

TEST_F(TutorialEngineTest, WhichStepsMayStart) {
  struct Case {
    const char* name;
    std::function<void(TutorialEngineTest&)> arrange;
    int stepId;
    bool valid;
  };
  const auto steps1 = [](TutorialEngineTest & t) -> auto& { return t.Tutorials().TutorialData.at(1).Steps; };
  const Case cases[] = {
      {"the first step of an open tutorial whose rule allows", [](auto&) {}, 1, true},
      {"its second step", [](auto&) {}, 2, false},
      {"a completed tutorial", [](auto& t) { t.Tutorials().TutorialData.at(1).IsCompleted = true; }, 1, false},
      {"a tutorial whose persisted step list is empty", [&](auto& t) { steps1(t).clear(); }, 1, false},
      // The persisted list, not the table, says which step comes first.
      {"a persisted list that starts at the table's second step", [&](auto& t) { steps1(t).erase(steps1(t).begin()); },
       2, true},
      {"with tutorial 3 in progress, a step of tutorial 4", [](auto& t) { t.Queue(17); }, 24, false},
      {"with tutorial 3 in progress, a later step of it", [](auto& t) { t.Queue(17); }, 20, true},
      {"with tutorial 3 in progress, its step on screen", [](auto& t) { t.Queue(17); }, 17, true},
      {"with tutorial 3 in progress, a step of it already done",
       [](auto& t) {
         t.Queue(17);
         t.Close(17);
       },
       17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    EXPECT_EQ(Tutorials().CheckStepIsValid(c.stepId), c.valid);
    Tutorials().Reset();
    Tutorials().RemoveDiskCache();
    harness_.Await(Tutorials().LoadCacheFromDisk());
  }
  EXPECT_THROW(Tutorials().CheckStepIsValid(116), engine::KeyNotFoundException);
}

// The state of the player that the start rules read.
struct World {
  int level = 1;
  std::map<int, int> stars;             // chapter id: stars
  std::set<int> completed;              // tutorials already completed
  std::optional<bool> firstDayClaimed;  // none: no daily rewards known yet
  bool gem = false;
  int chests = 0;
  int lastChallengeId = 0;
  BossCastleProgress boss{};
};

enum class Outcome { Valid, NotValid, Forced };

struct RuleCase {
  int tutorialId;
  World world;
  Outcome outcome;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << "tutorial " << c.tutorialId; }

class StartRuleTest : public TutorialEngineTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void Apply(const World& w) {
    Root().PlayerManager.PlayerInfo.Level = w.level;
    std::vector<Chapter> chapters;
    for (const auto& [id, star] : w.stars) chapters.emplace_back(id, 1, 1, star, id - 1, id + 1, true);
    Root().TDBattleManager.SetChapters(chapters);
    for (int t : w.completed) Tutorials().TutorialData.at(t).IsCompleted = true;
    if (w.firstDayClaimed)
      Root().DailyRewardMng.DailyRewards = {DailyReward{1, *w.firstDayClaimed, {}}, DailyReward{2, false, {}}};
    if (w.gem) Root().ResourceMng.ChangeOwnedResouce({13, 1, 1});
    Root().ResourceMng.OwnedChestData =
        std::make_shared<OwnedChestData>(std::vector<OwnedChest>(static_cast<size_t>(w.chests)));
    Root().VSBattleManager.Challenge.LastChallengeId = w.lastChallengeId;
    Root().VSBattleManager.BossCastle.Progress = w.boss;
  }
};

TEST_P(StartRuleTest, TheFirstStepIsValidNotValidOrCompletesTheTutorial) {
  const RuleCase& c = GetParam();
  Apply(c.world);
  const bool wasCompleted = c.world.completed.count(c.tutorialId) > 0;
  ASSERT_FALSE(wasCompleted);
  EXPECT_EQ(Tutorials().CheckStepIsValid(FirstStep(c.tutorialId)), c.outcome == Outcome::Valid);
  const bool forced = c.outcome == Outcome::Forced;
  EXPECT_EQ(Tutorials().CheckTutorialIsCompleted(c.tutorialId), forced);
  EXPECT_FALSE(Tutorials().IsInProgress());
  // A forced completion is saved at once; otherwise nothing is written.
  EXPECT_EQ(
      TutorialFile().find(R"({"Id":)" + std::to_string(c.tutorialId) + R"(,"IsCompleted":true)") != std::string::npos,
      forced);
}

World Lv(int level) { return World{.level = level}; }
World With(World w, std::map<int, int> stars, std::set<int> completed = {}) {
  w.stars = std::move(stars);
  w.completed = std::move(completed);
  return w;
}

using O = Outcome;
INSTANTIATE_TEST_SUITE_P(
    EveryTutorial, StartRuleTest,
    ::testing::Values(
        // 1: level 1 and chapter 1 unplayed; over once chapter 1 has a star.
        RuleCase{1, Lv(1), O::Valid}, RuleCase{1, Lv(2), O::NotValid}, RuleCase{1, With(Lv(1), {{1, 1}}), O::Forced},
        RuleCase{1, With(Lv(5), {{1, 3}}), O::Forced},
        // 2 to 9: after the tutorial before, the chapter before won and this chapter unplayed.
        RuleCase{2, With(Lv(2), {{1, 1}}, {1}), O::Valid}, RuleCase{2, With(Lv(2), {{1, 1}}), O::NotValid},
        RuleCase{2, With(Lv(2), {}, {1}), O::NotValid}, RuleCase{2, With(Lv(2), {{2, 1}}), O::Forced},
        RuleCase{3, With(Lv(2), {{1, 1}}, {2}), O::Valid}, RuleCase{3, With(Lv(2), {{1, 1}}), O::NotValid},
        RuleCase{3, With(Lv(2), {{2, 2}}), O::Forced}, RuleCase{4, With(Lv(3), {{2, 1}}, {3}), O::Valid},
        RuleCase{4, With(Lv(3), {}, {3}), O::NotValid}, RuleCase{4, With(Lv(3), {{3, 1}}), O::Forced},
        RuleCase{5, With(Lv(3), {{2, 1}}, {4}), O::Valid}, RuleCase{5, With(Lv(3), {{3, 1}}, {4}), O::Forced},
        RuleCase{6, With(Lv(4), {{3, 1}}, {5}), O::Valid}, RuleCase{6, With(Lv(4), {{3, 1}}), O::NotValid},
        RuleCase{6, With(Lv(4), {{4, 1}}), O::Forced}, RuleCase{7, With(Lv(4), {}, {6}), O::Valid},
        RuleCase{7, Lv(4), O::NotValid}, RuleCase{7, With(Lv(4), {{4, 1}}), O::Forced},
        RuleCase{8, With(Lv(5), {{4, 1}}, {7}), O::Valid}, RuleCase{8, With(Lv(5), {{4, 0}}, {7}), O::NotValid},
        RuleCase{8, With(Lv(5), {{5, 1}}), O::Forced}, RuleCase{9, With(Lv(5), {}, {8}), O::Valid},
        RuleCase{9, With(Lv(5), {{5, 1}}, {8}), O::Forced},
        // 10: once chapter 5 has a star; over from level 31.
        RuleCase{10, With(Lv(30), {{5, 1}}), O::Valid}, RuleCase{10, Lv(30), O::NotValid},
        RuleCase{10, With(Lv(31), {{5, 1}}), O::Forced}, RuleCase{10, Lv(31), O::Forced},
        // 11: never runs.
        RuleCase{11, Lv(1), O::Forced}, RuleCase{11, With(Lv(20), {{5, 3}}), O::Forced},
        // 12: chapter 8 won and chapter 9 unplayed; over once chapter 9 has a star.
        RuleCase{12, With(Lv(8), {{8, 1}}), O::Valid}, RuleCase{12, Lv(8), O::NotValid},
        RuleCase{12, With(Lv(8), {{9, 1}}), O::Forced},
        // 13: the daily reward unlocked (level 2) and day 1 not claimed; over once it is claimed.
        RuleCase{13, World{.level = 2, .firstDayClaimed = false}, O::Valid},
        RuleCase{13, World{.level = 1, .firstDayClaimed = false}, O::NotValid},
        RuleCase{13, World{.level = 1, .firstDayClaimed = true}, O::Forced},
        RuleCase{13, World{.level = 36, .firstDayClaimed = false}, O::Forced},
        RuleCase{13, World{.level = 2}, O::NotValid},
        // 14: the mechanic unlocked (level 8) with a gem owned and a combination possible.
        RuleCase{14, World{.level = 8}, O::NotValid}, RuleCase{14, World{.level = 7, .gem = true}, O::NotValid},
        RuleCase{14, World{.level = 36, .gem = true}, O::Forced},
        // 15: the loot fight unlocked (level 6).
        RuleCase{15, Lv(6), O::Valid}, RuleCase{15, Lv(5), O::NotValid}, RuleCase{15, Lv(36), O::Forced},
        // 16: after the loot fight, with a chest owned.
        RuleCase{16, World{.level = 6, .completed = {15}, .chests = 1}, O::Valid},
        RuleCase{16, World{.level = 6, .completed = {15}}, O::NotValid},
        RuleCase{16, World{.level = 6, .chests = 2}, O::NotValid}, RuleCase{16, Lv(36), O::Forced},
        // 17: the challenge unlocked (level 4); over past the first challenge or from level 36.
        RuleCase{17, Lv(4), O::Valid}, RuleCase{17, Lv(3), O::NotValid},
        RuleCase{17, World{.level = 4, .lastChallengeId = 1}, O::Valid},
        RuleCase{17, World{.level = 3, .lastChallengeId = 2}, O::Forced}, RuleCase{17, Lv(36), O::Forced},
        // 18: the boss castle unlocked (level 10) while the first boss is untouched.
        RuleCase{18, World{.level = 10, .boss = {1, 100, 1}}, O::Valid},
        RuleCase{18, World{.level = 10, .boss = {1, 99, 1}}, O::Forced}, RuleCase{18, World{.level = 10}, O::Valid},
        RuleCase{18, World{.level = 9, .boss = {1, 100, 1}}, O::NotValid},
        RuleCase{18, World{.level = 1, .boss = {2, 100, 2}}, O::Forced}, RuleCase{18, Lv(36), O::Forced},
        // 19: the challenge unlocked; over once chapter 20 has a star or from level 31.
        RuleCase{19, Lv(4), O::Valid}, RuleCase{19, Lv(3), O::NotValid},
        RuleCase{19, With(Lv(4), {{20, 1}}), O::Forced}, RuleCase{19, Lv(31), O::Forced},
        // 20: valid whatever chapter 5's stars (the rule's condition always holds); over once
        // chapter 10 has a star or from level 31.
        RuleCase{20, Lv(1), O::Valid}, RuleCase{20, With(Lv(12), {{5, 3}}), O::Valid},
        RuleCase{20, With(Lv(12), {{10, 1}}), O::Forced}, RuleCase{20, Lv(31), O::Forced}));

// Tutorial 14 also asks the mechanic notice, over the rules' gear (rules_fixture.h): three free
// Good swords combine into a Rare one for 299 Gold (299.99 cut).
class CombineGearRuleTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    ProvideTutorialTables();  // with the mechanic opening at level 8
    LoadTables();
    harness_.Await(Root().TutorialManager.LoadDatabaseData());
    harness_.Await(Root().TutorialManager.LoadCacheFromDisk());
    Root().CheckNCreateFolders();
  }
};

TEST_F(CombineGearRuleTest, TheTutorialStartsOnlyWhenAGearCombinationCanBeDone) {
  using Resource = Palvex::GameData::Data::Resource;
  const Resource gold{2, 0, 299};
  const Resource gem{13, 1, 1};
  const auto swords = [](int n) {
    std::vector<std::shared_ptr<Palvex::GameData::Data::OwnedGear>> gears;
    for (int i = 1; i <= n; ++i) gears.push_back(NewGear(i, 1, 1, 2));
    return gears;
  };
  struct Case {
    const char* name;
    int level;
    std::vector<Resource> held;
    int swordCount;
    bool valid;
  };
  const Case cases[] = {
      {"a gem and a combination", 8, {gold, gem}, 3, true},     {"no combination", 8, {gold, gem}, 2, false},
      {"not the Gold for it", 8, {{2, 0, 298}, gem}, 3, false}, {"no gem", 8, {gold}, 3, false},
      {"the mechanic still locked", 7, {gold, gem}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Root().PlayerManager.PlayerInfo.Level = c.level;
    Resources().SetOwnedResources(c.held);
    Resources().SetOwnedGears(swords(c.swordCount));
    EXPECT_EQ(Root().TutorialManager.CheckStepIsValid(FirstStep(14)), c.valid);
    EXPECT_FALSE(Root().TutorialManager.CheckTutorialIsCompleted(14));
  }
}

// --- The queue ---

TEST_F(TutorialEngineTest, OneStepIsShownAtATimeOldestFirst) {
  Queue(1);
  EXPECT_EQ(InProgress(), 1);
  EXPECT_EQ(CurrentStep(), 1);
  // Two steps queued while the first shows: their presenters are built now, shown later.
  Queue(2);
  Queue(3);
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(journal, (Journal{"show 1"}));
  EXPECT_EQ(Tutorials().StepInQueues.size(), 2u);

  Close(1);
  // The destroy action of a step runs after the next step is on screen.
  EXPECT_EQ(journal, (Journal{"show 1", "show 2", "destroy 1"}));
  EXPECT_EQ(CurrentStep(), 2);
  Close(2);
  EXPECT_EQ(journal, (Journal{"show 1", "show 2", "destroy 1", "show 3", "destroy 2"}));
  Close(3);
  // Nothing waits: between two steps of the tutorial in progress.
  EXPECT_EQ(InProgress(), 1);
  EXPECT_EQ(CurrentStep(), std::nullopt);
  EXPECT_EQ(StepsCompleted(), (std::vector<int32_t>{1, 2, 3}));
  for (int s : {1, 2, 3}) EXPECT_TRUE(StepRecorded(1, s));
  EXPECT_FALSE(StepRecorded(1, 4));
  EXPECT_EQ(made.at(1)->shows + made.at(2)->shows + made.at(3)->shows, 3);

  // Between steps, the next step of the same tutorial shows at once.
  Queue(5);
  EXPECT_EQ(CurrentStep(), 5);
  EXPECT_EQ(journal.back(), "show 5");
}

TEST_F(TutorialEngineTest, AStepOfAnotherTutorialBetweenStepsIsRefusedAndDropped) {
  Queue(1);
  Close(1);
  ExpectError([&] { Queue(11); }, "tutorial in progress diffirent tutorial in dequeue");
  EXPECT_EQ(made.at(11)->shows, 0);
  EXPECT_TRUE(Tutorials().StepInQueues.empty());
  EXPECT_EQ(InProgress(), 1);
  EXPECT_EQ(CurrentStep(), std::nullopt);
}

TEST_F(TutorialEngineTest, TheLastStepEndsTheTutorialAndTheNextQueuedStepStartsItsOwn) {
  // Tutorial 10 has three steps, 64 to 66; its last one is its key step.
  Queue(64);
  Close(64);
  Queue(65);
  Close(65);
  Queue(66);
  Queue(67);  // waits: tutorial 11's first step
  Close(66);
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(10));
  EXPECT_EQ(journal, (Journal{"show 64", "destroy 64", "show 65", "destroy 65", "show 66", "completed 10", "show 67",
                              "destroy 66"}));
  EXPECT_EQ(InProgress(), 11);
  EXPECT_EQ(CurrentStep(), 67);
  EXPECT_TRUE(StepsCompleted().empty());

  // The last step with nothing waiting: idle, the completion raised once.
  Tutorials().Reset();
  journal.clear();
  Queue(72);
  Close(72);
  Queue(73);
  Close(73);
  EXPECT_FALSE(Tutorials().IsInProgress());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "completed 12"), 1);
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(12));
}

TEST_F(TutorialEngineTest, TheLastKeyStepCompletesForGoodWhileTheRestStillShows) {
  // Tutorial 2: steps 11 to 16, the key step 13.
  for (int s : {11, 12, 13}) {
    Queue(s);
    Close(s);
  }
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(2));
  EXPECT_NE(TutorialFile().find(R"({"Id":2,"IsCompleted":true)"), std::string::npos);
  EXPECT_EQ(InProgress(), 2);
  EXPECT_TRUE(Tutorials().CheckStepIsValid(14));
  Queue(14);
  EXPECT_EQ(CurrentStep(), 14);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "completed 2"), 0);

  // A restart: the tutorial in progress is gone, the completion stays.
  harness_.Await(Tutorials().LoadCacheFromDisk());
  Tutorials().Reset();
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(2));
  EXPECT_FALSE(Tutorials().CheckStepIsValid(11));
  // Before its key step a tutorial begins again from its first step.
  Queue(1);
  Close(1);
  Tutorials().Reset();
  harness_.Await(Tutorials().LoadCacheFromDisk());
  EXPECT_FALSE(Tutorials().CheckTutorialIsCompleted(1));
  EXPECT_TRUE(StepRecorded(1, 1));
  EXPECT_TRUE(Tutorials().CheckStepIsValid(1));
  EXPECT_FALSE(Tutorials().CheckStepIsValid(2));
}

TEST_F(TutorialEngineTest, ForcedCompletionAndResetLeaveTheEngineIdle) {
  Queue(1);
  Queue(2);
  Tutorials().ForceSetTutorialCompleted(1);
  EXPECT_FALSE(Tutorials().IsInProgress());
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(1));
  EXPECT_EQ(Tutorials().StepInQueues.size(), 1u);  // the queue is kept
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "completed 1"), 0);

  Queue(11);  // idle: the oldest entry shows, under its own tutorial
  EXPECT_EQ(InProgress(), 1);
  EXPECT_EQ(CurrentStep(), 2);
  Tutorials().Reset();
  EXPECT_FALSE(Tutorials().IsInProgress());
  EXPECT_TRUE(Tutorials().StepInQueues.empty());
}

TEST_F(TutorialEngineTest, AnOverlayClosingWithNoTutorialInProgressIsIgnored) {
  Queue(1);
  Tutorials().ForceSetTutorialCompleted(1);
  Close(1);
  EXPECT_TRUE(harness_.HasLog(engine::LogType::Warning, "no tutorial in progress"));
  EXPECT_FALSE(StepRecorded(1, 1));
  EXPECT_FALSE(Tutorials().IsInProgress());
  // The destroy action still runs: it belongs to the screen.
  EXPECT_EQ(journal, (Journal{"show 1", "destroy 1"}));

  Queue(11);
  Tutorials().Reset();
  Close(11);
  EXPECT_FALSE(StepRecorded(2, 11));
}

TEST_F(TutorialEngineTest, AStaleOverlayOfAnotherStepIsRefusedAndTheStepOnScreenStillCompletes) {
  Queue(1);
  Tutorials().ForceSetTutorialCompleted(1);
  Queue(11);  // tutorial 2 starts while step 1's overlay is still open
  ExpectError([&] { Close(1); }, "CurrentStepId = 11. Set StepId = 1");
  EXPECT_EQ(CurrentStep(), 11);
  Close(11);
  EXPECT_EQ(StepsCompleted(), (std::vector<int32_t>{11}));
  EXPECT_TRUE(StepRecorded(2, 11));
}

TEST_F(TutorialEngineTest, AClosedStepFollowedByAnotherTutorialsStepShowsItAndRaises) {
  Queue(1);
  Queue(11);  // waits behind step 1, of another tutorial
  ExpectError(
      [&] { Close(1); },
      "tutorial in progress diffirent tutorial in dequeue. tutorial in dequeue = FightChapter1_ClickLightCampaign");
  EXPECT_EQ(made.at(11)->shows, 1);
  EXPECT_TRUE(StepRecorded(1, 1));
  EXPECT_EQ(CurrentStep(), std::nullopt);
}

TEST_F(TutorialEngineTest, RewindingTrimsTheCompletedStepsOfTheTutorialInProgress) {
  for (int s : {1, 2, 3, 4}) {
    Queue(s);
    Close(s);
  }
  Tutorials().ResetStepCompletedToStep(2);
  EXPECT_EQ(StepsCompleted(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(StepRecorded(1, 4));  // persisted flags stay
  EXPECT_TRUE(Tutorials().CheckStepIsValid(3));
  Tutorials().ResetStepCompletedToStep(7);  // never completed: the list empties
  EXPECT_TRUE(StepsCompleted().empty());
  ExpectError([&] { Tutorials().ResetStepCompletedToStep(11); }, "Not have tut 2 in progress");
}

TEST_F(TutorialEngineTest, QueriesAndErrors) {
  EXPECT_FALSE(Tutorials().CheckHaveTutInProgress());
  EXPECT_FALSE(Tutorials().CheckTutorialProgress_StepIsCurrent(1));
  Queue(1);
  EXPECT_TRUE(Tutorials().CheckTutIsInProgress(1));
  EXPECT_FALSE(Tutorials().CheckTutIsInProgress(2));
  EXPECT_TRUE(Tutorials().CheckTutorialProgress_StepIsCurrent(1));
  EXPECT_FALSE(Tutorials().CheckTutorialProgress_StepsIsCompleted(1));
  Close(1);
  EXPECT_FALSE(Tutorials().CheckTutorialProgress_StepIsCurrent(1));
  EXPECT_TRUE(Tutorials().CheckTutorialProgress_StepsIsCompleted(1));
  EXPECT_THROW(Tutorials().TutorialInProgress->CurrentStepId(), engine::Exception);

  EXPECT_EQ(Tutorials().GetLastTutorialStepIdIsKey(2), 13);
  auto& steps = Tutorials().TutorialData.at(2).Steps;
  steps.erase(steps.begin() + 2);  // the persisted list without its key step
  ExpectError([&] { Tutorials().GetLastTutorialStepIdIsKey(2); }, "Tutorial has not have step key");
  EXPECT_THROW(Tutorials().SetStepCompleted(1, 11), engine::InvalidOperationException);
  EXPECT_THROW(Tutorials().GetDF_TutorialStep(0), engine::KeyNotFoundException);
  EXPECT_THROW(Tutorials().CheckTutorialIsCompleted(21), engine::KeyNotFoundException);
  // Closing from outside with no overlay of that step on screen does nothing.
  Tutorials().ForceCompleteTutorialUIMask(2);
  EXPECT_TRUE(StepsCompleted() == (std::vector<int32_t>{1}));
}

TEST_F(TutorialEngineTest, AStepRecordedWithNoTutorialInProgressCompletesItsOwnTutorial) {
  Tutorials().SetStepCompleted(10, 66);  // tutorial 10's last and key step
  EXPECT_TRUE(Tutorials().CheckTutorialIsCompleted(10));
  EXPECT_EQ(journal, (Journal{"completed 10"}));
  Tutorials().SetStepCompleted(2, 12);  // neither key nor last
  EXPECT_FALSE(Tutorials().CheckTutorialIsCompleted(2));
}

}  // namespace
}  // namespace gamedata_test
