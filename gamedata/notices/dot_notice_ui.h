// DotNoticeUI: the red dot of a screen entry, bound to a notice. It never checks by itself: the
// screen calls CheckNotice when it opens and after every change that can affect the answer, and
// the dot is shown exactly when the last check passed (SetNotice shows or hides it without a
// notice). The last result stays readable until the next check.
//
// From its first frame the dot pulses without end: its transform scales to 1.3 over 0.5 s and back
// to 1 over 0.5 s, both linear, on scaled game time; the pulse dies with the component.
//
// In the text view of the screen (engine/ui/ui_dump.h) the object of a DotNoticeUI whose dot is
// shown carries the mark "red dot"; the first DotNoticeUI to wake registers the mark.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "gamedata/notices/notice.h"

namespace Palvex::GUI::Common::Notice {

class DotNoticeUI : public engine::Component {
 public:
  // The dot; shown and hidden by activating its object.
  engine::Ref<engine::Image> imageDot;

  // Binds the notice that CheckNotice asks.
  void SetNoticeCtrl(std::shared_ptr<INotice> value) { notice = std::move(value); }
  // Asks the bound notice, keeps its result and shows the dot exactly when it passes; without a
  // bound notice raises ArgumentNullException naming "notice" (and changes nothing).
  void CheckNotice();
  // Shows or hides the dot directly.
  void SetNotice(bool haveNotice);
  // The result of the last CheckNotice; none before the first.
  const std::optional<Notice::NoticeResult>& NoticeResult() const { return noticeResult; }
  // Whether the dot is on the screen.
  bool IsShown() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Registers the "red dot" mark of the screen's text view (again: replaces it).
  static void RegisterUiDumpMarks();

 private:
  std::shared_ptr<INotice> notice;
  engine::Sequence sequence;
  std::optional<Notice::NoticeResult> noticeResult;
};

}  // namespace Palvex::GUI::Common::Notice
