// Internals of the tween module: tween records, value drivers and the manager that runs them.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"

namespace engine::detail::tweening {

// A small seedable generator (splitmix64) for shake offsets.
class ShakeRandom {
 public:
  explicit ShakeRandom(uint64_t seed = 0x5eedULL) : state_(seed) {}
  void Seed(uint64_t seed) { state_ = seed; }
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

enum class ValueType : uint8_t { Float, Int, Vector2, Vector3, Color, Other };

// The value types the tween phase writes without a virtual call (values.h): a generic float, and
// the transform channels of the shortcuts. Others go through Apply.
enum class Direct : uint8_t { None, Float, LocalPosition, Position, LocalScale, LocalEuler, Euler };

// Drives one tweened value: reads its start, writes the value for an eased fraction.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  // Reads the start value (unless a from-tween set it) and works out the change.
  virtual void Startup(ShakeRandom& random) = 0;
  // Writes start + change * (loopOffset + eased).
  virtual void Apply(float eased, int loopOffset) = 0;
  // From(): the end becomes the current value, the start the given end (or current + it).
  virtual void MakeFrom(bool relative) { (void)relative; }
  // From(value): the start becomes `value`, the end stays; false when the type does not match.
  virtual bool MakeFromValue(ValueType type, const void* value) {
    (void)type;
    (void)value;
    return false;
  }
  // Snapped values take Apply's way.
  void SetSnapping(bool on) {
    snapping = on;
    if (on) direct = Direct::None;
  }
  Direct direct = Direct::None;
  bool relative = false;
  bool snapping = false;
  bool started = false;  // Startup ran (or a from-tween set its values)
};

enum class Kind : uint8_t { Tweener, Sequence };

// Callbacks are shared so that one may replace itself (or its tween be freed) while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;

struct SeqItem {
  uint32_t slot = 0;  // the nested tween; 0 for a callback
  float start = 0;
  float span = 0;  // delay + duration x loops of the nested tween
  std::function<void()> callback;
};

// Aligned to cache lines: what a running tween's frame reads lies in the first two.
struct alignas(64) Record {
  // What a running tween's frame reads, first.
  uint32_t serial = 0;  // 0 while the record is free
  Kind kind = Kind::Tweener;
  // The states, bits of one word: the tween phase tests several of them at once.
  bool killed : 1 = false;
  bool dead : 1 = false;  // a bound object died: no more callbacks or writes
  bool playing : 1 = true;
  bool complete : 1 = false;
  bool delayDone : 1 = false;
  bool started : 1 = false;  // OnStart ran
  bool startupDone : 1 = false;
  bool autoKill : 1 = true;
  bool unscaled : 1 = false;
  bool skipDelta : 1 = false;
  bool nested : 1 = false;
  bool hasTarget : 1 = false;
  bool hasLink : 1 = false;
  bool isFrom : 1 = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float stepOffsetF = 0;  // stepOffset, as a float
  float easeParam = NAN;
  float easePeriod = 0;
  double position = 0;  // across loops, without the delay
  double perSecond = 0;  // 1 / duration of a tweener (0 without a duration), for StepWithin
  // The positions [stepFrom, stepUntil) at which a frame of a tweener that has completed
  // `stepLoop` loops is StepWithin's case, noted once a loop (they depend on the loop, the length
  // and the loop count only), so that the pass tests a frame with two comparisons. There the
  // loop's fraction f runs as stepFlipFrom + stepFlipBy x f (1 - f on a yoyo's way back, exactly)
  // and the value's loop offset is stepOffset; stepAs eases and writes it. No range is noted
  // while stepUntil is 0 (positions are never negative): ForgetStep, called whenever the loops
  // done change (SetCompletedLoops), so the pass needs no test of them.
  double stepFrom = 0;
  double stepUntil = 0;
  double stepBase = 0;  // stepLoop, as a double
  void (*stepAs)(Record* r, float fraction) = nullptr;
  float stepFlipFrom = 0;
  float stepFlipBy = 1;
  Ref<Object> targetRef;
  Ref<Object> linkRef;
  std::unique_ptr<TweenValue> value;
  Callback onUpdate;
  // The rest of a tweener's timing.
  int stepLoop = -1;
  int stepOffset = 0;
  int loops = 1;
  int completedLoops = 0;
  float duration = 0;
  float delay = 0;
  float elapsedDelay = 0;
  Callback onStepComplete, onComplete;
  // The rest.
  uint32_t slot = 0;
  const Object* target = nullptr;
  std::shared_ptr<const AnimationCurve> curve;
  Callback onStart, onKill;
  // Sequences.
  std::vector<SeqItem> items;
  float lastStart = 0;
  double inner = -1;  // position on the sequence's own timeline (-1: before its start)
  std::vector<TaskCompletionSource<void>> waiters;

  void ForgetStep() {
    stepLoop = -1;
    stepFrom = stepUntil = 0;
  }

  double TotalDuration() const {
    if (loops < 0) return INFINITY;
    return static_cast<double>(duration) * loops;
  }
};

class TweenManager : public EngineService {
 public:
  TweenManager();
  ~TweenManager() override;

  // The manager of the running engine, or null when none was made.
  static TweenManager* Current() { return current_; }
  // The manager of the running engine, made on first use.
  static TweenManager& Get();

  Record* Lookup(uint32_t slot, uint32_t serial) {
    if (slot == 0 || slot >= slots_) return nullptr;
    Record* r = At(slot);
    return r->serial == serial ? r : nullptr;
  }
  Record* At(uint32_t slot) { return &blocks_[slot / kBlock][slot % kBlock]; }
  // A new root tween, playing; returns its slot.
  uint32_t Create(Kind kind, std::unique_ptr<TweenValue> value, float duration);

  void Update();

  // Control of root tweens.
  void Advance(Record* r, double dt);
  void GotoPosition(Record* r, double position);
  // The rest of GotoPosition for a tween that has started; `aliveChecked`: its bound objects were
  // just found alive, with nothing run since. It and RenderTweener are inline in the tween phase's
  // loop, most of a running tween's cost.
  inline void MoveTo(Record* r, double position, bool aliveChecked);
  // MoveTo's common case for a running tweener whose bound objects were just found alive; false
  // (having changed nothing) when the case is not that common one. It notes the case's range for
  // the frames after (stepFrom, stepUntil).
  bool StepWithin(Record* r, double position);
  // The rest of StepWithin once its case holds: the value's write and OnUpdate. Always inline: a
  // call per running tween costs a tenth of its frame.
  [[gnu::always_inline]] inline void StepOn(Record* r, double position);
  void CompleteTween(Record* r);
  void Kill(Record* r, bool complete);
  void Restart(Record* r, bool includeDelay, bool play);
  // Kills without callbacks: a bound object died.
  void KillDead(Record* r);

  // Sequences.
  bool AddToSequence(Record* seq, uint32_t childSlot, float at, bool prepend);
  void AddCallback(Record* seq, float at, std::function<void()> callback, bool prepend);

  bool Alive(Record* r);
  bool HasTarget(Record* r, const Object* target);
  // Whether the tween, or a tween a sequence holds, is bound (target or link) to an object of the
  // tree under `root`.
  bool BoundUnder(Record* r, const Transform* root);
  void Invoke(Record* r, const Callback& callback);
  void InvokeItem(Record* r, const std::function<void()>& callback);

  // The root tweens (and the tweens of sequences until the next pass), in the order made.
  std::vector<Record*>& active() { return active_; }
  Ease defaultEase = Ease::OutQuad;
  ShakeRandom random;

 private:
  void Startup(Record* r);
  // Notes the range of StepWithin's case for `loop` loops done, where it holds at `in`.
  void NoteStep(Record* r, int loop, double in);
  // Notes it for the loop a running tweener is on, when the start of that loop shows where.
  void PrepareStep(Record* r);
  // One root tween's frame, the general way.
  void Step(Record* r, double scaled, double unscaled);
  void Render(Record* r, double from, double to);
  // Draws a tweener at `position`; returns the loops done there (LoopsDoneAt).
  inline int RenderTweener(Record* r, double position, bool aliveChecked = false);
  void MoveInner(Record* seq, double from, double to);
  void ChildGoto(Record* child, double local, bool backwards);
  void Resolve(Record* r);
  void Free(uint32_t slot);
  void Compact();

  static TweenManager* current_;
  // Records in blocks that never move, so that the tweens of a frame lie close together; slot s
  // is record s % kBlock of block s / kBlock.
  static constexpr uint32_t kBlock = 256;
  uint32_t NewSlot();
  std::vector<std::unique_ptr<Record[]>> blocks_;
  uint32_t slots_ = 0;
  std::vector<uint32_t> free_;
  std::vector<Record*> active_;
  bool updating_ = false;
  int lastUpdateFrame_ = -1;
  bool dirty_ = false;
};

float CurveEaseAt(const Record& r, float fraction);

// Sets the loops done, forgetting a range noted for other loops done.
inline void SetCompletedLoops(Record* r, int loops) {
  if (loops != r->completedLoops) r->ForgetStep();
  r->completedLoops = loops;
}

// The eased fraction of a tween's ease.
inline float EaseAt(const Record& r, float fraction) {
  return tween::EvaluateWith(r.ease, fraction, r.easeParam, r.easePeriod, [&r](float t) { return CurveEaseAt(r, t); });
}

}  // namespace engine::detail::tweening

namespace engine {

// Builds handles from the module's internals.
struct TweenAccess {
  static Tween Make(uint32_t slot, uint32_t serial) { return Tween(slot, serial); }
  static Sequence MakeSequence(uint32_t slot, uint32_t serial) { return Sequence(slot, serial); }
  static uint32_t Slot(const Tween& t) { return t.slot_; }
  static uint32_t Serial(const Tween& t) { return t.serial_; }
};

}  // namespace engine
