// NewSkillAvailableUI: the content of the new-skill popup ("GUI_NewSkillAvailable.prefab") that the
// characteristics tab opens when a level-up reaches a level at which skills unlock. It shows one
// skill frame (level 1) per skill that became available, in the order given, and their localised
// names joined by ", ". OK raises OnBtnOKClickEvent, then closes the enclosing popup.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/monster_skill_frames.h"

namespace Palvex::GUI::Hero::HeroDetail {

class NewSkillAvailableUI : public engine::Component {
 public:
  static constexpr const char* kNameSeparator = ", ";

  // Set in the content.
  engine::Prefab prfSkillFrame;
  engine::Ref<engine::GameObject> gojSkillFrameWrp;
  engine::Ref<engine::Text> textSkillName;
  engine::Ref<engine::Button> btnOk;

  engine::Event<> OnBtnOKClickEvent;

  void InitUI(const std::vector<int32_t>& skillIds);

  const std::vector<engine::Ref<Common::SkillFrame>>& SkillFrames() const { return skillFrames; }

  void Start() override;

 private:
  std::vector<engine::Ref<Common::SkillFrame>> skillFrames;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
