/*
 * Plays sound in two ways. The main loop, the battle loop and the button click are sources already
 * bound to the manager, which it starts, stops and fades directly. Other clips pass through
 * LoadAndPlay, which loads by address, plays on a new source and hands clip and source to
 * RemoveWhenPlayed for clean-up after the clip's length. Loads and fades finish long after the
 * call that began them, so their callbacks hold Ref copies and test them before use. Volume
 * belongs to each source, whereas the on/off switches act on the mixer.
 */
#include "foundation/audio/audio_manager.h"

#include "engine/base/exceptions.h"
#include "engine/core/log.h"
#include "engine/media/audio_tweens.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

namespace Palvex::Audio {

namespace {
// Shared by PlayBattle and EndBattle, so a change here alters both the way into a battle and the
// way out.
constexpr float kBattleFadeSeconds = 1.0f;
// Longer than kResultFadeInSeconds, so the battle loop can still be dying away beneath the victory
// or defeat clip.
constexpr float kBattleEndFadeSeconds = 3.0f;
constexpr float kResultFadeInSeconds = 1.0f;
constexpr float kChestDuckVolume = 0.2f;
constexpr float kChestRestoreSeconds = 0.5f;
}  // namespace

// The `music` field is public, but writing it directly leaves the mixer as it was; going through
// this setter keeps the two in step. masterMixer must be bound by then.
void AudioManager::SetMusic(bool value) {
  music = value;
  masterMixer->SetFloat("musicVol", value ? kOnDecibels : kOffDecibels);
}

void AudioManager::SetSoundFx(bool value) {
  soundFx = value;
  masterMixer->SetFloat("sfxVol", value ? kOnDecibels : kOffDecibels);
}

void AudioManager::PlayMainMusic() { mainGame->Play(); }

void AudioManager::PlayBattle() {
  mainGame->Stop();
  LoadAndPlay(battlOpen, Type::Music, 0, nullptr, nullptr);
  engine::Ref<engine::AudioSource> main = mainGame;
  engine::tween::Fade(mainGame.get(), 0, kBattleFadeSeconds).OnComplete([main] {
    if (main) main->Stop();
  });
  battle->Play();
  // Fade is given only its end value, so the volume has to be 0 first; a source still at 1 from
  // earlier would have nothing to rise through.
  battle->SetVolume(0);
  engine::tween::Fade(battle.get(), 1, kBattleFadeSeconds);
}

void AudioManager::PlayBattleWin() {
  // The completion runs seconds later, when the source may be gone, so it holds its own Ref and
  // tests it instead of reaching through the manager.
  engine::Ref<engine::AudioSource> loop = battle;
  engine::tween::Fade(battle.operator->(), 0, kBattleEndFadeSeconds).OnComplete([loop] {
    if (loop) loop->Stop();
  });
  LoadAndPlay(battleWin, Type::Music, kResultFadeInSeconds, nullptr, nullptr);
}

void AudioManager::PlayBattleLose() {
  engine::Ref<engine::AudioSource> loop = battle;
  engine::tween::Fade(battle.operator->(), 0, kBattleEndFadeSeconds).OnComplete([loop] {
    if (loop) loop->Stop();
  });
  LoadAndPlay(battleLose, Type::Music, kResultFadeInSeconds, nullptr, nullptr);
}

void AudioManager::EndBattle() {
  engine::Ref<engine::AudioSource> loop = battle;
  engine::tween::Fade(battle.operator->(), 0, kBattleFadeSeconds).OnComplete([loop] {
    if (loop) loop->Stop();
  });
  // Silenced before Play, so the main loop doesn't sound at its old volume before the fade lifts
  // it.
  mainGame->SetVolume(0);
  mainGame->Play();
  engine::tween::Fade(mainGame.get(), 1, kBattleFadeSeconds);
}

void AudioManager::PlayButtonClick() { asButtonClick->Play(); }

void AudioManager::PlayButtonClick(std::function<void()> completeAction) {
  asButtonClick->Play();
  const auto& clip = asButtonClick->clip();
  // With no clip bound the wait is 0 seconds, and completeAction still runs, so a caller that
  // continues from it isn't left hanging.
  StartCoroutine(CallAfterRealtime(clip ? clip->length : 0.0f, std::move(completeAction)));
}

// The parameters are taken by value because the coroutine outlives its caller; a reference could
// dangle once the wait begins. An empty completeAction is allowed.
engine::Routine AudioManager::CallAfterRealtime(float seconds, std::function<void()> completeAction) {
  co_await engine::WaitForSecondsRealtime(seconds);
  if (completeAction) completeAction();
}

// These effects pass a fade-in of 0, which skips the fade branch of LoadAndPlay. Each call gets a
// source of its own, so quick repeats overlap instead of cutting each other off.
void AudioManager::PlayGotReward() { LoadAndPlay(refSfxGotReward, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUnlockSkill() { LoadAndPlay(refSfxUnlockSkill, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUpgradeSkill() { LoadAndPlay(refSfxUpgradeSkillLevel, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUnlockHero() { LoadAndPlay(refSfxUnlockHero, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUpgradeHeroLevel() { LoadAndPlay(refSfxUpgradeHeroLevel, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUpgradeHeroStar() { LoadAndPlay(refSfxUpgradeHeroStar, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayUpgradeGear() { LoadAndPlay(refSfxUpgradeGear, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayCombineGear() { LoadAndPlay(refSfxCombineGear, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayMechanicSuccess() { LoadAndPlay(refSfxMechanicSuccess, Type::SFX, 0, nullptr, nullptr); }
void AudioManager::PlayMechanicFail() { LoadAndPlay(refSfxMechanicFail, Type::SFX, 0, nullptr, nullptr); }

void AudioManager::PlayChestOpening() {
  engine::Ref<engine::AudioSource> main = mainGame;
  // The first callback runs only once the clip has loaded and started, so a failed load leaves the
  // music at its volume. The second runs from RemoveWhenPlayed and brings it back up.
  LoadAndPlay(
      refSfxChestOpening, Type::SFX, 0,
      [main] {
        if (main) main->SetVolume(kChestDuckVolume);
      },
      [main] {
        if (main) engine::tween::Fade(main.get(), 1, kChestRestoreSeconds);
      });
}

void AudioManager::OnValidate() const {
  if (!mainGame) engine::Log::Error("mainGame is null");
  if (!masterMixer) engine::Log::Error("masterMixer is null");
  if (!musicMixerGroup) engine::Log::Error("musicMixerGroup is null");
  if (!sfxMixerGroup) engine::Log::Error("sfxMixerGroup is null");
}

void AudioManager::LoadAndPlay(const std::string& assetReference, Type type, float timeFadeIn,
                               std::function<void()> startAudioCallback, std::function<void()> destroyAudioCallback) {
  auto handle = engine::Assets::LoadAudioClip(assetReference);
  engine::Ref<AudioManager> self(this);
  // Each way out must account for the loaded clip: the two early returns release the handle here,
  // and on success RemoveWhenPlayed does it after playback.
  handle.OnCompleted([self, type, timeFadeIn, start = std::move(startAudioCallback),
                      destroy = std::move(destroyAudioCallback)](const auto& h) mutable {
    if (h.Status() != engine::AsyncOperationStatus::Succeeded || !h.Result()) {
      engine::Log::Error("Cannot load sfx");
      h.Release();
      return;
    }
    // The manager can be destroyed while the clip is loading; there is then no gojSfx to play on.
    if (!self) {
      h.Release();
      return;
    }
    auto* source = self->gojSfx->template AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // The group is set before Play, so the clip doesn't start outside the switch that mutes it.
    // Type::None matches neither branch and leaves the source without a group.
    if (type == Type::Music) {
      source->SetOutputAudioMixerGroup(self->musicMixerGroup);
    } else if (type == Type::SFX) {
      source->SetOutputAudioMixerGroup(self->sfxMixerGroup);
    }
    const auto clip = h.Result();
    source->SetClip(clip);
    source->Play();
    if (start) start();
    // A fade as long as the clip or longer would never reach full volume in time, so it is
    // skipped: with timeFadeIn 1, a 5 s clip fades in, while a 0.8 s clip plays at its normal
    // volume.
    if (timeFadeIn > 0 && timeFadeIn < clip->length) {
      source->SetVolume(0);
      engine::tween::Fade(source, 1, timeFadeIn);
    }
    self->StartCoroutine(
        self->RemoveWhenPlayed(h, engine::Ref<engine::AudioSource>(source), clip->length, std::move(destroy)));
  });
}

engine::Routine AudioManager::RemoveWhenPlayed(engine::AssetHandle<std::shared_ptr<const engine::AudioClip>> handle,
                                               engine::Ref<engine::AudioSource> source, float seconds,
                                               std::function<void()> destroyAudioCallback) {
  co_await engine::WaitForSeconds(seconds);
  handle.Release();
  // Only the source is tested. If it has already gone, the clip has still been released and the
  // callback still runs, which PlayChestOpening needs to restore the music.
  if (source) engine::Destroy(source.get());
  if (destroyAudioCallback) destroyAudioCallback();
}

void AudioMixerPicker::Awake() {
  if (AudioMixerGroup == MixerGroup::None) throw engine::Exception("Not pick mixer group");
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) throw engine::MissingReferenceException("There is no 'AudioSource' attached to \"" + name() + "\".");
  AudioManager* manager = AudioManager::Instance();
  // None was rejected above, so the second branch stands for Sfx.
  source->SetOutputAudioMixerGroup(AudioMixerGroup == MixerGroup::Music ? manager->MusicMixerGroup()
                                                                        : manager->SfxMixerGroup());
}

}  // namespace Palvex::Audio
