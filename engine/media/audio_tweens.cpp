/*
 * Builds tweens from getter and setter pairs that go through the public volume and parameter
 * calls, so the limits and lookups there apply at each step.
 */
#include "engine/media/audio_tweens.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/media/audio.h"

namespace engine::tween {

Tween Fade(AudioSource* source, float endVolume, float duration) {
  if (!source) {
    Log::Warning("Fade: no audio source to tween.");
    return Tween();
  }
  Tween t = To([source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, endVolume, duration);
  // The lambdas hold a bare pointer, so the tween must be tied to the source's life.
  t.SetTarget(source);
  return t;
}

Tween SetFloat(AudioMixer* mixer, std::string parameter, float endValue, float duration) {
  if (!mixer) {
    Log::Warning("SetFloat: no audio mixer to tween.");
    return Tween();
  }
  // A weak reference keeps a running tween from prolonging the mixer's life.
  std::weak_ptr<AudioMixer> weak = mixer->weak_from_this();
  auto name = std::make_shared<const std::string>(std::move(parameter));
  return To(
      [weak, name] {
        float v = 0;
        if (auto m = weak.lock()) m->GetFloat(*name, v);
        return v;
      },
      [weak, name](float v) {
        if (auto m = weak.lock()) m->SetFloat(*name, v);
      },
      endValue, duration);
}

}  // namespace engine::tween
