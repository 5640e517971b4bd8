// MailPanel: the mailbox, the screen of scene Mail (build index 2). It lists the cached mails
// (MailManager::Mails, newest first) in batches of ten rows, fetches older mails on request, shows
// one mail at a time on the detail pane (title, body fetched once and cached, the goods of a
// reward mail) and claims a mail's goods. One MailRestClient serves every call of the screen.
//
// Opening (first frame): the entrances (home, back, title; the load-more button's parent fades in
// over 0.75 s after 0.75 s; the empty-mailbox notice fades in and rises 100 over 0.75 s).
//  - No mail cached: the empty-mailbox notice shows and the load-more button stays, so older mail
//    is never out of reach (its first press asks for the latest page).
//  - Otherwise the first batch of rows is made and the pane created; once the pane is there, the
//    first row's mail is shown. With 1 to 9 mails cached there is no load-more button.
//
// Rows (InstantiateMails): the next mails, at most ten, each row made from its address and waited
// for in turn, faded in over 0.5 s after 0.2 s times its place in the batch; a row that fails to
// load is skipped. The load-more button's parent is moved to the end of the list after a batch.
//
// Loading more (LoadMoreMail; a press while rows are being made or a page is asked for does
// nothing): cached mails without rows first (the next batch); otherwise the mails older than the
// oldest cached one (the latest page when none is cached). An empty page hides the button for good
// and shows the toast "All emails have been loaded"; mails are appended (those already cached, a
// page overlapping the cache, are left out), their claim flags asked for (applied to the cached
// mails the answer names, when it answers 200), and their rows made;
// the first mails of an empty mailbox hide its notice and open the pane on the first of them.
//
// Showing a mail (ShowMailDetail): nothing when it is the mail last asked for and that is on show
// or still loading. Otherwise this becomes the last request, and only the last request writes to
// the pane or marks rows: an earlier one still running applies what it fetched to the cached mail
// (body, read flag, reward) but shows nothing. The pane takes the mail's title, type and id, and
// shows no body and no reward area until this mail's arrive (cached ones at once):
//  - PlainText: the body (GetMailBody when not cached; a refusal leaves the title alone and marks
//    no row);
//  - TextAndReward: the body and the goods preview (ReviewMailRewards when no goods are cached) in
//    flight together, each shown as it arrives; a refused body stops at once (a preview still
//    pending is not applied), a refused preview shows no goods; an answered preview gives the
//    cached mail the answer's mail_id, its goods and claim flag;
//  - another type: the title only.
//  Then the mail's row becomes the active one, read, its marker checked. A fetched body marks the
//  cached mail read, and the mail cache is saved at once.
//
// Claiming (the pane's claim button, wired to the mail whose goods it shows): ClaimMailRewards; on
// 200 the mail is marked claimed in the cache (saved at once), on its row (marker off) and on the
// pane while the pane still shows it, and the reward popup shows the goods the server says were
// claimed. Anything else changes nothing.
//
// Leaving (destroyed): every row and the pane released, the mail cache saved, the client disposed;
// the screen's own tweens stop with it (each is bound to an object of its tree), those of the
// rest of the app run on.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "screens/meta/mail/addresses.h"
#include "screens/meta/mail/mail_parts.h"

namespace Palvex::RestClient {
class MailRestClient;
}

namespace Palvex::GameData {
class MailManager;
}

namespace Palvex::GUI::Mail {

class MailPanel : public engine::Component {
 public:
  static constexpr size_t kRowsPerBatch = 10;
  static constexpr float kRowFadeSeconds = 0.5f;
  static constexpr float kRowFadeStep = 0.2f;
  static constexpr float kPartSeconds = 0.75f;
  static constexpr float kNoticeRise = 100;
  static constexpr float kPaneRise = 50;

  // Set in the scene.
  engine::Ref<engine::Transform> gojListMailWrp;
  engine::Ref<engine::Transform> gojContentWrp;
  std::string assetRefMailTitleExcerpt = kMailTitleExcerptAddress;
  std::string assetRefMailContent = kMailContentAddress;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::GameObject> gojTitle;
  engine::Ref<engine::Button> btnLoadmore;
  engine::Ref<engine::GameObject> gojMailEmpty;

  // Filled at run time.
  std::shared_ptr<RestClient::MailRestClient> mailRestClient;
  engine::Ref<MailContent> mailContent;
  std::vector<engine::Ref<MailTitleExcerpt>> mailTitleExcerpts;
  std::vector<engine::AssetHandle<engine::GameObject*>> asyncOperationLoadMailTitleExcerpts;
  engine::AssetHandle<engine::GameObject*> asyncOperationLoadMailContent;
  GameData::MailManager* mailDataManager = nullptr;

  bool IsHaveMore() const { return isHaveMore; }
  void SetIsHaveMore(bool value);

  engine::Async LoadMoreMail();
  engine::Task<void> InstantiateMails(size_t fromIndex);
  void UpdateMailTE(int32_t mailId);
  void ShowMailDetail(int32_t id);
  void ShowMailContentOnGUI(size_t i);
  void ShowMailRewardOnGUI(size_t i);
  void AnimationShowUI();

  // The row of a mail; none when it has no row.
  MailTitleExcerpt* RowOf(int32_t mailId) const;
  // The id of the active row's mail; 0 when no row is active.
  int32_t ActiveMailId() const;
  // Completes when the first-frame sequence has.
  const engine::Task<void>& FirstFrameTask() const { return firstFrame; }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<void> FirstFrame();
  // The pane made, faded in and risen; then the first row's mail shown when there is a row.
  engine::Task<void> OpenPane();
  engine::Async ShowMailDetailPlaintext(int32_t mailId, size_t i, uint64_t request);
  engine::Async ShowMailDetailReward(int32_t mailId, size_t i, uint64_t request);
  engine::Async ClaimMailReward(int32_t mailId);
  // Whether `request` is still the last request to show a mail.
  bool IsCurrent(uint64_t request) const { return IsAlive() && request == detailRequest; }
  // The end of a request to show a mail.
  void FinishDetail(uint64_t request);
  // A fetched body into the cached mail at `i` (read; the cache saved when that changed).
  void StoreBody(size_t i, std::string body);
  std::optional<size_t> IndexOf(int32_t mailId) const;

  engine::Task<void> firstFrame;
  bool isHaveMore = true;
  // The number of cached mails handed to rows so far.
  size_t nextMailIndex = 0;
  bool loadingMore = false;
  // Batches of rows being made (the first frame's, or one of load-more).
  int32_t batchesBuilding = 0;
  // The last request to show a mail: its number, its mail, and whether it is still running.
  uint64_t detailRequest = 0;
  int32_t requestedMailId = 0;
  bool detailPending = false;
};

}  // namespace Palvex::GUI::Mail
