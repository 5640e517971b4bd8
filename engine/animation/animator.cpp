/*
 * Steps the active animators once per Animation phase, in creation order. A step moves the playing
 * state's clip time on, sends the clip events passed on the way, then looks for a transition to
 * fire; during a cross-fade it moves two states and looks for none. Create checks a controller and
 * turns its names into indices, while override controllers resolve their clips on demand. Event
 * handlers can disable, destroy or re-target the animator in mid-step, so the epoch that Restart
 * raises is compared after each handler before the step goes on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "engine/base/exceptions.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// A frame longer than this many passes of a looping clip fires the events of this many only.
constexpr int kMaxPassesPerFrame = 64;
// How many animators on the step loop fetches.
constexpr size_t kPrefetchAhead = 4;

// A missing clip or a length not above 0 counts as one second, so divisions by the length stay
// finite and the passes in Dispatch move forward.
float ClipLength(const AnimationClip* clip) { return clip && clip->length() > 0 ? clip->length() : 1.0f; }

std::atomic<uint64_t> overrideChanges{1};

}  // namespace

// The animators whose objects are active, in creation order; steps them every Animation phase.
class AnimationSystem : public EngineService {
 public:
  AnimationSystem() {
    Engine::Get().AddPhaseHandler(PhaseSlots::Animators, [this] { Step(); });
  }
  static AnimationSystem& Get() { return Engine::Get().Service<AnimationSystem>(); }

  // Orders grow with each animator constructed, so sorting by them gives creation order whatever
  // the order of enabling.
  uint32_t NextOrder() { return ++lastOrder_; }

  // Inserts by order, not at the end: with orders 1 and 3 active, enabling 2 puts it between them.
  void Add(Animator* a) {
    auto at = std::lower_bound(active_.begin(), active_.end(), a->order_,
                               [](const Animator* x, uint32_t order) { return x->order_ < order; });
    active_.insert(at, a);
  }
  void Remove(Animator* a) {
    auto at = std::lower_bound(active_.begin(), active_.end(), a->order_,
                               [](const Animator* x, uint32_t order) { return x->order_ < order; });
    // The search returns the first order not below a's, which may be another animator if a is not
    // listed, hence the identity check.
    if (at != active_.end() && *at == a) active_.erase(at);
    removed_ = true;
  }

 private:
  void Step() {
    if (active_.empty()) return;
    const float dt = Time::deltaTime();
    // Handlers may enable, disable or destroy animators; the memory of a destroyed one lives until
    // the end of the frame, so the snapshot's pointers stay readable.
    snapshot_.assign(active_.begin(), active_.end());
    // Until an animator leaves the list (disabled, deactivated or destroyed: each leaves it first),
    // every one in the snapshot is still alive and active.
    removed_ = false;
    const size_t n = snapshot_.size();
    for (size_t i = 0; i < n; ++i) {
      // Animators are allocated one by one: fetch the part a step reads of one a few places on.
      if (i + kPrefetchAhead < n) {
        // Asks for the first 192 bytes of the object, in steps of 64. A prefetch is only a hint
        // and does not change what the step computes.
        const char* ahead = reinterpret_cast<const char*>(snapshot_[i + kPrefetchAhead]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        __builtin_prefetch(ahead + 128);
      }
      Animator* a = snapshot_[i];
      // The flag saves these checks in the usual frame where nothing leaves. Once one animator has
      // left, each later one in the snapshot is checked before it is stepped.
      if (removed_ && !(a->IsAlive() && a->isActiveAndEnabled())) continue;
      // StepQuietly changes nothing when it returns false, so the full step then starts from the
      // same time and dt is not applied twice.
      if (!a->StepQuietly(dt)) a->Step(dt);
    }
    snapshot_.clear();
  }

  uint32_t lastOrder_ = 0;
  std::vector<Animator*> active_;
  std::vector<Animator*> snapshot_;
  bool removed_ = false;  // an animator left the list during this step
};

// ---------------------------------------------------------------------------------------------
// Controllers

std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  // StateClip is virtual, so an override controller lists its replacements here. States without a
  // clip are skipped, and clips are compared by identity, not by name.
  std::vector<std::shared_ptr<AnimationClip>> out;
  const size_t n = graph().states().size();
  for (size_t i = 0; i < n; ++i) {
    const auto& clip = StateClip(i);
    if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
  }
  return out;
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name, std::vector<AnimatorParameter> parameters,
                                                               std::vector<AnimatorState> states,
                                                               std::vector<AnimatorTransition> transitions) {
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = std::move(name);
  c->parameters_ = std::move(parameters);
  c->states_ = std::move(states);
  if (c->states_.empty()) throw ArgumentException("An animator controller needs a state.", "states");
  for (size_t i = 0; i < c->states_.size(); ++i) {
    // FindState returns the first match, so a repeated name shows up as a lower index: a second
    // "Idle" at index 2 finds 0.
    if (c->FindState(c->states_[i].name) != static_cast<int>(i)) {
      throw ArgumentException("The state '" + c->states_[i].name + "' is given twice.", "states");
    }
  }
  // One list per state, even if empty, so that Evaluate can index by the current state without a
  // check.
  c->fromState_.resize(c->states_.size());
  for (const AnimatorTransition& t : transitions) {
    Compiled k;
    k.to = c->FindState(t.to);
    if (k.to < 0) throw ArgumentException("A transition goes to the unknown state '" + t.to + "'.", "transitions");
    k.fromAny = t.from.empty();
    k.canTransitionToSelf = t.canTransitionToSelf;
    k.hasExitTime = t.hasExitTime;
    k.exitTime = t.exitTime;
    k.duration = t.duration;
    for (const AnimatorCondition& cond : t.conditions) {
      const int p = c->FindParameter(cond.parameter);
      if (p < 0) throw ArgumentException("A condition tests the unknown parameter '" + cond.parameter + "'.", "transitions");
      const bool trigger = c->parameters_[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger;
      if (trigger && cond.mode == AnimatorConditionMode::IfNot) {
        throw ArgumentException("The trigger '" + cond.parameter + "' cannot be tested for not being set.", "transitions");
      }
      // The parameter's index is stored instead of its name, so testing a condition needs no
      // string compare. A trigger is expected to be set, since IfNot was refused above.
      k.conditions.push_back(Condition{p, cond.mode == AnimatorConditionMode::If, trigger});
    }
    if (k.fromAny) {
      c->anyState_.push_back(std::move(k));
    } else {
      const int from = c->FindState(t.from);
      if (from < 0) throw ArgumentException("A transition leaves the unknown state '" + t.from + "'.", "transitions");
      c->fromState_[static_cast<size_t>(from)].push_back(std::move(k));
    }
  }
  return c;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base)
    : base_(std::move(base)) {
  if (!base_) throw ArgumentNullException("controller");
  name_ = base_->name();
  // The keys are the clips the base plays at this moment. A null replacement means that the
  // original plays.
  for (auto& clip : base_->animationClips()) overrides_.emplace_back(clip, nullptr);
}

std::vector<AnimatorOverrideController::ClipPair> AnimatorOverrideController::GetOverrides() const { return overrides_; }

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
  for (const auto& [original, replacement] : overrides) {
    for (auto& entry : overrides_) {
      // A null replacement undoes an earlier override. If an original is listed twice in the
      // argument, the last pair wins.
      if (entry.first == original) entry.second = replacement;
    }
  }
  Changed();
}

uint64_t AnimatorOverrideController::changes() { return overrideChanges.load(std::memory_order_relaxed); }

// Two counters rise: own_ makes this controller's resolved clips out of date, and the global one
// makes animators compare versions on their next full look at their clips.
void AnimatorOverrideController::Changed() {
  ++own_;
  overrideChanges.fetch_add(1, std::memory_order_relaxed);
}

void AnimatorOverrideController::SetOverride(const std::shared_ptr<AnimationClip>& original,
                                             std::shared_ptr<AnimationClip> replacement) {
  ApplyOverrides({{original, std::move(replacement)}});
}

bool AnimatorOverrideController::SetOverride(std::string_view originalName, std::shared_ptr<AnimationClip> replacement) {
  for (auto& entry : overrides_) {
    // Matches the original clip's name, not that of a replacement already set, and stops at the
    // first match.
    if (entry.first->name() == originalName) {
      entry.second = std::move(replacement);
      Changed();
      return true;
    }
  }
  return false;
}

// Returns null both for an unknown name and for a clip that is not overridden.
std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(std::string_view originalName) const {
  for (const auto& entry : overrides_) {
    if (entry.first->name() == originalName) return entry.second;
  }
  return nullptr;
}

void AnimatorOverrideController::Refresh() const {
  // own_ starts at 1 and resolvedVersion_ at 0, so the first call always resolves. The version
  // includes the base's, so a change in a base that is itself an override controller is noticed
  // here too.
  if (resolvedVersion_ == version()) return;
  const size_t n = graph().states().size();
  resolved_.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    const auto& original = base_->StateClip(i);
    resolved_[i] = original;
    for (const auto& entry : overrides_) {
      if (entry.first == original && entry.second) resolved_[i] = entry.second;
    }
  }
  resolvedVersion_ = version();
}

// The reference points into resolved_, which the next Refresh after a change refills, so copy the
// pointer to keep it longer.
const std::shared_ptr<AnimationClip>& AnimatorOverrideController::StateClip(size_t state) const {
  Refresh();
  return resolved_[state];
}

// ---------------------------------------------------------------------------------------------
// Animator

Animator::Animator() : order_(AnimationSystem::Get().NextOrder()) {}

Animator::~Animator() = default;

void Animator::OnEnable() {
  if (registered_) return;
  registered_ = true;
  AnimationSystem::Get().Add(this);
}

void Animator::OnDisable() {
  if (registered_) {
    registered_ = false;
    AnimationSystem::Get().Remove(this);
  }
  // Resetting here and not in OnEnable is what lets parameters set while the animator is off
  // survive until it is enabled.
  Restart();
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  graph_ = controller_ ? &controller_->graph() : nullptr;
  // The highest value serves as "not resolved yet". Without it, two plain controllers, both of
  // version 0, would look alike and the old clips would stay.
  clipsVersion_ = ~uint64_t{0};
  Restart();
}

void Animator::Restart() {
  // Tells a step in progress that its state was replaced, even if a handler disabled the animator
  // and enabled it again.
  ++epoch_;
  quiet_ = false;
  current_ = Playing{};
  currentClip_ = nullptr;
  next_ = Playing{};
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
  values_.assign(0, 0);
  if (!graph_) return;
  const auto& parameters = graph_->parameters();
  values_.assign(parameters.size(), 0);
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Triggers start unset, whatever their defaultBool says.
    values_[i] = parameters[i].type == AnimatorParameterType::Bool && parameters[i].defaultBool;
  }
  // Must come before ClipOf, since clips_ may still hold the entries of the previous controller.
  ResolveClips();
  currentClip_ = ClipOf(current_.state);
}

void Animator::SetCurrent(Playing p) {
  current_ = p;
  currentClip_ = ClipOf(p.state);
}

// Checks in two stages: an unchanged global counter ends it at once, and if some override
// controller did change, this controller's version tells whether the change concerns it. Only then
// are the clip pointers read again. The state and its time are left alone, so a swapped clip goes
// on from the same clip time.
void Animator::ResolveClips() {
  const uint64_t changes = AnimatorOverrideController::changes();
  if (!controller_ || (overrideChangesSeen_ == changes && clipsVersion_ != ~uint64_t{0})) return;
  overrideChangesSeen_ = changes;
  if (clipsVersion_ == controller_->version()) return;
  const size_t n = graph_->states().size();
  clips_.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) clips_[i] = controller_->StateClip(i).get();
  clipsVersion_ = controller_->version();
  currentClip_ = ClipOf(current_.state);
}

int Animator::Parameter(std::string_view name, AnimatorParameterType expected) const {
  if (!graph_) return -1;
  const int p = graph_->FindParameter(name);
  // A parameter of the other type is treated as unknown, so SetBool on a trigger warns and changes
  // nothing.
  if (p < 0 || graph_->parameters()[static_cast<size_t>(p)].type != expected) {
    Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
    return -1;
  }
  return p;
}

void Animator::SetValue(int parameter, bool value) {
  if (parameter < 0) return;
  values_[static_cast<size_t>(parameter)] = value;
  // The new value may meet a condition, so the next step has to evaluate transitions again.
  quiet_ = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  SetValue(Parameter(name, AnimatorParameterType::Bool), value);
}

bool Animator::GetBool(std::string_view name) const {
  if (!graph_) return false;
  const int p = graph_->FindParameter(name);
  return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}

void Animator::SetTrigger(std::string_view name) { SetValue(Parameter(name, AnimatorParameterType::Trigger), true); }

void Animator::ResetTrigger(std::string_view name) { SetValue(Parameter(name, AnimatorParameterType::Trigger), false); }

AnimationClip* Animator::ClipOf(int state) const { return clips_[static_cast<size_t>(state)]; }

AnimatorStateInfo Animator::Info(const Playing& p) const {
  AnimatorStateInfo info;
  const AnimatorState& s = graph_->states()[static_cast<size_t>(p.state)];
  const AnimationClip* clip = ClipOf(p.state);
  const float length = ClipLength(clip);
  info.name = s.name;
  info.speed = s.speed;
  info.loop = clip && clip->isLooping();
  // A clip of 2 seconds in a state of speed 0.5 reads as 4 seconds. The normalized time below
  // divides by the plain clip length instead, because p.time already advances at the state's
  // speed.
  info.length = s.speed > 0 ? length / s.speed : length;
  info.normalizedTime = static_cast<float>(p.time / length);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (!graph_ || layerIndex != 0) return {};
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (!graph_ || layerIndex != 0 || !inTransition_) return {};
  return Info(next_);
}

bool Animator::IsInTransition(int layerIndex) const { return graph_ && layerIndex == 0 && inTransition_; }

// IsAlive comes first so that the other checks are not made on a destroyed animator. The epoch
// catches a reset that left the animator active.
bool Animator::StillPlaying(uint32_t epoch) const {
  return IsAlive() && isActiveAndEnabled() && epoch_ == epoch && gameObject()->activeInHierarchy();
}

void Animator::Step(float seconds) {
  if (!graph_) return;
  // (Once a controller is set its clips are resolved, so only a change of overrides calls for it.)
  if (overrideChangesSeen_ != AnimatorOverrideController::changes()) ResolveClips();
  const double dt = std::max(0.0f, seconds * speed_);
  const uint32_t epoch = epoch_;
  // The system steps only animators that are alive and active (so on an active object): until a
  // clip event's handler runs, that holds, and Play looks again after every handler.
  if (inTransition_) {
    // Both states advance and send their events. If a handler of the first stops the animator, the
    // second must not move, as Restart has already cleared it.
    if (!Play(current_, currentClip_, dt, epoch)) return;
    if (!Play(next_, ClipOf(next_.state), dt, epoch)) return;
    // The fade runs on the animator's time, without either state's own speed.
    transitionElapsed_ += static_cast<float>(dt);
    if (transitionElapsed_ >= transitionDuration_) {
      // The next state keeps the time it gained during the fade. Transitions out of it are first
      // looked at in the following step.
      SetCurrent(next_);
      inTransition_ = false;
      quiet_ = false;
    }
    return;
  }
  const double length = ClipLength(currentClip_);
  // Kept from before Play, because Evaluate needs both ends of the step to see whether an exit
  // time was crossed.
  const double before = current_.time;
  if (!Play(current_, currentClip_, dt, epoch)) return;
  if (!quiet_) Evaluate(before, current_.time, length);
}

// Step's path where it finds nothing to do but move the time on: no transition under way, none
// that can fire, no event on the clip and no override changed. False (and nothing done) otherwise.
inline bool Animator::StepQuietly(float seconds) {
  if (!quiet_ || inTransition_ || !graph_ || overrideChangesSeen_ != AnimatorOverrideController::changes())
    return false;
  // Any stored event sends the step down the full path, even if its owner is gone, so that
  // Dispatch can come across it and prune it.
  if (currentClip_ && !currentClip_->entries_.empty()) return false;
  const double dt = std::max(0.0f, seconds * speed_);
  const double advance = dt * graph_->states_[static_cast<size_t>(current_.state)].speed;
  if (advance > 0) current_.time += advance;
  return true;
}

// Moves a state (playing `clip`) on; false when an event handler stopped this animator.
bool Animator::Play(Playing& p, AnimationClip* clip, double seconds, uint32_t epoch) {
  const double advance = seconds * graph_->states()[static_cast<size_t>(p.state)].speed;
  // A held animator or state fires no events, not even one at its exact current time. Written as a
  // negation, the test also stops on NaN.
  if (!(advance > 0)) return true;
  const double from = p.time;
  // The time is stored before the events go out, so handlers read the new time and a Restart in a
  // handler is not overwritten afterwards.
  p.time += advance;
  if (!clip || clip->entries_.empty()) return true;
  return Dispatch(*clip, from, p.time) && StillPlaying(epoch);
}

// Gathers marks for the whole stretch first, then sends them in order. For a looping clip of
// length 2 going from 1.5 to 4.5, it collects 1.5 to 2 and 0 to 2, both with their end, then 0 to
// 0.5 without it. Events placed beyond the clip's length are not reached.
bool Animator::Dispatch(AnimationClip& clip, double from, double to) {
  std::vector<AnimationClip::Mark> marks;
  bool sawGone = false;
  const double length = ClipLength(&clip);
  if (clip.isLooping()) {
    double pass = std::floor(from / length);
    for (int n = 0; n < kMaxPassesPerFrame && pass * length < to; ++n, pass += 1) {
      const double start = pass * length;
      const double a = std::max(from, start) - start;
      // A pass that ends exactly at `to` includes its end event. The next frame starts in the
      // following pass, so that event is not sent twice and one at time 0 waits for that frame.
      const bool completes = to >= start + length;
      const double b = completes ? length : to - start;
      sawGone |= clip.Collect(a, b, completes, marks);
    }
  } else if (from < length) {
    const bool reachesEnd = to >= length;
    sawGone |= clip.Collect(from, reachesEnd ? length : to, reachesEnd, marks);
  }
  // Marks hold times and ids, not pointers, so erasing entries here leaves them usable.
  if (sawGone) clip.Prune();
  if (marks.empty()) return true;
  const uint32_t epoch = epoch_;
  GameObject* owner = gameObject();
  for (const AnimationClip::Mark& m : marks) {
    const AnimationEvent* found = clip.Find(m);
    if (!found) continue;  // removed by an earlier handler
    // Copied because a handler may change the clip's events and move the storage `found` points
    // into.
    const AnimationEvent event = *found;
    // A copy again, as handlers may add or remove components. It is taken anew for each event.
    const std::vector<Component*> components = owner->components();
    for (Component* c : components) {
      // Checked before each receiver, as the previous one may have stopped the animator.
      if (!StillPlaying(epoch)) return false;
      if (!c->IsAlive()) continue;
      if (auto* receiver = ComponentCast<IAnimationEventReceiver>(c)) {
        detail::Guarded([&] { receiver->OnAnimationEvent(event); });
      }
    }
    // Also checked after the last receiver, before the loop uses the clip again: a handler that
    // set another controller may have released it.
    if (!StillPlaying(epoch)) return false;
  }
  return true;
}

// Fires at most one transition, the first whose conditions hold and whose exit time is reached.
// Without a match, the animator turns quiet only if no conditions were met; one that merely waits
// for its exit time has to be tried again every step.
void Animator::Evaluate(double beforeTime, double afterTime, double length) {
  // Normalized times are worked out only for a transition that waits for its exit time.
  double before = 0, after = 0;
  bool normalized = false;
  auto exitReached = [&](const AnimatorController::Compiled& t) {
    if (!t.hasExitTime) return true;
    if (!normalized) {
      before = beforeTime / length;
      after = afterTime / length;
      normalized = true;
    }
    const bool loop = currentClip_ && currentClip_->isLooping();
    if (!loop || t.exitTime >= 1) return after >= t.exitTime;
    // Counts how often the exit point was passed. With exit time 0.75, moving from 1.6 to 1.8
    // takes the floor from 0 to 1, so it is met; moving from 1.8 to 1.9 stays at 1 and is not.
    return std::floor(before - t.exitTime) < std::floor(after - t.exitTime);
  };
  auto conditionsMet = [&](const AnimatorController::Compiled& t) {
    // A transition without conditions passes, so it depends on its exit time alone.
    for (const auto& c : t.conditions) {
      if ((values_[static_cast<size_t>(c.parameter)] != 0) != c.expected) return false;
    }
    return true;
  };
  bool anyMet = false;
  for (const auto& t : graph_->anyState_) {
    // A skipped self transition does not count as met, so it alone does not keep the animator from
    // turning quiet.
    if (t.to == current_.state && !t.canTransitionToSelf) continue;
    if (!conditionsMet(t)) continue;
    anyMet = true;
    if (exitReached(t)) return Fire(t);
  }
  for (const auto& t : graph_->fromState_[static_cast<size_t>(current_.state)]) {
    if (!conditionsMet(t)) continue;
    anyMet = true;
    if (exitReached(t)) return Fire(t);
  }
  quiet_ = !anyMet;
}

void Animator::Fire(const AnimatorController::Compiled& t) {
  quiet_ = false;
  for (const auto& c : t.conditions) {
    // Only the triggers of the transition that fires are cleared; others stay set for later
    // transitions.
    if (c.trigger) values_[static_cast<size_t>(c.parameter)] = 0;
  }
  if (t.duration > 0) {
    inTransition_ = true;
    // The new state starts at 0 and first advances in the next step. Time left over from this step
    // is not carried into it.
    next_ = Playing{t.to, 0};
    transitionElapsed_ = 0;
    transitionDuration_ = t.duration;
  } else {
    // Without a duration the switch is immediate, and SetCurrent also updates the cached clip.
    SetCurrent(Playing{t.to, 0});
  }
}

}  // namespace engine
