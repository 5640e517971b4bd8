/*
 * Keeps a clip's events sorted by time and then by id, and finds the ones that a stretch of
 * playback passes. Dispatch takes two steps: Collect copies out marks of time and id, and Find
 * later turns a mark back into an event, so the list may change between the two. Events whose
 * owner is gone stay stored but hidden from reads until Prune erases them.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

bool AnimationClip::Gone(const Entry& e) { return e.owned && !e.owner; }

std::vector<AnimationEvent> AnimationClip::events() const {
  std::vector<AnimationEvent> out;
  for (const Entry& e : entries_) {
    if (!Gone(e)) out.push_back(e.event);
  }
  return out;
}

size_t AnimationClip::eventCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !Gone(e); }));
}

// Ids only grow, so placing a new event after those of equal time keeps entries_ sorted by time
// and id, the order Find searches by.
void AnimationClip::Insert(AnimationEvent e, GameObject* owner) {
  Prune();
  Entry entry;
  entry.owned = owner != nullptr;
  entry.owner = Ref<GameObject>(owner);
  entry.id = ++nextId_;
  entry.event = std::move(e);
  // After every event of the same time: those keep the order they were added in.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.event.time,
                             [](float t, const Entry& x) { return t < x.event.time; });
  entries_.insert(at, std::move(entry));
}

int AnimationClip::RemoveEvents(std::string_view functionName, std::string_view stringParameter) {
  return RemoveEventsIf([&](const AnimationEvent& e) {
    return e.functionName == functionName && e.stringParameter == stringParameter;
  });
}

int AnimationClip::RemoveEventsIf(const std::function<bool(const AnimationEvent&)>& predicate) {
  // Pruning first keeps events whose owner was already gone out of the returned count.
  Prune();
  const size_t before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return predicate(e.event); });
  return static_cast<int>(before - entries_.size());
}

void AnimationClip::Prune() { std::erase_if(entries_, Gone); }

bool AnimationClip::Collect(double from, double to, bool includeEnd, std::vector<Mark>& out) const {
  bool sawGone = false;
  // With from 1 and to 2, an event at 1 is taken, and one at 2 only when includeEnd is set.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                             [](const Entry& x, double t) { return x.event.time < t; });
  for (; it != entries_.end(); ++it) {
    const double t = it->event.time;
    if (t > to || (t == to && !includeEnd)) break;
    if (Gone(*it)) {
      sawGone = true;
    } else {
      out.push_back(Mark{it->event.time, it->id});
    }
  }
  return sawGone;
}

const AnimationEvent* AnimationClip::Find(const Mark& m) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), m, [](const Entry& x, const Mark& k) {
    return x.event.time < k.time || (x.event.time == k.time && x.id < k.id);
  });
  // If the marked event was removed, the search lands on a later one or the end, so the id must
  // match too.
  if (it == entries_.end() || it->id != m.id || Gone(*it)) return nullptr;
  return &it->event;
}

}  // namespace engine
