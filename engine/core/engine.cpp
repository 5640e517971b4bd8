#include "engine/core/engine.h"

#include <atomic>

#include "engine/core/application.h"
#include "engine/core/frame_clock.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/internal/object_model.h"
#include "engine/core/internal/phase_table.h"
#include "engine/core/internal/routine_scheduler.h"
#include "engine/core/main_thread.h"
#include "engine/core/task.h"

namespace engine {

namespace {

struct ResetHooks {
  std::vector<void (*)()> hooks;
};

// Made on first use: hooks register during static initialisation, in any order of files.
ResetHooks& Hooks() {
  static ResetHooks hooks;
  return hooks;
}
ResetHooks& ShutdownHooks() {
  static ResetHooks hooks;
  return hooks;
}

}  // namespace

ResetHook::ResetHook(void (*clear)()) { Hooks().hooks.push_back(clear); }
ShutdownHook::ShutdownHook(void (*release)()) { ShutdownHooks().hooks.push_back(release); }

struct EngineDeleter {
  void operator()(Engine* e) const { delete e; }
};

namespace {
std::unique_ptr<Engine, EngineDeleter>& EngineSlot() {
  // Services read and leave the application's state (its events, its folders) as the engine goes
  // at exit, and statics go in the reverse order they were made: the application's state is made
  // first, whichever of the two a process reaches first.
  [[maybe_unused]] static const bool applicationFirst = (Application::isQuitting(), true);
  static std::unique_ptr<Engine, EngineDeleter> slot;
  return slot;
}
}  // namespace

namespace detail {
ObjectModel& Objects() { return *Engine::Get().objects_; }
RoutineScheduler& Routines() { return *Engine::Get().routines_; }
}  // namespace detail

Engine::Engine()
    : objects_(std::make_unique<detail::ObjectModel>()),
      routines_(std::make_unique<detail::RoutineScheduler>()),
      phases_(std::make_unique<detail::PhaseTable>()) {
  MainThread::BindToCurrentThread();
}

Engine::~Engine() { TearDown(); }

void Engine::TearDown() {
  objects_->FreeGraveyard(true);
  // A service's destructor may look up (or make) others: the slots are forgotten before each goes.
  while (!services_.empty()) {
    serviceSlots_.clear();
    services_.pop_back();
  }
  serviceSlots_.clear();
}

size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine& Engine::Get() {
  auto& slot = EngineSlot();
  if (!slot) slot.reset(new Engine());
  return *slot;
}

void Engine::Reset() {
  auto& slot = EngineSlot();
  if (slot) {
    // Everything goes while this engine is still the current one, so that hooks, destructors and
    // services that reach for the engine find it rather than making a new one.
    slot->objects_->DestroyAll();
    slot->routines_->DestroyAll();
    // Tasks still waiting (a delay, a server call, another task) would never resume: their frames
    // go too, so what they hold is freed.
    detail::DestroyWaitingFrames();
    slot->TearDown();
  }
  slot.reset();
  for (void (*clear)() : Hooks().hooks) clear();
  slot.reset(new Engine());
}

int Engine::AddPhaseHandler(PhaseSlot slot, std::function<void()> handler) {
  return phases_->Add(slot, std::move(handler));
}

void Engine::RemovePhaseHandler(int id) { phases_->Remove(id); }

size_t Engine::LiveObjectCount() const { return detail::ObjectTable::Get().LiveCount(); }
size_t Engine::UpdateListSize() const { return objects_->UpdateListSize(); }
size_t Engine::RunningRoutineCount() const { return routines_->RunningCount(); }

// ---------------------------------------------------------------------------------------------
// Application events

void Engine::SendApplicationPause(bool paused) {
  objects_->ForEachAwokenBehaviour([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  objects_->ForEachAwokenBehaviour([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::Shutdown() {
  objects_->ForEachAwokenBehaviour([](Component* c) { c->OnApplicationQuit(); });
  objects_->DestroyRoots();
  detail::DestroyWaitingFrames();
  for (auto* release : ShutdownHooks().hooks) release();
  objects_->FreeGraveyard(false);
}

// ---------------------------------------------------------------------------------------------
// Work at fixed points of the frame

void Engine::RequestAtEndOfFrame(std::function<void()> work) {
  if (!inFrame_) {
    detail::Guarded(work);
    return;
  }
  endOfFrameWork_.push_back(std::move(work));
}

void Engine::RequestAtFrameStart(std::function<void()> work) { frameStartWork_.push_back(std::move(work)); }

void Engine::RunAll(std::vector<std::function<void()>>& pending) {
  // Work may request more work of its kind; it runs in the same round.
  while (!pending.empty()) {
    std::vector<std::function<void()>> work;
    work.swap(pending);
    for (auto& w : work) detail::Guarded(w);
  }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(double realSeconds) {
  inFrame_ = true;
  detail::AdvanceFrameClock(realSeconds);
  detail::DrainMainThreadQueue();
  if (!frameStartWork_.empty()) {
    std::vector<std::function<void()>> work;
    work.swap(frameStartWork_);
    for (auto& w : work) detail::Guarded(w);
  }
  objects_->RunStarts();
  phases_->Run(FramePhase::Input);
  phases_->Run(FramePhase::Physics);
  objects_->RunUpdates();
  routines_->ResumeAfterUpdate();
  phases_->Run(FramePhase::Animation);
  phases_->Run(FramePhase::Tweens);
  objects_->RunLateUpdates();
  phases_->Run(FramePhase::Render);
  routines_->ResumeEndOfFrame();
  RunAll(endOfFrameWork_);
  objects_->ProcessDestroyQueue();
  objects_->FreeGraveyard(false);
  inFrame_ = false;
}

}  // namespace engine
