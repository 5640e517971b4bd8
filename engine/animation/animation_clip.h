// Animation clips: a name, a length in seconds, whether they loop, and their events.
//
// Rules it keeps:
//  - A clip is a shared asset: every animator that plays it sees the same events, so code that adds
//    events for one object tells them apart by a parameter (the game uses the object's name).
//  - Events are kept in time order; events of the same time in the order they were added.
//  - An event added for an owner object belongs to that object: once the object is destroyed the
//    event is gone (it is neither listed nor dispatched, and its storage is reclaimed the next time
//    the clip's events change or are dispatched), so events of objects that come and go never pile
//    up on a clip. An event added without an owner stays as long as the clip.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Animator;

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false)
      : name_(std::move(name)), length_(length), loop_(loop) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }

  // The live events in time order.
  std::vector<AnimationEvent> events() const;
  size_t eventCount() const;

  void AddEvent(AnimationEvent e) { Insert(std::move(e), nullptr); }
  // The event goes when `owner` is destroyed.
  void AddEvent(AnimationEvent e, GameObject* owner) { Insert(std::move(e), owner); }
  // Removes the events with this function name and text parameter; returns how many went.
  int RemoveEvents(std::string_view functionName, std::string_view stringParameter);
  int RemoveEventsIf(const std::function<bool(const AnimationEvent&)>& predicate);
  // Reclaims the storage of events whose owner is gone.
  void TrimEvents() { Prune(); }

 private:
  friend class Animator;
  struct Entry {
    AnimationEvent event;
    Ref<GameObject> owner;
    bool owned = false;
    uint64_t id = 0;
  };
  // Where an event stood when a dispatch collected it.
  struct Mark {
    float time;
    uint64_t id;
  };

  static bool Gone(const Entry& e);
  void Insert(AnimationEvent e, GameObject* owner);
  void Prune();
  // The events whose time lies in [from, to), or [from, to] when `includeEnd`; true when it passed
  // events whose owner is gone.
  bool Collect(double from, double to, bool includeEnd, std::vector<Mark>& out) const;
  const AnimationEvent* Find(const Mark& m) const;

  std::string name_;
  float length_ = 1.0f;
  bool loop_ = false;
  std::vector<Entry> entries_;  // by time, then by id
  uint64_t nextId_ = 0;
};

}  // namespace engine
