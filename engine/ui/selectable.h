// Widgets the pointer uses: the selectable base (interactable flag and state transitions), buttons,
// toggles and their groups, sliders and text input fields.
//
// A selectable can be used when its `interactable` flag is on and every canvas group above it that
// counts (up to one that ignores its parents) is interactable. A disabled component receives no
// pointer events at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class Image;
class Text;
struct Sprite;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  std::shared_ptr<const Sprite> highlightedSprite;
  std::shared_ptr<const Sprite> pressedSprite;
  std::shared_ptr<const Sprite> selectedSprite;
  std::shared_ptr<const Sprite> disabledSprite;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // The own flag and the canvas groups above.
  virtual bool IsInteractable() const;

  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(SpriteState s) { spriteState_ = std::move(s); }
  const AnimationTriggers& animationTriggers() const { return triggers_; }
  void SetAnimationTriggers(AnimationTriggers t) { triggers_ = std::move(t); }
  // The graphic the transitions act on; when unset, the first graphic on the object is taken on
  // creation.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  // The target graphic when it is an image.
  Image* image() const;

  SelectionState currentSelectionState() const;
  // The trigger last set by an animation transition (headless: recorded, not played).
  const std::string& lastAnimationTrigger() const { return lastTrigger_; }
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Applies the look of a state (instant here: there is nothing to animate).
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  AnimationTriggers triggers_;
  Ref<Graphic> targetGraphic_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  std::string lastTrigger_;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  // A click of the primary button runs the click listeners when the button is active and
  // interactable. Subclasses that override it call this to get the standard handling.
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  // Runs the click listeners when the button is active and interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);
  // The check mark: shown (renderer alpha 1) while on, hidden (alpha 0) while off.
  Graphic* graphic() const;
  void SetGraphic(Graphic* g);
  ToggleTransition toggleTransition() const { return toggleTransition_; }
  void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }

  UIEvent<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void PlayEffect();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleTransition toggleTransition_ = ToggleTransition::Fade;
};

// At most one toggle of a group is on; with `allowSwitchOff` off, exactly one stays on.
class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Makes sure one toggle is on when switching off is not allowed.
  void EnsureValidState();

  void Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  float value() const;
  // Clamped to the range (and rounded with whole numbers); raises onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  // The fill rectangle (its anchors follow the value) and the handle rectangle.
  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* r);

  UIEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reverse() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

// A one-line (or multi-line) text input. Headless: it is focused by a click, takes characters
// through `AppendText` (as typed) and ends its edit through `DeactivateInputField`.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  const std::string& text() const { return text_; }
  // Applies the line type, content type and character limit; raises onValueChanged when it changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  // 0 means no limit; counts characters (UTF-8 code points).
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  // The label that shows the text, and the graphic shown while the text is empty.
  Text* textComponent() const;
  void SetTextComponent(Text* t);
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: raises onEndEdit with the text.
  void DeactivateInputField();
  // Types characters at the end, as the keyboard would (each one validated); needs focus.
  void AppendText(const std::string& typed);

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  std::string Filter(const std::string& value) const;
  bool Accepts(const std::string& soFar, uint32_t codepoint) const;
  void Set(std::string value, bool sendCallback);
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace engine
