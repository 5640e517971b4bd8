// Ready-made tweens of transforms, built on the generic tween core (those of audio are in
// engine/media/audio_tweens.h, those of the canvas UI in engine/ui/ui_tweens.h). Each is bound to
// the component it animates (its target): kill-by-target finds it, and the component's death
// kills it. Moves, rotations and scales read their start when they start (after any delay).
#pragma once

#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

namespace tween {

// Position (world) and local position; single axes keep the other two as they are.
Tween Move(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween MoveX(Transform* t, float end, float duration, bool snapping = false);
Tween MoveY(Transform* t, float end, float duration, bool snapping = false);
Tween MoveZ(Transform* t, float end, float duration, bool snapping = false);
Tween LocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween LocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween LocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween LocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

// Rotation to Euler angles (degrees), world or local.
Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Rotation to a quaternion along the shortest arc.
Tween RotateQuaternion(Transform* t, const Quaternion& end, float duration);
Tween LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);

// Local scale.
Tween Scale(Transform* t, Vector3 end, float duration);
Tween Scale(Transform* t, float end, float duration);
Tween ScaleX(Transform* t, float end, float duration);
Tween ScaleY(Transform* t, float end, float duration);
Tween ScaleZ(Transform* t, float end, float duration);

// Punches: a damped swing towards `punch` and back that ends exactly at the start value.
// `vibrato`: swings per second; `elasticity` (0..1): how far the swing goes past the start on
// the way back.
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                    bool snapping = false);
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes: random offsets within `strength` (per axis), `vibrato` per second, each direction at
// most `randomness` degrees (0..180) away from the reverse of the previous one, shrinking to 0
// when `fadeOut`; they end exactly at the start value. The offsets come from the tween module's
// seedable generator (tween::SetRandomSeed), drawn when the shake starts.
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

}  // namespace tween

}  // namespace engine
