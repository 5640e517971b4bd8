// The chest scene (build index 11) and the chest detail popup:
//
//   the scene    the title panel, "BtnBack" and "BtnHome" (both go home), the key bar (top right),
//                the tiles "Chests" (ChestItem tiles, six to a row), "NotHaveChest" over them
//                (shown when the list is empty), "BtnLootFight" and "BtnGetKey" at the bottom
//   "GUI_ChestDetailPanel.prefab"
//                a frame whose title is the chest's name; the chest "Chest" (its animator with the
//                trigger "Open" and the opening clip, whose event shows the open picture) holding
//                the closed and the open pictures and the effect's anchor; the countdown above it;
//                the keys owned over the keys needed below it ("Keys"); "BtnBack" and "BtnOpen"
//                (enabled and disabled looks); eight reward positions around the chest; the reward
//                templates (a canvas group over a gear or a resource frame)
//   the effects  one looping glow per chest row, coloured after the chest
#include <cmath>
#include <memory>
#include <string>

#include "content/gamedata/kit.h"
#include "content/screens/hero/chest/chest_content.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/media/particles.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/chest/addresses.h"
#include "screens/hero/chest/chest_detail_panel.h"
#include "screens/hero/chest/grid_chest_panel.h"

namespace content {

namespace {

using namespace engine;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;
namespace chest = Palvex::GUI::Chest;

// The scene.
constexpr style::GridStyle kTileGrid{{240, 280}, {30, 30}, 6};
constexpr kit::Box kTilesBox{anchor::kCentre, {0, -20}, {1620, 640}};
constexpr kit::Box kEmptyBox{anchor::kCentre, {0, -20}, {1200, 80}};
constexpr kit::At kLootFightAt{anchor::kBottom, {-240, 90}};
constexpr kit::At kGetKeyAt{anchor::kBottom, {240, 90}};

// The detail popup.
constexpr Vector2 kDetailSize{1400, 920};
constexpr kit::Box kChestBox{anchor::kCentre, {0, 40}, {360, 360}};
constexpr kit::Box kCountdownBox{anchor::kTop, {0, -150}, {600, 50}};
constexpr kit::Box kKeysBox{anchor::kBottom, {0, 220}, {520, 60}};
constexpr Vector2 kKeyIconSize{50, 50};
constexpr Vector2 kKeyCountSize{120, 60};
constexpr float kKeyStep = 90;
constexpr kit::At kBackAt{anchor::kBottom, {-220, 90}};
constexpr kit::At kOpenAt{anchor::kBottom, {220, 90}};
// The rewards: eight places on an ellipse around the chest.
constexpr int kRewardPositions = 8;
constexpr Vector2 kRewardRadii{520, 250};
constexpr Vector2 kRewardSize{160, 160};
// The opening clip, and the moment it shows the open picture.
constexpr float kOpeningSeconds = 0.8f;
constexpr float kShowOpenAt = 0.4f;

// The glow of each chest row, from the plainest to the finest.
constexpr Color kChestGlows[] = {Color::FromBytes(170, 120, 60), Color::FromBytes(200, 210, 225),
                                 Color::FromBytes(255, 200, 40), Color::FromBytes(170, 90, 230),
                                 Color::FromBytes(235, 60, 60)};
static_assert(std::size(kChestGlows) == std::size(chest::kChestEffectAddresses));

// Closed, then Open once the trigger is set; the clip's event shows the open picture.
std::shared_ptr<const RuntimeAnimatorController> ChestController() {
  static const std::shared_ptr<const RuntimeAnimatorController> controller = [] {
    auto clip = std::make_shared<AnimationClip>("ChestOpen", kOpeningSeconds);
    AnimationEvent show;
    show.time = kShowOpenAt;
    show.functionName = chest::ChestOpenAnimation::kShowOpenImage;
    clip->AddEvent(show);
    return std::shared_ptr<const RuntimeAnimatorController>(AnimatorController::Create(
        "Chest", {{chest::ChestDetailPanel::kOpenTrigger, AnimatorParameterType::Trigger}},
        {{"Closed", nullptr}, {"Open", clip}},
        {{"Closed", "Open", {{AnimatorConditionMode::If, chest::ChestDetailPanel::kOpenTrigger}}}}));
  }();
  return controller;
}

// A reward: a canvas group (its fade) over the frame of the template at `address`.
template <class TFrame>
GameObject* Reward(const std::string& name, Transform* parent, const char* address) {
  GameObject* root = kit::Object(name, parent, {anchor::kCentre, {}, kRewardSize});
  root->AddComponent<CanvasGroup>();
  kit::Widget<TFrame>(address, root->transform(), kit::kFill);
  return root;
}

GameObject* BuildRewardGear(Transform* parent) {
  return Reward<gui::GearFrame>("RewardGear", parent, addr::kGearFrameAddress);
}

GameObject* BuildRewardResource(Transform* parent) {
  return Reward<gui::ResourceFrame>("RewardResource", parent, addr::kResourceFrameAddress);
}

void Chest(chest::ChestDetailPanel* panel, Transform* body) {
  GameObject* box = kit::Object("Chest", body, kChestBox);
  panel->gojChest = box;
  panel->imgChestClose = kit::Picture("ImageClose", box->transform(), kit::kFill);
  panel->imgChestOpen = kit::Picture("ImageOpen", box->transform(), kit::kFill);
  panel->gojFxAnchor = kit::Object("FxAnchor", box->transform(), {anchor::kCentre, {}, {}});
  box->AddComponent<Animator>()->SetRuntimeAnimatorController(ChestController());
  auto* opening = box->AddComponent<chest::ChestOpenAnimation>();
  opening->imgChestClose = panel->imgChestClose;
  opening->imgChestOpen = panel->imgChestOpen;
}

void Keys(chest::ChestDetailPanel* panel, Transform* body) {
  GameObject* keys = kit::Object("Keys", body, kKeysBox);
  panel->gojKey = keys;
  Transform* at = keys->transform();
  kit::Picture("KeyIcon", at, {anchor::kCentre, {-1.5f * kKeyStep, 0}, kKeyIconSize}, style::kGold);
  panel->textKeysOwned =
      kit::Label("TextKeysOwned", at, "", style::kLead, {anchor::kCentre, {-kKeyStep / 2, 0}, kKeyCountSize});
  kit::Label("Slash", at, "/", style::kLead, {anchor::kCentre, {0, 0}, {40, 60}});
  panel->textKeysNeed =
      kit::Label("TextKeysNeed", at, "", style::kLead, {anchor::kCentre, {kKeyStep / 2, 0}, kKeyCountSize});
}

void RewardPositions(chest::ChestDetailPanel* panel, Transform* body) {
  for (int i = 0; i < kRewardPositions; ++i) {
    const float angle = 2 * 3.14159265f * static_cast<float>(i) / kRewardPositions;
    const Vector2 at{kRewardRadii.x * std::cos(angle), kChestBox.position.y + kRewardRadii.y * std::sin(angle)};
    panel->rewardPositions.emplace_back(
        kit::Object("RewardPosition" + std::to_string(i + 1), body, {anchor::kCentre, at, {}})->transform());
  }
}

GameObject* BuildChestDetailPanel(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("ChestDetailPanel", parent, kDetailSize, "");
  Transform* body = frame.root->transform();
  auto* panel = frame.root->AddComponent<chest::ChestDetailPanel>();
  panel->textChestName = frame.title;
  RewardPositions(panel, body);
  Chest(panel, body);
  panel->textCountdown = kit::Label("TextCountdown", body, "", style::kLead, kCountdownBox);
  Keys(panel, body);
  panel->btnBack = kit::CaptionButton("BtnBack", body, Localization::Get("Back"),
                                      style::kPopupButton.Coloured(style::kLater), kBackAt);
  gui::ButtonEnableDisable* open =
      kit::EnableDisableButton("BtnOpen", body, Localization::Get("Open"), style::kPopupButton, kOpenAt);
  panel->btnOpenEnable = open;
  panel->btnOpen = open->GetComponent<Button>();
  panel->prfGearFrame = Prefab("RewardGear", BuildRewardGear);
  panel->prfResourceFrame = Prefab("RewardResource", BuildRewardResource);
  return frame.root;
}

Prefab ChestEffect(size_t index) {
  const std::string name = "ChestFx_0" + std::to_string(index + 1);
  return Prefab(name,
                [name, glow = kChestGlows[index], size = 1 + 0.25f * static_cast<float>(index)](Transform* parent) {
                  GameObject* effect = GameObject::Create(name, parent);
                  ParticleMainModule& main = effect->AddComponent<ParticleSystem>()->main();
                  main.loop = true;
                  main.startColor = glow;
                  main.startSize = size;
                  return effect;
                });
}

}  // namespace

void RegisterChestContent() {
  AssetCatalog::RegisterPrefab(chest::kChestDetailPanelAddress, Prefab("GUI_ChestDetailPanel", BuildChestDetailPanel));
  for (size_t i = 0; i < std::size(chest::kChestEffectAddresses); ++i) {
    AssetCatalog::RegisterPrefab(chest::kChestEffectAddresses[i], ChestEffect(i));
  }
}

void BuildChestScene() {
  Canvas* canvas = kit::Screen("Chest");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<chest::GridChestPanel>();
  kit::TitlePanel(screen, Localization::Get("Chests"));
  kit::BackButton(screen)->gameObject()->AddComponent<gui::ButtonClickBackToHome>();
  kit::HomeButton(screen);
  panel->statsAllUI = kit::ResourceBar(screen);
  kit::ScrollParts tiles = kit::ScrollGrid("Chests", screen, kTilesBox, kTileGrid);
  panel->gojChestItemWrp = tiles.content;
  panel->prfChestItem = AssetCatalog::FindPrefab(addr::kChestItemAddress);
  GameObject* empty = kit::Object("NotHaveChest", screen, kEmptyBox);
  kit::Label("Text", empty->transform(), Localization::Get("You have no chests"), style::kLead, kit::kFill);
  panel->gojNotHaveChest = empty;
  panel->btnLootFight =
      kit::CaptionButton("BtnLootFight", screen, Localization::Get("Loot Fight"), style::kButton, kLootFightAt);
  panel->btnGetKey = kit::CaptionButton("BtnGetKey", screen, Localization::Get("Get keys"), style::kButton, kGetKeyAt);
}

}  // namespace content
