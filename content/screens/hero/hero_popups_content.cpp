// The popups of the hero screens and the power-up effect:
//
//   "GUI/UnlockHeroPanel.prefab"     the unlock celebration, full screen: the shard stage (the
//                                    shard's picture), the model stage (the model's place, hidden
//                                    at first), "BtnClose" top right (it closes the popup)
//   "GUI_NewSkillAvailable.prefab"   a frame with its title, a row of skill frames, the skills'
//                                    names and "BtnOk"
//   "GUI_HeroListPopup.prefab"       the hero picker: a frame with its title, a grid of small hero
//                                    frames and "BtnClose" top right
//   the power-up effect              a burst of particles on the hero model
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/hero/hero_screens_content.h"
#include "engine/content/assets.h"
#include "engine/media/particles.h"
#include "engine/content/locale.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_list_popup.h"
#include "screens/hero/detail/new_skill_available_ui.h"
#include "screens/hero/detail/unlock_hero_panel.h"

namespace content {

void RegisterHeroDetailContent();

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;
namespace hero = Palvex::GUI::Hero;

constexpr Vector2 kShardSize{240, 240};
constexpr Vector2 kNewSkillSize{1000, 620};
constexpr Vector2 kPickerSize{1200, 820};
constexpr float kSkillRowHeight = 180;
// The hero picker's grid: small hero frames, six to a row.
constexpr style::GridStyle kPickerGrid{{160, 160}, {16, 16}, 6};

GameObject* BuildUnlockHeroPanel(Transform* parent) {
  Image* root = kit::Panel("UnlockHeroPanel", parent, kit::kFill, style::kPopupDim);
  auto* panel = root->gameObject()->AddComponent<hero::HeroDetail::UnlockHeroPanel>();
  Transform* screen = root->transform();
  kit::Label("Title", screen, Localization::Get("New hero unlocked"), style::kHeadline, kit::ScreenTitle());
  GameObject* shard = kit::Object("HeroShard", screen, {anchor::kCentre, {}, kShardSize});
  panel->gojHeroShard = shard;
  panel->imageHeroShard = kit::Picture("ImageHeroShard", shard->transform(), kit::kFill);
  GameObject* show = kit::Object("HeroShow", screen, kit::kFill);
  panel->gojHeroShow = show;
  panel->gojHeroLocation = kit::Object("HeroLocation", show->transform(), {anchor::kCentre, {0, -60}, {10, 10}});
  show->SetActive(false);
  panel->buttonClose = kit::CloseButton(screen)->GetComponent<Button>();
  return root->gameObject();
}

GameObject* BuildNewSkillAvailable(Transform* parent) {
  kit::PopupFrame frame =
      kit::Frame("NewSkillAvailable", parent, kNewSkillSize, Localization::Get("New skill available"));
  auto* ui = frame.root->AddComponent<hero::HeroDetail::NewSkillAvailableUI>();
  Transform* body = frame.root->transform();
  ui->prfSkillFrame = AssetCatalog::FindPrefab(addr::kSkillFrameAddress);
  kit::ScrollParts row =
      kit::ScrollRow("SkillFrames", body, {anchor::kCentre, {0, 60}, {kNewSkillSize.x - 200, kSkillRowHeight}});
  ui->gojSkillFrameWrp = row.content;
  ui->textSkillName = kit::Label("TextSkillName", body, "", style::kLead, {anchor::kCentre, {0, -90}, {900, 70}});
  ui->btnOk =
      kit::CaptionButton("BtnOk", body, Localization::Get("OK"), style::kPopupButton, {anchor::kBottom, {0, 90}});
  return frame.root;
}

GameObject* BuildHeroListPopup(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("HeroListPopup", parent, kPickerSize, Localization::Get("Choose a hero"));
  auto* popup = frame.root->AddComponent<hero::HeroListPopup>();
  Transform* body = frame.root->transform();
  popup->prfHeroFrameSmall = AssetCatalog::FindPrefab(addr::kHeroFrameSmallAddress);
  kit::ScrollParts grid =
      kit::ScrollGrid("Heroes", body, {anchor::kBottom, {0, 350}, {kPickerSize.x - 120, 620}}, kPickerGrid);
  popup->scrollRect = grid.scroll;
  popup->btnClose = kit::IconButton("BtnClose", body, style::kCloseButton, {anchor::kTopRight, style::kFrameCloseAt});
  return frame.root;
}

GameObject* BuildPowerUpEffect(Transform* parent) {
  GameObject* effect = GameObject::Create("PowerUpEffect", parent);
  ParticleMainModule& burst = effect->AddComponent<ParticleSystem>()->main();
  burst.duration = 1;
  burst.loop = false;
  return effect;
}

}  // namespace

void RegisterHeroScreensContent() {
  RegisterHeroDetailContent();
  AssetCatalog::RegisterPrefab(hero::kUnlockHeroPanelAddress, Prefab("UnlockHeroPanel", BuildUnlockHeroPanel));
  AssetCatalog::RegisterPrefab(hero::kNewSkillAvailableAddress,
                               Prefab("GUI_NewSkillAvailable", BuildNewSkillAvailable));
  AssetCatalog::RegisterPrefab(hero::kHeroListPopupAddress, Prefab("GUI_HeroListPopup", BuildHeroListPopup));
  AssetCatalog::RegisterPrefab(hero::kPowerUpEffectAddress, Prefab("PowerUpEffect", BuildPowerUpEffect));
}

}  // namespace content
