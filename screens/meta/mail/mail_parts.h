// The two parts of the mailbox (mail_panel.h) made from addresses: one row of the list and the
// detail pane. Titles, excerpts and bodies come from the server and are shown as plain text (the
// content turns rich text off on their labels).
//
// MailTitleExcerpt (a row): Title and Excerpt write their labels; IsActive shows the active or the
// normal background sprite; MailTypeId shows the reward icon for every type but PlainText.
// CheckNotice shows the unread marker of a TextAndReward mail while its reward is not claimed, of a
// PlainText mail while it is unread, and leaves it for other types. The row's button raises
// OnClickEvent with its Id.
//
// MailContent (the pane): Title and Content write their labels; IsClaim true hides the claim
// button and shows the claimed text, false the reverse. HideAllUIRelatedMailReward hides the reward
// strip, the claim button and the claimed text; ShowReward shows the strip filled with Reward (a
// copy: the strip orders what it is given) and the claim button or the claimed text by IsClaim.
// The reward area is hidden when the pane is made and again on its first frame unless the screen
// has shown a reward on it by then; from its first frame the claim button raises
// OnClickGetRewardEvent with MailId.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/core/goods.h"
#include "gamedata/gui/common/reward_strip.h"

namespace Palvex::GUI::Mail {

class MailTitleExcerpt : public engine::Component {
 public:
  std::shared_ptr<const engine::Sprite> spriteNormalBg;
  std::shared_ptr<const engine::Sprite> spriteActiveBg;
  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textExcerpt;
  engine::Ref<engine::GameObject> gojHighlightUnread;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> imageReward;

  engine::Event<int32_t> OnClickEvent;

  int32_t Id = 0;
  bool IsRead = false;
  bool IsClaimReward = false;

  const std::string& Title() const { return title; }
  void SetTitle(std::string value);
  const std::string& Excerpt() const { return excerpt; }
  void SetExcerpt(std::string value);
  bool IsActive() const { return isActive; }
  void SetIsActive(bool value);
  int32_t MailTypeId() const { return mailTypeId; }
  void SetMailTypeId(int32_t value);

  void CheckNotice();

  void Start() override;

 private:
  std::string title;
  std::string excerpt;
  bool isActive = false;
  int32_t mailTypeId = 0;
};

class MailContent : public engine::Component {
 public:
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textContent;
  engine::Ref<engine::Text> textYourClaimedReward;
  engine::Ref<engine::Button> btnGetReward;
  engine::Ref<Palvex::GUI::Common::RewardHorizontalScrollView> rewardHorizontalScrollView;

  engine::Event<int32_t> OnClickGetRewardEvent;

  int32_t MailId = 0;
  int32_t MailTypeId = 0;
  std::optional<GameData::Data::Reward> Reward;

  const std::string& Title() const { return title; }
  void SetTitle(std::string value);
  const std::string& Content() const { return content; }
  void SetContent(std::string value);
  bool IsClaim() const { return isGotReward; }
  void SetIsClaim(bool value);
  // Whether the reward area is on show (ShowReward since the last hide).
  bool IsRewardShown() const { return rewardShown; }

  void HideAllUIRelatedMailReward();
  void ShowReward();

  void Awake() override;
  void Start() override;

 private:
  std::string title;
  std::string content;
  bool isGotReward = false;
  bool rewardShown = false;
};

}  // namespace Palvex::GUI::Mail
