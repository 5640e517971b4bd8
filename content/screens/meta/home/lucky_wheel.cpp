// The lucky wheel's popup.
#include <cmath>
#include <string>

#include "content/kit/kit.h"
#include "content/screens/meta/home/home_parts.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/content/locale.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/lucky_spin.h"

namespace content::home {

namespace {

using namespace engine;
using Palvex::GUI::LuckySpin::PopupLuckySpin;
using Palvex::GUI::LuckySpin::SpinWheel;
using Palvex::GUI::LuckySpin::SpinWheelSlot;

constexpr Vector2 kPopupSize{1300, 900};
constexpr int kSlots = 8;
constexpr kit::Box kWheelBox{anchor::kCentre, {-220, -40}, {620, 620}};
// Distance from the disc's centre to a slot's own centre; the slots' positions are computed from
// it.
constexpr float kSlotRadius = 230;
constexpr Vector2 kSlotSize{140, 140};
constexpr kit::Box kRewardBox{anchor::kTop, {0, -45}, {90, 90}};
constexpr kit::Box kAmountBox{anchor::kBottom, {0, 22}, {140, 44}};
constexpr kit::Box kPointerBox{anchor::kTop, {0, 10}, {50, 70}};
constexpr kit::Box kRemainingBox{anchor::kCentre, {400, 60}, {420, 70}};
constexpr kit::At kStartAt{anchor::kCentre, {400, -80}};

// The wheel's easing curves, each from 0 to 1 over the spin: one that eases in and out, one that
// starts fast and slows to the end.
std::vector<AnimationCurve> EasingCurves() {
  // A curve must begin at 0 and finish at 1, or the wheel would start or stop off its intended
  // angle. The second curve leaves its first key with a slope of 2.5 and reaches its last key with
  // a slope of 0, which gives the quick start and the soft stop.
  return {AnimationCurve::EaseInOut(0, 0, 1, 1), AnimationCurve({Keyframe(0, 0, 2.5f, 2.5f), Keyframe(1, 1, 0, 0)})};
}

// Fills two objects at once: the wheel it returns, and the popup's slot list. The slots are
// children of the disc, so they turn with it, while the pointer hangs on the root and stays still.
SpinWheel* Wheel(Transform* parent, PopupLuckySpin* popup) {
  GameObject* root = kit::Object("Wheel", parent, kWheelBox);
  auto* wheel = root->AddComponent<SpinWheel>();
  Image* disc = kit::Picture("Spin", root->transform(), kit::kFill, style::kTile);
  wheel->spin = disc->transform();
  for (int j = 0; j < kSlots; ++j) {
    // Slot j stands j steps clockwise from the top, where the wheel's stop angle brings it.
    const float radians = 2.0f * 3.14159265f * static_cast<float>(j) / kSlots;
    // Sine goes to x and cosine to y, which starts the circle at the top and runs it clockwise: j
    // = 0 gives (0, 230), j = 2 gives (230, 0) on the right, j = 4 gives (0, -230) at the bottom.
    const Vector2 at{kSlotRadius * std::sin(radians), kSlotRadius * std::cos(radians)};
    GameObject* slotObject =
        kit::Object("Slot" + std::to_string(j + 1), disc->transform(), {anchor::kCentre, at, kSlotSize});
    auto* slot = slotObject->AddComponent<SpinWheelSlot>();
    // Order counts from 0, while the object's name and the prize number count from 1: the top slot
    // is "Slot1" with Order 0 and prize 1.
    slot->Order = j;
    slot->imgReward = kit::Picture("ImgReward", slotObject->transform(), kRewardBox);
    slot->txtAmount = kit::Label("TxtAmount", slotObject->transform(), "", style::kSmall, kAmountBox);
    popup->spinSlots.emplace_back(slot);
    wheel->prize.push_back(j + 1);
  }
  wheel->animationCurves = EasingCurves();
  kit::Picture("Pointer", root->transform(), kPointerBox, style::kHighlight);
  return wheel;
}

GameObject* BuildPopupLuckySpin(Transform* parent) {
  kit::PopupFrame frame =
      kit::Frame("PopupLuckySpin", parent, kPopupSize, Localization::Get("Lucky wheel"), kit::CloseBox::kTopRight);
  Transform* body = frame.root->transform();
  auto* popup = frame.root->AddComponent<PopupLuckySpin>();
  // The popup component has to exist before this call, because Wheel appends the slots to its
  // list.
  popup->spinWheel = Wheel(body, popup);
  popup->txtRemaningSpins = kit::Label("TxtRemaningSpins", body, "", style::kBody, kRemainingBox);
  popup->btnStartSpin =
      EnableDisableButton("BtnStartSpin", body, Localization::Get("Spin"), style::kPopupButton, kStartAt);
  return frame.root;
}

}  // namespace

void RegisterLuckySpinContent() {
  AssetCatalog::RegisterPrefab(Palvex::GUI::Home::kPopupLuckySpinAddress,
                               Prefab("PopupLuckySpin", BuildPopupLuckySpin));
}

}  // namespace content::home
