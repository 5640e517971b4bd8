/*
 * Gives scene objects small behaviours driven by engine callbacks: a record of batched roots, a
 * steady turn, a reward sound, a shake and a link to localised assets. The shake is the most
 * involved: each way of starting it fills the actual* fields, calls StopShaking to restore the
 * rest placement, then starts the Shake coroutine, which works from those fields. The localised
 * events hold a watch between OnEnable and OnDisable, known by a token where zero means none.
 */
#include "foundation/gui/scene_components.h"

#include <cmath>

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "foundation/audio/audio_manager.h"

namespace Palvex::Common {

namespace {
// The local static is built on first use and shared by the three StaticBatchingUtility methods; it
// keeps call order and duplicates.
std::vector<std::string>& Combined() {
  static std::vector<std::string> roots;
  return roots;
}
}  // namespace

void StaticBatchingUtility::Combine(engine::GameObject* staticBatchRoot) {
  Combined().push_back(engine::Ref<engine::GameObject>(staticBatchRoot)->name());
}
// Returns the live list, so a later Combine shows through the reference and may invalidate
// iterators into it.
const std::vector<std::string>& StaticBatchingUtility::CombinedRoots() { return Combined(); }
void StaticBatchingUtility::ClearForTesting() { Combined().clear(); }

void CombineMesh::Start() { StaticBatchingUtility::Combine(gameObject()); }

void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
  // The sum is kept in angle and not read back from the transform, so a rotation set elsewhere is
  // overwritten on the next Update. A frame of 0.02 s adds 2 degrees.
  angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
  transform()->SetEulerAngles(angle);
}

void YouGotReward::Start() { Palvex::Audio::AudioManager::Instance()->PlayGotReward(); }

// ---------------------------------------------------------------------------------------------
// Vibration

void Vibration::Awake() {
  // The rest placement has to be known before a shake is started, because StopShaking writes it
  // back even when no shake is running.
  originalPosition = transform()->localPosition();
  originalRotation = transform()->localRotation();
  if (vibrateOnAwake) StartShaking();
}

void Vibration::StartShaking() {
  actualStartingShakeDistance = startingShakeDistance;
  actualStartingRotationAmount = startingRotationAmount;
  actualShakeSpeed = shakeSpeed;
  actualDecreaseMultiplier = decreaseMultiplier;
  actualNumberOfShakes = numberOfShakes;
  // Must run before Shake starts: an interrupted shake leaves the object displaced, and Shake
  // takes whatever placement it finds as the new rest.
  StopShaking();
  shake = StartCoroutine(Shake());
}

void Vibration::StartShaking(engine::Vector3 shakeDistance, engine::Quaternion rotationAmount, float speed,
                             float diminish, int32_t numOfShakes) {
  actualStartingShakeDistance = shakeDistance;
  actualStartingRotationAmount = rotationAmount;
  actualShakeSpeed = speed;
  actualDecreaseMultiplier = diminish;
  actualNumberOfShakes = numOfShakes;
  StopShaking();
  shake = StartCoroutine(Shake());
}

void Vibration::StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount,
                                   float maxRotationAmount) {
  using engine::Random;
  actualStartingShakeDistance = {Random::Range(minDistance, maxDistance), Random::Range(minDistance, maxDistance),
                                 Random::Range(minDistance, maxDistance)};
  // Shake reads x, y and z of this value, so the w of 1 has no effect on the motion.
  actualStartingRotationAmount = {Random::Range(minRotationAmount, maxRotationAmount),
                                  Random::Range(minRotationAmount, maxRotationAmount),
                                  Random::Range(minRotationAmount, maxRotationAmount), 1};
  actualShakeSpeed = shakeSpeed * Random::Range(0.8f, 1.2f);
  actualDecreaseMultiplier = decreaseMultiplier * Random::Range(0.8f, 1.2f);
  actualNumberOfShakes = numberOfShakes + Random::Range(-2, 2);
  StopShaking();
  shake = StartCoroutine(Shake());
}

void Vibration::StopShaking() {
  if (shake.IsValid()) StopCoroutine(shake);
  shake = {};
  transform()->SetLocalPosition(originalPosition);
  transform()->SetLocalRotation(originalRotation);
}

engine::Routine Vibration::Shake() {
  engine::Transform* t = transform();
  originalPosition = t->localPosition();
  originalRotation = t->localRotation();
  float startTime = engine::Time::time();
  int32_t shakesLeft = actualNumberOfShakes;
  engine::Vector3 distance = actualStartingShakeDistance;
  engine::Vector3 rotation{actualStartingRotationAmount.x, actualStartingRotationAmount.y,
                           actualStartingRotationAmount.z};
  while (shakesLeft > 0 || shakeContinuous) {
    const float phase = (engine::Time::time() - startTime) * actualShakeSpeed;
    const float s = std::sin(phase);
    t->SetLocalPosition(originalPosition + distance * s);
    const engine::Quaternion current = t->localRotation();
    // The swing is added straight to the quaternion's x, y and z while w stays as it is, so
    // rotation amounts are component offsets, not degrees.
    t->SetLocalRotation({originalRotation.x + s * rotation.x, originalRotation.y + s * rotation.y,
                         originalRotation.z + s * rotation.z, current.w});
    // A swing ends once the phase passes a full period, about 0.105 s at speed 60. With 8 shakes
    // and a multiplier of 0.5, the last swing has 1/128 of the starting distance. The speed must
    // be above zero, or the count never falls.
    if (phase > kPeriod) {
      startTime = engine::Time::time();
      distance *= actualDecreaseMultiplier;
      rotation *= actualDecreaseMultiplier;
      --shakesLeft;
    }
    co_await engine::NextFrame{};
  }
  t->SetLocalPosition(originalPosition);
  t->SetLocalRotation(originalRotation);
}

// ---------------------------------------------------------------------------------------------
// Localised assets

void LocalizedAssetEvent::OnEnable() {
  if (watchToken) engine::Localization::UnwatchAsset(watchToken);
  engine::Ref<LocalizedAssetEvent> self(this);
  // The name is read once here, so a changed asset name takes effect at the next enable.
  watchToken = engine::Localization::WatchAsset(AssetName(), [self](const std::string& address) {
    if (self) self->Raise(address);
  });
}

void LocalizedAssetEvent::OnDisable() {
  if (watchToken) engine::Localization::UnwatchAsset(watchToken);
  watchToken = 0;
}

}  // namespace Palvex::Common
