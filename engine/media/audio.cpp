/*
 * Turns mixer, listener and source settings into one audible gain, and moves each source's clock
 * forward once per frame. A source multiplies its volume by the listener's and by the gain of its
 * output group, whose decibels are summed up the parent chain and may come from an exposed mixer
 * parameter. Parameters are looked up by name at each read, so a SetFloat is heard at the next
 * query with no update step. Playback is a few flags plus a time: the calls on a source set them,
 * and Update alone advances the time, the delay and the one-shots.
 */
#include "engine/media/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Mixer

namespace {
// The floor of both conversions: at or below it the gain is exactly 0, not a tiny remainder.
constexpr float kSilenceDb = -80.0f;
}

// Twenty decibels are a factor of ten in amplitude: -20 gives 10^-1 = 0.1, and 0 gives 1.
float DecibelsToLinear(float db) {
  if (db <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float LinearToDecibels(float linear) {
  // 0.0001 is exactly -80 dB, so the floor is met without a jump, and log10 never sees zero or a
  // negative gain.
  if (linear <= 0.0001f) return kSilenceDb;
  return std::max(kSilenceDb, 20.0f * std::log10(linear));
}

std::string AudioMixerGroup::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

float AudioMixerGroup::volumeDecibels() const {
  // The bound parameter wins over the fixed volume. If the mixer has no parameter of that name,
  // the fixed volume still applies.
  if (!volumeParameter_.empty() && mixer_) {
    float v;
    if (mixer_->GetFloat(volumeParameter_, v)) return v;
  }
  return volumeDb_;
}

// Decibels add where gains would multiply: a group at -6 under a master at -4 gives -10.
float AudioMixerGroup::TotalDecibels() const {
  float db = 0;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) db += g->volumeDecibels();
  return db;
}

// The master group is created first and stays at index 0; master() and AddGroup rely on that.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  auto master = std::make_unique<AudioMixerGroup>();
  master->name_ = "Master";
  master->mixer_ = this;
  groups_.push_back(std::move(master));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

// The returned pointer shares ownership with the mixer but points at the group. This needs a mixer
// already owned by a shared_ptr, which Create ensures.
std::shared_ptr<AudioMixerGroup> AudioMixer::master() {
  // Groups share the mixer's lifetime: a group handed out keeps its mixer.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.front().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const AudioMixerGroup* parent) {
  auto g = std::make_unique<AudioMixerGroup>();
  g->name_ = std::move(name);
  g->mixer_ = this;
  g->parent_ = groups_.front().get();
  // A parent from another mixer is ignored and the new group stays under the master, so a parent
  // chain never leaves its mixer.
  if (parent && parent->mixer_ == this) g->parent_ = const_cast<AudioMixerGroup*>(parent);
  // The group lives on the heap, so this address stays valid when groups_ grows and moves its
  // unique_ptrs.
  AudioMixerGroup* raw = g.get();
  groups_.push_back(std::move(g));
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);
}

// Names need not be unique: the first group created with the name is returned, or null when there
// is none.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_) {
    if (g->name_ == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
  }
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (auto& g : groups_) {
    if (g->path().find(subPath) != std::string::npos)
      out.push_back(std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get()));
  }
  return out;
}

// Binding happens before the parameter is stored. Exposing an existing name again overwrites both
// its authored and current value, which drops an earlier SetFloat, and leaves earlier group
// bindings in place.
void AudioMixer::ExposeParameter(std::string name, float authoredValue, const AudioMixerGroup* volumeOf) {
  for (auto& g : groups_) {
    if (g.get() == volumeOf) g->volumeParameter_ = name;
  }
  for (auto& p : parameters_) {
    if (p.name == name) {
      p.authored = p.value = authoredValue;
      return;
    }
  }
  parameters_.push_back(Parameter{std::move(name), authoredValue, authoredValue});
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
  for (const auto& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto* p = const_cast<Parameter*>(Find(name));
  if (!p) return false;
  p->value = value;
  return true;
}

// On failure `value` is left untouched, so callers must initialise it or check the result.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Parameter* p = Find(name);
  if (!p) return false;
  value = p->value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto* p = const_cast<Parameter*>(Find(name));
  if (!p) return false;
  p->value = p->authored;
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> out;
  for (const auto& p : parameters_) out.push_back(p.name);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Listener

namespace {
// Kept as an engine service, so the volume and pause belong to the engine state and not to a
// source.
struct ListenerState : EngineService {
  float volume = 1;
  bool paused = false;
};
ListenerState& Listener() { return Engine::Get().Service<ListenerState>(); }
}  // namespace

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float volume) { Listener().volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return Listener().paused; }
void AudioListener::SetPause(bool paused) { Listener().paused = paused; }

// ---------------------------------------------------------------------------------------------
// Sources

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Only a different clip resets playback; setting the same one again does not interrupt it.
  // Running one-shots continue either way.
  if (clip != clip_) {
    playing_ = false;
    paused_ = false;
    delayed_ = false;
    time_ = 0;
  }
  clip_ = std::move(clip);
}

// A NaN would pass through clamp unchanged, so non-finite input becomes silence here and normal
// speed in SetPitch.
void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetPitch(float p) { pitch_ = std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f; }

// Without a clip the length is 0, so the time can only be 0: set the clip first.
void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->length : 0.0f;
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, std::max(0.0f, length));
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("A disabled audio source cannot play.");
    return;
  }
  delayed_ = false;
  paused_ = false;
  if (!clip_) {
    playing_ = false;
    return;
  }
  // A paused clip still counts as playing, so Play restarts it from 0, while UnPause continues it.
  // For a stopped source, a time of 1 set through SetTime is kept and playback starts there.
  if (playing_) time_ = 0;
  playing_ = true;
  if (time_ >= clip_->length && !loop_) time_ = 0;
}

void AudioSource::PlayDelayed(float delay) {
  if (!isActiveAndEnabled()) {
    Log::Warning("A disabled audio source cannot play.");
    return;
  }
  if (!clip_) return;
  // While the delay runs the clip does not count as playing; Update makes the switch. A negative
  // delay counts as 0 and starts at the next Update that has time to spend.
  playing_ = false;
  paused_ = false;
  time_ = 0;
  delayed_ = true;
  delay_ = std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("PlayOneShot needs a clip.");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("A disabled audio source cannot play.");
    return;
  }
  // The length is read before the clip is moved into the entry.
  const float length = clip->length;
  oneShots_.push_back(OneShot{std::move(clip), volumeScale, std::max(0.0f, length)});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  delayed_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Pausing an idle source does nothing, so a later PlayOneShot is not held back by a leftover
  // pause.
  if (playing_ || delayed_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSource::audibleVolume() const {
  if (mute_ || !isPlaying()) return 0.0f;
  float gain = volume_ * AudioListener::volume();
  // The gain is a factor: volume 0.5, listener 1 and a group total of -20 dB give 0.5 x 1 x 0.1 =
  // 0.05.
  if (output_) gain *= DecibelsToLinear(output_->TotalDecibels());
  return gain;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Stopping also drops the one-shots and the position, so enabling again starts afresh.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (paused_ || AudioListener::pause()) return;
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (delayed_) {
    delay_ -= dt;
    if (delay_ > 0) return;
    delayed_ = false;
    playing_ = true;
    // Only the time left after the delay goes to the clip: with 0.1 s to wait and a step of 0.25
    // s, the clip starts 0.15 s in.
    dt = -delay_;
  }
  const float advance = dt * std::fabs(pitch_);
  if (playing_ && clip_) {
    time_ += advance;
    const float length = clip_->length;
    if (time_ >= length) {
      // The wrap keeps the overshoot: 3.5 s into a 3 s loop becomes 0.5. An empty clip is kept out
      // because fmod by zero gives NaN; when looping it stays at time 0.
      if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
      } else if (!loop_) {
        playing_ = false;
        time_ = 0;
      } else {
        time_ = 0;
      }
    }
  }
  if (!oneShots_.empty()) {
    for (auto& s : oneShots_) s.remaining -= advance;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
  }
}

}  // namespace engine
