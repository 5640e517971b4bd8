// The mailbox: the screen canvas with its title, back and home buttons, the list of mail rows on
// the left (the load-more button at its end) with the empty-mailbox notice over it, and the
// holder of the detail pane on the right. The row and the pane are templates registered under the
// mailbox's addresses; mail texts are the server's and shown as plain text.
#include <memory>
#include <string>

#include "content/gamedata/kit.h"
#include "content/screens/meta/mail_content.h"
#include "content/screens/meta/quest_mail_parts.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "screens/meta/mail/addresses.h"
#include "screens/meta/mail/mail_panel.h"

namespace content {

namespace {

using namespace engine;
namespace mail = Palvex::GUI::Mail;

constexpr kit::Box kList{anchor::kLeft, {400, -70}, {700, 860}};
constexpr kit::Box kPaneHolder{anchor::kRight, {-560, -70}, {1040, 860}};
constexpr Vector2 kRowSize{680, 150};
constexpr Vector2 kLoadMoreSize{680, 110};
constexpr kit::Box kPaneTitle{anchor::kTop, {0, -60}, {960, 80}};
constexpr kit::Box kPaneBody{anchor::kTop, {0, -360}, {960, 480}};
constexpr kit::Box kPaneReward{anchor::kBottom, {-150, 110}, {640, 170}};
constexpr kit::At kPaneClaim{anchor::kBottomRight, {-170, 110}};

// The row's two backgrounds.
std::shared_ptr<const Sprite> RowBackground(const std::string& name) {
  // Both backgrounds take the row's own size, so a switch between them keeps the same measures.
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->size = kRowSize;
  return sprite;
}

// Rich text is switched off so that a tag such as "<b>" in a mail is shown as typed and cannot
// restyle the text. The label starts empty, and its text is set later through the field that keeps
// it.
Text* PlainLabel(const std::string& name, Transform* parent, const style::TextStyle& style, const kit::Box& box) {
  Text* label = kit::Label(name, parent, "", style, box);
  label->SetSupportRichText(false);
  return label;
}

// The panel's own object serves as the row's root, so the image kept in imageBg is the background
// of the whole row and the two sprites can be swapped on it.
GameObject* BuildMailTitleExcerpt(Transform* parent) {
  Image* bg = kit::Panel("MailTitleExcerpt", parent, {anchor::kTop, {}, kRowSize}, style::kRow);
  GameObject* root = bg->gameObject();
  root->AddComponent<CanvasGroup>();
  Transform* t = root->transform();
  auto* row = root->AddComponent<mail::MailTitleExcerpt>();
  row->imageBg = bg;
  row->spriteNormalBg = RowBackground("MailRowNormal");
  row->spriteActiveBg = RowBackground("MailRowActive");
  row->textTitle =
      PlainLabel("Title", t, style::kBody.Aligned(TextAnchor::MiddleLeft), {anchor::kTop, {0, -40}, {600, 60}});
  row->textExcerpt =
      PlainLabel("Excerpt", t, style::kSmall.Aligned(TextAnchor::MiddleLeft), {anchor::kBottom, {0, 40}, {600, 50}});
  // The dot and the reward picture are kept as game objects, so each is shown or hidden as a
  // whole. Neither is hidden here, so a new row shows both until they are switched off.
  row->gojHighlightUnread =
      kit::Picture("Unread", t, {anchor::kTopLeft, {16, -16}, {20, 20}}, style::kRedDot)->gameObject();
  row->imageReward = kit::Picture("Reward", t, {anchor::kRight, {-40, 0}, {50, 50}}, style::kGold)->gameObject();
  // The button sits on the root, so the whole row answers a tap and not just its title.
  row->button = root->AddComponent<Palvex::GUI::Common::PalvexButton>();
  return root;
}

// The pane stretches over its parent, so its size comes from the holder it is put in. The boxes of
// its parts are laid out for the scene's holder, 1040 by 860.
GameObject* BuildMailContent(Transform* parent) {
  Image* body = kit::Panel("MailContent", parent, kit::kFill, style::kPanel);
  GameObject* root = body->gameObject();
  root->AddComponent<CanvasGroup>();
  Transform* t = root->transform();
  auto* pane = root->AddComponent<mail::MailContent>();
  pane->textTitle = PlainLabel("Title", t, style::kTitle, kPaneTitle);
  pane->textContent = PlainLabel("Body", t, style::kBody.Aligned(TextAnchor::UpperLeft), kPaneBody);
  pane->rewardHorizontalScrollView = kit::RewardStrip(t, kPaneReward);
  pane->btnGetReward =
      kit::CaptionButton("BtnGetReward", t, Localization::Get("Claim"), style::kPopupButton, kPaneClaim);
  // The mark stands at the same place as the claim button, and both are left visible here. The
  // pane's state has to decide which of the two shows, or they overlap.
  pane->textYourClaimedReward = kit::Label("Claimed", t, Localization::Get("Claimed"),
                                           style::kCaption.Coloured(style::kHighlight), kPaneClaim.Sized({320, 110}));
  return root;
}

}  // namespace

// BuildMailScene makes neither a row nor a pane, so these registrations must be in place before
// either address is asked for.
void RegisterMailContent() {
  AssetCatalog::RegisterPrefab(mail::kMailTitleExcerptAddress, Prefab("MailTitleExcerpt", BuildMailTitleExcerpt));
  AssetCatalog::RegisterPrefab(mail::kMailContentAddress, Prefab("MailContent", BuildMailContent));
}

// Builds the fixed parts of the screen and hands them to the MailPanel through its fields. The
// list and the detail holder start without mails; their transforms are the places where rows and
// the pane are put.
void BuildMailScene() {
  Canvas* canvas = kit::Screen("Mail");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<mail::MailPanel>();

  panel->gojTitle = kit::TitlePanel(screen, Localization::Get("Mail"));
  panel->btnBack = kit::BackButton(screen);
  // The way home is a component on the button's own object, so this scene adds no click handler
  // for it.
  panel->btnBack->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  panel->btnHome = kit::HomeButton(screen);

  kit::ScrollParts list = kit::ScrollList("Mails", screen, kList);
  panel->gojListMailWrp = list.content->transform();
  // The load-more object shares its parent with the mail rows and exists before them. Its place at
  // the end therefore depends on the order kept among the children when rows are added, and code
  // that clears the rows must spare it.
  GameObject* more = kit::Object("LoadMore", list.content->transform(), {anchor::kTop, {}, kLoadMoreSize});
  more->AddComponent<CanvasGroup>();
  panel->btnLoadmore =
      kit::CaptionButton("BtnLoadMore", more->transform(), Localization::Get("Load more"), style::kButton, {});
  // The notice hangs on the list's root and not on its content, so it neither scrolls nor counts
  // among the rows. It starts hidden, so an empty list shows nothing until the notice is switched
  // on.
  GameObject* empty = kit::Object("MailEmpty", list.root->transform(), kit::kFill);
  empty->AddComponent<CanvasGroup>();
  kit::Label("Text", empty->transform(), Localization::Get("You have no mail"), style::kLead, kit::kFill);
  empty->SetActive(false);
  panel->gojMailEmpty = empty;

  panel->gojContentWrp = kit::Object("Detail", screen, kPaneHolder)->transform();
}

}  // namespace content
