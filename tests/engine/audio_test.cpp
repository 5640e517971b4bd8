// Audio sources (headless playback in real time), the mixer's exposed parameters and fades.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/media/audio.h"
#include "engine/media/audio_tweens.h"
#include "engine/test/harness.h"
#include "engine/tween/shortcuts.h"

namespace engine {
namespace {

// A clip here is just a name and a length in seconds, enough for tests that look only at timing
// and volume.
std::shared_ptr<const AudioClip> Clip(float length, const char* name = "clip") {
  return std::make_shared<const AudioClip>(AudioClip{name, length});
}

class AudioTest : public ::testing::Test {
 protected:
  // Each frame lasts 0.25 s, so four frames make one second. A quarter is exact in binary, so the
  // summed times do not drift.
  test::Harness h{0.25};
  AudioSource* NewSource(const char* name = "audio") {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }
};

TEST_F(AudioTest, OneShotEndsAfterItsLengthInRealTimeWhateverTheTimeScale) {
  AudioSource* s = NewSource();
  s->PlayOneShot(Clip(1.0f));
  EXPECT_TRUE(s->isPlaying());
  h.SetTimeScale(0);
  // Three frames give 0.75 s, short of the 1 s clip; the fourth reaches 1.0 exactly, which already
  // counts as ended. With the time scale at 0, scaled time could never get there.
  h.RunFrames(3);
  EXPECT_TRUE(s->isPlaying());
  h.Frame();
  EXPECT_FALSE(s->isPlaying()) << "1 s of real time passed";
  EXPECT_EQ(s->activeOneShots(), 0);
}

TEST_F(AudioTest, ClipPlaybackLoopingPitchAndPause) {
  AudioSource* once = NewSource("once");
  once->SetClip(Clip(1.0f));
  once->Play();
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(once->time(), 0.5f);
  once->Pause();
  // Four frames would outlast the remaining half second, so an unchanged time shows that the pause
  // really holds the position.
  h.RunFrames(4);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.5f);
  once->UnPause();
  h.RunFrames(2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.0f) << "back to the start once played out";

  AudioSource* looping = NewSource("loop");
  looping->SetClip(Clip(1.0f));
  looping->SetLoop(true);
  looping->Play();
  // Ten frames are 2.5 s, which wraps twice around the 1 s clip and leaves 0.5.
  h.RunFrames(10);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_FLOAT_EQ(looping->time(), 0.5f);

  AudioSource* fast = NewSource("fast");
  fast->SetClip(Clip(1.0f));
  // Pitch scales the playback speed: one frame moves 0.25 * 2 = 0.5 s through the clip, so the
  // second frame ends it.
  fast->SetPitch(2);
  fast->Play();
  h.Frame();
  EXPECT_FLOAT_EQ(fast->time(), 0.5f);
  h.Frame();
  EXPECT_FALSE(fast->isPlaying());

  AudioSource* delayed = NewSource("delayed");
  delayed->SetClip(Clip(1.0f));
  delayed->PlayDelayed(0.5f);
  h.Frame();
  EXPECT_FALSE(delayed->isPlaying());
  // Three frames in all make 0.75 s: 0.5 s of delay, then 0.25 s of the clip. While the delay
  // runs, isPlaying() is false.
  h.RunFrames(2);
  EXPECT_TRUE(delayed->isPlaying());
  EXPECT_FLOAT_EQ(delayed->time(), 0.25f);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
  AudioSource* s = NewSource();
  s->PlayOneShot(Clip(0.5f));
  AudioListener::SetPause(true);
  // One second passes, twice the clip's length. The source still reports that it plays, unlike
  // after its own Pause(), and its full 0.5 s is left afterwards.
  h.RunFrames(4);
  EXPECT_TRUE(s->isPlaying());
  AudioListener::SetPause(false);
  h.RunFrames(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SeveralSourcesPerObjectAddedAndRemovedAtRunTime) {
  GameObject* g = GameObject::Create("sfx");
  auto* a = g->AddComponent<AudioSource>();
  auto* b = g->AddComponent<AudioSource>();
  a->SetClip(Clip(2));
  b->SetClip(Clip(2));
  a->Play();
  b->Play();
  EXPECT_EQ(g->GetComponents<AudioSource>().size(), 2u);
  // Only the component is destroyed, so the object and its other source carry on; b must not be
  // used after this.
  DestroyImmediate(b);
  h.Frame();
  EXPECT_EQ(g->GetComponents<AudioSource>().size(), 1u);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
  GameObject* g = GameObject::Create("music");
  // The object is inactive before the source is added, so awaking waits until the clip has been
  // set.
  g->SetActive(false);
  auto* s = g->AddComponent<AudioSource>();
  s->SetClip(Clip(3));
  EXPECT_FALSE(s->isPlaying());
  g->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "plays on awake when it becomes active";
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(h.HasLog(LogType::Warning, "disabled audio source"));
  // With play on awake cleared, enabling again neither starts the clip nor resumes what disabling
  // stopped.
  s->SetPlayOnAwake(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "needs a clip"));
}

TEST_F(AudioTest, MixerExposedParametersInDecibels) {
  auto mixer = AudioMixer::Create("Master Mixer");
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("Sfx");
  mixer->ExposeParameter("musicVol", 0, music.get());
  mixer->ExposeParameter("sfxVol", -20, sfx.get());

  // Starts at a value the mixer never holds, so the -20 below can only come from the call.
  float v = 1;
  EXPECT_TRUE(mixer->GetFloat("sfxVol", v));
  EXPECT_FLOAT_EQ(v, -20);
  EXPECT_FALSE(mixer->GetFloat("masterVol", v));
  EXPECT_FALSE(mixer->SetFloat("masterVol", 0)) << "not exposed";
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").size(), 1u);

  AudioSource* song = NewSource("song");
  song->SetClip(Clip(60));
  song->SetOutputAudioMixerGroup(music);
  song->SetVolume(0.5f);
  song->Play();
  AudioSource* click = NewSource("click");
  click->SetClip(Clip(1));
  click->SetOutputAudioMixerGroup(sfx);
  click->Play();

  EXPECT_FLOAT_EQ(song->audibleVolume(), 0.5f);
  EXPECT_NEAR(click->audibleVolume(), 0.1f, 1e-6) << "10^(-20/20)";
  // -80 dB is treated as full silence: the plain formula would give 0.0001 * 0.5, yet exactly 0 is
  // expected.
  EXPECT_TRUE(mixer->SetFloat("musicVol", -80));
  EXPECT_TRUE(song->isPlaying()) << "a silenced group keeps playing";
  EXPECT_EQ(song->audibleVolume(), 0.0f);
  mixer->master()->SetVolumeDecibels(-20);
  EXPECT_NEAR(click->audibleVolume(), 0.01f, 1e-7) << "-20 dB of the master plus -20 dB of the group";
  // Clearing brings back the 0 dB given when the parameter was exposed, so the song is at 0.5 * 1
  // * 0.1 = 0.05, the last factor being the master's.
  EXPECT_TRUE(mixer->ClearFloat("musicVol"));
  EXPECT_NEAR(song->audibleVolume(), 0.05f, 1e-7);
  song->SetMute(true);
  EXPECT_EQ(song->audibleVolume(), 0.0f);

  EXPECT_FLOAT_EQ(DecibelsToLinear(0), 1.0f);
  EXPECT_FLOAT_EQ(LinearToDecibels(0.1f), -20.0f);
  // The logarithm of 0 has no finite value, so the result stops at the -80 dB floor.
  EXPECT_FLOAT_EQ(LinearToDecibels(0), -80.0f);
}

TEST_F(AudioTest, VolumeFadesAndParameterTweensRunOnScaledTime) {
  AudioSource* s = NewSource();
  s->SetClip(Clip(10));
  s->Play();
  tween::Fade(s, 0, 1).SetEase(Ease::Linear);
  auto mixer = AudioMixer::Create();
  mixer->ExposeParameter("musicVol", 0);
  // The tween gets a plain pointer, so the local shared pointer has to keep the mixer alive while
  // frames run.
  tween::SetFloat(mixer.get(), "musicVol", -80, 1).SetEase(Ease::Linear);
  h.SetTimeScale(0);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  h.SetTimeScale(1);
  // Half of the one-second tweens: 1 to 0 gives 0.5, and 0 to -80 gives -40.
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  float v = 0;
  mixer->GetFloat("musicVol", v);
  EXPECT_FLOAT_EQ(v, -40);
  // The fade is bound to its source.
  DestroyImmediate(s->gameObject());
  // More than the half second left, so the mixer's tween finishes by itself while the fade has
  // gone with its source.
  h.RunFrames(4);
  EXPECT_EQ(tween::TotalActiveTweens(), 0);
  mixer->GetFloat("musicVol", v);
  EXPECT_FLOAT_EQ(v, -80);
}

}  // namespace
}  // namespace engine
