#include "engine/core/main_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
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

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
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

// Work posted to an engine state that is reset is dropped with it.
void ClearQueue() {
  Queue& q = Q();
  std::vector<std::function<void()>> drop;
  decltype(q.timers) dropTimers;
  {
    std::lock_guard lock(q.mutex);
    drop.swap(q.work);
    std::swap(dropTimers, q.timers);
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
  --Q().external;
  Q().posted.notify_all();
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

int MainThread::PendingExternalWork() { return Q().external.load(); }

bool MainThread::WaitForPost(double seconds) {
  Queue& q = Q();
  std::unique_lock lock(q.mutex);
  q.posted.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !q.work.empty(); });
  return !q.work.empty();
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
      due.push_back(q.timers.top().work);
      q.timers.pop();
    }
  }
  for (auto& w : batch) Guarded(w);
  for (auto& w : due) Guarded(w);
}

}  // namespace detail

}  // namespace engine
