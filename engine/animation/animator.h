// Animation state machines: controllers as content, override controllers that swap clips, and the
// Animator component that plays them and dispatches their clips' events.
//
// Rules it keeps:
//  - One layer (layer 0). A controller has bool and trigger parameters, states that play a clip at
//    a speed, and transitions from a state (or from any state) to a state, taken when all their
//    conditions hold and, with an exit time, once the state's normalized time reaches it (on a
//    looping state an exit time below 1 is met once per pass). Any-state transitions are tried
//    first, then the current state's own, each in the order given; at most one fires per frame.
//    A transition consumes the triggers it tested. A transition with a duration cross-fades: both
//    states play and the next state's info is readable until it ends; no other transition starts
//    meanwhile (triggers set then wait). The first state is the default state.
//  - Animators run in the frame's Animation phase, in creation order, on scaled time × `speed`
//    (speeds below 0 hold the animation). Normalized time is the state's time over its clip's
//    length and keeps growing past 1 on a looping clip; `length` is the clip's length at the
//    state's own speed.
//  - Clip events fire as the played clip's time passes them, once per pass of a looping clip; an
//    event at the very end of a pass fires with that pass. Each goes to every component of the
//    animator's object that implements IAnimationEventReceiver (enabled or not), in component
//    order; the dispatch stops as soon as the object or the animator is no longer active (a
//    handler that pools or destroys its object ends it) or the animator's controller changes.
//  - Disabling an animator (or deactivating its object) resets it: the default state from time 0
//    and every parameter at its default. Parameters set while it is off are kept.
//  - Override controllers replace clips of their base by identity (or by name), for every state
//    that plays them; changes apply from the next frame of the animators that use them. An
//    animator looks at its controller's clips again only after some override controller changed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class AnimatorController;

enum class AnimatorParameterType { Bool = 0, Trigger = 1 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultBool = false;
};

// If: the bool is true or the trigger is set. IfNot: the bool is false (not for triggers).
enum class AnimatorConditionMode { If = 0, IfNot = 1 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the state it leaves
  float duration = 0;  // seconds of cross-fade
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none: an empty state one second long
  float speed = 1;
};

// What an animator plays, shared by every animator that uses it.
class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  const std::string& name() const { return name_; }
  // The clips its states play, each once, in state order.
  std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

  virtual const AnimatorController& graph() const = 0;
  virtual const std::shared_ptr<AnimationClip>& StateClip(size_t state) const = 0;
  // Changes whenever a state's clip changes.
  virtual uint64_t version() const = 0;

 protected:
  std::string name_;
};

class AnimatorController final : public RuntimeAnimatorController {
 public:
  // Raises ArgumentException for a controller without states, a repeated state name, a transition
  // to or from an unknown state, a condition on an unknown parameter or IfNot on a trigger.
  static std::shared_ptr<AnimatorController> Create(std::string name, std::vector<AnimatorParameter> parameters,
                                                    std::vector<AnimatorState> states,
                                                    std::vector<AnimatorTransition> transitions);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  const AnimatorController& graph() const override { return *this; }
  const std::shared_ptr<AnimationClip>& StateClip(size_t state) const override { return states_[state].clip; }
  uint64_t version() const override { return 0; }

 private:
  friend class Animator;
  struct Condition {
    int parameter;
    bool expected;
    bool trigger;
  };
  struct Compiled {
    int to;
    bool fromAny;
    bool canTransitionToSelf;
    bool hasExitTime;
    float exitTime;
    float duration;
    std::vector<Condition> conditions;
  };
  AnimatorController() = default;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<Compiled> anyState_;               // in the order given
  std::vector<std::vector<Compiled>> fromState_;  // per state, in the order given
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

  explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base);

  const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const { return base_; }
  // (original, replacement or none) for every clip of the base, in its order.
  std::vector<ClipPair> GetOverrides() const;
  // Sets every given pair at once; originals the base does not play are ignored.
  void ApplyOverrides(const std::vector<ClipPair>& overrides);
  void SetOverride(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> replacement);
  // By the original clip's name; false when the base plays no clip of that name.
  bool SetOverride(std::string_view originalName, std::shared_ptr<AnimationClip> replacement);
  std::shared_ptr<AnimationClip> GetOverride(std::string_view originalName) const;

  const AnimatorController& graph() const override { return base_->graph(); }
  const std::shared_ptr<AnimationClip>& StateClip(size_t state) const override;
  uint64_t version() const override { return own_ + base_->version(); }

  // Grows with every change of any override controller.
  static uint64_t changes();

 private:
  void Changed();
  void Refresh() const;
  std::shared_ptr<const RuntimeAnimatorController> base_;
  std::vector<ClipPair> overrides_;  // originals in the base's order
  uint64_t own_ = 1;
  mutable uint64_t resolvedVersion_ = 0;
  mutable std::vector<std::shared_ptr<AnimationClip>> resolved_;  // per state
};

// Components on an animator's object that take its clip events.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

namespace detail {

// A resizable array whose first N elements live inside its owner (no allocation, and beside the
// owner's other fields when read every frame).
template <class T, size_t N>
class InlineFirst {
 public:
  void assign(size_t n, T value) {
    size_ = n;
    for (size_t i = 0; i < std::min(n, N); ++i) first_[i] = value;
    more_.assign(n > N ? n - N : 0, value);
  }
  T& operator[](size_t i) { return i < N ? first_[i] : more_[i - N]; }
  const T& operator[](size_t i) const { return i < N ? first_[i] : more_[i - N]; }
  size_t size() const { return size_; }

 private:
  T first_[N]{};
  std::vector<T> more_;
  size_t size_ = 0;
};

}  // namespace detail

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;

  const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Starts the controller's default state with every parameter at its default.
  void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Unknown parameters are reported as warnings and change nothing.
  void SetBool(std::string_view name, bool value);
  // The bool's value, or whether the trigger is set.
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Layer 0 only; other layers read as nothing playing.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct Playing {
    int state = 0;
    double time = 0;  // seconds of clip time
  };

  void Restart();
  void Step(float seconds);
  bool StepQuietly(float seconds);
  bool Play(Playing& p, AnimationClip* clip, double seconds, uint32_t epoch);
  bool Dispatch(AnimationClip& clip, double from, double to);
  bool StillPlaying(uint32_t epoch) const;
  // The transitions out of the current state, between two of its clip times (seconds).
  void Evaluate(double beforeTime, double afterTime, double length);
  void Fire(const AnimatorController::Compiled& t);
  int Parameter(std::string_view name, AnimatorParameterType expected) const;
  void SetValue(int parameter, bool value);
  AnimatorStateInfo Info(const Playing& p) const;
  AnimationClip* ClipOf(int state) const;
  void SetCurrent(Playing p);
  void ResolveClips();

  // What every step reads comes first, beside the component's own fields: a step of a settled
  // animator reads one cache line of it (or two).
  const AnimatorController* graph_ = nullptr;
  AnimationClip* currentClip_ = nullptr;  // ClipOf(current_.state)
  Playing current_;
  uint64_t overrideChangesSeen_ = 0;  // AnimatorOverrideController::changes() when clips_ was checked
  float speed_ = 1;
  uint32_t epoch_ = 0;
  bool inTransition_ = false;
  // No transition out of the current state has its conditions met, so none can fire until a
  // parameter or the state changes.
  bool quiet_ = false;
  bool registered_ = false;
  uint32_t order_ = 0;
  uint64_t clipsVersion_ = 0;
  detail::InlineFirst<AnimationClip*, 6> clips_;  // per state
  std::shared_ptr<const RuntimeAnimatorController> controller_;
  detail::InlineFirst<uint8_t, 16> values_;  // per parameter
  Playing next_;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
};

}  // namespace engine
