// The squad battle scene (build index 10) and the squad battle's popups.
//
// The scene: the main camera looking down on a 30 m by 20 m walkable field (the Ground box on
// layer 9 with its navigation surface), the battlefield background with three pictures to choose
// from, the UI camera the result popups are drawn with, the event system, the four spawn layouts,
// the loading screen (in front of everything until it completes), the information canvas (HP bars,
// effect icons, damage numbers, the ready banner) and the control canvas, both below the popups (the control bar top
// right: pause, Auto, speed; the skill bar bottom left) and the battle view with every part bound.
//
// Layouts, in world metres (team 1 on the left facing +x, team 2 on the right):
//   Mode3VS3         team 1 at x -6, z -3 / 0 / 3          team 2 at x 6, the same z
//   Mode6VS6         team 1 at x -6 and -8, z -3 / 0 / 3   team 2 at x 6 and 8
//   Mode3VS2Sources  team 1 at x -6, z -3 / 0 / 3          the two map sources at x 9, z -4 and 4
//   Mode3VS1         team 1 at x -6, z -3 / 0 / 3          the boss at x 6, z 0
//
// The popups: "Assets/Prefabs/GUI/Arena/ArenaBattleVictory.prefab",
// "Assets/Prefabs/GUI/Arena/ArenaBattleDefeat.prefab",
// "Assets/Prefabs/GUI/LootFight/LootFightBattleVictory.prefab", and the map-source prop
// "Assets/Prefabs/Props/MapSource.prefab" (a marker; only its position is used). Each popup's close
// button is "BtnClose".
#include <string>
#include <utility>
#include <vector>

#include "battle/core/battle_define.h"
#include "battle/vs/hud/arena_skill_bar.h"
#include "battle/vs/hud/result_popups.h"
#include "battle/vs/map_source/vs_map_source_manager.h"
#include "battle/vs/vs_battle_manager.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/media/camera.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
using namespace anchor;
namespace addr = Palvex::GUI::Common::Widgets;

// --- The field and the layouts ---

void Field() {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetLayer(Palvex::Define::Id(Palvex::Define::PhysicsLayer::Ground));
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({30, 1, 20});
  ground->AddComponent<NavMeshSurface>()->BuildNavMesh();
}

GameObject* Points(const std::string& name, Transform* parent, const std::vector<Vector3>& points) {
  GameObject* wrapper = GameObject::Create(name, parent);
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject::Create("Position" + std::to_string(i + 1), wrapper->transform())->transform()->SetPosition(points[i]);
  }
  return wrapper;
}

VSBattleManager::TeamPosition Layout(const std::string& name, const std::vector<Vector3>& team1,
                                     const std::vector<Vector3>& team2) {
  VSBattleManager::TeamPosition layout;
  GameObject* root = GameObject::Create(name);
  layout.ModeWrp = root;
  layout.PositionTeam1Wrp = Points("PositionTeam1", root->transform(), team1);
  layout.PositionTeam2Wrp = Points("PositionTeam2", root->transform(), team2);
  return layout;
}

std::vector<Vector3> Column(float x, std::vector<float> zs = {-3, 0, 3}) {
  std::vector<Vector3> points;
  for (float z : zs) points.push_back({x, 0, z});
  return points;
}

std::vector<Vector3> Columns(float x1, float x2) {
  std::vector<Vector3> points = Column(x1);
  for (const Vector3& p : Column(x2)) points.push_back(p);
  return points;
}

std::shared_ptr<const VSBattleMapSO> Backgrounds() {
  auto maps = std::make_shared<VSBattleMapSO>();
  for (int i = 1; i <= 3; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Battlefield_" + std::to_string(i);
    sprite->size = {3000, 2000};
    maps->maps.push_back(std::move(sprite));
  }
  return maps;
}

// --- The screen ---

Palvex::Battle::Hud::BattleUI* ControlBar(Transform* parent) {
  GameObject* root = kit::Object("BattleUI", parent, kit::kFill);
  auto* bar = root->AddComponent<Palvex::Battle::Hud::BattleUI>();
  battle_screen::ControlButtons(bar, root->transform());
  return bar;
}

Palvex::VSBattle::UseSkillArenaBattleUIManager* SkillBar(Transform* parent) {
  GameObject* root = kit::Object("UseSkillArenaBattleUIManager", parent, {kBottomLeft, {560, 110}, {1000, 170}});
  auto* row = root->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  auto* bar = root->AddComponent<Palvex::VSBattle::UseSkillArenaBattleUIManager>();
  bar->gojWrp = root;
  bar->prfSkillFrame = Prefab("SkillFrameForArenaBattle", [](Transform* p) {
    return battle_screen::SkillButton<Palvex::VSBattle::SkillFrameForArenaBattle>("SkillFrameForArenaBattle", p);
  });
  return bar;
}

// --- The popups ---

Image* Panel(const std::string& name, Transform* parent) {
  return kit::Panel(name, parent, {kCentre, {}, {1100, 900}}, style::kWhite);
}

Image* Banner(const std::string& name, Transform* panel, const std::string& caption) {
  Image* banner = kit::Picture(name, panel, {kCentre, {0, 300}, {700, 220}});
  kit::Label("Text", banner->transform(), caption, style::kBanner, {kCentre, {}, {700, 200}});
  return banner;
}

CanvasGroup* Effects(Transform* panel) {
  GameObject* fx = kit::Object("Fx", panel, {kCentre, {0, 300}, {900, 400}});
  fx->transform()->SetSiblingIndex(0);
  return fx->AddComponent<CanvasGroup>();
}

Button* CloseButton(Transform* panel) {
  Button* close = kit::CaptionButton<engine::Button>("BtnClose", panel, Localization::Get("Close"),
                                                     style::kBattleButton.Sized({300, 100}), {kCentre, {0, -340}});
  close->gameObject()->AddComponent<CanvasGroup>();
  return close;
}

// A victory popup's panel: the effect layer, the banner, the caption and the close button.
template <class Popup>
Popup* VictoryPanel(const std::string& name, Transform* parent, const std::string& caption, Image*& panel) {
  panel = Panel(name, parent);
  auto* victory = panel->gameObject()->AddComponent<Popup>();
  victory->fxCg = Effects(panel->transform());
  victory->imageVictory = Banner("ImageVictory", panel->transform(), Localization::Get("Victory"));
  victory->textVictory =
      kit::Label("TextVictory", panel->transform(), caption, style::kBody, {kCentre, {0, 170}, {800, 60}});
  victory->btnClose = CloseButton(panel->transform());
  return victory;
}

GameObject* ArenaVictoryPopup(Transform* parent) {
  Image* panel = nullptr;
  auto* victory =
      VictoryPanel<Palvex::VSBattle::ArenaBattleVictory>("ArenaBattleVictory", parent,
                                                         Localization::Get("You won the arena battle"), panel);
  victory->starsUI = kit::Widget<Palvex::GUI::Common::StarsUI>(addr::kStarsUIAddress, panel->transform(),
                                                               {kCentre, {0, 40}, {400, 80}});
  victory->starsUI->gameObject()->AddComponent<CanvasGroup>();
  return panel->gameObject();
}

GameObject* DefeatPopup(Transform* parent) {
  Image* panel = Panel("ArenaBattleDefeat", parent);
  auto* defeat = panel->gameObject()->AddComponent<Palvex::VSBattle::ArenaBattleDefeat>();
  defeat->imageDefeat = Banner("ImageDefeat", panel->transform(), Localization::Get("Defeat"));
  defeat->imageDefeat->gameObject()->AddComponent<CanvasGroup>();
  GameObject* middle = kit::Object("Middle", panel->transform(), {kCentre, {0, 20}, {900, 300}});
  kit::Label("Text", middle->transform(), Localization::Get("Train your heroes and try again"), style::kBody,
             {kCentre, {}, {900, 80}});
  defeat->canvasgroupMiddle = middle->AddComponent<CanvasGroup>();
  defeat->btnClose = CloseButton(panel->transform());
  return panel->gameObject();
}

// An icon with its amount; the amount's label goes into `text`.
GameObject* RewardEntry(const std::string& name, Transform* parent, Vector2 position, Ref<Text>& text) {
  GameObject* entry = kit::Object(name, parent, {kCentre, position, {220, 120}});
  kit::Picture("Icon", entry->transform(), {kCentre, {-50, 0}, {100, 100}});
  text = kit::Label("Amount", entry->transform(), "", style::kBody, {kCentre, {60, 0}, {120, 60}});
  return entry;
}

GameObject* LootFightVictoryPopup(Transform* parent) {
  Image* panel = nullptr;
  auto* victory =
      VictoryPanel<Palvex::VSBattle::LootFightBattleVictory>("LootFightBattleVictory", parent,
                                                             Localization::Get("You won the loot fight"), panel);
  GameObject* rewards = kit::Object("ChestNKeyReward", panel->transform(), {kCentre, {0, -60}, {900, 300}});
  victory->ChestNKeyReward = rewards->AddComponent<CanvasGroup>();
  victory->chestItem = kit::Widget<Palvex::GUI::Common::ChestItem>(addr::kChestItemAddress, rewards->transform(),
                                                                   {kCentre, {-260, 0}, {240, 280}});
  victory->keyReward = RewardEntry("KeyReward", rewards->transform(), {40, 0}, victory->textKeyReward);
  victory->bossCastleTicketReward =
      RewardEntry("BossCastleTicketReward", rewards->transform(), {300, 0}, victory->textBossCastleTicketReward);
  return panel->gameObject();
}

GameObject* MapSourceProp(Transform* parent) { return GameObject::Create("MapSource", parent); }

}  // namespace

void BuildSquadBattleScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 18, -14});
  cameraObject->transform()->LookAt(Vector3{0, 0, 0});
  cameraObject->AddComponent<Camera>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Field();
  auto* background = GameObject::Create("MapBackground")->AddComponent<SpriteRenderer>();
  background->transform()->SetPosition({0, -0.01f, 0});
  background->transform()->SetEulerAngles({90, 0, 0});
  auto* cameraUI = GameObject::Create("CameraUI")->AddComponent<Camera>();
  cameraUI->transform()->SetPosition({0, 0, -10});

  auto* loading = battle_screen::LoadingScreen();

  // Both battle canvases sort below the popups (which begin at 1), so a popup or a tutorial mask
  // opened during the fight lies in front of them.
  Canvas* info = CreateCanvas("GameUIInfoCanvas");
  info->SetSortingOrder(sorting::kBattleInfo);
  auto* bars = battle_screen::HPBars(info->transform());
  auto* icons = battle_screen::EffectIcons(info->transform());
  auto* numbers = battle_screen::DamageNumbers(info->transform());
  auto* ready = battle_screen::ReadyBanner(info->transform());

  Canvas* control = CreateCanvas("GameUIControlCanvas");
  control->SetSortingOrder(sorting::kBattleControls);
  auto* skills = SkillBar(control->transform());
  auto* battleUI = ControlBar(control->transform());

  auto* view = GameObject::Create("VSBattleManager")->AddComponent<VSBattleManager>();
  view->vsBattleMaps = Backgrounds();
  view->mapBackground = background;
  view->cameraUI = cameraUI;
  view->battleLoading = loading;
  view->gameReadyUI = ready;
  view->effectUIManager = icons;
  view->showDamageHitMeManager = numbers;
  view->hPBarManager = bars;
  view->battleUI = battleUI;
  view->gameUIInfoCanvas = info;
  view->gameUIControlCanvas = control;
  view->UseSkillUIManager = skills;
  view->Mode3VS3 = Layout("Mode3VS3", Column(-6), Column(6));
  view->Mode6VS6 = Layout("Mode6VS6", Columns(-6, -8), Columns(6, 8));
  view->Mode3VS2Sources = Layout("Mode3VS2Sources", Column(-6), Column(9, {-4, 4}));
  view->Mode3VS1 = Layout("Mode3VS1", Column(-6), Column(6, {0}));
}

void RegisterSquadBattleScreenContent() {
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::ArenaBattleVictory::kAddress,
                               Prefab("ArenaBattleVictory", ArenaVictoryPopup));
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::ArenaBattleDefeat::kAddress, Prefab("ArenaBattleDefeat", DefeatPopup));
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::LootFightBattleVictory::kAddress,
                               Prefab("LootFightBattleVictory", LootFightVictoryPopup));
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::VSMapSourceManager::kMapSourceAddress,
                               Prefab("MapSource", MapSourceProp));
}

}  // namespace content
