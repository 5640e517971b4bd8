/*
 * InitUI fills the popup from the skill ids it is given, making the frames and the joined name
 * text in one pass, while Start only wires the OK button.
 */
#include "screens/hero/detail/new_skill_available_ui.h"

#include <string>

#include "engine/content/locale.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GUI::Hero::HeroDetail {

// Meant for one call per popup: a second would add its frames after the earlier ones but replace
// the text.
void NewSkillAvailableUI::InitUI(const std::vector<int32_t>& skillIds) {
  const auto& heroes = GameData::LocalDataManager::Instance()->HeroMng;
  std::string names;
  for (int32_t skillId : skillIds) {
    auto* frame = engine::Instantiate<Common::SkillFrame>(prfSkillFrame, gojSkillFrameWrp->transform());
    frame->Init(skillId, 1);
    skillFrames.emplace_back(frame);
    // Two names give "A, B", and one name gets no separator.
    if (!names.empty()) names += kNameSeparator;
    names += engine::Localization::Get(heroes.GetDF_Skill(skillId).Name);
  }
  textSkillName->SetText(names);
}

void NewSkillAvailableUI::Start() {
  btnOk->onClick.AddListener(
      [self = engine::Ref<NewSkillAvailableUI>(this)] {
        if (!self) return;
        self->OnBtnOKClickEvent.Invoke();
        if (auto* popup = self->GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
      },
      this);
}

}  // namespace Palvex::GUI::Hero::HeroDetail
