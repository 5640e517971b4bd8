// The hero list scene (build index 3): the main camera (the hero models of the detail popup face
// it, and the popups' camera canvases are drawn with it), the event system and the list screen on
// a camera canvas at the screen's sorting order, behind every popup:
//
//   title block     "Heroes" with the owned and total counts
//   "BtnBack", "BtnHome"   both load the home scene by themselves
//   sort bar        "BtnSortLevel", "BtnSortStar", "BtnSortQuality", each with its focus marker
//   filter bar      one tab per hero category ("Filter1" ...), its icon on a round button
//   the tiles       a grid of hero tiles, five to a row
#include <string>

#include "content/kit/kit.h"
#include "content/screens/hero/hero_screens_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "screens/hero/detail/hero_list_panel.h"

namespace content {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;
namespace hero = Palvex::GUI::Hero;

// The list canvas stands this far in front of the camera; the detail popup 15 nearer.
constexpr float kListPlaneDistance = 100;
// Below the title, clear of the filter bar.
constexpr Vector2 kCountAt{0, -20};
constexpr Vector2 kSortBarAt{-560, -200};
constexpr Vector2 kSortBarSize{660, 90};
constexpr Vector2 kFilterBarAt{400, -200};
constexpr Vector2 kFilterBarSize{840, 90};
constexpr Vector2 kFilterButtonSize{90, 90};
constexpr float kFilterStep = 110;
constexpr Vector2 kSortButtonSize{200, 80};
constexpr float kSortStep = 220;
// The hero tiles: five to a row, from a little below the bars.
constexpr style::GridStyle kTileGrid{{300, 400}, {24, 24}, 5};
constexpr kit::Box kTilesBox{anchor::kTop, {0, -670}, {1620, 800}};

Camera* MainCamera() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  return cameraObject->AddComponent<Camera>();
}

void TitleBlock(hero::HeroListPanel* panel, Transform* screen) {
  GameObject* title = kit::TitlePanel(screen, Localization::Get("Heroes"));
  panel->gojPanelTitle = title;
  panel->textNumUnlockedHero = kit::Label("TextNumUnlockedHero", title->transform(), "", style::kBody,
                                          {anchor::kBottom, {kCountAt.x - 60, kCountAt.y}, {100, 50}});
  kit::Label("Slash", title->transform(), "/", style::kBody, {anchor::kBottom, kCountAt, {20, 50}});
  panel->textNumTotalHero = kit::Label("TextNumTotalHero", title->transform(), "", style::kBody,
                                       {anchor::kBottom, {kCountAt.x + 60, kCountAt.y}, {100, 50}});
}

void SortBar(hero::HeroListPanel* panel, Transform* screen) {
  GameObject* bar = kit::Object("TabSort", screen, {anchor::kTop, kSortBarAt, kSortBarSize});
  bar->AddComponent<CanvasGroup>();
  panel->gojTabSort = bar;
  const std::pair<const char*, hero::SortHeroKey> tabs[] = {{"Level", hero::SortHeroKey::Level},
                                                            {"Star", hero::SortHeroKey::Star},
                                                            {"Quality", hero::SortHeroKey::Quality}};
  Ref<Button>* buttons[] = {&panel->btnSortLevel, &panel->btnSortStar, &panel->btnSortQuality};
  for (size_t i = 0; i < 3; ++i) {
    const std::string name = std::string("BtnSort") + tabs[i].first;
    const Vector2 at{(static_cast<float>(i) - 1) * kSortStep, 0};
    GameObject* face =
        kit::ButtonFace(name, bar->transform(), "", style::kButtonSmall.Sized(kSortButtonSize), {anchor::kCentre, at});
    *buttons[i] = face->AddComponent<Palvex::GUI::Common::PalvexButton>();
    hero::SortUI sort;
    sort.Key = tabs[i].second;
    sort.ImageFocus = kit::Picture("Focus", face->transform(), {anchor::kRight, {-24, 0}, {28, 28}}, style::kHighlight);
    sort.ImageFocus->gameObject()->SetActive(false);
    sort.TextLabel =
        kit::Label("Text", face->transform(), Localization::Get(tabs[i].first), style::kCaption, kit::kFill);
    panel->tabSortUIs.push_back(sort);
  }
}

void FilterBar(hero::HeroListPanel* panel, Transform* screen) {
  GameObject* bar = kit::Object("Filter", screen, {anchor::kTop, kFilterBarAt, kFilterBarSize});
  bar->AddComponent<CanvasGroup>();
  panel->gojFilter = bar;
  int index = 0;
  for (const auto& [id, category] : Palvex::GameData::HeroManager::DF_HeroCategories()) {
    const Vector2 at{kFilterStep * static_cast<float>(index) + kFilterButtonSize.x / 2, 0};
    ++index;
    const style::ButtonStyle round =
        style::kIconButton.Sized(kFilterButtonSize).Coloured(style::Palette::GrayRoundHeroCategory);
    Image* face = kit::IconButtonFace("Filter" + std::to_string(index), bar->transform(), round, {anchor::kLeft, at},
                                      category.Image);
    hero::FilterUI filter;
    filter.Category = id;
    filter.Btn = face->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
    filter.ImageIcon = face->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
    filter.ImageIcon->SetColor(style::Palette::GrayRoundHeroCategory);
    panel->tabFilterUI.push_back(filter);
  }
}

}  // namespace

void BuildHeroListScene() {
  Camera* camera = MainCamera();
  kit::AddEventSystem();
  Canvas* canvas = kit::ScreenCanvas("HeroList", sorting::kScreen, nullptr, RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(kListPlaneDistance);
  Transform* screen = canvas->transform();
  kit::Picture("Background", screen, kit::kFill, style::kScreenBackground);
  auto* panel = canvas->gameObject()->AddComponent<hero::HeroListPanel>();
  TitleBlock(panel, screen);
  panel->btnBack = kit::BackButton(screen);
  panel->btnBack->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  panel->btnHome = kit::HomeButton(screen);
  SortBar(panel, screen);
  FilterBar(panel, screen);
  kit::ScrollParts tiles = kit::ScrollGrid("Heroes", screen, kTilesBox, kTileGrid);
  panel->gojScrollViewContent = tiles.content;
  panel->prfHeroFrame = AssetCatalog::FindPrefab(addr::kHeroFrameForHeroListAddress);
}

}  // namespace content
