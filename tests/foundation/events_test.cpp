/*
 * Tests events, observers and the log, and above all what happens when a list of callbacks
 * changes, or a target dies, around a walk over it. The three list types differ there: KordanEvent
 * finishes with the list it started with, the generic ObserverManager raises an error, and the
 * resource ObserverManager goes on with the changed list. Free functions report through gCalls,
 * which the event fixture points at its own vector, while the other listeners keep their own
 * records. The log test compares the entries collected by the harness.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/test/harness.h"
#include "foundation/common/exceptions.h"
#include "foundation/events/kordan_event.h"
#include "foundation/events/kordan_log.h"
#include "foundation/events/observers.h"

namespace {

using Kordan::Event::Callback;
using Kordan::Event::KordanEvent;

// ------------------------------------------------------------------------------------------------
// KordanEvent

std::vector<std::string>* gCalls = nullptr;
// A plain function has no state to capture, so it reports through gCalls. It may be called only
// while a KordanEventTest is running, since the pointer is null otherwise.
void FreeA() { gCalls->push_back("A"); }
void FreeB() { gCalls->push_back("B"); }

struct Counter {
  int hits = 0;
  int sum = 0;
  void Hit() { ++hits; }
  void Add(int32_t a, int32_t b) { sum += a + b; }
};

class KordanEventTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(KordanEventTest, AddRemoveAndInvokeFollowDelegateRules) {
  KordanEvent<> e;
  e.Invoke();  // no listeners: nothing happens

  e.AddListener(FreeA);
  e.AddListener(FreeB);
  e.AddListener(FreeA);
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));

  calls.clear();
  // From A, B, A this leaves A, B; taking the first occurrence instead would leave B, A, so the
  // order expected below tells the two apart.
  e.RemoveListener(FreeA);  // the last occurrence goes from the call list
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

  calls.clear();
  e.RemoveListener(Callback<>([] {}));  // never added: nothing changes
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

  calls.clear();
  e.AddListener(FreeB);
  e.RemoveAllListeners();
  e.Invoke();
  EXPECT_TRUE(calls.empty());
}

TEST_F(KordanEventTest, MemberAndLambdaCallbacksCompareLikeDelegates) {
  Counter c, other;
  KordanEvent<> e;
  e.AddListener(Callback<>(&c, &Counter::Hit));
  e.AddListener(Callback<>(&other, &Counter::Hit));
  Callback<> lambda([&] { ++c.hits; });
  e.AddListener(lambda);
  e.Invoke();
  EXPECT_EQ(c.hits, 2);
  EXPECT_EQ(other.hits, 1);

  e.RemoveListener(Callback<>(&c, &Counter::Hit));  // a fresh pair equals the one added
  e.RemoveListener(Callback<>([&] { ++c.hits; }));  // a different lambda is another callback
  e.Invoke();
  // Only the stored lambda still reaches c, so 2 + 1 = 3. Had the fresh pair failed to match, this
  // would be 4; had the look-alike lambda matched, it would be 2.
  EXPECT_EQ(c.hits, 3);
  EXPECT_EQ(other.hits, 2);

  e.RemoveListener(lambda);  // its copy removes it
  e.Invoke();
  EXPECT_EQ(c.hits, 3);
  EXPECT_EQ(other.hits, 3);

  KordanEvent<int32_t, int32_t> two;
  two.AddListener(Callback<int32_t, int32_t>(&c, &Counter::Add));
  two.Invoke(2, 5);
  EXPECT_EQ(c.sum, 7);
}

TEST_F(KordanEventTest, ChangesDuringInvokeApplyFromTheNextInvoke) {
  KordanEvent<int32_t> e;
  // Declared empty and filled below, because the lambda captures it by reference and must name the
  // very callback it is stored in to remove itself.
  Callback<int32_t> self;
  Callback<int32_t> late([&](int32_t v) { calls.push_back("late" + std::to_string(v)); });
  self = Callback<int32_t>([&](int32_t v) {
    calls.push_back("self" + std::to_string(v));
    e.RemoveListener(self);
    e.AddListener(late);
  });
  e.AddListener(self);
  e.AddListener([&](int32_t v) { calls.push_back("second" + std::to_string(v)); });
  // The first Invoke walks self, second: self takes itself out and adds late, yet second still
  // runs and late waits. The second Invoke walks second, late.
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "second1", "second2", "late2"}));
}

// The error passes out of Invoke to the caller, so A has run and B, added after the throwing
// lambda, has not.
TEST_F(KordanEventTest, ErrorInACallbackStopsTheRest) {
  KordanEvent<> e;
  e.AddListener(FreeA);
  e.AddListener([] { throw std::runtime_error("boom"); });
  e.AddListener(FreeB);
  EXPECT_THROW(e.Invoke(), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

struct HpBar : engine::Component {
  int hits = 0;
  void OnHit() { ++hits; }
};

TEST_F(KordanEventTest, MemberCallbackOfADestroyedComponentIsSkipped) {
  engine::test::Harness harness;
  auto* bar = engine::GameObject::Create("bar")->AddComponent<HpBar>();
  KordanEvent<> e;
  e.AddListener(Callback<>(bar, &HpBar::OnHit));
  e.AddListener(FreeA);
  e.Invoke();
  EXPECT_EQ(bar->hits, 1);
  engine::Destroy(bar->gameObject());
  harness.Frame();  // destroyed and freed
  // bar now points at freed memory, so the test must not read bar->hits again. The second A in
  // calls shows that Invoke went past the dead entry to the next one.
  EXPECT_NO_THROW(e.Invoke());
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
}

// ------------------------------------------------------------------------------------------------
// Generic observer

namespace go = Kordan::GenericObserver;

struct ScoreData : go::ObserverData {
  int32_t score = 0;
};

class IScoreListener : public go::IObserverListener<ScoreData> {};

struct ScoreListener : IScoreListener {
  int32_t minimum = 0;
  std::vector<int32_t> got;
  // Runs after the score is recorded, so a listener that changes the list still shows the score it
  // was given.
  std::function<void()> duringUpdate;
  // The manager asks this before OnUpdate, and the bound is inclusive. With a minimum of 10, a
  // score of 5 is held back and 12 goes through.
  bool Predicate(const ScoreData& d) override { return d.score >= minimum; }
  void OnUpdate(const ScoreData& d) override {
    got.push_back(d.score);
    if (duringUpdate) duringUpdate();
  }
};

using ScoreManager = go::ObserverManager<IScoreListener, ScoreData>;

class GenericObserverTest : public ::testing::Test {
 protected:
  // The manager is one shared instance, given plain pointers to listeners that live on a test's
  // stack. Resetting on both sides keeps one test's dead listeners out of the next.
  void SetUp() override { ScoreManager::ResetInstanceForTesting(); }
  void TearDown() override { ScoreManager::ResetInstanceForTesting(); }
  static ScoreData Score(int32_t s) {
    ScoreData d;
    d.score = s;
    return d;
  }
};

TEST_F(GenericObserverTest, AttachOnceFilterByPredicateDetach) {
  ScoreManager* m = ScoreManager::Instance();
  EXPECT_EQ(ScoreManager::Instance(), m);
  ScoreListener low, high;
  high.minimum = 10;
  m->Attach(&low);
  m->Attach(&high);
  m->Attach(&low);  // already there
  EXPECT_EQ(m->Count(), 2);

  m->Notify(Score(5));
  m->Notify(Score(12));
  EXPECT_EQ(low.got, (std::vector<int32_t>{5, 12}));
  EXPECT_EQ(high.got, (std::vector<int32_t>{12}));

  m->Detach(&low);
  m->Detach(&low);  // not there: nothing
  m->Notify(Score(20));
  EXPECT_EQ(low.got, (std::vector<int32_t>{5, 12}));
  EXPECT_EQ(high.got, (std::vector<int32_t>{12, 20}));
}

TEST_F(GenericObserverTest, ChangingTheListDuringNotifyRaisesCollectionModified) {
  ScoreManager* m = ScoreManager::Instance();
  struct Case {
    const char* name;
    bool attach;     // attach a newcomer (else detach self)
    bool changerIsLast;
  };
  for (const Case& c : {Case{"attach from first", true, false}, Case{"detach self from first", false, false},
                        Case{"detach self from last", false, true}}) {
    SCOPED_TRACE(c.name);
    // The previous round's a and b are gone but may still be attached, so the instance is reset
    // and m fetched again before new listeners go in.
    ScoreManager::ResetInstanceForTesting();
    m = ScoreManager::Instance();
    ScoreListener a, b, newcomer;
    ScoreListener& changer = c.changerIsLast ? b : a;
    changer.duringUpdate = [&] {
      if (c.attach) {
        m->Attach(&newcomer);
      } else {
        m->Detach(&changer);
      }
    };
    m->Attach(&a);
    m->Attach(&b);
    try {
      m->Notify(Score(1));
      ADD_FAILURE() << "no error";
    } catch (const engine::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
    }
    // When a makes the change, b is not reached and has 0 scores. When b, the last, makes it, b
    // already holds its score, and the error still comes although nobody is left to tell.
    EXPECT_EQ(b.got.size(), c.changerIsLast ? 1u : 0u);  // the walk stopped at the change
    EXPECT_TRUE(newcomer.got.empty());
  }
}

// ------------------------------------------------------------------------------------------------
// Resource-change observers

using Palvex::GameData::Data::Resource;
namespace obs = Palvex::GUI::Common::Observer;

struct ResourceBar : obs::IResourceChangeObserver {
  std::vector<int32_t> amounts;
  std::function<void()> during;
  void OnResourcesChange(const std::vector<Resource>& r) override {
    amounts.push_back(r.empty() ? 0 : r.front().Amount);
    if (during) during();
  }
};

struct ResourceWidget : engine::Component, obs::IResourceChangeObserver {
  int told = 0;
  void OnResourcesChange(const std::vector<Resource>&) override { ++told; }
};

TEST(ResourceObservers, DuplicatesNewcomersAndRemoval) {
  obs::ObserverManager m;
  ResourceBar bar, header, newcomer;
  m.AddResourcesChangeObserver(&bar);
  m.AddResourcesChangeObserver(&bar);  // told twice
  m.AddResourcesChangeObserver(&header);
  bool added = false;
  header.during = [&] {
    if (added) return;
    added = true;
    m.AddResourcesChangeObserver(&newcomer);  // told in this same pass
  };
  // The pass runs bar, bar, header, newcomer: header adds newcomer while the walk is under way,
  // and the walk goes on to the new end of the list.
  m.NotifyResourcesChangeObservers({Resource{2, 0, -150}});
  EXPECT_EQ(bar.amounts, (std::vector<int32_t>{-150, -150}));
  EXPECT_EQ(header.amounts, (std::vector<int32_t>{-150}));
  EXPECT_EQ(newcomer.amounts, (std::vector<int32_t>{-150}));

  m.RemoveResourcesChangeObserver(&bar);  // first occurrence only
  m.RemoveResourcesChangeObserver(&bar);
  m.RemoveResourcesChangeObserver(&bar);  // not there any more: nothing
  m.NotifyResourcesChangeObservers({Resource{1, 0, 30}});
  // Still the two entries of the first pass: both registrations went with the first two removals,
  // which leaves header and newcomer.
  EXPECT_EQ(bar.amounts.size(), 2u);
  EXPECT_EQ(header.amounts.back(), 30);

  m.RemoveAllObserver();
  EXPECT_EQ(m.Count(), 0);
  m.NotifyResourcesChangeObservers({Resource{1, 0, 1}});
  EXPECT_EQ(header.amounts.size(), 2u);
}

TEST(ResourceObservers, DestroyedWidgetIsSkipped) {
  engine::test::Harness harness;
  obs::ObserverManager m;
  auto* widget = engine::GameObject::Create("stats")->AddComponent<ResourceWidget>();
  ResourceBar bar;
  m.AddResourcesChangeObserver(widget);
  m.AddResourcesChangeObserver(&bar);
  m.NotifyResourcesChangeObservers({});
  EXPECT_EQ(widget->told, 1);
  engine::Destroy(widget->gameObject());
  harness.Frame();
  m.NotifyResourcesChangeObservers({});
  // One entry for each pass, so the second went past the destroyed widget and still told bar. The
  // widget itself is gone by then and must not be read.
  EXPECT_EQ(bar.amounts.size(), 2u);
}

// ------------------------------------------------------------------------------------------------
// KordanLog

TEST(KordanLog, PrefixesAndLevels) {
  engine::test::Harness harness;
  using Kordan::Common::KordanLog;
  KordanLog::Info("loaded");
  KordanLog::InfoWithPrefix("step 3");
  KordanLog::Warning("");
  KordanLog::Error("no table");
  KordanLog::Exception(Palvex::GUI::Common::Exceptions::NotHaveMonsterException());

  struct Expected {
    engine::LogType type;
    std::string message;
  };
  const std::vector<Expected> expected = {
      {engine::LogType::Log, "Info : loaded"},
      {engine::LogType::Log, "Palvex Debug Info : step 3"},
      {engine::LogType::Warning, "Warning : "},
      {engine::LogType::Error, "Error : no table"},
      {engine::LogType::Exception,
       "NotHaveMonsterException: Exception of type 'Palvex.GUI.Common.Exceptions.NotHaveMonsterException' was thrown."},
  };
  // An ASSERT, so that the loop below cannot index past the end of the collected entries when one
  // is lacking.
  ASSERT_EQ(harness.logs().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(harness.logs()[i].type, expected[i].type) << i;
    EXPECT_EQ(harness.logs()[i].message, expected[i].message) << i;
  }
}

}  // namespace
