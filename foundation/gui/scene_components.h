// Small components that authored scenes and popups attach to their objects.
//  - CombineMesh: combines the static meshes under its object into static batches on its first
//    frame.
//  - Rotate: turns its object about Y by 100 degrees per second of scaled game time.
//  - YouGotReward: plays the reward sound on its first frame (reward views carry it).
//  - Vibration (with its Preset record): a damped sine shake of the local position and rotation.
//  - LocalizeFontMaterialEvent, LocalizeTextFontEvent: raise their event with the font material
//    or font of the selected language when enabled and whenever the language changes; the scene
//    binds the event to a text label.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

namespace Palvex::Common {

// Static batching of the meshes under a scene object. Nothing is drawn in this build, so a batch
// is only recorded: which roots were combined, in order.
class StaticBatchingUtility {
 public:
  static void Combine(engine::GameObject* staticBatchRoot);
  static const std::vector<std::string>& CombinedRoots();
  static void ClearForTesting();
};

class CombineMesh : public engine::Component {
 public:
  void Start() override;
};

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  engine::Vector3 angle;

  void Start() override;
  void Update() override;
};

class YouGotReward : public engine::Component {
 public:
  void Start() override;
};

struct Preset {
  bool vibrateOnAwake = true;
  engine::Vector3 startingShakeDistance{0, 0, 0};
  engine::Quaternion startingRotationAmount{0, 0, 0, 0};
  float shakeSpeed = 60;
  float decreaseMultiplier = 0.5f;
  int32_t numberOfShakes = 8;
  bool shakeContinuous = false;
};

class Vibration : public engine::Component {
 public:
  // One full sine period of the shake.
  static constexpr float kPeriod = 6.2831855f;

  std::vector<Preset> presets;
  int32_t presetToUse = 0;

  bool vibrateOnAwake = true;
  engine::Vector3 startingShakeDistance{0, 0, 0};
  engine::Quaternion startingRotationAmount{0, 0, 0, 0};
  float shakeSpeed = 60;
  float decreaseMultiplier = 0.5f;
  int32_t numberOfShakes = 8;
  bool shakeContinuous = false;

  // The settings of the shake in progress.
  engine::Vector3 actualStartingShakeDistance;
  engine::Quaternion actualStartingRotationAmount{0, 0, 0, 0};
  float actualShakeSpeed = 0;
  float actualDecreaseMultiplier = 0;
  int32_t actualNumberOfShakes = 0;

  // The rest placement to return to.
  engine::Vector3 originalPosition;
  engine::Quaternion originalRotation;

  // Shakes with the component's own settings.
  void StartShaking();
  void StartShaking(engine::Vector3 shakeDistance, engine::Quaternion rotationAmount, float speed, float diminish,
                    int32_t numOfShakes);
  // Shakes with random settings around the component's own (engine's global generator).
  void StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount, float maxRotationAmount);
  // Stops the shake and puts the object back at its rest placement at once.
  void StopShaking();

  bool IsShaking() const { return shake.IsRunning(); }

  void Awake() override;

 private:
  engine::Routine Shake();
  engine::Coroutine shake;
};

// An event carrying one asset of the selected language, named by its address.
using MaterialEvent = engine::UIEvent<const std::string&>;
using TextFontEvent = engine::UIEvent<const std::string&>;

// A localised reference to a font asset: the name of the per-language asset in the locale list.
struct LocalizedTextFont {
  std::string assetName = "font";
};

// Raises OnUpdateAsset with the address of the selected language's asset when enabled and after
// every change of the language (while enabled).
class LocalizedAssetEvent : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual std::string AssetName() const = 0;
  virtual void Raise(const std::string& address) = 0;

 private:
  uint64_t watchToken = 0;
};

class LocalizeFontMaterialEvent : public LocalizedAssetEvent {
 public:
  std::string assetName = "font_material";
  MaterialEvent OnUpdateAsset;

 protected:
  std::string AssetName() const override { return assetName; }
  void Raise(const std::string& address) override { OnUpdateAsset.Invoke(address); }
};

class LocalizeTextFontEvent : public LocalizedAssetEvent {
 public:
  LocalizedTextFont AssetReference;
  TextFontEvent OnUpdateAsset;

 protected:
  std::string AssetName() const override { return AssetReference.assetName; }
  void Raise(const std::string& address) override { OnUpdateAsset.Invoke(address); }
};

}  // namespace Palvex::Common
