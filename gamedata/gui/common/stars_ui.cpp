/*
 * Draws star rows by switching slot objects on and off and sizing the row to match. Both row kinds
 * start a coroutine that waits for the end of the rendered frame before the shared ShowSlots
 * measures the first slot. The count is read from the member after that wait, so several calls
 * within one frame all lay out the latest count.
 */
#include "gamedata/gui/common/stars_ui.h"

#include <string>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace Palvex::GUI::Common {

namespace {

// Shows the first `count` slots, hides the others and makes the row `count` first-slot widths wide.
void ShowSlots(engine::Component* row, const std::vector<engine::Ref<StarUI>>& slots, int32_t count) {
  // Slots are taken to be equally wide: three slots of width 40 give a row of 120. An empty list
  // has no front to measure, hence 0.
  const float width = slots.empty() ? 0.0f : engine::RectOf(slots.front().operator->())->rect().width;
  for (size_t i = 0; i < slots.size(); ++i) slots[i]->gameObject()->SetActive(static_cast<int32_t>(i) < count);
  engine::RectOf(row)->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width * static_cast<float>(count));
}

// The canvas group is optional; without one the row is not hidden during the wait.
void SetAlpha(const engine::Ref<engine::CanvasGroup>& cg, float alpha) {
  if (cg) cg->SetAlpha(alpha);
}

}  // namespace

void StarUI::SetIsActive(bool value) {
  isActive = value;
  imageActive->gameObject()->SetActive(value);
}

void StarUI::OnValidate() const {
  if (!imageActive) engine::Log::Error("imageActive is not bind");
}

void StarsUI::Awake() {
  cg = GetComponent<engine::CanvasGroup>();
  totalStar = static_cast<int32_t>(gojStars.size());
}

void StarsUI::SetStar(int32_t value) {
  star = value;
  if (totalStar <= 0) return;
  // With a total of 5, grade 3 lights slots 0 to 2 and darkens 3 and 4.
  for (int32_t i = 0; i < totalStar; ++i) gojStars[static_cast<size_t>(i)]->SetIsActive(i < value);
}

void StarsUI::SetTotalStar(int32_t total, bool autoAlpha) {
  const auto slots = static_cast<int32_t>(gojStars.size());
  if (total > slots) {
    throw engine::Exception("Cannot set total star = " + std::to_string(total) + " > " + std::to_string(slots));
  }
  // Stored at once, after the check that keeps SetStar's index inside gojStars; only the layout
  // waits.
  totalStar = total;
  StartCoroutine(Layout(autoAlpha));
}

engine::Routine StarsUI::Layout(bool autoAlpha) {
  if (autoAlpha) SetAlpha(cg, 0);
  co_await engine::WaitForEndOfFrame{};
  ShowSlots(this, gojStars, totalStar);
  if (autoAlpha) SetAlpha(cg, 1);
}

void StarsUI2::Awake() { cg = GetComponent<engine::CanvasGroup>(); }

void StarsUI2::SetStar(int32_t value) {
  star = value;
  StartCoroutine(Layout());
}

engine::Routine StarsUI2::Layout() {
  SetAlpha(cg, 0);
  co_await engine::WaitForEndOfFrame{};
  ShowSlots(this, gojStars, star);
  SetAlpha(cg, 1);
}

}  // namespace Palvex::GUI::Common
