// The home scene: the hub's screen with its player header and feature buttons.
#include <string>

#include "api/startup/scene_overlays.h"
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/home/home_content.h"
#include "content/screens/meta/home/home_parts.h"
#include "engine/core/game_object.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/widgets.h"
#include "screens/meta/home/home_feature_lock.h"
#include "screens/meta/home/home_panel.h"
#include "screens/meta/home/player_info_ui.h"

namespace content {

namespace {

using namespace engine;
using Palvex::Define::FeatureUnlock;
using Palvex::GUI::Home::HomePanel;

// The player header, top left: the level badge, the name and the EXP bar beside it.
constexpr kit::Box kPlayerInfoBox{anchor::kTopLeft, {330, -90}, {600, 150}};
constexpr kit::Box kLevelFrameBox{anchor::kLeft, {75, 0}, {130, 130}};
constexpr kit::Box kUserNameBox{anchor::kTopLeft, {350, -40}, {400, 60}};
constexpr kit::Box kExpBarBox{anchor::kBottomLeft, {350, 40}, {400, 40}};
constexpr kit::Box kMaxLevelBox{anchor::kBottomLeft, {350, 40}, {400, 40}};

// How a feature button's marker keeps it while the feature is locked.
enum class Marker { kNone, kLock, kHide };

// One feature button: its object's name, caption, field of the hub, place, marker, whether it
// carries a red dot (the hub finds the dot on its button when it wakes) and its face.
struct FeatureButton {
  const char* name;
  const char* caption;
  Ref<Button> HomePanel::*field;
  kit::At at;
  Marker marker = Marker::kNone;
  FeatureUnlock feature = FeatureUnlock::None;
  bool redDot = false;
  const style::ButtonStyle* face = &style::kButton;
};

// The row under the resource bar (gold, diamonds, combat energy from the left): the two "+"
// buttons under the gold and the diamond counters (the hub leaves them without an action), and
// the settings at the right, as low as the "+" buttons.
constexpr float kTopRowY = -180;
constexpr style::ButtonStyle kPlusButton = style::kButtonSmall.Sized({100, 80});
constexpr kit::At kGetGoldAt{anchor::kTopRight, {-790, kTopRowY}};
constexpr kit::At kGetMemorySphereAt{anchor::kTopRight, {-490, kTopRowY}};
constexpr style::ButtonStyle kSettingButton = style::kButton.Sized({360, 80});
constexpr kit::At kSettingAt{anchor::kTopRight, {-220, kTopRowY}};

// The feature buttons' rows, from the screen's middle: the columns' five rows under the top row,
// a countdown's height apart; the centre's buttons on the second to fourth.
constexpr float kRowStep = 150;
constexpr float kRow1 = 240, kRow2 = kRow1 - kRowStep, kRow3 = kRow2 - kRowStep, kRow4 = kRow3 - kRowStep,
                kRow5 = kRow4 - kRowStep;
constexpr float kCountdownHeight = kRowStep - style::kButton.size.y;
// The centre's buttons, a little narrower than the columns', so that the row of three stands
// apart from the columns beside it.
constexpr style::ButtonStyle kCentreButton = style::kButton.Sized({320, 110});
constexpr float kCentreStep = 350;

// Left column: the player's inbox and rewards; right column: heroes and goods; the centre: the
// battles.
const FeatureButton kFeatureButtons[] = {
    {"BtnMail", "Mail", &HomePanel::btnMail, {anchor::kLeft, {220, kRow1}}, Marker::kNone, FeatureUnlock::None, true},
    {"BtnQuest",
     "Quests",
     &HomePanel::btnQuest,
     {anchor::kLeft, {220, kRow2}},
     Marker::kHide,
     FeatureUnlock::QuestReward,
     true},
    {"BtnDailyReward",
     "Daily reward",
     &HomePanel::btnDailyReward,
     {anchor::kLeft, {220, kRow3}},
     Marker::kHide,
     FeatureUnlock::DailyReward,
     true},
    {"BtnAdsViewChainReward",
     "Advert chain",
     &HomePanel::btnAdsViewChainReward,
     {anchor::kLeft, {220, kRow4}},
     Marker::kLock,
     FeatureUnlock::AdsReward},
    {"BtnLuckySpin",
     "Lucky wheel",
     &HomePanel::btnLuckySpin,
     {anchor::kLeft, {220, kRow5}},
     Marker::kLock,
     FeatureUnlock::AdsReward},
    {"BtnHeroList",
     "Heroes",
     &HomePanel::btnHeroList,
     {anchor::kRight, {-220, kRow1}},
     Marker::kNone,
     FeatureUnlock::None,
     true},
    {"BtnBag", "Bag", &HomePanel::btnBag, {anchor::kRight, {-220, kRow2}}},
    {"BtnMechanic",
     "Mechanic",
     &HomePanel::btnMechanic,
     {anchor::kRight, {-220, kRow3}},
     Marker::kLock,
     FeatureUnlock::Mechanic,
     true},
    {"BtnChest",
     "Chests",
     &HomePanel::btnChest,
     {anchor::kRight, {-220, kRow4}},
     Marker::kHide,
     FeatureUnlock::Chest,
     true},
    {"BtnShop", "Shop", &HomePanel::btnShop, {anchor::kRight, {-220, kRow5}}, Marker::kLock, FeatureUnlock::Market},
    {"BtnLightCampaign",
     "Campaign",
     &HomePanel::btnLightCampaign,
     {anchor::kCentre, {0, kRow2}},
     Marker::kNone,
     FeatureUnlock::None,
     false,
     &kCentreButton},
    {"BtnArena",
     "Arena",
     &HomePanel::btnArena,
     {anchor::kCentre, {-kCentreStep, kRow3}},
     Marker::kLock,
     FeatureUnlock::Arena,
     true,
     &kCentreButton},
    {"BtnLootFight",
     "Loot Fight",
     &HomePanel::btnLootFight,
     {anchor::kCentre, {0, kRow3}},
     Marker::kLock,
     FeatureUnlock::LootFight,
     false,
     &kCentreButton},
    {"BtnChallenge",
     "Challenge",
     &HomePanel::btnChallenge,
     {anchor::kCentre, {kCentreStep, kRow3}},
     Marker::kLock,
     FeatureUnlock::Challenge,
     false,
     &kCentreButton},
    {"BtnBossCastle",
     "Boss Castle",
     &HomePanel::btnBossCastle,
     {anchor::kCentre, {0, kRow4}},
     Marker::kLock,
     FeatureUnlock::BossCastle,
     false,
     &kCentreButton},
    {"BtnSetting", "Settings", &HomePanel::btnSetting, kSettingAt, Marker::kNone, FeatureUnlock::None, false,
     &kSettingButton},
};

Palvex::GUI::Home::PlayerInfoUI* PlayerHeader(Transform* screen) {
  Image* panel = kit::Panel("PlayerInfo", screen, kPlayerInfoBox, style::kPanel);
  auto* header = panel->gameObject()->AddComponent<Palvex::GUI::Home::PlayerInfoUI>();
  Image* badge = kit::Picture("LevelFrame", panel->transform(), kLevelFrameBox, style::kTile);
  header->levelFrame = badge->gameObject();
  header->textLevel = kit::Label("TextLevel", badge->transform(), "", style::kLead, kit::kFill);
  header->fxParticleWrp = kit::Object("FxParticleWrp", panel->transform(), kLevelFrameBox);
  header->textUserName =
      kit::Label("TextUserName", panel->transform(), "", style::kBody.Aligned(TextAnchor::MiddleLeft), kUserNameBox);
  header->expBar = home::ExpBar("ExpBar", panel->transform(), kExpBarBox);
  GameObject* max =
      kit::Label("MaxLevel", panel->transform(), Localization::Get("Max level"), style::kLabel, kMaxLevelBox)
          ->gameObject();
  max->SetActive(false);
  header->gojMaxLevel = max;
  return header;
}

void FeatureButtons(HomePanel* hub, Transform* screen) {
  for (const FeatureButton& b : kFeatureButtons) {
    auto* button = kit::CaptionButton(b.name, screen, Localization::Get(b.caption), *b.face, b.at);
    hub->*b.field = button;
    if (b.redDot) kit::RedDot(button->transform());
    if (b.marker == Marker::kLock) {
      home::LockMarker(button, b.feature);
    } else if (b.marker == Marker::kHide) {
      button->gameObject()->AddComponent<Palvex::GUI::Home::HomeFeatureHide>()->feature = b.feature;
    }
  }
  hub->btnGetGold = kit::CaptionButton("BtnGetGold", screen, "+", kPlusButton, kGetGoldAt);
  hub->btnGetMemorySphere = kit::CaptionButton("BtnGetMemorySphere", screen, "+", kPlusButton, kGetMemorySphereAt);
  kit::Countdown("TxtCountdown", hub->btnAdsViewChainReward->transform(),
                 {anchor::kBottom, {0, -kCountdownHeight / 2}, {style::kButton.size.x, kCountdownHeight}});
}

}  // namespace

void BuildHomeScene() {
  Canvas* canvas = kit::Screen("Home", style::kHomeBackground);
  Transform* screen = canvas->transform();
  // The hub's fields are set before it wakes: the scene builder runs in one build scope.
  auto* hub = canvas->gameObject()->AddComponent<HomePanel>();
  hub->playerInfoUI = PlayerHeader(screen);
  hub->statsAllUI = kit::ResourceBar(screen);
  FeatureButtons(hub, screen);

  Canvas* fade = kit::ScreenCanvas("OverlayAfterChangeScene", sorting::kSceneFade);
  kit::Picture("Fade", fade->transform(), kit::kFill, style::kBlack)
      ->gameObject()
      ->AddComponent<Palvex::GUI::OverlayAfterChangeScene>();
}

}  // namespace content
