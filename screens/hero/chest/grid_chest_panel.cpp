/*
 * Builds the list of owned chests once and afterwards only shrinks it. Opening a chest in the
 * popup and a countdown running out both end in RemoveGojChestItem followed by
 * CheckShowNotHaveChest, which keeps the tiles and the empty-list object in step. The screen owns
 * the observer list and lends it to the detail and get-key popups, so a change of keys made there
 * reaches the key bar here.
 */
#include "screens/hero/chest/grid_chest_panel.h"

#include <algorithm>
#include <string>

#include "api/client/relative_url.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/system_config_tables.h"
#include "screens/hero/chest/addresses.h"
#include "screens/hero/chest/chest_detail_panel.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Chest {

namespace {

using engine::Localization;

constexpr int32_t kKey = Define::Id(Define::Resource::Key);
constexpr const char* kKeysPlacement = "ChestList";
constexpr const char* kTextOops = "Oops!";
constexpr const char* kTextLevelToUnlock = "Player level must reach {0} to unlock this feature";
constexpr const char* kTextOK = "OK";

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }

}  // namespace

void GridChestPanel::Start() {
  auto& chests = *Data().ResourceMng.OwnedChestData;
  // Expired chests are dropped before the list is read, so none of them gets a tile.
  chests.CheckNRemoveChestsExpired();
  engine::Ref<GridChestPanel> self(this);
  // The loop walks a copy, so a change to the owned chests while tiles are being made cannot
  // disturb it.
  const std::vector<GameData::Data::OwnedChest> owned = chests.ReadOnlyOwnedChests();
  for (const auto& chest : owned) {
    auto* tile = engine::Instantiate<Common::ChestItem>(prfChestItem, gojChestItemWrp->transform());
    tile->Init(chest);
    // Both handlers test the reference first, because a tile's event may arrive after the screen
    // has gone.
    tile->OnClickEvent.Add([self](const GameData::Data::OwnedChest& c) {
      if (self) self->OnChestItemClick(c);
    });
    tile->OnCountdownZero.Add([self](const GameData::Data::OwnedChest& c) {
      if (self) self->OnChestItemCountdownZero(c);
    });
    gridChestItems.emplace_back(tile);
  }
  btnLootFight->onClick.AddListener(
      [self] {
        if (self) self->OnBtnLootFightClick();
      },
      this);
  btnGetKey->onClick.AddListener(
      [self] {
        if (self) self->OnBtnGetKeyClick();
      },
      this);
  // Has to follow the loop, since it judges by the tiles already collected.
  CheckShowNotHaveChest();
  // The bar is given the current key count first and then joins the observers, which tell it only
  // of later changes.
  statsAllUI->Instantiate({Data().ResourceMng.GetOwnedResource(kKey, 0)});
  commonObsMng.AddResourcesChangeObserver(statsAllUI.get());
  Common::AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
  constexpr int32_t kClickOneChest = static_cast<int32_t>(Define::TutorialStep::OpenChest_ClickOneChest);
  // The emptiness test also guards the front() call below, which needs at least one tile.
  if (Hero::Valid(kClickOneChest) && !gridChestItems.empty()) {
    Hero::QueueFocusStep(kClickOneChest, gridChestItems.front()->Button());
  }
}

void GridChestPanel::OnBtnLootFightClick() {
  auto& config = Data().SystemConfigMng;
  if (config.IsUnlockFeature(Define::FeatureUnlock::LootFight)) {
    (void)engine::SceneManager::LoadSceneAsync(Define::Id(Define::SceneEnum::LootFight));
    return;
  }
  const int32_t level = config.GetDF_FeatureUnlock(Define::Id(Define::FeatureUnlock::LootFight)).LevelToUnlock;
  // The alert's only button is the cancel button, relabelled "OK", as the real OK button is
  // hidden. With an unlock level of 12, the English text reads "Player level must reach 12 to
  // unlock this feature".
  Common::Popup::AlertPopupBuilder()
      .SetTitle(Localization::Get(kTextOops))
      .SetInfo(RestClient::FillPlaceholder(Localization::Get(kTextLevelToUnlock), "{0}", level))
      .SetCancelText(Localization::Get(kTextOK))
      .HideBtnOK()
      .Show();
}

engine::Async GridChestPanel::OnBtnGetKeyClick() {
  co_await VSBattle::Lobby::OpenBuyOrWatch(kKey, kKeysPlacement, &commonObsMng);
}

void GridChestPanel::OnChestItemClick(const GameData::Data::OwnedChest& ownedChest) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kChestDetailPanelAddress).Show();
  auto* detail = popup->ContentGO() ? popup->ContentGO()->GetComponent<ChestDetailPanel>() : nullptr;
  // If the popup has no content or the content lacks the panel, it stays open unfilled and no tile
  // is tied to it.
  if (!detail) return;
  detail->Init(ownedChest, &commonObsMng);
  // Subscribing after Init misses nothing, because the event is raised only after a later tap on
  // Open and the server's reply.
  detail->OnChestOpenedEvent.Add([self = engine::Ref<GridChestPanel>(this)](const GameData::Data::OwnedChest& opened) {
    if (!self) return;
    self->RemoveGojChestItem(opened.OwnedChestId);
    self->CheckShowNotHaveChest();
  });
}

void GridChestPanel::OnChestItemCountdownZero(const GameData::Data::OwnedChest& ownedChest) {
  RemoveGojChestItem(ownedChest.OwnedChestId);
  CheckShowNotHaveChest();
}

void GridChestPanel::RemoveGojChestItem(int32_t ownedChestId) {
  // The mutex is not recursive, so nothing called while it is held may come back into this method.
  // Callers refresh the empty-list object after it has been released.
  std::lock_guard<std::mutex> lock(syncLockRemoveGojChestItem);
  const auto tile = std::find_if(gridChestItems.begin(), gridChestItems.end(), [&](const auto& item) {
    // References whose tile is already destroyed are skipped instead of being read.
    return item && item->OwnedChest().OwnedChestId == ownedChestId;
  });
  // A chest can be reported twice, once as opened and once as expired. With tiles 4, 7 and 9, the
  // first call for 7 leaves 4 and 9, and the second ends here.
  if (tile == gridChestItems.end()) return;
  // The object is destroyed before the erase, which invalidates the iterator used to reach it.
  engine::Destroy((*tile)->gameObject());
  gridChestItems.erase(tile);
}

// Must be called after each change to the tile list, since nothing else updates this object.
void GridChestPanel::CheckShowNotHaveChest() { gojNotHaveChest->SetActive(gridChestItems.empty()); }

}  // namespace Palvex::GUI::Chest
