// The main thread and its work queue: worker threads hand results back through Post.
#pragma once

#include <atomic>
#include <functional>

namespace engine {

class MainThread {
 public:
  // Runs `work` on the main thread when the frame loop next drains its queue. Any thread.
  static void Post(std::function<void()> work);
  static bool IsCurrent();
  // Marks the calling thread as the main thread (the engine does this when it starts).
  static void BindToCurrentThread();

  // Work on other threads whose result will be posted: the test harness waits for it in real time.
  static void BeginExternalWork();
  static void EndExternalWork();
  // Posts `work` and ends one piece of external work in one step, so that whoever sees the work
  // posted also sees the work on the other thread over.
  static void PostAndEndExternalWork(std::function<void()> work);
  // The external work a frame may wait for: what has begun and not ended, less the threads held
  // by WaitForWallClock on the manual clock (nothing real is under way there).
  static int PendingExternalWork();
  // Blocks up to `seconds` of real time until something is posted or no external work is left to
  // wait for; true when the queue has work.
  static bool WaitForPost(double seconds);

  // Blocks the calling thread (another thread than the main one: a test server's scripted delay)
  // until the wall clock reads `dueWallSeconds`, or until `stop` holds once WakeWallClockWaits is
  // called; true when the time came. On the real clock it sleeps. On the manual clock it waits
  // for the frames to move the clock: while it is held, frames do not wait for it in real time
  // (PendingExternalWork leaves it out), and the frame whose clock reaches the time lets it go
  // before it waits for external work (ReleaseWallClockWaits), so what the thread does then
  // arrives in that frame. External work that ends with nothing posted (EndExternalWork: an
  // exchange given up at its deadline) is taken to be a held thread's peer, which frames then
  // wait for again. An engine reset lets every held thread go.
  static bool WaitForWallClock(double dueWallSeconds, const std::atomic<bool>& stop);
  static void WakeWallClockWaits();
  // Lets go the threads held on the manual clock until `wallSeconds` or earlier (the frame driver
  // calls it with the time of the frame it is about to run).
  static void ReleaseWallClockWaits(double wallSeconds);

  // Runs one `work` at or after the wall-clock time `dueWallSeconds`, checked when the queue drains.
  static void PostAt(double dueWallSeconds, std::function<void()> work);
};

namespace detail {
// Runs the posted work, then the timers that are due; the frame loop calls it once a frame.
void DrainMainThreadQueue();
}  // namespace detail

}  // namespace engine
