// The test harness: a manual clock and a frame driver, so timing rules are tested without sleeping.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/frame_driver.h"
#include "engine/core/log.h"
#include "engine/core/task.h"

namespace engine::test {

class Harness {
 public:
  // Starts from an empty engine with manual clocks; each frame lasts `frameSeconds`.
  explicit Harness(double frameSeconds = 1.0 / 60.0);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // One frame: the clocks (wall, calendar, frame) move by one frame length first.
  void Frame();
  void RunFrames(int n);
  // Runs frames until `seconds` of real time have passed (the last frame is shortened).
  void Advance(double seconds);
  // Runs frames until `pred` holds or `limitSeconds` of simulated time pass; true when it held.
  bool RunUntil(const std::function<bool()>& pred, double limitSeconds = 10.0);
  // Runs frames until the task completes, then returns its result (raising its error).
  template <class T>
  T Await(const Task<T>& task, double limitSeconds = 30.0) {
    if (!RunUntil([&] { return task.IsCompleted(); }, limitSeconds)) throw TimeoutException("task did not complete");
    return task.Result();
  }
  void Await(const Task<void>& task, double limitSeconds = 30.0) {
    if (!RunUntil([&] { return task.IsCompleted(); }, limitSeconds)) throw TimeoutException("task did not complete");
    task.Result();
  }

  void SetTimeScale(float scale);
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double s) { frameSeconds_ = s; }
  // Real time a frame may wait for work on other threads (sockets, files) before it runs.
  void SetRealWaitPerFrame(double seconds) { driver_.SetRealWaitPerFrame(seconds); }

  // Every log entry since the harness started.
  const std::vector<LogEntry>& logs() const { return logs_; }
  int CountLogs(LogType type) const;
  bool HasLog(LogType type, const std::string& fragment) const;
  void ClearLogs() { logs_.clear(); }

 private:
  void RunFrame(double seconds);
  double frameSeconds_;
  FrameDriver driver_;
  std::vector<LogEntry> logs_;
  EventToken logToken_ = 0;
};

}  // namespace engine::test
