// The two overlay objects and the audio service object with its sources, mixer and clips.
#include "content/foundation/services.h"

#include <memory>
#include <string>

#include "content/foundation/foundation_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/media/audio.h"
#include "engine/ui/canvas.h"
#include "foundation/audio/addresses.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"

namespace content {

namespace {

using namespace engine;

// A full-screen, see-through layer that takes every touch while it is shown.
GameObject* BuildPreventClick(Transform* parent) {
  Canvas* canvas = kit::ScreenCanvas("PopupPreventClick", sorting::kPreventClick, parent);
  GameObject* root = canvas->gameObject();
  // The panel is invisible but needed: it is the thing that takes the touches, since the canvas
  // has nothing else on it to hit.
  kit::Panel("Blocker", root->transform(), kit::kFill, style::kClear);
  root->AddComponent<Palvex::Common::Popup::PopupPreventClickManager>();
  return root;
}

// A dimmed full-screen layer with a message; it takes touches too while it is shown.
GameObject* BuildWaitingConn(Transform* parent) {
  Canvas* canvas = kit::ScreenCanvas("PopupWaitingConn", sorting::kWaitingConnection, parent);
  GameObject* root = canvas->gameObject();
  kit::Panel("Dim", root->transform(), kit::kFill, style::kDim);
  // Made after the dim so that it draws over it. The words are looked up once, at build time, so
  // this object keeps the language of that moment unless other code sets the label.
  kit::Label("Message", root->transform(), Localization::Get("Waiting for connection..."), style::kNotice,
             {anchor::kCentre, {}, {1200, 120}});
  root->AddComponent<Palvex::Common::Popup::PopupWaitingConnManager>();
  return root;
}

// Ties a clip's address to its length, so that registration, the sources and the manager's fields
// all read the same constant. The address is a plain pointer and is not owned; it must point to
// text that outlives the struct.
struct ClipInfo {
  const char* address;
  float length;
};

constexpr ClipInfo kMainGame{kMainGameMusicAddress, 96.0f};
constexpr ClipInfo kBattle{kBattleMusicAddress, 120.0f};
constexpr ClipInfo kBattleOpen{kBattleOpenMusicAddress, 4.0f};
constexpr ClipInfo kBattleWin{kBattleWinMusicAddress, 5.0f};
constexpr ClipInfo kBattleLose{kBattleLoseMusicAddress, 5.0f};
constexpr ClipInfo kButtonClick{kButtonClickSfxAddress, 0.15f};
constexpr ClipInfo kUnlockHero{kUnlockHeroSfxAddress, 1.5f};
constexpr ClipInfo kUpgradeHeroLevel{kUpgradeHeroLevelSfxAddress, 1.0f};
constexpr ClipInfo kUpgradeHeroStar{kUpgradeHeroStarSfxAddress, 1.5f};
constexpr ClipInfo kUpgradeSkillLevel{kUpgradeSkillLevelSfxAddress, 1.0f};
constexpr ClipInfo kUnlockSkill{kUnlockSkillSfxAddress, 1.2f};
constexpr ClipInfo kUpgradeGear{kUpgradeGearSfxAddress, 1.0f};
constexpr ClipInfo kCombineGear{kCombineGearSfxAddress, 2.0f};
constexpr ClipInfo kGotReward{kGotRewardSfxAddress, 1.5f};
constexpr ClipInfo kChestOpening{kChestOpeningSfxAddress, 2.5f};
constexpr ClipInfo kMechanicSuccess{kMechanicSuccessSfxAddress, 1.5f};
constexpr ClipInfo kMechanicFail{kMechanicFailSfxAddress, 1.5f};

// Registration walks this list and nothing else. A new ClipInfo constant that is not added here
// still compiles, but its clip is never registered by this code.
constexpr ClipInfo kAllClips[] = {kMainGame,          kBattle,           kBattleOpen,
                                  kBattleWin,         kBattleLose,       kButtonClick,
                                  kUnlockHero,        kUpgradeHeroLevel, kUpgradeHeroStar,
                                  kUpgradeSkillLevel, kUnlockSkill,      kUpgradeGear,
                                  kCombineGear,       kGotReward,        kChestOpening,
                                  kMechanicSuccess,   kMechanicFail};

// Cuts the file name out of an address, without folder or extension. For "audio/Battle.ogg" the
// slash is at 5 and the dot at 12, so it takes 12 - 5 - 1 = 6 characters from 6: "Battle". With no
// slash, npos + 1 wraps to 0 and the name starts at the beginning; with no dot, the count is huge
// and substr stops at the end of the text.
std::string NameOf(const char* address) {
  std::string a(address);
  const size_t slash = a.find_last_of('/');
  const size_t dot = a.find_last_of('.');
  return a.substr(slash + 1, dot - slash - 1);
}

// Makes a child object with one source on it. The clip is looked up by address here, so it has to
// be registered before this runs.
AudioSource* Source(const std::string& name, Transform* parent, const ClipInfo& clip, bool loop,
                    const std::shared_ptr<AudioMixerGroup>& group) {
  GameObject* g = GameObject::Create(name, parent);
  auto* source = g->AddComponent<AudioSource>();
  // Turned off before the clip is set, so that building the service does not start any sound.
  source->SetPlayOnAwake(false);
  source->SetClip(AssetCatalog::FindAudioClip(clip.address));
  source->SetLoop(loop);
  source->SetOutputAudioMixerGroup(group);
  return source;
}

GameObject* BuildAudioManager(Transform* parent) {
  GameObject* root = GameObject::Create("AudioManager", parent);
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("MasterMixer");
  std::shared_ptr<AudioMixerGroup> music = mixer->AddGroup("Music");
  std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("Sfx");
  // Each parameter starts at 0 and is tied to its own group, so music and effects can be changed
  // separately. The names are lookup keys: code that sets a volume has to use exactly these
  // strings.
  mixer->ExposeParameter("musicVol", 0.0f, music.get());
  mixer->ExposeParameter("sfxVol", 0.0f, sfx.get());

  auto* manager = root->AddComponent<Palvex::Audio::AudioManager>();
  manager->masterMixer = mixer;
  manager->musicMixerGroup = music;
  manager->sfxMixerGroup = sfx;
  // The two music tracks loop and go through the music group. The button click plays once and goes
  // through the effects group, so it follows the other volume.
  manager->mainGame = Source("MainGame", root->transform(), kMainGame, true, music);
  manager->battle = Source("Battle", root->transform(), kBattle, true, music);
  manager->asButtonClick = Source("ButtonClick", root->transform(), kButtonClick, false, sfx);
  // An empty child for the manager to use; no source is put on it here.
  manager->gojSfx = GameObject::Create("Sfx", root->transform());
  // From here on the manager gets addresses, not clips or sources, so nothing is looked up for
  // these sounds while the service is built.
  manager->battlOpen = kBattleOpen.address;
  manager->battleWin = kBattleWin.address;
  manager->battleLose = kBattleLose.address;
  manager->refSfxUnlockHero = kUnlockHero.address;
  manager->refSfxUpgradeHeroLevel = kUpgradeHeroLevel.address;
  manager->refSfxUpgradeHeroStar = kUpgradeHeroStar.address;
  manager->refSfxUpgradeSkillLevel = kUpgradeSkillLevel.address;
  manager->refSfxUnlockSkill = kUnlockSkill.address;
  manager->refSfxUpgradeGear = kUpgradeGear.address;
  manager->refSfxCombineGear = kCombineGear.address;
  manager->refSfxGotReward = kGotReward.address;
  manager->refSfxChestOpening = kChestOpening.address;
  manager->refSfxMechanicSuccess = kMechanicSuccess.address;
  manager->refSfxMechanicFail = kMechanicFail.address;
  // Comes last, so that it runs with all the fields above filled in.
  manager->OnValidate();
  return root;
}

}  // namespace

void RegisterServiceContent() {
  // The audio builder looks up three of these clips when it runs, so they must be in the catalog
  // before the service is instantiated.
  for (const ClipInfo& clip : kAllClips)
    AssetCatalog::RegisterAudioClip(clip.address, AudioClip{NameOf(clip.address), clip.length});
  AssetCatalog::RegisterPrefab(kPreventClickOverlayAddress, Prefab("PopupPreventClick", BuildPreventClick));
  AssetCatalog::RegisterPrefab(kWaitingConnOverlayAddress, Prefab("PopupWaitingConn", BuildWaitingConn));
  AssetCatalog::RegisterPrefab(kAudioManagerAddress, Prefab("AudioManager", BuildAudioManager));
}

}  // namespace content
