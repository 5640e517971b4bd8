// Temporaries of a co_await expression are destroyed exactly once. g++ 12.2 destroys aggregate
// temporaries (records, capturing lambdas) twice; this pins the compiler the project builds with.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/routine.h"
#include "engine/core/task.h"

namespace {

struct Request {
  std::shared_ptr<int> payload;
  int id = 0;
};

engine::Task<int> Send(engine::Task<void> gate, const Request& r) {
  co_await gate;
  co_return r.id;
}

// Suspends with an aggregate temporary and a capturing lambda alive in the awaited expression.
engine::Task<int> Caller(std::shared_ptr<int> p, engine::Task<void> gate) {
  int a = co_await Send(gate, Request{p, 1});
  int b = co_await [p](engine::Task<void> g) -> engine::Task<int> {
    co_await g;
    co_return 1;
  }(gate);
  co_return a + b;
}

}  // namespace

TEST(CoroutineTemporaries, AreDestroyedOnce) {
  auto payload = std::make_shared<int>(5);
  {
    engine::TaskCompletionSource<void> gate;
    engine::Task<int> t = Caller(payload, gate.GetTask());
    EXPECT_FALSE(t.IsCompleted());
    gate.SetResult();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 2);
  }
  EXPECT_EQ(payload.use_count(), 1);
}
