/*
 * Runs one chest tile from Init to its expiry. Init copies the chest, draws it and starts a
 * routine that rewrites the time label every second from that copy. Expiry reaches CountdownZero
 * either at the end of the routine or on a return of focus. Clicks and countdown both read the
 * copy, so Init must come first.
 */
#include "gamedata/gui/common/chest_item.h"

#include "engine/content/locale.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common {

void ChestItem::Init(const GameData::Data::OwnedChest& chest) {
  ownedChest = chest;
  const auto& row = GameData::LocalDataManager::Instance()->ResourceMng.GetDF_Chest(ownedChest.ChestId);
  RefreshCountdown();
  if (textChestName) textChestName->SetText(engine::Localization::Get(row.Name));
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  // The routine keeps a reference to the countdown, so it gets the member and not the parameter,
  // which need not outlive this call.
  countdownRt = StartCoroutine(TickUntilExpired(
      ownedChest.TimeCountdown, [this] { RefreshCountdown(); },
      [this] {
        // The routine ends here: the expiry has nothing to stop.
        countdownRt = engine::Coroutine();
        CountdownZero();
      }));
  Palvex::Common::ReplaceImage(oloadImg, imgChest.get(), row.Image);
}

void ChestItem::Start() {
  if (!button) return;
  button->onClick.AddListener([tile = engine::Ref<ChestItem>(this)] {
    if (tile) tile->OnClickEvent.Invoke(tile->ownedChest);
  });
}

void ChestItem::OnApplicationFocus(bool focused) {
  if (!focused) return;
  if (ownedChest.TimeCountdown.IsZero()) {
    CountdownZero();
  } else {
    RefreshCountdown();
  }
}

void ChestItem::OnDestroy() { Palvex::Common::ReleaseLoad(oloadImg); }

void ChestItem::RefreshCountdown() { timeCountdown->SetText(ownedChest.TimeCountdown.TimeStrCountdownUntilZero()); }

engine::Routine TickUntilExpired(const GameData::Data::TimeCountdown& countdown, std::function<void()> refresh,
                                 std::function<void()> atZero) {
  while (true) {
    // Zero is read before the wait: with checks on whole seconds, a countdown that runs out at
    // 10.4 s is seen at 11 s and reported at 12 s.
    const bool zero = countdown.IsZero();
    co_await engine::WaitForSecondsRealtime(1);
    if (zero) {
      atZero();
      co_return;
    }
    refresh();
  }
}

void ChestItem::CountdownZero() {
  GameData::LocalDataManager::Instance()->ResourceMng.OwnedChestData->CheckNRemoveOwnedChest(ownedChest.OwnedChestId);
  OnCountdownZero.Invoke(ownedChest);
  // On the focus path the routine is still running; left alone it would raise the event a second
  // time.
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  countdownRt = engine::Coroutine();
}

}  // namespace Palvex::GUI::Common
