/*
 * Keeps frame handlers sorted by phase and order and runs those of one phase on request. Run works
 * on a copied list of shared handlers, so a handler may add or remove others meanwhile.
 */
#include "engine/core/internal/phase_table.h"

#include <algorithm>

#include "engine/core/internal/guarded.h"

namespace engine::detail {

int PhaseTable::Add(PhaseSlot slot, std::function<void()> handler) {
  int id = ++nextId_;
  auto h = std::make_shared<Handler>(Handler{id, slot, std::move(handler)});
  // upper_bound puts a newcomer after its equals, so handlers with the same phase and order run as
  // added.
  auto after = std::upper_bound(handlers_.begin(), handlers_.end(), h, [](const auto& a, const auto& b) {
    return a->slot.phase != b->slot.phase ? a->slot.phase < b->slot.phase : a->slot.order < b->slot.order;
  });
  handlers_.insert(after, std::move(h));
  return id;
}

void PhaseTable::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) {
    if (h->id != id) return false;
    h->removed = true;  // a phase that is running skips it from now on
    return true;
  });
}

void PhaseTable::Run(FramePhase phase) {
  for (auto& h : handlers_) {
    if (h->slot.phase == phase) scratch_.push_back(h);
  }
  for (size_t i = 0; i < scratch_.size(); ++i) {
    Handler& h = *scratch_[i];
    if (!h.removed) Guarded(h.fn);
  }
  scratch_.clear();
}

}  // namespace engine::detail
