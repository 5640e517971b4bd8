/*
 * Builds the skill buttons of the tower-defence heroes and handles aiming on the ground. Pressing
 * a point-area button slows time and shows a marker that follows the pointer; releasing it fires a
 * cast event with the marker's position, while an instant button fires on a click. The bar
 * receives these events from its frames and passes them on under its own events unless
 * disableEvent is set. The cooldown comes back separately through StartCountdownSkill, which finds
 * the frame by hero id. All point-area frames share the one marker that Init creates.
 */
#include "battle/td/hud/skill_bar.h"

#include "battle/core/battle_define.h"
#include "battle/td/hero/hero_td_controller.h"
#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/ui/input.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::TDBattle {

// --- Markers ---

void ProjectorScaler::Resize(const std::vector<engine::Projector*>& projectors, ScalingType scaling, float scale, float width) {
  if (scaling == ScalingType::None) return;
  for (engine::Projector* p : projectors) {
    if (!p) continue;
    // The orthographic size is half the height and the aspect ratio multiplies it into the width,
    // so LengthOnly keeps the width fixed: scale 8 and width 2 give size 4 and aspect 0.25, an
    // area 8 long and 2 wide. A scale of 0 falls back to 1 to avoid dividing by zero.
    p->SetAspectRatio(scaling == ScalingType::LengthOnly && scale != 0 ? width / scale : 1);
    p->SetOrthographicSize(scale * 0.5f);
  }
}

// Inactive children are included because the marker is resized while still hidden, before it is
// switched on.
std::vector<engine::Projector*> Splat::Projectors() const { return GetComponentsInChildren<engine::Projector>(true); }

void Splat::SetScale(float value) {
  scale = value;
  OnValueChanged();
}

void Splat::OnValueChanged() { ProjectorScaler::Resize(Projectors(), Scaling(), scale, width); }

// Returns the zero vector when there is no main camera or the ray misses the ground layer, so a
// caller cannot tell a miss from a real hit at the origin.
engine::Vector3 Splat::Get3DMousePosition() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, Define::LayerMask(Define::PhysicsLayer::Ground))) return hit.point;
  return {};
}

void SpellIndicator::SetEffectRadius(float value) {
  effectRadius = value;
  scale = value;
  OnValueChanged();
}

// Sets the scale back to the stored effect radius, undoing a SetScale made in between.
void SpellIndicator::UpdateSpellIndicator() {
  scale = effectRadius;
  OnValueChanged();
}

// The marker sits 2 units along z from the point under the pointer. Casts use the marker's
// position, so this shift is part of where the skill lands.
void SpellIndicator::Step() { transform()->SetPosition(Get3DMousePosition() + engine::Vector3{0, 0, 2}); }

void SpellIndicatorWithRange::SetRange(float value) {
  range = value;
  ResizeRing();
}

void SpellIndicatorWithRange::ResizeRing() {
  if (rangeIndicator) rangeIndicator->SetScale(range);
}

void SpellIndicatorWithRange::OnShow() {
  SpellIndicator::OnShow();
  if (rangeIndicator) rangeIndicator->gameObject()->SetActive(true);
  ResizeRing();
}

void SpellIndicatorWithRange::OnHide() {
  SpellIndicator::OnHide();
  if (rangeIndicator) rangeIndicator->gameObject()->SetActive(false);
}

// Keeps the marker inside the ring. The range is the ring's full width, so the limit is about half
// of it, drawn slightly inwards: a range of 8.2 gives a limit of 4, and a marker 10 units out is
// pulled back to 4 in the same direction. The base step must run first, since it places the marker
// that is then limited; a range of 0 or less means no limit.
void SpellIndicatorWithRange::Step() {
  SpellIndicator::Step();
  if (!rangeIndicator || range <= 0) return;
  const engine::Vector3 centre = rangeIndicator->transform()->position();
  const engine::Vector3 offset = transform()->position() - centre;
  const float limit = range / 2.05f;
  if (offset.magnitude() > limit) transform()->SetPosition(centre + offset.normalized() * limit);
}

// --- Buttons ---

void SkillFrameInstantActivation::Init(int32_t unlockedHeroId, int32_t heroId, int32_t skillId) {
  BaseSkillCountdown::Init(unlockedHeroId, heroId, skillId);
  if (!button) return;
  // Dropping this frame's earlier listener first keeps a second Init from making one click cast
  // twice.
  button->onClick.RemoveListeners(this);
  button->onClick.AddListener(
      [this] {
        // Both flags are read at the moment of the click, so changes made after Init take effect.
        if (IsEnable && !waitCountdown) OnCastSpellEvt.Invoke(HeroId());
      },
      this);
}

void SkillFramePointArea::OnStart() {
  BaseSkillCountdown::OnStart();
  isPointerDown = false;
  // The frame reacts to the raw press and release only.
  if (button) engine::DestroyImmediate(button.get());
  button = nullptr;
}

// Casts at a given point without any aiming. Only the cooldown blocks it; IsEnable is not
// consulted.
void SkillFramePointArea::UseSkill(engine::Vector3 target) {
  if (!waitCountdown) OnCastSpellEvt.Invoke(HeroId(), target);
}

void SkillFramePointArea::OnPointerDown(engine::PointerEventData&) {
  if (!IsEnable || waitCountdown) return;
  // Must be saved before the slowdown below, because the release restores this value.
  cacheTimeScale = engine::Time::timeScale();
  auto& tutorials = GameData::LocalDataManager::Instance()->TutorialManager;
  // During these tutorial steps aiming leaves the time scale as it is.
  const bool tutorialAim = tutorials.CheckTutorialProgress_StepIsCurrent(8) ||
                           tutorials.CheckTutorialProgress_StepIsCurrent(9) ||
                           tutorials.CheckTutorialProgress_StepIsCurrent(22);
  if (!tutorialAim) engine::Time::SetTimeScale(kAimTimeScale);
  if (spellIndicator) {
    spellIndicator->SetEffectRadius(kMarkerSize);
    spellIndicator->OnShow();
    spellIndicator->gameObject()->SetActive(true);
  }
  // Set only for an accepted press, so the release that follows a refused one is ignored.
  isPointerDown = true;
}

engine::Vector3 SkillFramePointArea::MarkerPosition() const {
  return spellIndicator ? spellIndicator->transform()->position() : engine::Vector3{};
}

void SkillFramePointArea::HideMarker() {
  if (spellIndicator) {
    spellIndicator->OnHide();
    spellIndicator->gameObject()->SetActive(false);
  }
  isPointerDown = false;
}

// Ends the aim without casting. The pointer release that comes later finds isPointerDown false and
// does nothing.
void SkillFramePointArea::CancelAim() {
  if (isPointerDown) HideMarker();
}

void SkillFramePointArea::OnPointerUp(engine::PointerEventData&) {
  if (waitCountdown || !isPointerDown) return;
  // A pause that arrived while aiming (focus lost, the pause popup open) stays in force.
  if (engine::Time::timeScale() != 0) engine::Time::SetTimeScale(cacheTimeScale);
  // Real time is used because game time may be slowed or stopped here. A release too soon after
  // the previous one casts nothing, and each release that gets this far restarts the window,
  // whether it cast or not. hasReleased lets the first one through while prevTime holds no release
  // yet.
  const float now = engine::Time::realtimeSinceStartup();
  if (!hasReleased || now - prevTime > kDoubleReleaseSeconds) OnCastSpellEvt.Invoke(HeroId(), MarkerPosition());
  prevTime = now;
  hasReleased = true;
  HideMarker();
}

// Casts only when the caller reports the release as near the destination. It then sets the time
// scale to 1 instead of the saved value, and it takes no part in the double-release check.
void SkillFramePointArea::OnPointerUp(engine::PointerEventData&, bool isNearbyDestination) {
  if (waitCountdown || !isPointerDown) return;
  if (isNearbyDestination) {
    engine::Time::SetTimeScale(1);
    OnCastSpellEvt.Invoke(HeroId(), MarkerPosition());
  }
  HideMarker();
}

// --- The bar ---

void UseSkillTDBattleUIManager::Init(const std::vector<ITDHero*>& heroes) {
  // The marker starts hidden and is shown by whichever frame is being aimed. Frames accept a
  // missing marker and then report the zero vector as their position.
  gojSpellIndicator = engine::Instantiate<SpellIndicator>(prfSpellIndicator);
  if (gojSpellIndicator) {
    gojSpellIndicator->OnHide();
    gojSpellIndicator->gameObject()->SetActive(false);
  }
  auto& heroMng = GameData::LocalDataManager::Instance()->HeroMng;
  engine::Transform* parent = gojWrp ? gojWrp->transform() : transform();
  for (ITDHero* hero : heroes) {
    auto unlocked = heroMng.GetUnlockedHero(hero->UnlockedHeroId());
    const auto* controller = dynamic_cast<HeroTDController*>(hero);
    for (const auto& row : GameData::HeroManager::GetDF_Skills(hero->HeroId())) {
      if (row.SkillUsage != Define::Id(Define::SkillUsage::TD) || row.SkillType != Define::Id(Define::SkillType::Proactive)) continue;
      // A button needs both a matching table row and the skill among those the hero was set up
      // with. A hero that is not a HeroTDController has no such list here and so gets no button.
      bool unlockedSkill = false;
      if (controller) {
        for (const auto& s : controller->UnlockedSkills()) unlockedSkill = unlockedSkill || s->SkillId() == row.Id;
      }
      if (!unlockedSkill) continue;
      Battle::Hud::BaseSkillCountdown* frame = nullptr;
      switch (static_cast<Define::SkillHowTo>(row.SkillHowTo)) {
        case Define::SkillHowTo::PointArea: {
          auto* f = engine::Instantiate<SkillFramePointArea>(prfSkillFramePointArea, parent);
          f->Init(hero->UnlockedHeroId(), hero->HeroId(), row.Id);
          f->spellIndicator = gojSpellIndicator;
          f->OnCastSpellEvt.Add(
              [this](int32_t heroId, engine::Vector3 position) {
                // Checked when the event fires, so the bar can be muted at any time without
                // touching the frames. A muted cast does not count as a used skill either.
                if (disableEvent) return;
                isUsedSkill = true;
                onCastSpellOnPositionEvt.Invoke(heroId, position);
              },
              this);
          frame = f;
          break;
        }
        case Define::SkillHowTo::InstantActivation: {
          auto* f = engine::Instantiate<SkillFrameInstantActivation>(prfSkillFrameInstantActivation, parent);
          f->Init(hero->UnlockedHeroId(), hero->HeroId(), row.Id);
          f->OnCastSpellEvt.Add(
              [this](int32_t heroId) {
                if (disableEvent) return;
                isUsedSkill = true;
                onCastSpellInstantEvt.Invoke(heroId);
              },
              this);
          frame = f;
          break;
        }
        default:
          // An unsupported kind stops Init at once, rather than leaving a hero without a button
          // unnoticed.
          throw engine::NotImplementedException("The skill bar has no button for SkillHowTo " + std::to_string(row.SkillHowTo));
      }
      skillFrames.emplace_back(frame);
      if (auto* avatar = frame->GetComponent<GUI::Common::HeroFrameCircleUI>()) {
        avatar->Init(unlocked->HeroId(), unlocked->Level(), unlocked->Star(), unlocked->UnlockedHeroId());
      }
    }
  }
}

// Starts the countdown on the first frame of this hero and stops there; the skill id is not used
// for the match.
void UseSkillTDBattleUIManager::StartCountdownSkill(int32_t heroId, int32_t, float abilityCountdown) {
  for (const auto& f : skillFrames) {
    if (f && f->HeroId() == heroId) {
      f->StartCountdown(abilityCountdown);
      return;
    }
  }
}

// Blocks new clicks and presses. Point-area frames read the flag only on the press, so an aim
// already under way can still cast; CancelAiming ends such an aim.
void UseSkillTDBattleUIManager::SetEnableEventFire(bool value) {
  for (const auto& f : skillFrames) {
    if (f) f->IsEnable = value;
  }
}

bool UseSkillTDBattleUIManager::IsSkillDragging() {
  for (const auto& f : skillFrames) {
    // The cast gives null for instant frames and empty entries, so only point-area frames can
    // count as dragging.
    auto* area = dynamic_cast<SkillFramePointArea*>(f.get());
    if (area && area->IsPointerDown()) return true;
  }
  return false;
}

void UseSkillTDBattleUIManager::CancelAiming() {
  for (const auto& f : skillFrames) {
    if (auto* area = dynamic_cast<SkillFramePointArea*>(f.get())) area->CancelAim();
  }
}

// An index outside the list gives null instead of failing. Indices follow the order in which Init
// created the frames.
engine::Component* UseSkillTDBattleUIManager::SkillFrame(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(skillFrames.size())) return nullptr;
  return skillFrames[static_cast<size_t>(index)].get();
}

}  // namespace Palvex::TDBattle
