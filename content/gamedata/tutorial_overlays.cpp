// The tutorial overlays. Every one covers the whole screen. Only the parts meant for the finger
// take hits: the focus mask's background button and its close button over the frame, the text
// panels' dimming and close button, the drag guide's own full-screen layer.
#include <string>

#include "content/foundation/ui_build.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/gui/tutorial/tutorial_ui_drag.h"

namespace content {

namespace {

using namespace engine;
using build::kCentre;
namespace mask = Palvex::GUI::TutorialMask;

constexpr Color kTransparent = Color::FromBytes(255, 255, 255, 0);
constexpr Color kPanel = Color::FromBytes(36, 44, 66, 235);
constexpr Color kFrame = Color::FromBytes(255, 214, 64);

Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
               Color colour) {
  auto* image = CreateUIObjectWith<Image>(name, parent);
  build::Place(image->gameObject(), anchor, position, size);
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return image;
}

// A full-screen layer that takes taps: a see-through image with a plain button.
Button* TapLayer(GameObject* g) {
  auto* image = g->AddComponent<Image>();
  image->SetColor(kTransparent);
  auto* button = g->AddComponent<Button>();
  button->SetTransition(Selectable::Transition::None);
  return button;
}

// The instruction panel: a box with a canvas group, the instructor's picture and the text.
struct Instruction {
  GameObject* panel;
  GameObject* instructor;
  Text* text;
};

Instruction BuildInstruction(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* panel = CreateUIObject("Instruction", parent);
  build::Place(panel, anchor, position, size);
  panel->AddComponent<CanvasGroup>();
  panel->AddComponent<Image>()->SetColor(kPanel);
  panel->GetComponent<Image>()->SetRaycastTarget(false);
  Image* instructor = Picture("Instructor", panel->transform(), {0, 0.5f}, {90, 0}, {160, 160}, Color::white());
  Text* text = build::Label("Message", panel->transform(), "", 40, kCentre, {80, 0}, {size.x - 220, size.y - 40});
  return {panel, instructor->gameObject(), text};
}

// Hands the panel's parts to a mask.
template <class TMask>
void Attach(TMask* m, const Instruction& instruction) {
  m->gojInstruction = instruction.panel;
  m->gojInstructor = instruction.instructor;
  m->textMessage = instruction.text;
}

// The close button of a text panel, with its caption.
Button* CloseButton(Transform* parent, Vector2 anchor, Vector2 position) {
  GameObject* g = CreateUIObject("BtnClose", parent);
  build::Place(g, anchor, position, {280, 100});
  g->AddComponent<Image>()->SetColor(Color::FromBytes(46, 160, 67));
  auto* button = g->AddComponent<Button>();
  build::Label("Caption", g->transform(), Localization::Get("OK"), 40, kCentre, {0, 0}, {260, 90});
  return button;
}

GameObject* BuildFocusMask(Transform* parent) {
  GameObject* root = build::Stretched("TutorialUIMask", parent);
  auto* m = root->AddComponent<mask::TutorialUIMask>();
  m->buttonBg = TapLayer(build::Stretched("ButtonBg", root->transform()));
  m->imageDimed = Picture("ImageDimed", root->transform(), kCentre, {0, 0}, {0, 0}, kTransparent);
  RectOf(m->imageDimed.get())->StretchToParent();
  m->gojHold = Picture("Hold", root->transform(), kCentre, {0, 0}, {200, 200}, kFrame)->gameObject();
  GameObject* close = CreateUIObject("BtnClose", root->transform());
  build::Place(close, kCentre, {0, 0}, {200, 200});
  m->btnClose = TapLayer(close);
  m->gojHand = Picture("Hand", root->transform(), kCentre, {0, 0}, {120, 120}, Color::white())->gameObject();
  Attach(m, BuildInstruction(root->transform(), {0.5f, 0}, {0, 150}, {1200, 220}));
  return root;
}

GameObject* BuildTextPanel(Transform* parent) {
  GameObject* root = build::Stretched("TutorialUIMask2", parent);
  auto* m = root->AddComponent<mask::TutorialUIMask2>();
  build::Stretched("Dim", root->transform())->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.55f));
  const Instruction instruction = BuildInstruction(root->transform(), kCentre, {0, 0}, {1200, 360});
  Attach(m, instruction);
  m->btnClose = CloseButton(instruction.panel->transform(), {0.5f, 0}, {0, -70});
  return root;
}

GameObject* BuildAvatarPanel(Transform* parent) {
  GameObject* root = build::Stretched("TutorialUIMask3", parent);
  root->AddComponent<CanvasGroup>();
  auto* m = root->AddComponent<mask::TutorialUIMask3>();
  m->isLeft = true;
  build::Stretched("Dim", root->transform())->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.55f));
  const Instruction instruction = BuildInstruction(root->transform(), {0, 0}, {760, 260}, {1200, 360});
  Attach(m, instruction);
  m->gojPanel = instruction.panel;
  m->imageAvatar = instruction.instructor->GetComponent<Image>();
  m->btnClose = CloseButton(instruction.panel->transform(), {0.5f, 0}, {0, -70});
  return root;
}

GameObject* BuildDragGuide(Transform* parent) {
  GameObject* root = build::Stretched("TutorialUIDrag", parent);
  Button* background = TapLayer(root);
  auto* m = root->AddComponent<mask::TutorialUIDrag>();
  m->buttonBg = background;
  m->imageDimed = Picture("ImageDimed", root->transform(), kCentre, {0, 0}, {0, 0}, kTransparent);
  RectOf(m->imageDimed.get())->StretchToParent();
  m->gojHold = Picture("Hold", root->transform(), kCentre, {0, 0}, {200, 200}, kFrame)->gameObject();
  m->imgDestination = Picture("Destination", root->transform(), kCentre, {0, 0}, {200, 200}, kFrame);
  auto* arrow =
      CreateUIObjectWith<::Assets::Scripts::GUI::TutorialMask::TutorialUILineRenderer>("Arrow", root->transform());
  arrow->SetColor(Color::FromBytes(255, 214, 64, 200));
  arrow->SetRaycastTarget(false);
  m->gojHand = Picture("Hand", root->transform(), kCentre, {0, 0}, {120, 120}, Color::white())->gameObject();
  Attach(m, BuildInstruction(root->transform(), {0.5f, 0}, {0, 150}, {1200, 220}));
  return root;
}

}  // namespace

void RegisterGamedataContent() {
  namespace tut = Palvex::GUI::Common::Tutorials;
  AssetCatalog::RegisterPrefab(tut::kTutorialUIMaskAddress, Prefab("TutorialUIMask", BuildFocusMask));
  AssetCatalog::RegisterPrefab(tut::kTutorialUIMask2Address, Prefab("TutorialUIMask2", BuildTextPanel));
  AssetCatalog::RegisterPrefab(tut::kTutorialUIMask3Address, Prefab("TutorialUIMask3", BuildAvatarPanel));
  AssetCatalog::RegisterPrefab(tut::kTutorialUIDragAddress, Prefab("TutorialUIDrag", BuildDragGuide));
  mask::RegisterTutorialUiDumpMarks();
  RegisterItemWidgetContent();
}

}  // namespace content
