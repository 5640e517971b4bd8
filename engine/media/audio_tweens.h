// Ready-made tweens of audio, built on the generic tween core (engine/tween/tween.h): a source's
// volume, bound to the source (kill-by-target finds it; the source's death kills it), and an
// exposed mixer parameter, bound to nothing (it reads and writes through the mixer while the mixer
// lives). Start values are read when the tween starts.
//
// A null source or mixer gives an empty handle (every call on it does nothing) and a warning.
#pragma once

#include <string>

#include "engine/tween/tween.h"

namespace engine {

class AudioSource;
class AudioMixer;

namespace tween {

// A source's volume (0..1).
Tween Fade(AudioSource* source, float endVolume, float duration);
// An exposed mixer parameter (decibels).
Tween SetFloat(AudioMixer* mixer, std::string parameter, float endValue, float duration);

}  // namespace tween

}  // namespace engine
