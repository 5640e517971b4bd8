/*
 * Shows the cached mails as a list of rows beside a detail pane, and fetches what the cache lacks.
 * Start builds the first batch of rows and the pane; LoadMoreMail adds batches, first from the
 * cache and then from the server. A click goes to ShowMailDetail, which shows what is cached,
 * requests the missing body or reward and stores the answers in the shared mail list. That list is
 * only appended to here, so an index into it stays good across waits, while a reference may not.
 * Each detail request has a number, by which late answers to older clicks are kept off the pane.
 */
#include "screens/meta/mail/mail_panel.h"

#include <algorithm>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/mail_rest_client.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/mail_manager.h"

namespace Palvex::GUI::Mail {

namespace {

namespace ConvertData = Extension::ConvertData;
using GameData::Data::Mail;

// A task that completes when `call` does, however it ends (its result is read from `call`).
template <class T>
engine::Task<void> Settled(engine::Task<T> call) {
  // Swallowing the exception keeps a failed call from failing the wait on it; the caller still
  // holds its own task to read the outcome from.
  try {
    (void)co_await call;
  } catch (...) {
  }
}

// Makes the canvas group on `g` transparent and fades it in, bound to `g`.
void FadeIn(engine::GameObject* g, float seconds, float delay = 0) {
  auto* group = g->GetComponent<engine::CanvasGroup>();
  if (!group) return;
  // Alpha drops to 0 at once, not when the tween starts, so an object with a delay stays unseen
  // while it waits. Without a canvas group the object is simply left as it is.
  group->SetAlpha(0);
  engine::tween::Fade(group, 1, seconds).SetDelay(delay).SetLink(g);
}

// Places `g` `offset` below where it stands and moves it back up, bound to `g`.
void RiseIn(engine::GameObject* g, float offset, float seconds) {
  engine::Transform* t = g->transform();
  // The resting height is read before the object is moved. From y 100 with an offset of 30 it
  // starts at 70 and returns to 100.
  const float restY = t->localPosition().y;
  engine::Vector3 start = t->localPosition();
  start.y -= offset;
  t->SetLocalPosition(start);
  engine::tween::LocalMoveY(t, restY, seconds).SetLink(g);
}

}  // namespace

void MailPanel::Start() { firstFrame = FirstFrame(); }

engine::Task<void> MailPanel::FirstFrame() {
  AnimationShowUI();
  mailDataManager = &GameData::LocalDataManager::Instance()->MailMng;
  btnLoadmore->onClick.AddListener([this] { LoadMoreMail(); }, this);
  mailRestClient = std::make_shared<RestClient::MailRestClient>();
  mailTitleExcerpts.clear();
  asyncOperationLoadMailTitleExcerpts.clear();
  if (mailDataManager->Mails.empty()) {
    // The load-more button stays: its first press asks for the latest mails.
    gojMailEmpty->SetActive(true);
    // The pane is not created without mails; LoadMoreMail opens it once some have arrived.
    co_return;
  }
  gojMailEmpty->SetActive(false);
  // A cache smaller than one batch hides the load-more button; exactly one full batch leaves it
  // shown.
  if (mailDataManager->Mails.size() < kRowsPerBatch) SetIsHaveMore(false);
  // The rows are built alongside the pane rather than before it, so neither holds up the other.
  engine::Forget(InstantiateMails(0));
  co_await OpenPane();
}

engine::Task<void> MailPanel::OpenPane() {
  asyncOperationLoadMailContent = engine::Assets::InstantiateAsync(assetRefMailContent, gojContentWrp.get());
  engine::GameObject* pane = co_await asyncOperationLoadMailContent;
  if (!IsAlive() || !pane) co_return;
  mailContent = pane->GetComponent<MailContent>();
  if (!mailContent) co_return;
  FadeIn(pane, kPartSeconds);
  RiseIn(pane, kPaneRise, kPartSeconds);
  if (mailTitleExcerpts.empty()) co_return;
  MailTitleExcerpt* first = mailTitleExcerpts.front().get();
  ShowMailDetail(first->Id);
  // The row is marked at once; UpdateMailTE would do so only after the mail's content is there.
  first->SetIsActive(true);
}

void MailPanel::AnimationShowUI() {
  namespace Anim = Palvex::GUI::Common::AnimShowUI;
  Anim::AnimButtonHomeShowUI(btnHome.get()).Show();
  Anim::AnimButtonBackShowUI(btnBack.get()).Show();
  Anim::AnimTitlePanelShowUI(gojTitle.get()).Show();
  FadeIn(btnLoadmore->transform()->parent()->gameObject(), kPartSeconds, kPartSeconds);
  FadeIn(gojMailEmpty.get(), kPartSeconds);
  RiseIn(gojMailEmpty.get(), kNoticeRise, kPartSeconds);
}

void MailPanel::SetIsHaveMore(bool value) {
  isHaveMore = value;
  btnLoadmore->gameObject()->SetActive(value);
}

// Builds at most one batch. If kRowsPerBatch were 10, a call from index 20 with 25 mails would end
// at 25 and make five rows.
engine::Task<void> MailPanel::InstantiateMails(size_t fromIndex) {
  const size_t end = std::min(fromIndex + kRowsPerBatch, mailDataManager->Mails.size());
  // Advanced before the first wait, so the rows under construction already count as taken. The max
  // keeps it from moving backwards.
  nextMailIndex = std::max(nextMailIndex, end);
  ++batchesBuilding;
  // The destructor lowers the count on every way out, the early return included. LoadMoreMail
  // refuses to run while the count is above zero.
  struct Built {
    int32_t& count;
    ~Built() { --count; }
  } built{batchesBuilding};
  for (size_t k = fromIndex; k < end; ++k) {
    auto handle = engine::Assets::InstantiateAsync(assetRefMailTitleExcerpt, gojListMailWrp.get());
    // Stored before the wait, so that OnDestroy can release an instance that is still loading.
    asyncOperationLoadMailTitleExcerpts.push_back(handle);
    // Waiting for each row before asking for the next keeps the rows in the order of the mails.
    engine::GameObject* g = co_await handle;
    if (!IsAlive()) co_return;
    MailTitleExcerpt* row = g ? g->GetComponent<MailTitleExcerpt>() : nullptr;
    // A row that could not be made is skipped, so row positions can differ from mail positions;
    // rows are therefore looked up by mail id.
    if (!row) continue;
    // The delay counts from the start of the batch: its third row waits two steps, in a later
    // batch as in the first.
    FadeIn(g, kRowFadeSeconds, kRowFadeStep * static_cast<float>(k - fromIndex));
    const Mail& mail = mailDataManager->Mails[k];
    row->Id = mail.Id;
    row->SetTitle(mail.Title);
    row->SetExcerpt(mail.Excerpt);
    row->IsRead = mail.IsRead;
    row->SetMailTypeId(mail.MailTypeId);
    row->IsClaimReward = mail.IsClaim;
    row->SetIsActive(false);
    row->CheckNotice();
    row->OnClickEvent.Add([this](int32_t id) { ShowMailDetail(id); }, this);
    mailTitleExcerpts.emplace_back(row);
  }
  // New rows are added to the list behind the load-more button's parent, which is moved back to
  // the end.
  btnLoadmore->transform()->parent()->SetAsLastSibling();
}

engine::Async MailPanel::LoadMoreMail() {
  // One load at a time, and none while rows are being built; otherwise two runs could start from
  // the same nextMailIndex.
  if (loadingMore || batchesBuilding > 0) co_return;
  loadingMore = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loadingMore};
  std::vector<Mail>& mails = mailDataManager->Mails;
  // Mails that are cached but have no row yet come first, without asking the server.
  if (nextMailIndex < mails.size()) {
    co_await InstantiateMails(nextMailIndex);
    co_return;
  }
  const bool wasEmpty = mails.empty();
  // A local share of the client keeps it in existence through the waits, even when the screen goes
  // and drops its own.
  std::shared_ptr<RestClient::MailRestClient> client = mailRestClient;
  Kordan::RestClient::Response<RestClient::Response::MailList> page;
  if (wasEmpty) {
    page = co_await client->GetLastestMailList(0);
  } else {
    // The last mail's id marks where the next page begins, so new mails have to be appended at the
    // end.
    page = co_await client->GetMoreMailList(mails.back().Id);
  }
  if (page.HttpStatusCode != 200) co_return;
  if (page.Data.mails.empty()) {
    if (!IsAlive()) co_return;
    SetIsHaveMore(false);
    Palvex::GUI::Common::Popup::MessageErrorPopupBuilder()
        .SetMessage(engine::Localization::Get("All emails have been loaded"))
        .Show();
    co_return;
  }
  std::vector<Mail> received;
  std::vector<int32_t> ids;
  for (const auto& item : page.Data.mails) {
    // A mail already held (the page overlapping the cache) keeps its one row.
    if (IndexOf(item.id) || std::find(ids.begin(), ids.end(), item.id) != ids.end()) continue;
    received.push_back(ConvertData::ConvertMail(item));
    ids.push_back(item.id);
  }
  if (received.empty()) co_return;
  // The mails enter the cache before the claim check and before the IsAlive test, so closing the
  // screen does not lose them. If the claim check fails they stay, with the claim state the
  // conversion gave them.
  mails.insert(mails.end(), received.begin(), received.end());
  auto claims = co_await client->CheckMailRewardClaimed(std::move(ids));
  if (claims.HttpStatusCode == 200) {
    for (const auto& history : claims.Data.claim_histories) {
      // Matched by id, so the answer may come in another order or leave mails out.
      if (auto i = IndexOf(history.mail_id)) mails[*i].IsClaim = history.is_claimed;
    }
  }
  if (!IsAlive()) co_return;
  if (wasEmpty) gojMailEmpty->SetActive(false);
  engine::Task<void> rows = InstantiateMails(nextMailIndex);
  // There is no pane yet when the first frame found an empty cache.
  if (!mailContent) co_await OpenPane();
  co_await rows;
}

std::optional<size_t> MailPanel::IndexOf(int32_t mailId) const {
  const auto& mails = mailDataManager->Mails;
  for (size_t i = 0; i < mails.size(); ++i) {
    if (mails[i].Id == mailId) return i;
  }
  return std::nullopt;
}

MailTitleExcerpt* MailPanel::RowOf(int32_t mailId) const {
  for (const auto& row : mailTitleExcerpts) {
    if (row && row->Id == mailId) return row.get();
  }
  return nullptr;
}

int32_t MailPanel::ActiveMailId() const {
  for (const auto& row : mailTitleExcerpts) {
    if (row && row->IsActive()) return row->Id;
  }
  return 0;
}

void MailPanel::ShowMailDetail(int32_t id) {
  // Clicks made before the pane exists are ignored.
  if (!mailContent) return;
  // A second click on the same mail does nothing while it is loading or its row is active. After a
  // failed load with the row not active, a click asks again.
  if (id == requestedMailId && (detailPending || ActiveMailId() == id)) return;
  const std::optional<size_t> i = IndexOf(id);
  if (!i) return;
  // Example: mail A gets request 1, then mail B gets 2. When A ends, FinishDetail(1) does not
  // match 2, so detailPending stays set for B.
  const uint64_t request = ++detailRequest;
  requestedMailId = id;
  detailPending = true;
  const Mail& mail = mailDataManager->Mails[*i];
  mailContent->SetTitle(mail.Title);
  mailContent->MailTypeId = mail.MailTypeId;
  mailContent->MailId = id;
  // Nothing of the mail shown before stays beside this one's title.
  mailContent->SetContent(mail.Body);
  mailContent->HideAllUIRelatedMailReward();
  switch (static_cast<Define::MailType>(mail.MailTypeId)) {
    case Define::MailType::PlainText:
      ShowMailDetailPlaintext(id, *i, request);
      break;
    case Define::MailType::TextAndReward:
      ShowMailDetailReward(id, *i, request);
      break;
    // A type without a case of its own shows its title and whatever body is cached, and requests
    // nothing.
    default:
      FinishDetail(request);
      break;
  }
}

void MailPanel::FinishDetail(uint64_t request) {
  if (request == detailRequest) detailPending = false;
}

// Runs for superseded requests too, so a mail counts as read once its body has arrived. Only the
// first reading writes to disk here; a body fetched for a mail already read is written with the
// next save.
void MailPanel::StoreBody(size_t i, std::string body) {
  Mail& mail = mailDataManager->Mails[i];
  mail.Body = std::move(body);
  if (mail.IsRead) return;
  mail.IsRead = true;
  mailDataManager->SaveToDisk();
}

engine::Async MailPanel::ShowMailDetailPlaintext(int32_t mailId, size_t i, uint64_t request) {
  if (mailDataManager->Mails[i].Body.empty()) {
    std::shared_ptr<RestClient::MailRestClient> client = mailRestClient;
    auto reply = co_await client->GetMailBody(mailId);
    if (reply.HttpStatusCode != 200) {
      FinishDetail(request);
      co_return;
    }
    StoreBody(i, reply.Data.body);
  }
  // The answer is stored above in any case; only the pane and the row marks depend on this still
  // being the newest request.
  if (IsCurrent(request)) {
    ShowMailContentOnGUI(i);
    UpdateMailTE(mailId);
  }
  FinishDetail(request);
}

engine::Async MailPanel::ShowMailDetailReward(int32_t mailId, size_t i, uint64_t request) {
  using BodyReply = Kordan::RestClient::Response<RestClient::Response::MailBody>;
  using ReviewReply = Kordan::RestClient::Response<RestClient::Response::MailReviewReward>;
  std::shared_ptr<RestClient::MailRestClient> client = mailRestClient;
  std::optional<engine::Task<BodyReply>> bodyCall;
  std::optional<engine::Task<ReviewReply>> reviewCall;
  const Mail& mail = mailDataManager->Mails[i];
  if (mail.Body.empty()) {
    bodyCall = client->GetMailBody(mailId);
  } else {
    ShowMailContentOnGUI(i);
  }
  // A reward without goods is treated like a missing one and asked for.
  if (mail.Reward && mail.Reward->Count() > 0) {
    ShowMailRewardOnGUI(i);
  } else {
    reviewCall = client->ReviewMailRewards(mailId);
  }
  // Each round waits for whichever call ends first, handles what is complete and clears it. If the
  // reward arrives first, round one shows it and round two waits for the body alone.
  while (bodyCall || reviewCall) {
    std::vector<engine::Task<void>> pending;
    if (bodyCall) pending.push_back(Settled(*bodyCall));
    if (reviewCall) pending.push_back(Settled(*reviewCall));
    (void)co_await engine::WhenAny(std::move(pending));
    if (bodyCall && bodyCall->IsCompleted()) {
      BodyReply reply = bodyCall->Result();
      bodyCall.reset();
      // A failed body ends the whole detail, even with the reward call still open; a failed reward
      // call further down only leaves the reward unshown.
      if (reply.HttpStatusCode != 200) {
        FinishDetail(request);
        co_return;
      }
      StoreBody(i, reply.Data.body);
      if (IsCurrent(request)) ShowMailContentOnGUI(i);
    }
    if (reviewCall && reviewCall->IsCompleted()) {
      ReviewReply reply = reviewCall->Result();
      reviewCall.reset();
      if (reply.HttpStatusCode == 200) {
        GameData::Data::Reward goods = ConvertData::ConvertToReward(reply.Data.reviewed_goods);
        // Looked up again by index, because the list may have grown and moved its elements during
        // the wait.
        Mail& reviewed = mailDataManager->Mails[i];
        reviewed.Id = reply.Data.mail_id;
        reviewed.IsReview = true;
        reviewed.Reward = std::move(goods);
        reviewed.IsClaim = reply.Data.is_claimed;
        if (IsCurrent(request)) ShowMailRewardOnGUI(i);
      }
    }
  }
  if (IsCurrent(request)) UpdateMailTE(mailId);
  FinishDetail(request);
}

void MailPanel::ShowMailContentOnGUI(size_t i) { mailContent->SetContent(mailDataManager->Mails[i].Body); }

void MailPanel::ShowMailRewardOnGUI(size_t i) {
  const Mail& mail = mailDataManager->Mails[i];
  mailContent->MailId = mail.Id;
  mailContent->Reward = mail.Reward;
  mailContent->SetIsClaim(mail.IsClaim);
  mailContent->ShowReward();
  // A claimed mail returns before the handlers are touched, so one from an earlier mail may
  // remain. That is why the handler compares its own id with the pane's MailId before it claims.
  if (mail.IsClaim) return;
  mailContent->OnClickGetRewardEvent.RemoveAll();
  mailContent->OnClickGetRewardEvent.Add(
      [this, id = mail.Id](int32_t) {
        if (mailContent && mailContent->MailId == id) ClaimMailReward(id);
      },
      this);
}

engine::Async MailPanel::ClaimMailReward(int32_t mailId) {
  std::shared_ptr<RestClient::MailRestClient> client = mailRestClient;
  auto reply = co_await client->ClaimMailRewards(mailId);
  if (reply.HttpStatusCode != 200) co_return;
  // The claim is recorded and saved before the IsAlive test, so it is kept when the player has
  // already left the screen.
  if (const std::optional<size_t> i = IndexOf(mailId)) {
    mailDataManager->Mails[*i].IsClaim = true;
    mailDataManager->SaveToDisk();
  }
  if (!IsAlive()) co_return;
  // The player may have opened another mail meanwhile, whose claim state must not change.
  if (mailContent && mailContent->MailId == mailId) mailContent->SetIsClaim(true);
  if (MailTitleExcerpt* row = RowOf(mailId)) {
    row->IsClaimReward = true;
    row->CheckNotice();
  }
  Ads::ShowClaimedGoods(reply.Data.claimed_goods, nullptr);
}

// Moves the active mark. At most one row carries it, so the search stops at the first; if the mail
// has no row, none is left marked.
void MailPanel::UpdateMailTE(int32_t mailId) {
  for (const auto& row : mailTitleExcerpts) {
    if (row && row->IsActive()) {
      row->SetIsActive(false);
      break;
    }
  }
  if (MailTitleExcerpt* row = RowOf(mailId)) {
    row->SetIsActive(true);
    row->IsRead = true;
    row->CheckNotice();
  }
}

// Every tween of the screen (the entrances, the rows' and the pane's fades) is bound to an object of
// its tree and dies with it; nothing of the app's other screens is stopped.
void MailPanel::OnDestroy() {
  for (const auto& handle : asyncOperationLoadMailTitleExcerpts) handle.Release();
  // The handle is not valid if the pane was never requested, as with an empty mailbox.
  if (asyncOperationLoadMailContent.IsValid()) asyncOperationLoadMailContent.Release();
  // Both pointers are still null if the first frame never ran. This save also covers changes not
  // written when they were made, such as reviewed rewards.
  if (mailDataManager) mailDataManager->SaveToDisk();
  if (mailRestClient) mailRestClient->Dispose();
}

}  // namespace Palvex::GUI::Mail
