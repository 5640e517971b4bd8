/*
 * Keeps the mailbox's rows and detail pane in step with the values given to them. Each setter
 * stores its value and writes the widget at once, while the plain public fields, such as IsRead or
 * Reward, change nothing on screen until CheckNotice or ShowReward runs. Clicks leave as events
 * carrying a mail id.
 */
#include "screens/meta/mail/mail_parts.h"

#include <utility>

#include "gamedata/core/define.h"

namespace Palvex::GUI::Mail {

// ---- MailTitleExcerpt ----

void MailTitleExcerpt::Start() {
  // Id is read when the click happens, so it may be assigned or changed after this listener is
  // added.
  button->onClick.AddListener([this] { OnClickEvent.Invoke(Id); }, this);
}

void MailTitleExcerpt::SetTitle(std::string value) {
  title = std::move(value);
  textTitle->SetText(title);
}

void MailTitleExcerpt::SetExcerpt(std::string value) {
  excerpt = std::move(value);
  textExcerpt->SetText(excerpt);
}

void MailTitleExcerpt::SetIsActive(bool value) {
  isActive = value;
  imageBg->SetSprite(value ? spriteActiveBg : spriteNormalBg);
}

void MailTitleExcerpt::SetMailTypeId(int32_t value) {
  mailTypeId = value;
  imageReward->SetActive(value != static_cast<int32_t>(Define::MailType::PlainText));
}

// Call this again after changing the type, IsRead or IsClaimReward, as none of those touches the
// marker.
void MailTitleExcerpt::CheckNotice() {
  switch (static_cast<Define::MailType>(mailTypeId)) {
    case Define::MailType::TextAndReward:
      gojHighlightUnread->SetActive(!IsClaimReward);
      break;
    case Define::MailType::PlainText:
      gojHighlightUnread->SetActive(!IsRead);
      break;
    default:
      break;
  }
}

// ---- MailContent ----

void MailContent::Awake() { HideAllUIRelatedMailReward(); }

void MailContent::Start() {
  if (!rewardShown) HideAllUIRelatedMailReward();
  btnGetReward->onClick.AddListener([this] { OnClickGetRewardEvent.Invoke(MailId); }, this);
}

void MailContent::SetTitle(std::string value) {
  title = std::move(value);
  textTitle->SetText(title);
}

void MailContent::SetContent(std::string value) {
  content = std::move(value);
  textContent->SetText(content);
}

void MailContent::SetIsClaim(bool value) {
  isGotReward = value;
  btnGetReward->gameObject()->SetActive(!value);
  textYourClaimedReward->gameObject()->SetActive(value);
}

void MailContent::HideAllUIRelatedMailReward() {
  rewardShown = false;
  rewardHorizontalScrollView->gameObject()->SetActive(false);
  btnGetReward->gameObject()->SetActive(false);
  textYourClaimedReward->gameObject()->SetActive(false);
}

void MailContent::ShowReward() {
  rewardShown = true;
  rewardHorizontalScrollView->gameObject()->SetActive(true);
  // With no Reward set, the strip is given an empty one.
  rewardHorizontalScrollView->InstantiateReward(Reward.value_or(GameData::Data::Reward{}));
  // Hiding switched off both the button and the claimed text, so the stored flag is applied again
  // to bring one of them back.
  SetIsClaim(isGotReward);
}

}  // namespace Palvex::GUI::Mail
