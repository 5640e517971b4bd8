/*
 * Checks the audio manager's music, one-shot effects and click sound against a simulated clock.
 * Music runs on two sources, mainGame and battle, whose volumes are faded. Effects and battle
 * clips start once their clip has loaded and live as temporary AudioSource components on gojSfx,
 * so counting those components tells which are still there. The music and sound switches act on
 * mixer parameters and leave the sources running. Fades and one-shot lifetimes follow scaled time,
 * while the click's completion callback does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/audio/audio_manager.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using Palvex::Audio::AudioManager;
using Palvex::Audio::AudioMixerPicker;

class AudioManagerTest : public UiKitFixture {
 protected:
  AudioManagerTest() : UiKitFixture(0.05) {}

  static float Param(const char* name) {
    // If the mixer writes nothing, 1234 stays in place and matches neither 0 nor -80, so the check
    // fails instead of passing by luck.
    float v = 1234;
    Audio()->masterMixer->GetFloat(name, v);
    return v;
  }
  // The one-shot sources playing now.
  static std::vector<engine::AudioSource*> OneShots() {
    // A newer source comes after the older ones, which the lookup of the victory clip at index 1
    // relies on.
    return Audio()->gojSfx->GetComponents<engine::AudioSource>();
  }
};

TEST_F(AudioManagerTest, TheSwitchesSetTheExposedVolumes) {
  struct Case {
    bool music, sfx;
    float musicDb, sfxDb;
  };
  // Each switch moves only its own parameter: on is 0 dB, off is -80 dB. With music off and
  // effects on, musicVol reads -80 and sfxVol 0.
  for (const Case& c : {Case{true, true, 0, 0}, Case{false, true, -80, 0}, Case{true, false, 0, -80},
                        Case{false, false, -80, -80}}) {
    Audio()->SetMusic(c.music);
    Audio()->SetSoundFx(c.sfx);
    EXPECT_EQ(Audio()->Music(), c.music);
    EXPECT_EQ(Audio()->SoundFx(), c.sfx);
    EXPECT_FLOAT_EQ(Param("musicVol"), c.musicDb);
    EXPECT_FLOAT_EQ(Param("sfxVol"), c.sfxDb);
  }
}

TEST_F(AudioManagerTest, MusicOffKeepsTheLoopsPlayingSilentlyAndSilencesTheVictoryClip) {
  Audio()->PlayMainMusic();
  Audio()->SetMusic(false);
  // Muting happens in the mixer, so the source goes on playing and only its audible volume drops.
  EXPECT_TRUE(Audio()->mainGame->isPlaying());
  EXPECT_FLOAT_EQ(Audio()->mainGame->audibleVolume(), 0);
  Audio()->PlayBattle();
  Wait(4.2);  // past the 4 s opening clip
  EXPECT_TRUE(Audio()->battle->isPlaying());
  EXPECT_FLOAT_EQ(Audio()->battle->audibleVolume(), 0);
  Audio()->PlayBattleWin();
  // Longer than the victory clip's 1 s fade-in, so the source is at full volume behind the muted
  // mixer and is heard above 0.9 as soon as the music is switched on.
  Wait(1.2);
  std::vector<engine::AudioSource*> shots = OneShots();
  ASSERT_EQ(shots.size(), 1u);  // the opening clip has played out; the victory clip plays
  EXPECT_EQ(shots[0]->clip()->name, "BattleWin");
  EXPECT_TRUE(shots[0]->isPlaying());
  EXPECT_FLOAT_EQ(shots[0]->audibleVolume(), 0);
  Audio()->SetMusic(true);
  EXPECT_GT(shots[0]->audibleVolume(), 0.9f);
}

TEST_F(AudioManagerTest, SoundOffSilencesTheEffectsAndTheClick) {
  Audio()->SetSoundFx(false);
  Audio()->PlayUnlockHero();
  Audio()->PlayButtonClick();
  // The effect's source appears only once its clip has loaded, a frame after the call. The click
  // has a source of its own, so the one-shot count stays at 1.
  harness.Frame();
  ASSERT_EQ(OneShots().size(), 1u);
  EXPECT_TRUE(OneShots()[0]->isPlaying());
  EXPECT_FLOAT_EQ(OneShots()[0]->audibleVolume(), 0);
  EXPECT_TRUE(Audio()->asButtonClick->isPlaying());
  EXPECT_FLOAT_EQ(Audio()->asButtonClick->audibleVolume(), 0);
}

TEST_F(AudioManagerTest, EachEffectPlaysItsClipOnceAndGoesAway) {
  struct Case {
    void (AudioManager::*play)();
    const char* clip;
  };
  const Case cases[] = {
      {&AudioManager::PlayGotReward, "GotReward"},         {&AudioManager::PlayUnlockSkill, "UnlockSkill"},
      {&AudioManager::PlayUpgradeSkill, "UpgradeSkillLevel"}, {&AudioManager::PlayUnlockHero, "UnlockHero"},
      {&AudioManager::PlayUpgradeHeroLevel, "UpgradeHeroLevel"}, {&AudioManager::PlayUpgradeHeroStar, "UpgradeHeroStar"},
      {&AudioManager::PlayUpgradeGear, "UpgradeGear"},      {&AudioManager::PlayCombineGear, "CombineGear"},
      {&AudioManager::PlayMechanicSuccess, "MechanicSuccess"}, {&AudioManager::PlayMechanicFail, "MechanicFail"},
      {&AudioManager::PlayChestOpening, "ChestOpening"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    (Audio()->*c.play)();
    EXPECT_TRUE(OneShots().empty());  // loaded on a later frame
    harness.Frame();
    ASSERT_EQ(OneShots().size(), 1u);
    engine::AudioSource* shot = OneShots()[0];
    EXPECT_EQ(shot->clip()->name, c.clip);
    EXPECT_EQ(shot->outputAudioMixerGroup(), Audio()->SfxMixerGroup());
    EXPECT_FALSE(shot->loop());
    // The length is read before the wait begins, as the source is gone afterwards; the extra 0.1 s
    // leaves room for its removal.
    Wait(shot->clip()->length + 0.1);
    EXPECT_TRUE(OneShots().empty());
  }
  // Each clip's asset handle must be released once the effect is over; one that was kept would be
  // counted here.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
}

TEST_F(AudioManagerTest, TwoChestOpeningsDuckTheMusicEachTime) {
  Audio()->PlayMainMusic();
  Audio()->PlayChestOpening();
  harness.Frame();
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 0.2f);
  Wait(1.0);
  Audio()->PlayChestOpening();
  harness.Frame();
  // The duck sets the volume to 0.2 and does not scale it, which would give 0.2 * 0.2 = 0.04 the
  // second time.
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 0.2f);
  // Roughly, the effects start at 0 s and 1 s and end at 2.5 s and 3.5 s. At 2.6 s the music is
  // rising, at 3.2 s it is back at 1, and at 3.7 s the end of the second effect must not have
  // pulled it down again.
  Wait(1.6);  // the first effect (2.5 s) is gone: the music comes back over 0.5 s
  Wait(0.6);
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 1);
  Wait(0.5);  // the second is gone too, while the music is already back
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 1);
  EXPECT_TRUE(OneShots().empty());
}

TEST_F(AudioManagerTest, AtTimeScaleZeroOneShotsAndFadesWaitButTheClickCompletionDoesNot) {
  harness.SetTimeScale(0);
  Audio()->PlayGotReward();
  Audio()->PlayMainMusic();
  Audio()->PlayBattle();
  int completed = 0;
  Audio()->PlayButtonClick([&completed] { ++completed; });
  // 0.1 s is short of the 0.15 s click clip and 0.2 s is past it, so the callback must come in
  // between although scaled time stands still.
  Wait(0.1);
  EXPECT_EQ(completed, 0);
  Wait(0.1);  // the click clip lasts 0.15 s
  EXPECT_EQ(completed, 1);
  Wait(10);
  // Clips still load at time scale zero, so both sources exist; what waits is their removal.
  EXPECT_EQ(OneShots().size(), 2u);  // the reward effect and the battle opening stay
  EXPECT_FLOAT_EQ(Audio()->battle->volume(), 0);  // the battle fade-in stands still
  harness.SetTimeScale(1);
  // Covers the 1 s battle fade-in, which only now begins to move.
  Wait(1.1);
  EXPECT_FLOAT_EQ(Audio()->battle->volume(), 1);
  // Makes 4.6 s of running time in all, past the 4 s opening clip.
  Wait(3.5);
  EXPECT_TRUE(OneShots().empty());
}

TEST_F(AudioManagerTest, TheBattleMusicCrossFades) {
  Audio()->PlayMainMusic();
  Audio()->PlayBattle();
  EXPECT_FALSE(Audio()->mainGame->isPlaying());  // stopped at once
  EXPECT_FLOAT_EQ(Audio()->battle->volume(), 0);
  Wait(1.05);
  // The main source is already stopped, yet its volume is still faded down to 0. This matters when
  // the loop is started again below.
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 0);
  EXPECT_FLOAT_EQ(Audio()->battle->volume(), 1);
  EXPECT_TRUE(Audio()->battle->isPlaying());

  Audio()->PlayBattleWin();
  Wait(0.55);
  // About 1.6 s after the battle began the 4 s opening clip still plays, so the victory clip is
  // the second source.
  ASSERT_EQ(OneShots().size(), 2u);
  engine::AudioSource* win = OneShots()[1];
  EXPECT_EQ(win->clip()->name, "BattleWin");
  EXPECT_EQ(win->outputAudioMixerGroup(), Audio()->MusicMixerGroup());
  EXPECT_GT(win->volume(), 0.2f);
  EXPECT_LT(win->volume(), 0.95f);  // fading in over 1 s
  EXPECT_GT(Audio()->battle->volume(), 0.5f);  // fading out over 3 s
  Wait(1);
  EXPECT_FLOAT_EQ(win->volume(), 1);
  EXPECT_TRUE(Audio()->battle->isPlaying());
  // 0.55 + 1 + 1.6 = 3.15 s since the victory, just past the 3 s fade-out, at whose end the battle
  // source stops.
  Wait(1.6);
  EXPECT_FALSE(Audio()->battle->isPlaying());

  // Back home without EndBattle: the main loop plays at the volume the battle left it at.
  Audio()->PlayMainMusic();
  EXPECT_TRUE(Audio()->mainGame->isPlaying());
  // PlayMainMusic starts the source but does not restore its volume; it takes EndBattle to fade it
  // up again.
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 0);

  Audio()->EndBattle();
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 0);
  Wait(1.05);
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 1);
}

TEST_F(AudioManagerTest, AResultClipShorterThanItsFadeInPlaysAtFullVolume) {
  // At 0.8 s the clip would end before a 1 s fade-in did, so the fade is left out and the volume
  // is 1 from the start.
  engine::AssetCatalog::OverrideAudioClip(Audio()->battleLose, engine::AudioClip{"ShortLose", 0.8f});
  Audio()->PlayBattleLose();
  harness.Frame();
  ASSERT_EQ(OneShots().size(), 1u);
  EXPECT_FLOAT_EQ(OneShots()[0]->volume(), 1);
}

TEST_F(AudioManagerTest, AClipThatFailsToLoadIsReportedAndRunsNoCallback) {
  Audio()->PlayMainMusic();
  engine::AssetCatalog::Fail(Audio()->refSfxChestOpening);
  Audio()->PlayChestOpening();
  // Longer than the 2.5 s effect, so a callback due at its start or its end would have run by now.
  Wait(3);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "Cannot load sfx"));
  EXPECT_FLOAT_EQ(Audio()->mainGame->volume(), 1);  // never ducked
  EXPECT_TRUE(OneShots().empty());
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
}

TEST_F(AudioManagerTest, TheMixerPickerRoutesItsSource) {
  struct Case {
    AudioMixerPicker::MixerGroup group;
    bool music;
  };
  for (const Case& c : {Case{AudioMixerPicker::MixerGroup::Music, true}, Case{AudioMixerPicker::MixerGroup::Sfx, false}}) {
    // Built through a prefab so that the group is set before the picker wakes. On a live object it
    // wakes inside AddComponent, with None still in place.
    engine::Prefab prefab("Voice", [&c](engine::Transform* parent) {
      engine::GameObject* g = engine::GameObject::Create("Voice", parent);
      g->AddComponent<engine::AudioSource>();
      g->AddComponent<AudioMixerPicker>()->AudioMixerGroup = c.group;
      return g;
    });
    engine::GameObject* g = engine::Instantiate(prefab);
    EXPECT_EQ(g->GetComponent<engine::AudioSource>()->outputAudioMixerGroup(),
              c.music ? Audio()->MusicMixerGroup() : Audio()->SfxMixerGroup());
  }
  engine::GameObject* none = engine::GameObject::Create("None");
  none->AddComponent<engine::AudioSource>();
  none->AddComponent<AudioMixerPicker>();  // wakes at once: None is refused
  EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, "Not pick mixer group"));
}

TEST_F(AudioManagerTest, UnboundReferencesAreReported) {
  engine::GameObject* holder = engine::GameObject::Create("Unbound");
  holder->SetActive(false);  // never wakes: it stays an unbound copy
  holder->AddComponent<AudioManager>()->OnValidate();
  // A single OnValidate call must report all four references and not stop at the first null.
  for (const char* message : {"mainGame is null", "masterMixer is null", "musicMixerGroup is null", "sfxMixerGroup is null"}) {
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, message)) << message;
  }
}

}  // namespace
}  // namespace uikit_test
