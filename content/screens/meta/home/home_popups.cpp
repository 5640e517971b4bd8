// The settings popup, the rename popup, the language chooser and the level-up effect.
#include <string>

#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/home/home_content.h"
#include "content/screens/meta/home/home_parts.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/setting_panel.h"

namespace content {

namespace {

using namespace engine;
using Palvex::GUI::Setting::ChangePlayerNamePanel;
using Palvex::GUI::Setting::PopupChooseLang;
using Palvex::GUI::Setting::SettingPanel;

constexpr Vector2 kSettingSize{1300, 860};
constexpr Vector2 kRenameSize{1000, 560};
constexpr Vector2 kChooseLangSize{800, 700};
constexpr Vector2 kEffectSize{200, 200};
constexpr kit::Box kNameFieldBox{anchor::kCentre, {0, 60}, {760, 100}};

// The parts of the settings popup, as rows from the top: the name, the two switches, the account
// link, the language; the publisher's two links at the bottom.
constexpr kit::Box kNameBox{anchor::kTop, {-120, -170}, {760, 70}};
constexpr kit::At kRenameAt{anchor::kTop, {400, -170}};
// Each switch is centred 90 past its label's right edge: the music label ends at -150 and its
// switch stands at -60, the sound label ends at 350 and its switch stands at 440. Moving or
// widening a label means moving its switch too.
constexpr kit::Box kMusicLabelBox{anchor::kTop, {-300, -290}, {300, 70}};
constexpr kit::At kMusicAt{anchor::kTop, {-60, -290}};
constexpr kit::Box kSoundLabelBox{anchor::kTop, {200, -290}, {300, 70}};
constexpr kit::At kSoundAt{anchor::kTop, {440, -290}};
constexpr kit::Box kLinkBox{anchor::kTop, {0, -430}, {1200, 140}};
constexpr kit::Box kLogoBox{anchor::kLeft, {60, 0}, {70, 70}};
// From the link row's left edge the logo spans 25 to 95 and this text 130 to 840, while the button
// is centred at 1020 in a row 1200 wide. A longer text area would run into the button.
constexpr kit::Box kLinkTextBox{anchor::kLeft, {485, 0}, {710, 100}};  // between the logo and "Connect"
constexpr kit::At kConnectAt{anchor::kRight, {-180, 0}};
constexpr kit::Box kLanguageLabelBox{anchor::kTop, {-300, -580}, {400, 70}};
constexpr kit::At kLanguageAt{anchor::kTop, {200, -580}};
constexpr kit::At kSupportAt{anchor::kBottom, {-220, 90}};
constexpr kit::At kEmailAt{anchor::kBottom, {220, 90}};

// One link group ("SDKLoginConnected" or "SDKLoginNotConnect"): the two logo sets (one shown per
// platform) and its text.
GameObject* LinkGroup(const std::string& name, SettingPanel* panel, Transform* parent, Text*& text) {
  // Runs once per link state and appends one image to each of the panel's two logo lists, so the
  // order of the calls sets the indices: entry 0 belongs to the connected group, entry 1 to the
  // other. Both logos fill the same box and would overlap if shown together.
  GameObject* group = kit::Object(name, parent, kit::kFill);
  panel->imgGGPlay.emplace_back(kit::Picture("ImgGGPlay", group->transform(), kLogoBox, style::kConfirm));
  panel->imgGameCenter.emplace_back(kit::Picture("ImgGameCenter", group->transform(), kLogoBox, style::kSignIn));
  text = kit::Label("Text", group->transform(), "", style::kLabel, kLinkTextBox);
  return group;
}

GameObject* BuildSettingPanel(Transform* parent) {
  kit::PopupFrame frame =
      kit::Frame("SettingPanel", parent, kSettingSize, Localization::Get("Settings"), kit::CloseBox::kTopRight);
  Transform* body = frame.root->transform();
  // The component is added before the parts because LinkGroup writes into its lists while the
  // popup is still being built.
  auto* panel = frame.root->AddComponent<SettingPanel>();
  panel->playerName = kit::Label("PlayerName", body, "", style::kLead, kNameBox);
  panel->btnEditPlayerName =
      kit::CaptionButton("BtnEditPlayerName", body, Localization::Get("Rename"), style::kPopupButton, kRenameAt);
  kit::Label("MusicLabel", body, Localization::Get("Music"), style::kBody, kMusicLabelBox);
  panel->music = kit::Switch("Music", body, kMusicAt);
  kit::Label("SoundLabel", body, Localization::Get("Sound"), style::kBody, kSoundLabelBox);
  panel->soundFx = kit::Switch("SoundFx", body, kSoundAt);

  GameObject* link = kit::Object("AccountLink", body, kLinkBox);
  // LinkGroup hands its label back through a plain pointer, so these locals hold the two texts
  // until they are assigned to the panel's fields.
  Text* connected = nullptr;
  Text* pleaseConnect = nullptr;
  panel->gojSDKLoginConnected = LinkGroup("SDKLoginConnected", panel, link->transform(), connected);
  panel->gojSDKLoginNotConnect = LinkGroup("SDKLoginNotConnect", panel, link->transform(), pleaseConnect);
  panel->textConnected = connected;
  panel->textPleaseConnect = pleaseConnect;
  // The button is a child of the not-connected group, so it appears and disappears with that
  // group. The group must therefore exist before this line runs.
  panel->buttonConnectSDK = kit::CaptionButton("ButtonConnectSDK", panel->gojSDKLoginNotConnect->transform(),
                                               Localization::Get("Connect"), style::kPopupButton, kConnectAt);

  kit::Label("LanguageLabel", body, Localization::Get("Language"), style::kBody, kLanguageLabelBox);
  // The button's own caption stays empty because the separate label "TextLang" fills its face;
  // giving both a text would draw one over the other.
  panel->btnLanguage = kit::CaptionButton("BtnLanguage", body, "", style::kPopupButtonWide, kLanguageAt);
  panel->textLang = kit::Label("TextLang", panel->btnLanguage->transform(), "", style::kBody, kit::kFill);
  panel->supportBtn =
      kit::CaptionButton("SupportBtn", body, Localization::Get("Support"), style::kPopupButton, kSupportAt);
  panel->emailBtn = kit::CaptionButton("EmailBtn", body, Localization::Get("E-mail"), style::kPopupButton, kEmailAt);
  return frame.root;
}

// The input field, the warning line and the accept button are all handed to the component on the
// frame's root. This builder attaches no check of the typed name and no click action.
GameObject* BuildChangePlayerNamePanel(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("ChangePlayerNamePanel", parent, kRenameSize, Localization::Get("Change name"),
                                     kit::CloseBox::kTopRight);
  Transform* body = frame.root->transform();
  auto* rename = frame.root->AddComponent<ChangePlayerNamePanel>();
  InputField* field = kit::InputBox("InputFieldUserName", body, kNameFieldBox, Localization::Get("Your new name"));
  // The name is shown as typed: markup in it is not rendered.
  field->textComponent()->SetSupportRichText(false);
  rename->inputFieldUserName = field;
  // The warning starts empty and has its own strip below the field: the field spans 10 to 110
  // above the frame's middle, the warning 20 to 80 below it, so a message does not cover the typed
  // name.
  rename->textWarning = kit::Label("TextWarning", body, "", style::kSmall, {anchor::kCentre, {0, -50}, {900, 60}});
  rename->btnAccept =
      kit::CaptionButton("BtnAccept", body, Localization::Get("OK"), style::kPopupButton, {anchor::kBottom, {0, 90}});
  return frame.root;
}

GameObject* BuildPopupChooseLang(Transform* parent) {
  kit::PopupFrame frame =
      kit::Frame("PopupChooseLang", parent, kChooseLangSize, Localization::Get("Language"), kit::CloseBox::kTopRight);
  auto* chooser = frame.root->AddComponent<PopupChooseLang>();
  // The list is 480 high and sits 50 below the middle of a 700 high frame, which leaves 160 above
  // it for the title and close button and 60 below it.
  kit::ScrollParts list =
      kit::ScrollList("Languages", frame.root->transform(), {anchor::kCentre, {0, -50}, {600, 480}});
  // The buttons are made when the builder runs, in the order the locales are listed; with no
  // locales the list stays empty. The chooser is given only the scroll rect, not the buttons, so
  // the locale code in the object name is what identifies a button: code "en" gives "Lang_en".
  for (const Locale& locale : Localization::AvailableLocales()) {
    GameObject* face = kit::ButtonFace("Lang_" + locale.code, list.content->transform(), locale.nativeName,
                                       style::kPopupButtonWide, {});
    // The face comes back as a plain object, so the button component is added to it here.
    face->AddComponent<Palvex::GUI::Common::PalvexButton>();
  }
  chooser->scrollRect = list.scroll;
  return frame.root;
}

// The canvas group is on the root, so one alpha value fades the glow and whatever else is added
// beneath it. At 200 across, the effect is larger than the header's 130 wide holder and reaches 35
// past it on each side when centred there.
GameObject* BuildLevelUpEffect(Transform* parent) {
  GameObject* root = kit::Object("FxParticleLevelUp", parent, {anchor::kCentre, {}, kEffectSize});
  root->AddComponent<CanvasGroup>();
  kit::Picture("Glow", root->transform(), kit::kFill, style::kFocus);
  return root;
}

}  // namespace

// Each builder is tied to the address its popup or effect is looked up by. The name given to
// Prefab repeats the name of the builder's root object, so a rename has to change both.
void RegisterHomeContent() {
  namespace addr = Palvex::GUI::Home;
  AssetCatalog::RegisterPrefab(addr::kSettingPanelAddress, Prefab("SettingPanel", BuildSettingPanel));
  AssetCatalog::RegisterPrefab(addr::kChangePlayerNamePanelAddress,
                               Prefab("ChangePlayerNamePanel", BuildChangePlayerNamePanel));
  AssetCatalog::RegisterPrefab(addr::kPopupChooseLangAddress, Prefab("PopupChooseLang", BuildPopupChooseLang));
  AssetCatalog::RegisterPrefab(addr::kFxParticleLevelUpAddress, Prefab("FxParticleLevelUp", BuildLevelUpEffect));
  home::RegisterLuckySpinContent();
}

}  // namespace content
