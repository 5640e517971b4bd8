/*
 * Switches a red dot on or off from a notice's verdict and keeps it pulsing. CheckNotice stores
 * the verdict and hands its Pass flag to SetNotice, while Start builds the endless pulse that
 * OnDestroy ends.
 */
#include "gamedata/notices/dot_notice_ui.h"

#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_dump.h"

namespace Palvex::GUI::Common::Notice {

void DotNoticeUI::CheckNotice() {
  if (!notice) throw engine::ArgumentNullException("notice");
  noticeResult = notice->CheckHaveNotice();
  SetNotice(noticeResult->Pass);
}

void DotNoticeUI::SetNotice(bool haveNotice) { imageDot->gameObject()->SetActive(haveNotice); }

// activeInHierarchy is also false while a parent is hidden, so a dot switched on inside a closed
// panel does not count as shown.
bool DotNoticeUI::IsShown() const { return imageDot && imageDot->gameObject()->activeInHierarchy(); }

void DotNoticeUI::Awake() {
  // A static initialiser runs once, so later instances waking up skip the registration.
  static const bool registered = (RegisterUiDumpMarks(), true);
  (void)registered;
}

void DotNoticeUI::Start() {
  engine::Transform* dot = imageDot->transform();
  sequence = engine::tween::NewSequence();
  sequence.Append(engine::tween::Scale(dot, 1.3f, 0.5f).SetEase(engine::Ease::Linear));
  sequence.Append(engine::tween::Scale(dot, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1).SetLink(gameObject());
}

void DotNoticeUI::OnDestroy() {
  if (sequence.IsActive()) sequence.Kill();
}

void DotNoticeUI::RegisterUiDumpMarks() {
  engine::SetUiDumpAnnotator("notice.dot", [](const engine::GameObject& g, std::vector<std::string>& marks) {
    if (const auto* dot = g.GetComponent<DotNoticeUI>(); dot && dot->IsShown()) marks.push_back("red dot");
  });
}

}  // namespace Palvex::GUI::Common::Notice
