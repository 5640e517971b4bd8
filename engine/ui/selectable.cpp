/*
 * Turns pointer events and setter calls into widget state, looks and listener calls. The
 * selectable base ranks its pointer flags, the interactable check and the event system's selection
 * into one state and applies that state's colour, sprite or trigger name. Toggles, sliders and
 * text fields send their setters through a private Set that ignores an unchanged value, stores the
 * new one, redraws and then calls listeners; typed text takes its own path, one character at a
 * time. A toggle and its group call each other, so a toggle must store its new state and be
 * registered before it notifies the group.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Selectable

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    EventSystem* es = EventSystem::current();
    // The selection is cleared only when this object holds it, so disabling one widget leaves
    // another's selection alone.
    if (es && IsAlive() && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsAlive() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  EvaluateAndTransitionToSelectionState();
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  EvaluateAndTransitionToSelectionState();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.get()); }

// The order of the tests is the ranking: Disabled, Pressed, Selected, Highlighted, Normal. A
// selected widget under the pointer therefore reports Selected, and one held down reports Pressed
// even when it is also selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  EventSystem* es = EventSystem::current();
  if (es && IsAlive() && es->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// Inactive widgets are skipped, so setters called on them only store their values; OnEnable runs
// this again and brings the look up to date.
void Selectable::EvaluateAndTransitionToSelectionState() {
  if (!IsAlive() || !isActiveAndEnabled()) return;
  DoStateTransition(currentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool) {
  switch (transition_) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Color tint;
      switch (state) {
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Selected: tint = colors_.selectedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
      }
      if (Graphic* g = targetGraphic()) g->CrossFadeColor(tint * colors_.colorMultiplier, colors_.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      // Stays null for Normal, which has no sprite of its own in the sprite state.
      std::shared_ptr<const Sprite> sprite;
      switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = spriteState_.highlightedSprite; break;
        case SelectionState::Pressed: sprite = spriteState_.pressedSprite; break;
        case SelectionState::Selected: sprite = spriteState_.selectedSprite; break;
        case SelectionState::Disabled: sprite = spriteState_.disabledSprite; break;
      }
      if (Image* img = image()) img->SetOverrideSprite(std::move(sprite));
      break;
    }
    // Only the trigger's name is recorded, and it is written again on each evaluation, even when
    // the state has not changed.
    case Transition::Animation:
      switch (state) {
        case SelectionState::Normal: lastTrigger_ = triggers_.normalTrigger; break;
        case SelectionState::Highlighted: lastTrigger_ = triggers_.highlightedTrigger; break;
        case SelectionState::Pressed: lastTrigger_ = triggers_.pressedTrigger; break;
        case SelectionState::Selected: lastTrigger_ = triggers_.selectedTrigger; break;
        case SelectionState::Disabled: lastTrigger_ = triggers_.disabledTrigger; break;
      }
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when the widget can't be used: the state still reads Disabled, but turns to
  // Pressed if the widget becomes interactable while the button is held.
  pointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
  // A target set before Awake is kept; the lookup on the object is only the fallback.
  if (!targetGraphic_.WasAssigned()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransitionToSelectionState(); }

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  // Applies Normal directly instead of evaluating: with both pointer flags cleared, the evaluated
  // state could still be Selected or Disabled, and evaluation does nothing once the component
  // counts as inactive.
  DoStateTransition(SelectionState::Normal, true);
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsAlive() || !IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle

ToggleGroup* Toggle::group() const { return group_.get(); }

// Leaves the old group before joining the new one. While the toggle is inactive only the reference
// is stored, and OnEnable does the registering. Joining while on turns the new group's other
// toggles off.
void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  if (group && IsActive()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  PlayEffect();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Stored before the group is asked anything. When turning on, the others see this toggle on in
  // AnyTogglesOn and so may go off; when turning off, this toggle no longer counts as the one
  // still on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // True when turning on, or when turning off would leave the group with none on and that isn't
    // allowed. In the second case the toggle goes back on: with A the only one on,
    // A.SetIsOn(false) ends with A on and no callback from A.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      // The others are switched off here, so their callbacks run before this toggle's own.
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect();
  // A group that keeps its last toggle on refuses the change: nothing to report then.
  if (sendCallback && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
  if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    // Registration comes first because NotifyToggleOn throws for a toggle that isn't in the
    // group's list.
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  PlayEffect();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  // The toggle keeps its on state while out of the group, and OnEnable announces it again on
  // return.
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  // A repeated registration is ignored, which lets SetGroup and OnEnable both register the same
  // toggle.
  for (auto& t : toggles_) {
    if (t == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Also drops references to toggles that no longer exist. Removing a toggle that isn't listed has
  // no effect, so OnDisable followed by OnDestroy is fine.
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  bool member = false;
  for (auto& t : toggles_) member = member || t == toggle;
  if (!member) throw ArgumentException("Toggle " + toggle->name() + " is not part of ToggleGroup " + name());
  // Works on a copy because the callbacks run by Set may register or unregister toggles, which
  // would invalidate iterators into the live list.
  std::vector<Ref<Toggle>> list = toggles_;
  for (auto& t : list) {
    if (!t || t == toggle) continue;
    t->Set(false, sendCallback);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : toggles_) {
    if (t && t->isOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_) {
    if (t && t->isOn()) out.push_back(t.get());
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (auto& t : toggles_) {
    if (t && t->isOn()) return t.get();
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff_;
  // Lifted for the duration of the loop; otherwise Toggle::Set would put the last toggle that is
  // on back on. The previous setting returns afterwards.
  allowSwitchOff_ = true;
  std::vector<Ref<Toggle>> list = toggles_;
  for (auto& t : list) {
    if (t) t->Set(false, sendCallback);
  }
  allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
  // Dead references go first, so that front() below is a toggle that can be called.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    return;
  }
  // When several are on, the earliest registered wins: with B and C on in that order, B stays and
  // C goes off. With none on and switching off allowed, nothing happens.
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first);
}

void ToggleGroup::Start() { EnsureValidState(); }

// ---------------------------------------------------------------------------------------------
// Slider

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Needed even after Set, which returns early when the value still fits. With value 5, moving the
  // maximum from 10 to 20 keeps the 5 but shifts its normalised position from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::value() const { return wholeNumbers_ ? std::nearbyint(value_) : value_; }

float Slider::ClampValue(float v) const {
  // The limits may be given in either order: with minimum 10 and maximum 0, an input of 12 becomes
  // 10.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float c = Mathf::Clamp(v, lo, hi);
  return wholeNumbers_ ? std::nearbyint(c) : c;
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool sendCallback) {
  float next = ClampValue(v);
  // Compares the clamped value, so pushing further past an end raises no event: at 1 in a range of
  // 0 to 1, setting 5 changes nothing.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
  // An empty range has no proportion to compute, so it reads as 0.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

RectTransform* Slider::fillRect() const { return fillRect_.get(); }

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

RectTransform* Slider::handleRect() const { return handleRect_.get(); }

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect_.get()) {
    auto* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      // A filled image shows the value through its fill amount, and its anchors are left alone.
      image->SetFillAmount(n);
    } else {
      Vector2 min = fill->anchorMin(), max = fill->anchorMax();
      if (a == 0) {
        // A reversed fill is held at the far end: at 0.3 it spans 0.7 to 1, where the normal
        // direction spans 0 to 0.3. Anchors on the other axis keep their values.
        min.x = reverse() ? 1 - n : 0;
        max.x = reverse() ? 1 : n;
      } else {
        min.y = reverse() ? 1 - n : 0;
        max.y = reverse() ? 1 : n;
      }
      fill->SetAnchors(min, max);
    }
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    float p = reverse() ? 1 - n : n;
    if (a == 0) {
      // Both anchors meet at one point, so the handle moves with the value without being stretched
      // along the axis.
      min.x = max.x = p;
    } else {
      min.y = max.y = p;
    }
    handle->SetAnchors(min, max);
  }
}

// Converts the pointer position into a fraction of the track. The track is the fill's parent, else
// the handle's parent, else the slider's own rectangle; the fill and handle themselves won't do,
// because their anchors move with the value.
void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* track = nullptr;
  if (RectTransform* fill = fillRect_.get()) track = fill->parentRectTransform();
  if (!track) {
    if (RectTransform* handle = handleRect_.get()) track = handle->parentRectTransform();
  }
  if (!track) track = rectTransform();
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.pressEventCamera(),
                                                                local)) {
    return;
  }
  Rect r = track->rect();
  float extent = axis() == 0 ? r.width : r.height;
  // Guards the division below against a track without size.
  if (extent <= 0) return;
  // Measured from the rectangle's edge, since the local origin need not lie there. With x = -100
  // and width 200, a local x of -50 gives 50 along the track and a fraction of 0.25; points beyond
  // the ends clamp to 0 or 1.
  float along = axis() == 0 ? local.x - r.x : local.y - r.y;
  float t = Mathf::Clamp01(along / extent);
  SetNormalizedValue(reverse() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base call selects the slider and shows it pressed; the value then jumps to the pointer
  // without waiting for a drag.
  Selectable::OnPointerDown(eventData);
  if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

// ---------------------------------------------------------------------------------------------
// Input field

namespace {

// Decodes one UTF-8 code point at `i`, moving `i` past it (invalid bytes read as themselves).
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t start = i++;
  size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A lead byte whose sequence runs past the end of the string is returned alone, with `i` just
  // after it, so decoding always advances.
  if (extra == 0 || start + extra >= s.size()) return c;
  // The mask keeps the lead byte's payload bits: five, four or three for one, two or three extra
  // bytes. For C3 A9 this gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = c & (0x3Fu >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[start + k]);
    if ((d & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (d & 0x3Fu);
  }
  i = start + extra + 1;
  return cp;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters beyond ASCII count as letters for names.
bool IsLetter(uint32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }

size_t CountCodePoints(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that aren't continuation bytes (binary 10xxxxxx), so a character stored in
  // two bytes counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Judges one code point against the text already kept before it, so the answer depends on
// position: a minus sign passes only at the start of a number.
bool InputField::Accepts(const std::string& soFar, uint32_t c) const {
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && soFar.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == '-') return soFar.empty();
      // Point and comma share one allowance: "1.2,3" filters to "1.23".
      if (c == '.' || c == ',') return soFar.find_first_of(".,") == std::string::npos;
      return false;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name:
      if (IsLetter(c)) return true;
      if (c == ' ') return !soFar.empty() && soFar.back() != ' ';
      if (c == '\'') return !soFar.empty() && soFar.back() != '\'' && soFar.back() != ' ';
      return false;
    case ContentType::EmailAddress: {
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == '@') return soFar.find('@') == std::string::npos && !soFar.empty();
      if (c == '.') return !soFar.empty() && soFar.back() != '.' && soFar.back() != '@';
      static const std::string kAllowed = "!#$%&'*+-/=?^_`{|}~";
      // The range test must come before the cast, which would cut 0x121 down to 0x21 and let it
      // pass as an exclamation mark.
      return c < 0x80 && kAllowed.find(static_cast<char>(c)) != std::string::npos;
    }
  }
  return true;
}

// Rebuilds the value from the code points that pass, testing each against the output so far. For
// an integer field "1-2a3" becomes "123": the minus is no longer first and the letter isn't a
// digit. Refused characters don't use up the character limit.
std::string InputField::Filter(const std::string& value) const {
  std::string out;
  size_t count = 0;
  size_t i = 0;
  while (i < value.size()) {
    size_t start = i;
    uint32_t cp = NextCodePoint(value, i);
    if (lineType_ == LineType::SingleLine && (cp == '\n' || cp == '\r' || cp == '\t')) continue;
    if (!Accepts(out, cp)) continue;
    if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
    out.append(value, start, i - start);
    ++count;
  }
  return out;
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool sendCallback) {
  std::string next = Filter(value);
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Filters the current text again, so a lower limit cuts it at once: "hello" with limit 3 becomes
  // "hel" and listeners are told. A negative limit is stored as 0.
  Set(text_, true);
}

void InputField::SetContentType(ContentType t) {
  contentType_ = t;
  Set(text_, true);
  // Set skips the label when the text is unchanged, but a switch from Standard to Password must
  // still replace the shown letters with stars.
  UpdateLabel();
}

Text* InputField::textComponent() const { return textComponent_.get(); }

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  UpdateLabel();
}

Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.get()) {
    // One star per code point, not per byte, so an accented letter stored in two bytes shows as
    // one star.
    label->SetText(contentType_ == ContentType::Password || contentType_ == ContentType::Pin
                       ? std::string(CountCodePoints(text_), '*')
                       : text_);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  focused_ = true;
  Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that calls this again returns at once and
  // onEndEdit is raised once per edit.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& typed) {
  if (!focused_ || readOnly_) return;
  size_t i = 0;
  while (i < typed.size()) {
    size_t start = i;
    uint32_t cp = NextCodePoint(typed, i);
    // Outside MultiLineNewline a line break submits instead of being typed: onSubmit runs first,
    // then onEndEdit, and the rest of `typed` is dropped.
    if ((cp == '\n' || cp == '\r') && lineType_ != LineType::MultiLineNewline) {
      onSubmit.Invoke(text_);
      DeactivateInputField();
      return;
    }
    // Skips instead of stopping, so a line break later in `typed` can still submit a full field.
    if (characterLimit_ > 0 && CountCodePoints(text_) >= static_cast<size_t>(characterLimit_)) continue;
    if (!Accepts(text_, cp)) continue;
    text_.append(typed, start, i - start);
    UpdateLabel();
    // Raised for each accepted character: typing "ab" into an empty field reports "a" and then
    // "ab".
    onValueChanged.Invoke(text_);
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnDisable() {
  // Ends a running edit before the base class resets the pointer flags and the look, so onEndEdit
  // still delivers the text when a focused field is disabled.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
