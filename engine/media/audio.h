// Audio without a sound device: sources keep their playback state and advance in real time
// (unscaled, at their pitch; the time scale does not slow them), a mixer holds groups and
// exposed parameters in decibels, and the audible level of a source can be read for tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"

namespace engine {

class AudioMixer;

// A group of a mixer: its attenuation (dB) adds up along the path to the master group.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // "Master/Music/..." from the master group down to this one.
  std::string path() const;
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  // The group's own attenuation: its bound exposed parameter, or its fixed volume.
  float volumeDecibels() const;
  void SetVolumeDecibels(float db) { volumeDb_ = db; }
  // This group's attenuation plus its parents'.
  float TotalDecibels() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  float volumeDb_ = 0;
  std::string volumeParameter_;  // exposed parameter that drives the volume, when bound
};

// A mixer as authored content: made by Create and shared; groups handed out keep it alive.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master();
  // A new group under `parent` (the master group when null).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const AudioMixerGroup* parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
  // The groups whose path contains `subPath` ("Music", "Master/Sfx"), in creation order.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);

  // Exposes a parameter with its authored value; `volumeOf` is the group whose volume it drives.
  void ExposeParameter(std::string name, float authoredValue, const AudioMixerGroup* volumeOf = nullptr);
  // False (nothing changed) when no exposed parameter has that name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to the authored value.
  bool ClearFloat(std::string_view name);
  std::vector<std::string> ExposedParameters() const;

 private:
  struct Parameter {
    std::string name;
    float authored = 0;
    float value = 0;
  };
  explicit AudioMixer(std::string name);
  const Parameter* Find(std::string_view name) const;
  friend class AudioMixerGroup;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

// Converts between linear gain and decibels (-80 dB and below are silence).
float DecibelsToLinear(float db);
float LinearToDecibels(float linear);

// The listener's global settings: overall volume and a pause of all sources.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

class AudioSource : public Component {
 public:
  AudioSource() = default;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  bool loop() const { return loop_; }
  void SetLoop(bool v) { loop_ = v; }
  bool mute() const { return mute_; }
  void SetMute(bool v) { mute_ = v; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

  // Plays the clip from the start (or from `time` set while stopped); nothing without a clip.
  void Play();
  // Plays after `delay` seconds of real time.
  void PlayDelayed(float delay);
  // Plays `clip` once alongside whatever plays, at volume x `volumeScale`.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot; the time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();

  // True while the clip or a one-shot plays (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  void SetTime(float seconds);
  int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

  // What would be heard of the clip: 0 when muted or silenced by the mixer, else the volume
  // times the gain of the output group's decibels and the listener's volume.
  float audibleVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale;
    float remaining;
  };
  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> output_;
  float volume_ = 1;
  float pitch_ = 1;
  float time_ = 0;
  float delay_ = 0;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  bool paused_ = false;
  bool delayed_ = false;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
