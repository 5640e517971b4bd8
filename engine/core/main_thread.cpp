#include "engine/core/main_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct Timer {
  double due;
  uint64_t order;
  std::function<void()> work;
  bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
};

// A thread held by WaitForWallClock on the manual clock.
struct WallClockWait {
  double due;
  bool released = false;
  // Left out of the external work frames wait for, until external work is given up (its peer,
  // most likely) or it is released.
  bool leftOut = true;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::condition_variable wallClockMoved;
  std::vector<WallClockWait*> wallClockWaits;  // under the mutex
  std::atomic<int> held{0};                    // the waits left out, under the mutex
  std::vector<std::function<void()>> work;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers;
  uint64_t timerOrder = 0;
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> external{0};
};

Queue& Q() {
  static Queue q;
  return q;
}

// Under the queue's lock.
void CountHeld(Queue& q) {
  q.held = static_cast<int>(std::count_if(q.wallClockWaits.begin(), q.wallClockWaits.end(),
                                          [](const WallClockWait* w) { return w->leftOut; }));
}

// Under the queue's lock.
void Release(Queue& q, double wallSeconds) {
  auto& waits = q.wallClockWaits;
  const auto before = waits.size();
  waits.erase(std::remove_if(waits.begin(), waits.end(),
                             [&](WallClockWait* w) {
                               if (w->due > wallSeconds) return false;
                               w->released = true;
                               return true;
                             }),
              waits.end());
  if (waits.size() == before) return;
  CountHeld(q);
  q.wallClockMoved.notify_all();
}

int WaitedFor(const Queue& q) { return q.external.load() - q.held.load(); }

// Work posted to an engine state that is reset is dropped with it; threads held on its clock go.
void ClearQueue() {
  Queue& q = Q();
  std::vector<std::function<void()>> drop;
  decltype(q.timers) dropTimers;
  {
    std::lock_guard lock(q.mutex);
    drop.swap(q.work);
    std::swap(dropTimers, q.timers);
    Release(q, std::numeric_limits<double>::infinity());
  }
}

const ResetHook kClearQueue(&ClearQueue);

}  // namespace

void MainThread::Post(std::function<void()> work) {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
  }
  q.posted.notify_all();
}

void MainThread::PostAt(double dueWallSeconds, std::function<void()> work) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.timers.push(Timer{dueWallSeconds, q.timerOrder++, std::move(work)});
}

bool MainThread::IsCurrent() { return std::this_thread::get_id() == Q().mainThread; }

void MainThread::BindToCurrentThread() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.mainThread = std::this_thread::get_id();
}

void MainThread::BeginExternalWork() { ++Q().external; }

void MainThread::EndExternalWork() {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    --q.external;
    // Work that ends with nothing posted was given up (an exchange past its deadline): a thread
    // held on the clock is taken to be its peer (a server holding the answer to that request),
    // which frames now wait for again. Had it been another's, frames only wait in real time.
    auto w = std::find_if(q.wallClockWaits.begin(), q.wallClockWaits.end(),
                          [](const WallClockWait* x) { return x->leftOut; });
    if (w != q.wallClockWaits.end()) {
      (*w)->leftOut = false;
      CountHeld(q);
    }
  }
  q.posted.notify_all();
}

void MainThread::PostAndEndExternalWork(std::function<void()> work) {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
    --q.external;
  }
  q.posted.notify_all();
}

int MainThread::PendingExternalWork() { return std::max(WaitedFor(Q()), 0); }

bool MainThread::WaitForPost(double seconds) {
  Queue& q = Q();
  std::unique_lock lock(q.mutex);
  q.posted.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !q.work.empty() || WaitedFor(q) <= 0; });
  return !q.work.empty();
}

bool MainThread::WaitForWallClock(double dueWallSeconds, const std::atomic<bool>& stop) {
  Queue& q = Q();
  std::unique_lock lock(q.mutex);
  if (!Clock::IsManual()) {
    const double left = dueWallSeconds - Clock::WallSeconds();
    if (left > 0) q.wallClockMoved.wait_for(lock, std::chrono::duration<double>(left), [&] { return stop.load(); });
    return !stop.load();
  }
  // The clock's own lock is taken inside the queue's; the frame driver moves the clock outside it.
  if (dueWallSeconds <= Clock::WallSeconds()) return !stop.load();
  WallClockWait wait{dueWallSeconds};
  q.wallClockWaits.push_back(&wait);
  CountHeld(q);
  q.posted.notify_all();  // a frame waiting for this thread's work goes on
  q.wallClockMoved.wait(lock, [&] { return wait.released || stop.load(); });
  if (!wait.released) {
    std::erase(q.wallClockWaits, &wait);
    CountHeld(q);
  }
  return wait.released;
}

void MainThread::WakeWallClockWaits() {
  Queue& q = Q();
  { std::lock_guard lock(q.mutex); }
  q.wallClockMoved.notify_all();
}

void MainThread::ReleaseWallClockWaits(double wallSeconds) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  Release(q, wallSeconds);
}

namespace detail {

void DrainMainThreadQueue() {
  Queue& q = Q();
  std::vector<std::function<void()>> batch;
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.work);
    double now = -1;
    while (!q.timers.empty()) {
      if (now < 0) {
        // Reading the clock takes its own lock only in manual mode; it is a different mutex.
        now = Clock::WallSeconds();
      }
      if (q.timers.top().due > now) break;
      // The timer is popped at once, so its work leaves without a copy (the order does not
      // depend on it).
      due.push_back(std::move(const_cast<Timer&>(q.timers.top()).work));
      q.timers.pop();
    }
  }
  for (auto& w : batch) Guarded(w);
  for (auto& w : due) Guarded(w);
}

}  // namespace detail

}  // namespace engine
