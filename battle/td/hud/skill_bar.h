// The tower-defence skill bar (UseSkillTDBattleUIManager): one button per deployed hero's unlocked
// TD Proactive skill, in hero order then skill-row order, and the one ground marker (a
// SpellIndicator, on the Splat base) that follows the pointer while a point-area skill is aimed.
//
//  - Instant button (SkillFrameInstantActivation): a click while enabled and not cooling down
//    casts at once.
//  - Point-area button (SkillFramePointArea): a press while enabled and not cooling down notes the
//    time scale, lowers it to 0.1 (not during tutorial steps 8, 9 and 22), shows the marker at size
//    3 and aims; the release restores the noted scale, casts at the marker unless the previous
//    release was within 0.01 s of real time, and hides the marker. A pause that came while aiming
//    (the application lost focus, the pause popup opened) is kept: the release leaves the time
//    scale at 0. The tutorial's release casts (at time scale 1) only near its destination.
//  - The marker stands at the ground point under the pointer (a ray on the Ground layer, 9; the
//    zero vector when it meets none) plus (0, 0, 2); its projectors take orthographic size
//    scale / 2 and aspect ratio 1 (width / scale for LengthOnly).
//  - Casts are forwarded as OnCastSpellOnPositionEvt / OnCastSpellInstantEvt (swallowed while
//    disableEvent holds); cooldown reports start the first button of the hero.
// An unsupported SkillHowTo stops Init with a not-implemented error. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/core/hud/skill_countdown.h"
#include "battle/td/td_battle_screen.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/media/projector.h"
#include "engine/ui/event_system.h"
#include "gamedata/tutorial/tutorial_showing.h"

namespace Palvex::TDBattle {

class HeroTDController;

enum class ScalingType : int32_t { None = 0, LengthAndHeight = 1, LengthOnly = 2 };

class ProjectorScaler {
 public:
  static void Resize(const std::vector<engine::Projector*>& projectors, ScalingType scaling, float scale, float width);
};

class Splat : public engine::Component {
 public:
  float width = 1;

  std::vector<engine::Projector*> Projectors() const;
  float Scale() const { return scale; }
  void SetScale(float value);
  virtual ScalingType Scaling() const = 0;
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnValueChanged();
  // The ground point under the pointer through the main camera (Ground layer), or zero.
  static engine::Vector3 Get3DMousePosition();

  void Update() override { Step(); }

 protected:
  virtual void Step() {}
  float scale = 2;
};

class RangeIndicator : public Splat {
 public:
  ScalingType Scaling() const override { return ScalingType::LengthAndHeight; }
};

class SpellIndicator : public Splat {
 public:
  ScalingType Scaling() const override { return ScalingType::LengthAndHeight; }
  float EffectRadius() const { return effectRadius; }
  void SetEffectRadius(float value);
  void UpdateSpellIndicator();
  void OnShow() override { gameObject()->SetActive(true); }
  void OnHide() override { gameObject()->SetActive(false); }

 protected:
  void Step() override;
  float effectRadius = 0;
};

// A marker kept within range / 2.05 of its ring (the ring's position is the centre).
class SpellIndicatorWithRange : public SpellIndicator {
 public:
  engine::Ref<RangeIndicator> rangeIndicator;
  float Range() const { return range; }
  void SetRange(float value);
  void OnShow() override;
  void OnHide() override;

 protected:
  void Step() override;

 private:
  void ResizeRing();
  float range = 0;
};

class SkillFrameInstantActivation : public Battle::Hud::BaseSkillCountdown {
 public:
  engine::Event<int32_t> OnCastSpellEvt;
  void Init(int32_t unlockedHeroId, int32_t heroId, int32_t skillId) override;
};

class SkillFramePointArea : public Battle::Hud::BaseSkillCountdown,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public ::Assets::Scripts::GUI::TutorialMask::ITutPointerUpHandler {
 public:
  static constexpr float kAimTimeScale = 0.1f;
  static constexpr float kMarkerSize = 3;
  static constexpr float kDoubleReleaseSeconds = 0.01f;

  engine::Ref<SpellIndicator> spellIndicator;
  engine::Event<int32_t, engine::Vector3> OnCastSpellEvt;

  bool IsPointerDown() const { return isPointerDown; }
  void UseSkill(engine::Vector3 target);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData, bool isNearbyDestination) override;
  // Drops an aim under way: the marker hides and the release that follows does nothing.
  void CancelAim();

 protected:
  void OnStart() override;

 private:
  engine::Vector3 MarkerPosition() const;
  void HideMarker();

  float prevTime = 0;
  bool hasReleased = false;
  bool isPointerDown = false;
  float cacheTimeScale = 1;
};

class UseSkillTDBattleUIManager : public engine::Component, public IUseSkillTDBattleUIManager {
 public:
  engine::Prefab prfSkillFramePointArea;
  engine::Prefab prfSkillFrameInstantActivation;
  engine::Ref<engine::GameObject> gojWrp;
  engine::Prefab prfSpellIndicator;
  bool disableEvent = false;

  void Init(const std::vector<ITDHero*>& heroes) override;
  void StartCountdownSkill(int32_t heroId, int32_t skillId, float abilityCountdown) override;
  void SetEnableEventFire(bool value) override;
  bool IsSkillDragging() override;
  bool IsUsedSkill() override { return isUsedSkill; }
  engine::Component* SkillFrame(int32_t index) override;
  engine::Event<int32_t, engine::Vector3>& OnCastSpellOnPositionEvt() override { return onCastSpellOnPositionEvt; }
  engine::Event<int32_t>& OnCastSpellInstantEvt() override { return onCastSpellInstantEvt; }
  void CancelAiming() override;

  const std::vector<engine::Ref<Battle::Hud::BaseSkillCountdown>>& SkillFrames() const { return skillFrames; }
  SpellIndicator* GojSpellIndicator() const { return gojSpellIndicator.get(); }

 private:
  engine::Ref<SpellIndicator> gojSpellIndicator;
  engine::Event<int32_t, engine::Vector3> onCastSpellOnPositionEvt;
  engine::Event<int32_t> onCastSpellInstantEvt;
  std::vector<engine::Ref<Battle::Hud::BaseSkillCountdown>> skillFrames;
  bool isUsedSkill = false;
};

}  // namespace Palvex::TDBattle
