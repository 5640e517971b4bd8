// The tween manager (one per engine state, run in the tween phase) and the handle API.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/internal.h"
#include "engine/tween/tween.h"
#include "engine/tween/values.h"

namespace engine {

namespace detail::tweening {

namespace {

// Serials never repeat within the process, so a handle kept across an engine reset stays dead.
uint32_t g_lastSerial = 0;
uint32_t NextSerial() {
  if (++g_lastSerial == 0) ++g_lastSerial;
  return g_lastSerial;
}

// ShallowAlive for a tween not marked dead.
bool BoundAlive(const Record* r) {
  if (r->hasTarget && !r->targetRef) return false;
  if (r->hasLink && !r->linkRef) return false;
  return true;
}

bool ShallowAlive(const Record* r) { return !r->dead && BoundAlive(r); }

// Positions are never negative, so the whole part of a loop count is its truncation (which
// needs no call into the maths library).
int LoopsDoneAt(const Record* r, double position) {
  if (r->duration <= 0) return r->loops < 0 ? 1 : r->loops;
  double q = position / r->duration + 1e-9;
  if (r->loops >= 0 && q > r->loops) q = r->loops;
  return static_cast<int>(q);
}

}  // namespace

float CurveEaseAt(const Record& r, float fraction) {
  if (!r.curve) return fraction;
  const float end = r.curve->EndTime();
  return r.curve->Evaluate(end > 0 ? fraction * end : fraction);
}

TweenManager* TweenManager::current_ = nullptr;

TweenManager::TweenManager() {
  current_ = this;
  NewSlot();  // slot 0 means "no tween"
  active_.reserve(256);
  Engine::Get().AddPhaseHandler(PhaseSlots::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
  if (current_ == this) current_ = nullptr;
}

uint32_t TweenManager::NewSlot() {
  if (slots_ % kBlock == 0) blocks_.push_back(std::make_unique<Record[]>(kBlock));
  return slots_++;
}

TweenManager& TweenManager::Get() {
  if (current_) return *current_;
  return Engine::Get().Service<TweenManager>();
}

uint32_t TweenManager::Create(Kind kind, std::unique_ptr<TweenValue> value, float duration) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = NewSlot();
  }
  Record* r = At(slot);
  r->serial = NextSerial();
  r->slot = slot;
  r->kind = kind;
  r->value = std::move(value);
  r->duration = duration > 0 && std::isfinite(duration) ? duration : 0;
  r->perSecond = r->duration > 0 ? 1.0 / r->duration : 0;
  r->ease = kind == Kind::Sequence ? Ease::Linear : defaultEase;
  // Made during a frame before the tween phase: it starts there without that frame's time.
  r->skipDelta = Engine::Get().InFrame() && lastUpdateFrame_ != Time::frameCount();
  active_.push_back(r);
  return slot;
}

void TweenManager::Free(uint32_t slot) {
  Record* r = At(slot);
  for (const SeqItem& item : r->items) {
    if (item.slot) Free(item.slot);
  }
  *r = Record{};
  free_.push_back(slot);
}

void TweenManager::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  size_t out = 0;
  for (Record* r : active_) {
    if (r->serial == 0) continue;  // freed with the sequence that held it
    if (r->killed) {
      Free(r->slot);
      continue;
    }
    if (r->nested) continue;  // now driven by its sequence
    active_[out++] = r;
  }
  active_.resize(out);
}

int TweenManager::RenderTweener(Record* r, double position, bool aliveChecked) {
  if (!aliveChecked && !ShallowAlive(r)) {
    r->dead = true;
    return 0;
  }
  const double d = r->duration;
  int loop;
  float fraction;
  int loopsDone;
  if (d <= 0) {
    loopsDone = LoopsDoneAt(r, position);
    loop = r->loops > 0 ? r->loops - 1 : 0;
    fraction = 1;
  } else {
    // One quotient for the loop being drawn and the loops done (LoopsDoneAt).
    const double q = position / d;
    double done = q + 1e-9;
    if (r->loops >= 0 && done > r->loops) done = r->loops;
    loopsDone = static_cast<int>(done);
    if (r->loops >= 0 && position >= r->TotalDuration()) {
      loop = r->loops - 1;
      fraction = 1;
    } else {
      loop = static_cast<int>(q);
      fraction = static_cast<float>(q - loop);
    }
  }
  if (!r->value) return loopsDone;
  // Without a branch: the parity of the loop changes from tween to tween.
  const bool backwards = r->loopType == LoopType::Yoyo && (loop & 1);
  const float flipped = 1 - fraction;
  fraction = backwards ? flipped : fraction;
  const int offset = r->loopType == LoopType::Incremental ? loop : 0;
  r->value->Apply(EaseAt(*r, fraction), offset);
  return loopsDone;
}

void TweenManager::MoveTo(Record* r, double position, bool aliveChecked) {
  auto finish = [this, r] {
    if (r->dead && !r->nested && !r->killed) KillDead(r);
  };
  const double total = r->TotalDuration();
  position = std::clamp(position, 0.0, total);
  const double previous = r->position;
  r->position = position;
  if (position < total) r->complete = false;
  int after;
  if (r->kind == Kind::Tweener) {
    after = RenderTweener(r, position, aliveChecked);
  } else {
    Render(r, previous, position);
    after = LoopsDoneAt(r, position);
  }
  if (r->killed || r->dead) return finish();

  const int before = r->completedLoops;
  SetCompletedLoops(r, after);
  if (r->onUpdate) Invoke(r, r->onUpdate);
  for (int k = before; k < after && !r->killed && !r->dead; ++k) Invoke(r, r->onStepComplete);
  if (position >= total && !r->complete && !r->killed && !r->dead) {
    r->complete = true;
    Invoke(r, r->onComplete);
    Resolve(r);
    if (!r->nested && r->autoKill && !r->killed) Kill(r, false);
  }
  finish();
}

namespace {

// StepWithin's case for a tweener with a value and a length that has completed `loop` loops, but
// for the test that the position did not go back.
//
// The loop's quotient is a product with the reciprocal of the length, which the division of the
// general way gives to within an ulp or two: so a position within 1e-9 of a loop's start goes the
// general way too, where the two could put it in different loops. Elsewhere they fall on the same
// loop, and their fractions on the same float but for the rare one that rounds to its neighbour.
bool InStep(const Record* r, int loop, double position) {
  if (!(position < r->TotalDuration())) return false;
  const double q = position * r->perSecond;
  double done = q + 1e-9;
  if (r->loops >= 0 && done > r->loops) done = r->loops;
  return static_cast<int>(done) == loop && static_cast<int>(q - 1e-9) == loop;
}

// The neighbours of a position (finite, not negative): its bits as an integer count in the
// order of the values.
double NextUp(double x) {
  return x == 0 ? std::numeric_limits<double>::denorm_min() : std::bit_cast<double>(std::bit_cast<uint64_t>(x) + 1);
}
double NextDown(double x) {
  return x <= 0 ? -std::numeric_limits<double>::denorm_min() : std::bit_cast<double>(std::bit_cast<uint64_t>(x) - 1);
}

}  // namespace

namespace {

// A frame's ease and write for one ease and one kind of value.
template <Ease E, Direct D>
void StepAs(Record* r, float fraction) {
  float eased;
  if constexpr (E == Ease::Custom) {
    eased = CurveEaseAt(*r, fraction);
  } else {
    eased = tween::Evaluate(E, fraction, r->easeParam, r->easePeriod);
  }
  WriteAs<D>(r->value.get(), eased, r->stepOffset, r->stepOffsetF);
}

using StepFn = void (*)(Record*, float);
constexpr size_t kEases = 32, kKinds = 8;
static_assert(static_cast<size_t>(Ease::Custom) < kEases && static_cast<size_t>(Direct::Euler) < kKinds);

template <size_t... I>
constexpr std::array<StepFn, sizeof...(I)> MakeSteps(std::index_sequence<I...>) {
  return {&StepAs<static_cast<Ease>(I / kKinds),
                  static_cast<Direct>(I % kKinds <= static_cast<size_t>(Direct::Euler) ? I % kKinds : 0)>...};
}
constexpr std::array<StepFn, kEases* kKinds> kSteps = MakeSteps(std::make_index_sequence<kEases * kKinds>());

}  // namespace

void TweenManager::NoteStep(Record* r, int loop, double in) {
  // The case holds on an interval of positions, each of its tests being monotonic in the
  // position. The range noted runs from `in` (where it holds) to just before the first position
  // found at which it does not, starting from where the loop's quotient crosses into the next
  // loop (within an ulp or two of the end of the interval).
  auto holds = [r, loop](double p) { return InStep(r, loop, p); };
  double until = std::max(NextUp(in), std::min(r->TotalDuration(), (loop + 1 - 1e-9) / r->perSecond));
  if (holds(NextDown(until))) {
    for (int k = 0; k < 8 && holds(until); ++k) until = NextUp(until);
  } else {
    // NextDown(NextUp(in)) is `in`, where it holds: the walk ends there at most.
    while (!holds(NextDown(until))) until = NextDown(until);
  }
  r->stepFrom = in;
  r->stepUntil = until;
  r->stepLoop = loop;
  r->stepBase = loop;
  r->stepOffset = r->loopType == LoopType::Incremental ? loop : 0;
  r->stepOffsetF = static_cast<float>(r->stepOffset);
  r->stepAs = kSteps[(static_cast<size_t>(r->ease) % kEases) * kKinds + static_cast<size_t>(r->value->direct) % kKinds];
  const bool backwards = r->loopType == LoopType::Yoyo && (loop & 1);
  r->stepFlipFrom = backwards ? 1 : 0;
  r->stepFlipBy = backwards ? -1 : 1;
}

void TweenManager::PrepareStep(Record* r) {
  // Just after a loop's start, where the loop's quotient passes it by 1e-9.
  const int loop = r->completedLoops;
  double at = (loop + 1e-9) / r->perSecond;
  for (int k = 0; k < 8; ++k, at = NextUp(at)) {
    if (InStep(r, loop, at)) return NoteStep(r, loop, at);
  }
}

bool TweenManager::StepWithin(Record* r, double position) {
  // The common frame of a running tweener, as MoveTo and RenderTweener do it: a value, a length,
  // and a position that stays before the end, on the loop it was on (so no loop completes and no
  // callback but OnUpdate is due). Anything else goes the general way.
  const int loop = r->completedLoops;
  if (!r->value || !(r->duration > 0) || position < r->position || !InStep(r, loop, position)) return false;
  if (r->stepLoop != loop) {
    NoteStep(r, loop, position);
  } else {
    // Within the loop noted, but outside its range (a jump back, or a range that stopped short).
    r->stepFrom = std::min(r->stepFrom, position);
    r->stepUntil = std::max(r->stepUntil, NextUp(position));
  }
  StepOn(r, position);
  return true;
}

void TweenManager::StepOn(Record* r, double position) {
  const float fraction = static_cast<float>(position * r->perSecond - r->stepBase);
  r->position = position;
  const float at = r->stepFlipFrom + r->stepFlipBy * fraction;
  // A generic float with the default ease or none, the commonest of all, is written here: its
  // write is a call of the game's setter, which costs less made from here than from within a
  // second call.
  if (r->stepAs == &StepAs<Ease::OutQuad, Direct::Float>) {
    StepAs<Ease::OutQuad, Direct::Float>(r, at);
  } else if (r->stepAs == &StepAs<Ease::Linear, Direct::Float>) {
    StepAs<Ease::Linear, Direct::Float>(r, at);
  } else {
    r->stepAs(r, at);
  }
  if (r->onUpdate && !r->killed && !r->dead) [[unlikely]]
    Invoke(r, r->onUpdate);
}

namespace {
// A root tween running past its delay and its start, with nothing pending. The states are bits
// of one word, tested at once. (Only a tweener notes a step range, so the pass needs no test of
// the kind.)
bool Running(const Record* r) {
  return r->started && r->delayDone && r->playing && !r->killed && !r->dead && !r->nested && !r->complete &&
         !r->skipDelta;
}
}  // namespace

void TweenManager::Step(Record* r, double scaled, double unscaled) {
  if (r->killed || r->nested) return;
  double dt = r->unscaled ? unscaled : scaled;
  if (r->skipDelta) {
    r->skipDelta = false;
    dt = 0;
  }
  if (!r->playing || r->complete) return;
  if (r->kind == Kind::Tweener && r->started && r->delayDone) {
    // A running tweener: past its delay and its start, so nothing runs between the check of
    // its bound objects and the write of its value.
    if (!ShallowAlive(r)) {
      KillDead(r);
      return;
    }
    if (StepWithin(r, r->position + dt)) return;
    MoveTo(r, r->position + dt, true);
    // Into another loop, most often: its range is noted now, for the next frame.
    if (!r->killed && !r->dead && r->value && r->duration > 0 && r->stepLoop != r->completedLoops) PrepareStep(r);
    return;
  }
  Advance(r, dt);
}

void TweenManager::Update() {
  if (updating_) return;
  updating_ = true;
  lastUpdateFrame_ = Time::frameCount();
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  // Tweens made by callbacks during this pass start in the next frame.
  // The records listed so far stay as they are during the pass (callbacks may only add to the
  // list, and records never move), so the next record is found ahead of the current one's work.
  // A running tweener whose frame falls in the range noted by StepWithin takes StepWithin's way
  // at once, inlined here; any other tween the general way.
  // Time that goes back (never, but for a bad clock) takes the general way: a NaN position is in
  // no range. Otherwise a position after a frame is never before the one before it.
  const bool forward = scaled >= 0 && unscaled >= 0;
  const double fastScaled = forward ? scaled : NAN;
  const double fastUnscaled = forward ? unscaled : NAN;
  const size_t n = active_.size();
  Record* next = n > 0 ? active_[0] : nullptr;
  for (size_t i = 0; i < n; ++i) {
    Record* r = next;
    if (i + 1 < n) next = active_[i + 1];
    if (Running(r)) {
      const double position = r->position + (r->unscaled ? fastUnscaled : fastScaled);
      if (position >= r->stepFrom && position < r->stepUntil) {
        if (!BoundAlive(r)) {
          KillDead(r);
          continue;
        }
        StepOn(r, position);
        continue;
      }
    }
    Step(r, scaled, unscaled);
  }
  updating_ = false;
  Compact();
}

bool TweenManager::Alive(Record* r) {
  if (!ShallowAlive(r)) return false;
  for (const SeqItem& item : r->items) {
    if (item.slot && !Alive(At(item.slot))) return false;
  }
  return true;
}

bool TweenManager::HasTarget(Record* r, const Object* target) {
  if (r->hasTarget && r->target == target) return true;
  for (const SeqItem& item : r->items) {
    if (item.slot && HasTarget(At(item.slot), target)) return true;
  }
  return false;
}

namespace {
// The transform of a live object (a game object's, or a component's object's); null otherwise.
const Transform* TransformOf(const Object* o) {
  if (!o) return nullptr;
  if (const auto* c = dynamic_cast<const Component*>(o)) return c->transform();
  if (const auto* g = dynamic_cast<const GameObject*>(o)) return g->transform();
  return nullptr;
}

bool LiesUnder(const Object* o, const Transform* root) {
  const Transform* t = TransformOf(o);
  return t && t->IsChildOf(root);
}
}  // namespace

bool TweenManager::BoundUnder(Record* r, const Transform* root) {
  if (r->hasTarget && LiesUnder(r->targetRef.get(), root)) return true;
  if (r->hasLink && LiesUnder(r->linkRef.get(), root)) return true;
  for (const SeqItem& item : r->items) {
    if (item.slot && BoundUnder(At(item.slot), root)) return true;
  }
  return false;
}

void TweenManager::Invoke(Record* r, const Callback& callback) {
  if (!callback || r->dead) return;
  Callback keep = callback;  // the callback may replace itself or kill its tween
  try {
    (*keep)();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("Exception: unknown exception in a tween callback");
  }
}

void TweenManager::InvokeItem(Record* r, const std::function<void()>& callback) {
  if (!callback || r->dead) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("Exception: unknown exception in a sequence callback");
  }
}

void TweenManager::Resolve(Record* r) {
  if (r->waiters.empty()) return;
  std::vector<TaskCompletionSource<void>> waiters;
  waiters.swap(r->waiters);
  for (auto& w : waiters) w.TrySetResult();
}

void TweenManager::Startup(Record* r) {
  r->startupDone = true;
  if (r->duration <= 0 && r->loops < 0) r->loops = 1;
  if (r->kind == Kind::Tweener) {
    if (r->value && !r->value->started) r->value->Startup(random);
  } else {
    r->inner = -1;
  }
}

void TweenManager::Advance(Record* r, double dt) {
  if (!Alive(r)) {
    KillDead(r);
    return;
  }
  if (!r->delayDone) {
    r->elapsedDelay += static_cast<float>(dt);
    if (r->elapsedDelay < r->delay) return;
    dt = r->elapsedDelay - r->delay;
    r->elapsedDelay = r->delay;
    r->delayDone = true;
  }
  GotoPosition(r, r->position + dt);
}

void TweenManager::GotoPosition(Record* r, double position) {
  if (!r->startupDone) Startup(r);
  if (!r->started) {
    r->started = true;
    Invoke(r, r->onStart);
    if (r->killed || r->dead) {
      if (r->dead && !r->nested && !r->killed) KillDead(r);
      return;
    }
  }
  MoveTo(r, position, false);
}

void TweenManager::Render(Record* r, double from, double to) {
  if (r->kind == Kind::Tweener) {
    RenderTweener(r, to);
    return;
  }
  const double d = r->duration;
  if (d <= 0) {
    MoveInner(r, r->inner, to >= from ? 0.0 : -1.0);
    return;
  }
  const bool yoyo = r->loopType == LoopType::Yoyo;
  const double total = r->TotalDuration();
  auto loopOf = [&](double p, int& k, double& local) {
    if (r->loops >= 0 && p >= total) {
      k = r->loops - 1;
      local = d;
      return;
    }
    k = static_cast<int>(std::floor(p / d));
    local = p - k * d;
  };
  auto innerAt = [&](int k, double local) {
    if (yoyo && (k & 1)) local = d - local;
    if (r->ease == Ease::Linear) return local;
    return d * static_cast<double>(EaseAt(*r, static_cast<float>(local / d)));
  };
  if (to >= from) {
    int k0, k1;
    double l0, l1;
    loopOf(from, k0, l0);
    loopOf(to, k1, l1);
    for (int k = k0; k <= k1; ++k) {
      if (k > k0 && !yoyo) MoveInner(r, r->inner, -1);  // a new loop starts from the beginning
      MoveInner(r, r->inner, innerAt(k, k == k1 ? l1 : d));
      if (r->killed || r->dead) return;
    }
  } else {
    int k;
    double local;
    loopOf(to, k, local);
    MoveInner(r, r->inner, to <= 0 ? -1.0 : innerAt(k, local));
  }
}

void TweenManager::MoveInner(Record* seq, double from, double to) {
  seq->inner = to;
  if (to > from) {
    for (size_t i = 0; i < seq->items.size(); ++i) {
      const SeqItem& item = seq->items[i];
      if (item.start > to) break;
      if (from >= item.start + item.span) continue;
      if (item.slot == 0) {
        InvokeItem(seq, item.callback);
      } else {
        Record* child = At(item.slot);
        ChildGoto(child, to - item.start, false);
        if (child->dead) seq->dead = true;
      }
      if (seq->killed || seq->dead) return;
    }
  } else if (to < from) {
    for (size_t i = seq->items.size(); i-- > 0;) {
      const SeqItem& item = seq->items[i];
      if (from < item.start || to >= item.start + item.span || item.slot == 0) continue;
      Record* child = At(item.slot);
      ChildGoto(child, to - item.start, true);
      if (child->dead) seq->dead = true;
      if (seq->killed || seq->dead) return;
    }
  }
}

void TweenManager::ChildGoto(Record* child, double local, bool backwards) {
  if (child->killed) return;
  if (!ShallowAlive(child)) {
    child->dead = true;
    return;
  }
  if (local < 0 || (backwards && local < child->delay)) {
    // Rewound to before its start: back to its start values, ready to run again.
    if (child->startupDone) {
      const double previous = child->position;
      child->position = 0;
      SetCompletedLoops(child, 0);
      child->complete = false;
      Render(child, previous, 0);
    }
    return;
  }
  if (local < child->delay) return;
  child->delayDone = true;
  child->elapsedDelay = child->delay;
  GotoPosition(child, std::min(local - child->delay, child->TotalDuration()));
}

void TweenManager::CompleteTween(Record* r) {
  if (r->killed || r->loops < 0) return;
  r->delayDone = true;
  r->elapsedDelay = r->delay;
  GotoPosition(r, r->TotalDuration());
}

void TweenManager::KillDead(Record* r) {
  if (r->killed) return;
  r->killed = true;
  r->dead = true;
  r->playing = false;
  dirty_ = true;
  Resolve(r);
  for (const SeqItem& item : r->items) {
    if (item.slot) KillDead(At(item.slot));
  }
}

void TweenManager::Kill(Record* r, bool complete) {
  if (r->killed) return;
  if (complete && !r->complete && r->loops >= 0) {
    if (!Alive(r)) {
      KillDead(r);
      return;
    }
    CompleteTween(r);
    if (r->killed) return;
  }
  r->killed = true;
  r->playing = false;
  dirty_ = true;
  Invoke(r, r->onKill);
  Resolve(r);
  for (const SeqItem& item : r->items) {
    if (!item.slot) continue;
    Record* child = At(item.slot);
    child->killed = true;
    Resolve(child);
  }
}

void TweenManager::Restart(Record* r, bool includeDelay, bool play) {
  if (r->killed) return;
  if (!Alive(r)) {
    KillDead(r);
    return;
  }
  if (r->startupDone) {
    const double previous = r->position;
    r->position = 0;
    Render(r, previous, 0);
    if (r->dead) {
      KillDead(r);
      return;
    }
  }
  SetCompletedLoops(r, 0);
  r->complete = false;
  r->elapsedDelay = 0;
  r->delayDone = !includeDelay || r->delay <= 0;
  if (!includeDelay) r->elapsedDelay = r->delay;
  r->playing = play;
}

bool TweenManager::AddToSequence(Record* seq, uint32_t childSlot, float at, bool prepend) {
  Record* child = At(childSlot);
  if (seq->startupDone || seq->killed || seq->nested) {
    Log::Warning("A tween cannot be added to a sequence that has started, was killed or is nested.");
    return false;
  }
  if (child == seq || child->nested || child->killed || child->started || child->elapsedDelay > 0 ||
      child->position > 0) {
    Log::Warning("Only a tween that has not started and is not in a sequence can be added to a sequence.");
    return false;
  }
  if (child->loops < 0) child->loops = 1;
  child->ForgetStep();
  child->nested = true;
  child->playing = true;
  child->skipDelta = false;
  dirty_ = true;
  const float span = child->delay + child->duration * static_cast<float>(child->loops);
  if (prepend) {
    for (SeqItem& item : seq->items) item.start += span;
    seq->duration += span;
    seq->lastStart = 0;
    at = 0;
  } else {
    seq->lastStart = at;
  }
  SeqItem item;
  item.slot = childSlot;
  item.start = at;
  item.span = span;
  auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                              [](float t, const SeqItem& i) { return t < i.start; });
  if (prepend) pos = seq->items.begin();
  seq->items.insert(pos, std::move(item));
  seq->duration = std::max(seq->duration, at + span);
  return true;
}

void TweenManager::AddCallback(Record* seq, float at, std::function<void()> callback, bool prepend) {
  if (seq->startupDone || seq->killed || seq->nested) {
    Log::Warning("A callback cannot be added to a sequence that has started, was killed or is nested.");
    return;
  }
  SeqItem item;
  item.start = at;
  item.callback = std::move(callback);
  auto pos = prepend ? seq->items.begin()
                     : std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                        [](float t, const SeqItem& i) { return t < i.start; });
  seq->items.insert(pos, std::move(item));
  seq->duration = std::max(seq->duration, at);
}

}  // namespace detail::tweening

// ---------------------------------------------------------------------------------------------
// Handles

using detail::tweening::Record;
using detail::tweening::TweenManager;

namespace {

Record* Rec(const Tween& t) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Lookup(TweenAccess::Slot(t), TweenAccess::Serial(t)) : nullptr;
}

// A root tween that can still be controlled.
Record* Controllable(const Tween& t) {
  Record* r = Rec(t);
  return r && !r->killed && !r->nested ? r : nullptr;
}

// A tween whose settings may still change.
Record* Settable(const Tween& t) {
  Record* r = Rec(t);
  return r && !r->killed && !r->started ? r : nullptr;
}

detail::tweening::Callback MakeCallback(std::function<void()> fn) {
  if (!fn) return nullptr;
  return std::make_shared<const std::function<void()>>(std::move(fn));
}

}  // namespace

bool Tween::IsActive() const {
  Record* r = Rec(*this);
  return r && !r->killed;
}
bool Tween::IsPlaying() const {
  Record* r = Rec(*this);
  return r && !r->killed && r->playing && !r->complete;
}
bool Tween::IsComplete() const {
  Record* r = Rec(*this);
  return r && !r->killed && r->complete;
}
bool Tween::IsSequence() const {
  Record* r = Rec(*this);
  return r && r->kind == detail::tweening::Kind::Sequence;
}
bool Tween::IsNested() const {
  Record* r = Rec(*this);
  return r && r->nested;
}
float Tween::Duration(bool includeLoops) const {
  Record* r = Rec(*this);
  if (!r) return 0;
  return includeLoops ? static_cast<float>(r->TotalDuration()) : r->duration;
}
float Tween::Elapsed(bool includeLoops) const {
  Record* r = Rec(*this);
  if (!r) return 0;
  if (includeLoops || r->duration <= 0) return static_cast<float>(r->position);
  double inLoop = r->position - static_cast<double>(r->duration) * r->completedLoops;
  if (r->loops >= 0 && r->completedLoops >= r->loops) inLoop = r->duration;
  return static_cast<float>(inLoop);
}
float Tween::ElapsedPercentage(bool includeLoops) const {
  Record* r = Rec(*this);
  if (!r) return 0;
  if (r->duration <= 0) return r->complete ? 1.0f : 0.0f;
  if (includeLoops && r->loops >= 0) return static_cast<float>(r->position / r->TotalDuration());
  return Elapsed(false) / r->duration;
}
float Tween::ElapsedDelay() const {
  Record* r = Rec(*this);
  return r ? r->elapsedDelay : 0;
}
float Tween::DelayTime() const {
  Record* r = Rec(*this);
  return r ? r->delay : 0;
}
int Tween::Loops() const {
  Record* r = Rec(*this);
  return r ? r->loops : 0;
}
int Tween::CompletedLoops() const {
  Record* r = Rec(*this);
  return r ? r->completedLoops : 0;
}
Object* Tween::Target() const {
  Record* r = Rec(*this);
  return r && r->hasTarget ? r->targetRef.get() : nullptr;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, NAN, 0); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Record* r = Settable(*this)) {
    if (ease == Ease::Custom && !r->curve) ease = Ease::Linear;
    r->ease = ease;
    r->easeParam = overshootOrAmplitude;
    r->easePeriod = period;
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (Record* r = Settable(*this)) {
    r->ease = Ease::Custom;
    r->curve = std::make_shared<const AnimationCurve>(curve);
  }
  return *this;
}

namespace {
// A tween's place in its sequence was fixed when it was added.
bool NestedTiming(Record* r) {
  if (!r->nested) return false;
  Log::Warning("The timing of a tween in a sequence cannot change; set its delay and loops before adding it.");
  return true;
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
  if (Record* r = Settable(*this); r && !NestedTiming(r)) {
    r->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    r->delayDone = false;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Record* r = Settable(*this); r && !NestedTiming(r)) {
    r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    r->loopType = type;
    r->ForgetStep();
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (Record* r = Rec(*this); r && !r->killed) r->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (Record* r = Rec(*this); r && !r->killed) {
    r->target = target;
    r->targetRef = Ref<Object>(target);
    r->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::SetLink(Object* owner) {
  if (Record* r = Rec(*this); r && !r->killed) {
    r->linkRef = Ref<Object>(owner);
    r->hasLink = owner != nullptr;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Record* r = Settable(*this); r && r->value && !r->value->started) r->value->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (Record* r = Rec(*this); r && !r->killed) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (Record* r = Settable(*this); r && r->value) r->value->SetSnapping(snapping);
  return *this;
}

namespace {

template <class T>
void ApplyFrom(const Tween& t, const T* value, detail::tweening::ValueType type, bool relative) {
  Record* r = Settable(t);
  if (!r || !r->value || r->value->started) {
    if (r) Log::Warning("From() applies only to a value tween that has not started.");
    return;
  }
  TweenManager& m = TweenManager::Get();
  if (!m.Alive(r)) {
    m.KillDead(r);
    return;
  }
  if (value) {
    if (!r->value->MakeFromValue(type, value)) {
      Log::Warning("From(value): the value's type does not match the tween's.");
      return;
    }
  } else {
    r->value->MakeFrom(relative);
  }
  r->isFrom = true;
}

}  // namespace

Tween& Tween::From(bool relative) {
  ApplyFrom<float>(*this, nullptr, detail::tweening::ValueType::Other, relative);
  return *this;
}
Tween& Tween::From(float value) {
  ApplyFrom(*this, &value, detail::tweening::ValueType::Float, false);
  return *this;
}
Tween& Tween::From(int value) {
  ApplyFrom(*this, &value, detail::tweening::ValueType::Int, false);
  return *this;
}
Tween& Tween::From(Vector2 value) {
  ApplyFrom(*this, &value, detail::tweening::ValueType::Vector2, false);
  return *this;
}
Tween& Tween::From(Vector3 value) {
  ApplyFrom(*this, &value, detail::tweening::ValueType::Vector3, false);
  return *this;
}
Tween& Tween::From(const Color& value) {
  ApplyFrom(*this, &value, detail::tweening::ValueType::Color, false);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (Record* r = Rec(*this); r && !r->killed) r->onStart = MakeCallback(std::move(callback));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (Record* r = Rec(*this); r && !r->killed) r->onUpdate = MakeCallback(std::move(callback));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (Record* r = Rec(*this); r && !r->killed) r->onStepComplete = MakeCallback(std::move(callback));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Record* r = Rec(*this); r && !r->killed) r->onComplete = MakeCallback(std::move(callback));
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (Record* r = Rec(*this); r && !r->killed) r->onKill = MakeCallback(std::move(callback));
  return *this;
}

Tween& Tween::Pause() {
  if (Record* r = Controllable(*this)) r->playing = false;
  return *this;
}
Tween& Tween::Play() {
  if (Record* r = Controllable(*this)) r->playing = true;
  return *this;
}
Tween& Tween::TogglePause() {
  if (Record* r = Controllable(*this)) r->playing = !r->playing;
  return *this;
}
Tween& Tween::Restart(bool includeDelay) {
  if (Record* r = Controllable(*this)) TweenManager::Get().Restart(r, includeDelay, true);
  return *this;
}
Tween& Tween::Rewind(bool includeDelay) {
  if (Record* r = Controllable(*this)) TweenManager::Get().Restart(r, includeDelay, false);
  return *this;
}
Tween& Tween::Goto(float position, bool andPlay) {
  if (Record* r = Controllable(*this)) {
    TweenManager& m = TweenManager::Get();
    if (!m.Alive(r)) {
      m.KillDead(r);
      return *this;
    }
    r->delayDone = true;
    r->elapsedDelay = r->delay;
    r->skipDelta = false;
    m.GotoPosition(r, std::max(0.0f, position));
    if (!r->killed) r->playing = andPlay && !r->complete;
  }
  return *this;
}
Tween& Tween::Complete() {
  if (Record* r = Controllable(*this)) {
    TweenManager& m = TweenManager::Get();
    if (!m.Alive(r)) {
      m.KillDead(r);
      return *this;
    }
    m.CompleteTween(r);
  }
  return *this;
}
void Tween::Kill(bool complete) {
  if (Record* r = Controllable(*this)) TweenManager::Get().Kill(r, complete);
}

Task<void> Tween::AsyncWaitForCompletion() const {
  Record* r = Rec(*this);
  if (!r || r->killed || r->complete) return CompletedTask();
  TaskCompletionSource<void> tcs;
  r->waiters.push_back(tcs);
  return tcs.GetTask();
}

WaitUntil Tween::WaitForCompletion() const {
  Tween self = *this;
  return WaitUntil([self] { return !self.IsActive() || self.IsComplete(); });
}

// ---------------------------------------------------------------------------------------------
// Sequences

namespace {
Record* SeqRec(const Sequence& s) {
  Record* r = Rec(s);
  return r && r->kind == detail::tweening::Kind::Sequence ? r : nullptr;
}
Record* ChildRec(const Tween& t) {
  Record* r = Rec(t);
  if (!r) Log::Warning("An invalid or freed tween cannot be added to a sequence.");
  return r;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (Record* s = SeqRec(*this))
    if (ChildRec(t)) TweenManager::Get().AddToSequence(s, TweenAccess::Slot(t), s->duration, false);
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (Record* s = SeqRec(*this))
    if (ChildRec(t)) TweenManager::Get().AddToSequence(s, TweenAccess::Slot(t), 0, true);
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (Record* s = SeqRec(*this))
    if (ChildRec(t)) TweenManager::Get().AddToSequence(s, TweenAccess::Slot(t), s->lastStart, false);
  return *this;
}
Sequence& Sequence::Insert(float atPosition, const Tween& t) {
  if (Record* s = SeqRec(*this))
    if (ChildRec(t)) TweenManager::Get().AddToSequence(s, TweenAccess::Slot(t), std::max(0.0f, atPosition), false);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (Record* s = SeqRec(*this); s && !s->startupDone && seconds > 0) {
    s->lastStart = s->duration;
    s->duration += seconds;
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (Record* s = SeqRec(*this); s && !s->startupDone && seconds > 0) {
    for (auto& item : s->items) item.start += seconds;
    s->duration += seconds;
    s->lastStart += seconds;
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (Record* s = SeqRec(*this)) TweenManager::Get().AddCallback(s, s->duration, std::move(callback), false);
  return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> callback) {
  if (Record* s = SeqRec(*this)) TweenManager::Get().AddCallback(s, 0, std::move(callback), true);
  return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (Record* s = SeqRec(*this))
    TweenManager::Get().AddCallback(s, std::max(0.0f, atPosition), std::move(callback), false);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Factories and global operations

namespace tween {

namespace {
template <class T>
Tween MakeLerp(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  TweenManager& m = TweenManager::Get();
  auto value = std::make_unique<detail::tweening::LerpValue<T>>(std::move(getter), std::move(setter), end);
  uint32_t slot = m.Create(detail::tweening::Kind::Tweener, std::move(value), duration);
  return TweenAccess::Make(slot, m.At(slot)->serial);
}
}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return MakeLerp<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
  return MakeLerp<int>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
  return MakeLerp<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
  return MakeLerp<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue, float duration) {
  return MakeLerp<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  TweenManager& m = TweenManager::Get();
  auto value = detail::tweening::MakeAlphaValue(std::move(getter), std::move(setter), endAlpha);
  uint32_t slot = m.Create(detail::tweening::Kind::Tweener, std::move(value), duration);
  return TweenAccess::Make(slot, m.At(slot)->serial);
}

Tween ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float endValue, float duration,
             int axis) {
  TweenManager& m = TweenManager::Get();
  auto value = detail::tweening::MakeAxisValue(std::move(getter), std::move(setter), endValue, axis);
  uint32_t slot = m.Create(detail::tweening::Kind::Tweener, std::move(value), duration);
  return TweenAccess::Make(slot, m.At(slot)->serial);
}

Tween ToAxis(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float endValue, float duration,
             int axis) {
  return ToAxis([getter = std::move(getter)] { return Vector3(getter()); },
                [setter = std::move(setter)](Vector3 v) { setter(Vector2(v)); }, endValue, duration, axis < 1 ? 0 : 1);
}

Tween Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto current = std::make_shared<float>(from);
  return To([current] { return *current; },
            [current, onUpdate = std::move(onUpdate)](float v) {
              *current = v;
              if (onUpdate) onUpdate(v);
            },
            to, duration);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime) {
  TweenManager& m = TweenManager::Get();
  uint32_t slot = m.Create(detail::tweening::Kind::Tweener, nullptr, 0);
  Tween t = TweenAccess::Make(slot, m.At(slot)->serial);
  t.SetDelay(delay).SetUpdate(unscaledTime).OnComplete(std::move(callback));
  return t;
}

Sequence NewSequence() {
  TweenManager& m = TweenManager::Get();
  uint32_t slot = m.Create(detail::tweening::Kind::Sequence, nullptr, 0);
  return TweenAccess::MakeSequence(slot, m.At(slot)->serial);
}

namespace {
// Runs `op` on every root tween matching `match`; the tweens made meanwhile are left alone.
template <class Match, class Op>
int ForEachRoot(Match match, Op op) {
  TweenManager* m = TweenManager::Current();
  if (!m) return 0;
  int count = 0;
  const size_t n = m->active().size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = m->active()[i];
    if (r->killed || r->nested || !match(r)) continue;
    op(*m, r);
    ++count;
  }
  return count;
}
}  // namespace

int Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return ForEachRoot([target](Record* r) { return TweenManager::Current()->HasTarget(r, target); },
                     [complete](TweenManager& m, Record* r) { m.Kill(r, complete); });
}

int KillUnder(const Transform* root, bool complete) {
  if (!root) return 0;
  return ForEachRoot([root](Record* r) { return TweenManager::Current()->BoundUnder(r, root); },
                     [complete](TweenManager& m, Record* r) { m.Kill(r, complete); });
}

int KillAll(bool complete) {
  return ForEachRoot([](Record*) { return true; }, [complete](TweenManager& m, Record* r) { m.Kill(r, complete); });
}

int Complete(const Object* target) {
  if (!target) return 0;
  return ForEachRoot(
      [target](Record* r) { return r->loops >= 0 && TweenManager::Current()->HasTarget(r, target); },
      [](TweenManager& m, Record* r) {
        if (m.Alive(r)) {
          m.CompleteTween(r);
        } else {
          m.KillDead(r);
        }
      });
}

int Pause(const Object* target) {
  if (!target) return 0;
  return ForEachRoot([target](Record* r) { return TweenManager::Current()->HasTarget(r, target); },
                     [](TweenManager&, Record* r) { r->playing = false; });
}

int Play(const Object* target) {
  if (!target) return 0;
  return ForEachRoot([target](Record* r) { return TweenManager::Current()->HasTarget(r, target); },
                     [](TweenManager&, Record* r) { r->playing = true; });
}

bool IsTweening(const Object* target, bool alsoCheckIfPlaying) {
  if (!target) return false;
  return ForEachRoot(
             [target, alsoCheckIfPlaying](Record* r) {
               if (alsoCheckIfPlaying && (!r->playing || r->complete)) return false;
               return TweenManager::Current()->HasTarget(r, target);
             },
             [](TweenManager&, Record*) {}) > 0;
}

int TotalActiveTweens() {
  return ForEachRoot([](Record*) { return true; }, [](TweenManager&, Record*) {});
}

int TotalPlayingTweens() {
  return ForEachRoot([](Record* r) { return r->playing && !r->complete; }, [](TweenManager&, Record*) {});
}

void SetDefaultEase(Ease ease) {
  if (ease == Ease::Custom) ease = Ease::Linear;
  TweenManager::Get().defaultEase = ease;
}

Ease DefaultEase() { return TweenManager::Get().defaultEase; }

void SetRandomSeed(uint64_t seed) { TweenManager::Get().random.Seed(seed); }

}  // namespace tween

}  // namespace engine
