/*
 * Runs the unlock celebration as two independent timed sequences: FirstFrame, started by Start,
 * controls the close button, and SetHeroId plays the shard and model stages. They meet in
 * oloadHero3d, which SetHeroId fills and a close tap releases, so SetHeroId has to check after its
 * waits what is still there.
 */
#include "screens/hero/detail/unlock_hero_panel.h"

#include "engine/core/task.h"
#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_model.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

// A wait on real time.
engine::Task<void> WaitRealSeconds(float seconds) { return engine::Delay(seconds * 1000.0); }

}  // namespace

void UnlockHeroPanel::Start() { FirstFrame(); }

engine::Async UnlockHeroPanel::FirstFrame() {
  engine::Ref<UnlockHeroPanel> self(this);
  buttonClose->gameObject()->SetActive(false);
  co_await WaitRealSeconds(kCloseButtonSeconds);
  if (!self) co_return;
  buttonClose->gameObject()->SetActive(true);
  OnBtnCloseShowed.Invoke();
  buttonClose->onClick.AddListener(
      [self] {
        if (self) self->OnCloseClick();
      },
      this);
}

void UnlockHeroPanel::OnCloseClick() {
  // Disabled first so that further taps cannot run the handler again while the popup closes.
  buttonClose->SetInteractable(false);
  engine::tween::Kill(imageHeroShard->transform());
  oloadHero3d.Release();
}

engine::Async UnlockHeroPanel::SetHeroId(int32_t id) {
  engine::Ref<UnlockHeroPanel> self(this);
  heroId = id;
  Audio::AudioManager::Instance()->PlayUnlockHero();
  gojHeroShard->SetActive(true);
  const auto& resources = GameData::LocalDataManager::Instance()->ResourceMng;
  Palvex::Common::ReplaceImage(oloadHeroShard, imageHeroShard.get(), resources.GetDF_HeroShardByHeroId(heroId).Image);
  engine::Transform* shard = imageHeroShard->transform();
  shard->SetLocalRotation(engine::Quaternion::identity());
  // Shakes x and y by 0.5 and leaves z alone, for as long as the wait below, so the shard stage
  // ends with the shake.
  engine::tween::ShakeScale(shard, kShardSeconds, engine::Vector3(0.5f, 0.5f, 0), 10, 90, true);
  co_await WaitRealSeconds(kShardSeconds);
  if (!self) co_return;
  gojHeroShow->SetActive(true);
  gojHeroShard->SetActive(false);
  oloadHero3d = InstantiateHeroModel(heroId);
  engine::GameObject* model = co_await oloadHero3d;
  if (!self) {
    oloadHero3d.Release();
    co_return;
  }
  // The load starts at about 1.1 s and the close button appears at about 1.5 s, so a tap during a
  // slow load can already have released the handle.
  if (oloadHero3d.Status() != engine::AsyncOperationStatus::Succeeded || !model || !oloadHero3d.IsValid()) co_return;
  hero3d = model;
  // Passing false leaves the model hidden once placed; it is shown only after the next wait.
  PlaceHeroModel(model, gojHeroLocation.get(), kHeroModelScale, kHeroModelDepth, false);
  co_await WaitRealSeconds(kModelSeconds);
  // Tests the model as well as the panel, because a close tap during the wait releases the model
  // while the panel may still exist.
  if (self && hero3d) hero3d->SetActive(true);
}

void UnlockHeroPanel::OnDestroy() {
  Palvex::Common::ReleaseLoad(oloadHeroShard);
  oloadHero3d.Release();
}

}  // namespace Palvex::GUI::Hero::HeroDetail
