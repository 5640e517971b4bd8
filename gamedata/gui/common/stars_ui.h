// The star rows:
//  - StarsUI draws a star grade out of a total (a hero's stars of its quality's maximum): its
//    slots are set in the content; SetTotalStar shows the first `total` slots and sizes the row to
//    them, Star lights the slots below the grade;
//  - StarsUI2 draws a plain count (a gear's class): exactly `Star` slots are shown, the lit
//    images untouched.
// Both lay the row out at the end of the rendered frame (so the slots' rectangles are placed):
// StarsUI2 always, StarsUI when asked, keep the row invisible (alpha 0) until then.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Palvex::GUI::Common {

class StarUI : public engine::Component {
 public:
  // The lit star; shown and hidden by activating its object.
  engine::Ref<engine::Image> imageActive;

  bool IsActive() const { return isActive; }
  void SetIsActive(bool value);

  // The check of the authored content: logs "imageActive is not bind".
  void OnValidate() const;

 private:
  bool isActive = false;
};

class StarsUI : public engine::Component {
 public:
  // The slots from left to right.
  std::vector<engine::Ref<StarUI>> gojStars;

  int32_t Star() const { return star; }
  // Stores the grade; when TotalStar is above 0 lights each slot below TotalStar exactly when its
  // position is below the grade. Slots beyond TotalStar are not touched.
  void SetStar(int32_t value);
  // The number of slots in use; at first every slot.
  int32_t TotalStar() const { return totalStar; }

  // Sets the grade; the star-up effect belongs to the calling screen.
  void UpStarWithEffect(int32_t value) { SetStar(value); }
  // Uses the first `total` slots and lays the row out (invisible until then when `autoAlpha`).
  // More than the slots raises "Cannot set total star = {total} > {slots}" and changes nothing.
  void SetTotalStar(int32_t total, bool autoAlpha);

  void Awake() override;

 private:
  engine::Routine Layout(bool autoAlpha);

  engine::Ref<engine::CanvasGroup> cg;
  int32_t star = 0;
  int32_t totalStar = 0;
};

class StarsUI2 : public engine::Component {
 public:
  std::vector<engine::Ref<StarUI>> gojStars;

  int32_t Star() const { return star; }
  // Shows the first `value` slots and sizes the row to them, at the end of the rendered frame.
  void SetStar(int32_t value);

  void Awake() override;

 private:
  engine::Routine Layout();

  engine::Ref<engine::CanvasGroup> cg;
  int32_t star = 0;
};

}  // namespace Palvex::GUI::Common
