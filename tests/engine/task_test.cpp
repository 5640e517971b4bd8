// Tasks: hot start, main-thread continuations, groups, delays, cancellation, failures.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

struct Tasks : ::testing::Test {
  test::Harness h;
};

Task<int> AddLater(Task<int> a, int b) {
  int v = co_await a;
  co_return v + b;
}

Task<void> FailAfter(double ms, std::string message) {
  co_await Delay(ms);
  throw InvalidOperationException(message);
}

Task<int> ValueAfter(double ms, int v) {
  co_await Delay(ms);
  co_return v;
}

}  // namespace

TEST_F(Tasks, StartsAtOnceAndResumesInlineOnCompletion) {
  int stage = 0;
  TaskCompletionSource<int> tcs;
  auto body = [&stage](Task<int> t) -> Task<int> {
    stage = 1;
    int v = co_await t;
    stage = 2;
    co_return v * 2;
  };
  Task<int> t = body(tcs.GetTask());
  EXPECT_EQ(stage, 1);
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_THROW(t.Result(), InvalidOperationException);
  tcs.SetResult(21);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(t.Result(), 42);
  // A completed task can be awaited again by anyone.
  EXPECT_EQ(h.Await(AddLater(t, 1)), 43);
}

TEST_F(Tasks, CompletionFromAWorkerResumesOnTheMainThread) {
  TaskCompletionSource<int> tcs;
  std::thread::id resumedOn;
  auto body = [&resumedOn](Task<int> t) -> Task<int> {
    int v = co_await t;
    resumedOn = std::this_thread::get_id();
    co_return v;
  };
  Task<int> t = body(tcs.GetTask());
  MainThread::BeginExternalWork();
  std::thread worker([tcs]() mutable {
    tcs.SetResult(7);
    MainThread::EndExternalWork();
  });
  worker.join();
  EXPECT_FALSE(t.IsCompleted());  // posted, not run on the worker
  EXPECT_EQ(h.Await(t), 7);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(Tasks, WhenAllWaitsForEveryTaskAndRaisesTheFirstFailureInListOrder) {
  std::vector<Task<void>> tasks{FailAfter(300, "second"), FailAfter(100, "first-to-fail"), Delay(500)};
  Task<void> all = WhenAll(tasks);
  h.Advance(0.2);
  EXPECT_FALSE(all.IsCompleted());
  h.Advance(0.2);
  EXPECT_FALSE(all.IsCompleted());  // the delay of 500 ms still runs
  h.Advance(0.2);
  ASSERT_TRUE(all.IsFaulted());
  try {
    all.Result();
    FAIL();
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "second");
  }
  std::vector<Task<int>> values{ValueAfter(200, 1), ValueAfter(100, 2)};
  EXPECT_EQ(h.Await(WhenAll(values)), (std::vector<int>{1, 2}));
}

TEST_F(Tasks, WhenAnyGivesTheFirstToComplete) {
  std::vector<Task<int>> tasks{ValueAfter(300, 1), ValueAfter(100, 2), ValueAfter(200, 3)};
  Task<Task<int>> any = WhenAny(tasks);
  Task<int> first = h.Await(any);
  EXPECT_EQ(first.Result(), 2);
  EXPECT_NEAR(Clock::WallSeconds(), 0.1, 0.02);
}

TEST_F(Tasks, DelayFollowsTheWallClockNotTheTimeScale) {
  Task<void> d = Delay(1000);
  h.SetTimeScale(0);
  h.Advance(0.95);
  EXPECT_FALSE(d.IsCompleted());
  h.Advance(0.1);
  EXPECT_TRUE(d.IsCompletedSuccessfully());
  EXPECT_TRUE(Delay(0).IsCompleted());
}

TEST_F(Tasks, CancellationEndsDelaysWithTaskCanceled) {
  CancellationTokenSource cts;
  Task<void> d = Delay(10'000, cts.Token());
  Task<void> forever = Delay(-1, cts.Token());
  h.RunFrames(3);
  cts.Cancel();
  EXPECT_TRUE(d.IsCanceled());
  EXPECT_TRUE(forever.IsCanceled());
  EXPECT_THROW(d.Result(), TaskCanceledException);
  EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);

  CancellationTokenSource later;
  later.CancelAfter(500);
  Task<void> d2 = Delay(10'000, later.Token());
  h.Advance(0.45);
  EXPECT_FALSE(d2.IsCompleted());
  h.Advance(0.1);
  EXPECT_TRUE(d2.IsCanceled());
  // Cancelling after completion changes nothing.
  CancellationTokenSource c3;
  Task<void> d3 = Delay(100, c3.Token());
  h.Advance(0.2);
  c3.Cancel();
  EXPECT_TRUE(d3.IsCompletedSuccessfully());
}

TEST_F(Tasks, EscapingExceptionsOfFireAndForgetWorkReachTheLog) {
  auto fireAndForget = []() -> Async {
    co_await Delay(100);
    throw NotSupportedException("async void failure");
  };
  fireAndForget();
  Forget(FailAfter(50, "forgotten task failure"));
  h.Advance(0.2);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "NotSupportedException: async void failure"));
  EXPECT_TRUE(h.HasLog(LogType::Exception, "InvalidOperationException: forgotten task failure"));
}

TEST_F(Tasks, MemberTaskOutlivesItsDestroyedObjectSafely) {
  struct Screen : Component {
    Ref<GameObject> label;
    int* resumed = nullptr;
    bool labelGone = false;
    Task<void> LoadThenShow() {
      co_await Delay(500);
      *resumed += 1;
      labelGone = !label;  // touching our own fields is safe: the memory is pinned
    }
  };
  auto* g = GameObject::Create("screen");
  auto* screen = g->AddComponent<Screen>();
  screen->label = GameObject::Create("label", g->transform());
  int resumed = 0;
  screen->resumed = &resumed;
  Task<void> t = screen->LoadThenShow();
  EXPECT_EQ(screen->PinCount(), 1);
  Destroy(g);
  h.Frame();
  EXPECT_FALSE(Ref<Screen>(screen));  // destroyed for every handle
  h.Advance(0.6);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(t.IsCompletedSuccessfully());
  h.Frame();  // now nothing pins it and it is freed
}

TEST_F(Tasks, ManualCalendarClockAddsFramesWithoutDrift) {
  DateTime start = DateTime::UtcNow();
  h.Advance(100);
  EXPECT_EQ((DateTime::UtcNow() - start).ticks, 100 * TimeSpan::TicksPerSecond);
}

namespace {

// Counts the frames that are gone: a local of each waiting coroutine.
struct Gone {
  int* count;
  ~Gone() { ++*count; }
};

Task<int> HoldAndWait(int* gone, Task<int> inner) {
  Gone g{gone};
  co_return co_await inner;
}

Async WaitThenMark(int* gone, int* marked) {
  Gone g{gone};
  co_await Delay(4000);
  ++*marked;
}

}  // namespace

// An engine reset ends the tasks still waiting (a delay, another task, a completion source that
// is never set): their frames go with their locals, and a completion that comes later resumes
// nobody.
TEST_F(Tasks, AResetEndsTheTasksStillWaiting) {
  int gone = 0, marked = 0;
  TaskCompletionSource<int> never;
  Task<int> inner = HoldAndWait(&gone, never.GetTask());
  Task<int> outer = HoldAndWait(&gone, inner);
  Task<int> delayed = HoldAndWait(&gone, ValueAfter(5000, 1));
  WaitThenMark(&gone, &marked);
  h.RunFrames(3);
  EXPECT_EQ(gone, 0);
  Engine::Reset();
  MainThread::BindToCurrentThread();
  // The four frames above (and the one of ValueAfter, which holds no probe).
  EXPECT_EQ(gone, 4);
  EXPECT_EQ(detail::DestroyWaitingFrames(), 0u);
  never.SetResult(7);  // would resume the destroyed frames' awaiters
  h.RunFrames(3);
  EXPECT_EQ(marked, 0);
  EXPECT_FALSE(outer.IsCompleted());
  // Tasks begun after the reset run as usual.
  Task<int> fresh = AddLater(FromResult(1), 2);
  EXPECT_EQ(fresh.Result(), 3);
}
