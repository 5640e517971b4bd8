// AudioManager: the app-wide sound service, a scene object that survives scene loads
// (MonoSingleton). It owns the music and sound-effect switches, the main music loop, the battle
// music with its cross-fades, the button click and one operation per game sound effect.
//
// All output goes through one mixer with a music group and an effect group; the switches mute a
// group through its exposed volume parameter ("musicVol", "sfxVol": 0 dB on, -80 dB off), so
// sources keep playing silently. Effect clips are loaded by address when asked for, played on a
// new audio source under `gojSfx` and released when they have played out (a wait of the clip's
// length on scaled game time, so at time scale 0 a one-shot stays until game time runs). Every
// fade is a tween on scaled game time. The click completion of PlayButtonClick(completeAction)
// runs after the click clip's length in real time.
//
// Every field but the two switches is bound by the authored content of the service's object.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/assets.h"
#include "engine/media/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/core/mono_singleton.h"

namespace Palvex::Audio {

class AudioManager : public Kordan::Common::MonoSingleton<AudioManager> {
 public:
  // The mixer group of a one-shot source.
  enum class Type { None = 0, Music = 1, SFX = 2 };

  static constexpr float kOnDecibels = 0.0f;
  static constexpr float kOffDecibels = -80.0f;

  bool Music() const { return music; }
  // Stores the switch and sets "musicVol" to 0 dB (on) or -80 dB (off).
  void SetMusic(bool value);
  bool SoundFx() const { return soundFx; }
  // Stores the switch and sets "sfxVol" to 0 dB (on) or -80 dB (off).
  void SetSoundFx(bool value);

  const std::shared_ptr<engine::AudioMixerGroup>& MusicMixerGroup() const { return musicMixerGroup; }
  const std::shared_ptr<engine::AudioMixerGroup>& SfxMixerGroup() const { return sfxMixerGroup; }

  // Starts the main loop at its current volume.
  void PlayMainMusic();
  // A battle starts: the opening clip plays, the main loop fades out over 1 s and stops, the
  // battle loop fades in from 0 over 1 s.
  void PlayBattle();
  // A battle is won or lost: the battle loop fades out over 3 s and stops; the victory or defeat
  // clip fades in over 1 s.
  void PlayBattleWin();
  void PlayBattleLose();
  // The player leaves a battle: the battle loop fades out over 1 s and stops; the main loop
  // plays again from volume 0 and fades to 1 over 1 s.
  void EndBattle();

  void PlayButtonClick();
  // Plays the click and calls `completeAction` once the click clip's length has passed in real
  // time (independent of the time scale).
  void PlayButtonClick(std::function<void()> completeAction);

  void PlayGotReward();
  void PlayUnlockSkill();
  void PlayUpgradeSkill();
  void PlayUnlockHero();
  void PlayUpgradeHeroLevel();
  void PlayUpgradeHeroStar();
  void PlayUpgradeGear();
  void PlayCombineGear();
  void PlayMechanicSuccess();
  void PlayMechanicFail();
  // A chest opens: the main music drops to 0.2 while the effect plays and fades back to 1 over
  // 0.5 s once it has been removed.
  void PlayChestOpening();

  // The check of the authored content: logs "mainGame is null", "masterMixer is null",
  // "musicMixerGroup is null" and "sfxMixerGroup is null" for unbound references.
  void OnValidate() const;

  // The switches.
  bool music = true;
  bool soundFx = true;
  // Bound by the content.
  std::shared_ptr<engine::AudioMixer> masterMixer;
  std::shared_ptr<engine::AudioMixerGroup> musicMixerGroup;
  std::shared_ptr<engine::AudioMixerGroup> sfxMixerGroup;
  engine::Ref<engine::AudioSource> mainGame;
  engine::Ref<engine::AudioSource> battle;
  std::string battlOpen;
  std::string battleWin;
  std::string battleLose;
  engine::Ref<engine::AudioSource> asButtonClick;
  engine::Ref<engine::GameObject> gojSfx;
  std::string refSfxUnlockHero;
  std::string refSfxUpgradeHeroLevel;
  std::string refSfxUpgradeHeroStar;
  std::string refSfxUpgradeSkillLevel;
  std::string refSfxUnlockSkill;
  std::string refSfxUpgradeGear;
  std::string refSfxCombineGear;
  std::string refSfxGotReward;
  std::string refSfxChestOpening;
  std::string refSfxMechanicSuccess;
  std::string refSfxMechanicFail;

 private:
  // Loads the clip at `assetReference`, plays it once on a new source of `gojSfx` routed to the
  // group of `type`, fades it in over `timeFadeIn` when that is above 0 and below the clip's
  // length, and removes the source (and releases the clip) once the clip's length has passed on
  // scaled game time. A failed load logs "Cannot load sfx" and runs no callback.
  void LoadAndPlay(const std::string& assetReference, Type type, float timeFadeIn,
                   std::function<void()> startAudioCallback, std::function<void()> destroyAudioCallback);
  engine::Routine RemoveWhenPlayed(engine::AssetHandle<std::shared_ptr<const engine::AudioClip>> handle,
                                   engine::Ref<engine::AudioSource> source, float seconds,
                                   std::function<void()> destroyAudioCallback);
  engine::Routine CallAfterRealtime(float seconds, std::function<void()> completeAction);
};

// Routes the audio source on its object into the service's music or effect group when the object
// is created; None raises "Not pick mixer group".
class AudioMixerPicker : public engine::Component {
 public:
  enum class MixerGroup { None = 0, Music = 1, Sfx = 2 };

  MixerGroup AudioMixerGroup = MixerGroup::None;

  void Awake() override;
};

}  // namespace Palvex::Audio
