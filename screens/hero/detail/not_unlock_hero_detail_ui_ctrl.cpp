/*
 * Fills the hero detail panel for a hero not yet owned and runs the unlock request. The
 * constructor binds the notice, and the Init methods each fill one block of the panel.
 * InitUnlockUI settles canUnlock, which OnUnlockClick later reads to choose between a toast and
 * the server call. The object must be held by a shared_ptr before InitUnlockUI runs, since the
 * button reaches it through weak_from_this.
 */
#include "screens/hero/detail/not_unlock_hero_detail_ui_ctrl.h"

#include "api/client/asset_rest_client.h"
#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Common::WholeText;
using GameData::LocalDataManager;

constexpr int32_t kUnlockStep = static_cast<int32_t>(Define::TutorialStep::UnlockNewHero_ClickButtonUnlock);

}  // namespace

NotUnlockHeroDetailPanelUICtrl::NotUnlockHeroDetailPanelUICtrl(HeroDetailPanel* panel,
                                                               std::shared_ptr<Observer::ObserverManager>)
    : heroDetailPanel(panel) {
  if (!panel) throw engine::ArgumentNullException("heroDetailPanel");
  panel->noticeUnlockHero->SetNoticeCtrl(std::make_shared<Common::Notice::HeroUnlockNotice>(panel->HeroId));
  panel->noticeUnlockHero->CheckNotice();
}

void NotUnlockHeroDetailPanelUICtrl::InitBasicInfo() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  const auto& heroes = LocalDataManager::Instance()->HeroMng;
  const auto& row = heroes.GetDF_Hero(panel->HeroId);
  const auto& quality = heroes.GetDF_HeroQuality(row.Quality);
  panel->textHeroName->SetText(engine::Localization::Get(row.Name));
  // Level and star are fixed at 1 because there is no owned record to read them from; only the
  // maximums come from the quality row.
  panel->textLevel->SetText("1");
  panel->textMaxLevel->SetText(WholeText(quality.MaxLevel));
  panel->stars->SetTotalStar(quality.MaxStar, false);
  panel->stars->SetStar(1);
}

void NotUnlockHeroDetailPanelUICtrl::InitGear() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  panel->gojAllGearAction->SetActive(false);
  for (const auto& slot : panel->gearSlots) slot->Instantiate();
}

void NotUnlockHeroDetailPanelUICtrl::InitUnlockUI() {
  HeroDetailPanel* panel = heroDetailPanel.get();
  panel->gojUnlock->SetActive(true);
  auto& resources = LocalDataManager::Instance()->ResourceMng;
  const int32_t shard = Define::Id(Define::Resource::HeroShard);
  const int32_t gold = Define::Id(Define::Resource::Gold);
  // canUnlock can only turn false here, so one short cost is enough to block the unlock. With
  // costs of 30 shards and 1000 gold and holdings of 30 and 999, the shards pass, as 30 is not
  // below 30, but the gold fails.
  for (const auto& cost : LocalDataManager::Instance()->HeroMng.GetDF_HeroUnlockResource(panel->HeroId).Resources) {
    if (cost.ResourceId == shard) {
      panel->textHeroShardNeedToUnlock->SetText(WholeText(cost.Amount));
      // Shards are counted per subtype, so the cost entry's subtype picks which holding is
      // compared; gold is read under subtype 0.
      if (resources.GetOwnedResource(shard, cost.ResourceSubtypeId).Amount < cost.Amount) canUnlock = false;
      Palvex::Common::ReplaceImage(oloadHeroShard, panel->imageHeroShardNeedToUnlock.get(),
                                   resources.GetDF_HeroShardByHeroId(panel->HeroId).Image);
    } else if (cost.ResourceId == gold) {
      panel->textGoldNeedToUnlock->SetText(WholeText(cost.Amount));
      if (resources.GetOwnedResource(gold, 0).Amount < cost.Amount) canUnlock = false;
    }
  }
  // A weak pointer keeps the button's listener from extending the controller's life; once the
  // controller is gone, a tap does nothing.
  std::weak_ptr<NotUnlockHeroDetailPanelUICtrl> weak = weak_from_this();
  panel->buttonUnlockHero->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnUnlockClick();
  });
  // Comes after the loop because canUnlock is final only once both costs have been compared.
  if (canUnlock && Valid(kUnlockStep)) {
    QueueFocusStep(kUnlockStep, panel->buttonUnlockHero.get(),
                   Instruction{kInstructionWidth, InstructionPlace::RightBot});
  }
}

engine::Async NotUnlockHeroDetailPanelUICtrl::OnUnlockClick() {
  // Keeps the controller alive across the await, since the listener's own lock ends as soon as
  // this coroutine suspends.
  auto self = shared_from_this();
  if (!canUnlock) {
    ShowWarningToast(engine::Localization::Get(kNotEnoughToUnlock));
    co_return;
  }
  engine::Ref<HeroDetailPanel> panel = heroDetailPanel;
  if (!panel) co_return;
  auto client = std::make_shared<RestClient::AssetRestClient>();
  const auto response = co_await client->UnlockHero(panel->HeroId);
  client->Dispose();
  // The panel is tested again because the screen may have closed while the request was running.
  if (response.HttpStatusCode != 200 || !panel) co_return;
  OnUnlockHeroSuccessEvent.Invoke(response.Data.unlocked_hero.unlocked_hero_id, response.Data.unlocked_hero.hero_id);
}

void NotUnlockHeroDetailPanelUICtrl::ReleaseAsset() { Palvex::Common::ReleaseLoad(oloadHeroShard); }

}  // namespace Palvex::GUI::Hero::HeroDetail
