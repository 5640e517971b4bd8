// The tutorial overlays. Every one covers the whole screen. Only the parts meant for the finger
// take hits: the focus mask's background button and its close button over the frame, the text
// panels' dimming and close button, the drag guide's own full-screen layer.
#include <string>

#include "content/gamedata/gamedata_content.h"
#include "content/kit/kit.h"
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
using namespace anchor;
namespace mask = Palvex::GUI::TutorialMask;

// A full-screen layer that takes taps: a see-through image with a plain button.
Button* TapLayer(GameObject* g) {
  // The button draws nothing itself, so this image is the area that gets hit. Its raycast flag is
  // left alone here, while BuildInstruction clears the one on its panel.
  auto* image = g->AddComponent<Image>();
  image->SetColor(style::kSeeThrough);
  auto* button = g->AddComponent<Button>();
  // With no transition the button never tints the image, so the layer stays see-through while it
  // is pressed.
  button->SetTransition(Selectable::Transition::None);
  return button;
}

// The instruction panel: a box with a canvas group, the instructor's picture and the text.
struct Instruction {
  GameObject* panel;
  GameObject* instructor;
  Text* text;
};

// The picture and the text share the width without touching. In a panel 1200 wide the picture
// spans 10 to 170 from the left edge, and the text, 980 wide and centred 80 right of the middle,
// spans 190 to 1170. A narrower panel shrinks only the text.
Instruction BuildInstruction(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* panel = kit::Object("Instruction", parent, {anchor, position, size});
  panel->AddComponent<CanvasGroup>();
  panel->AddComponent<Image>()->SetColor(style::kInstruction);
  // The panel lies over layers created before it. Since it is no raycast target, taps on it reach
  // the layer behind.
  panel->GetComponent<Image>()->SetRaycastTarget(false);
  Image* instructor = kit::Picture("Instructor", panel->transform(), {kLeft, {90, 0}, {160, 160}});
  Text* text =
      kit::Label("Message", panel->transform(), "", style::kBody, {kCentre, {80, 0}, {size.x - 220, size.y - 40}});
  return {panel, instructor->gameObject(), text};
}

// Hands the panel's parts to a mask.
template <class TMask>
void Attach(TMask* m, const Instruction& instruction) {
  // Any mask type with these three field names will do; the masks need no common base for it.
  m->gojInstruction = instruction.panel;
  m->gojInstructor = instruction.instructor;
  m->textMessage = instruction.text;
}

// The close button of a text panel, with its caption.
Button* CloseButton(Transform* parent, Vector2 anchor, Vector2 position) {
  return kit::CaptionButton<Button>("BtnClose", parent, Localization::Get("OK"), style::kPopupButton.Sized({280, 100}),
                                    {anchor, position});
}

// Children are drawn in the order they are created, and the topmost one is hit first, so the order
// here matters. The close button has to come after ButtonBg, or the full-screen layer would take
// its taps. The hand and the instruction come last, to be seen over everything else.
GameObject* BuildFocusMask(Transform* parent) {
  GameObject* root = kit::Object("TutorialUIMask", parent, kit::kFill);
  auto* m = root->AddComponent<mask::TutorialUIMask>();
  m->buttonBg = TapLayer(kit::Object("ButtonBg", root->transform(), kit::kFill));
  m->imageDimed = kit::Picture("ImageDimed", root->transform(), {kCentre, {0, 0}, {0, 0}}, style::kSeeThrough);
  // Created with zero size at the centre, the picture covers nothing until this stretches it to
  // the root's edges.
  RectOf(m->imageDimed.get())->StretchToParent();
  m->gojHold = kit::Picture("Hold", root->transform(), {kCentre, {0, 0}, {200, 200}}, style::kHighlight)->gameObject();
  GameObject* close = kit::Object("BtnClose", root->transform(), {kCentre, {0, 0}, {200, 200}});
  m->btnClose = TapLayer(close);
  m->gojHand = kit::Picture("Hand", root->transform(), {kCentre, {0, 0}, {120, 120}})->gameObject();
  Attach(m, BuildInstruction(root->transform(), kBottom, {0, 150}, {1200, 220}));
  return root;
}

// Unlike the focus mask, this has no full-screen button: the dimming is a kit Panel, which stops
// taps from reaching the screen below but does nothing with them.
GameObject* BuildTextPanel(Transform* parent) {
  GameObject* root = kit::Object("TutorialUIMask2", parent, kit::kFill);
  auto* m = root->AddComponent<mask::TutorialUIMask2>();
  kit::Panel("Dim", root->transform(), kit::kFill, style::kDim);
  const Instruction instruction = BuildInstruction(root->transform(), kCentre, {0, 0}, {1200, 360});
  Attach(m, instruction);
  // As a child of the instruction panel, the button moves and fades with it. It is 100 high and
  // centred 70 below the panel's bottom edge, so it hangs from 20 to 120 below it.
  m->btnClose = CloseButton(instruction.panel->transform(), kBottom, {0, -70});
  return root;
}

GameObject* BuildAvatarPanel(Transform* parent) {
  GameObject* root = kit::Object("TutorialUIMask3", parent, kit::kFill);
  root->AddComponent<CanvasGroup>();
  auto* m = root->AddComponent<mask::TutorialUIMask3>();
  m->isLeft = true;
  kit::Panel("Dim", root->transform(), kit::kFill, style::kDim);
  const Instruction instruction = BuildInstruction(root->transform(), kBottomLeft, {760, 260}, {1200, 360});
  Attach(m, instruction);
  // The mask holds the same objects under two names: gojPanel is also gojInstruction, and
  // imageAvatar sits on gojInstructor. Moving or hiding one does the same to the other.
  m->gojPanel = instruction.panel;
  m->imageAvatar = instruction.instructor->GetComponent<Image>();
  m->btnClose = CloseButton(instruction.panel->transform(), kBottom, {0, -70});
  return root;
}

GameObject* BuildDragGuide(Transform* parent) {
  GameObject* root = kit::Object("TutorialUIDrag", parent, kit::kFill);
  // The tap layer is the root itself and not a child, so its hits land on the object that carries
  // TutorialUIDrag.
  Button* background = TapLayer(root);
  auto* m = root->AddComponent<mask::TutorialUIDrag>();
  m->buttonBg = background;
  m->imageDimed = kit::Picture("ImageDimed", root->transform(), {kCentre, {0, 0}, {0, 0}}, style::kSeeThrough);
  RectOf(m->imageDimed.get())->StretchToParent();
  m->gojHold = kit::Picture("Hold", root->transform(), {kCentre, {0, 0}, {200, 200}}, style::kHighlight)->gameObject();
  m->imgDestination = kit::Picture("Destination", root->transform(), {kCentre, {0, 0}, {200, 200}}, style::kHighlight);
  // Created after the frame and the destination and before the hand, the line is drawn over the
  // first two and under the last. It takes no hits, so a drag along it still reaches the root.
  auto* arrow =
      CreateUIObjectWith<::Assets::Scripts::GUI::TutorialMask::TutorialUILineRenderer>("Arrow", root->transform());
  arrow->SetColor(style::kGuide);
  arrow->SetRaycastTarget(false);
  m->gojHand = kit::Picture("Hand", root->transform(), {kCentre, {0, 0}, {120, 120}})->gameObject();
  Attach(m, BuildInstruction(root->transform(), kBottom, {0, 150}, {1200, 220}));
  return root;
}

}  // namespace

// Ties each overlay's address to its builder, under the name the builder gives its root. A new
// overlay needs a builder that takes the parent and returns the root, and a registration here.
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
