// The main thread and its work queue: worker threads hand results back through Post.
#pragma once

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
  static int PendingExternalWork();
  // Blocks up to `seconds` of real time until something is posted; true when the queue has work.
  static bool WaitForPost(double seconds);

  // Runs one `work` at or after the wall-clock time `dueWallSeconds`, checked when the queue drains.
  static void PostAt(double dueWallSeconds, std::function<void()> work);
};

namespace detail {
// Runs the posted work, then the timers that are due; the frame loop calls it once a frame.
void DrainMainThreadQueue();
}  // namespace detail

}  // namespace engine
