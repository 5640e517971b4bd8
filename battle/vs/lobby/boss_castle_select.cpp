/*
 * Builds the list of castles to pick from and reads the player's progress without changing it.
 * BossCastleSelect::Init clones one item per table row, works out whether it is locked, disabled
 * or focused, and hands those flags to the item's own Init. A click travels from the item's button
 * through OnClickEvent to the picker, which closes its popup and passes the id on.
 */
#include "battle/vs/lobby/boss_castle_select.h"

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle {

std::string BossCastleName(int32_t bossCastleId) {
  return GameData::FormatText(engine::Localization::Get(Define::LocaleStringKey::BossCastleTitle),
                              {std::to_string(bossCastleId)});
}

void BossCastleSelectItem::Init(int32_t id, bool locked, bool focused, bool disabled) {
  bossCastleId = id;
  const auto& vs = GameData::LocalDataManager::Instance()->VSBattleManager;
  const auto& boss = vs.GetDF_BossCastleMonster(id).Monsters.at(0);
  monsterFrame->InitUI(boss.MonsterId, boss.Level);
  SetIsLock(locked);
  SetIsDisable(disabled);
  SetIsFocus(focused);
  // Whether the item can be picked is settled here: a later SetIsLock or SetIsDisable changes the
  // flag and the image, but adds or removes no listener.
  if (!locked && !disabled) {
    GetComponent<engine::Button>()->onClick.AddListener([this] { OnClickEvent.Invoke(bossCastleId); }, this);
  }
  textBossCastleName->SetText(BossCastleName(id));
  textTicket->SetText(GameData::FormatText("{0}", {std::to_string(vs.GetDF_BossCastle(id).Tickets)}));
}

void BossCastleSelectItem::SetIsLock(bool value) {
  isLock = value;
  imgLock->gameObject()->SetActive(value);
}

void BossCastleSelectItem::SetIsFocus(bool value) {
  isFocus = value;
  imgFocus->gameObject()->SetActive(value);
}

void BossCastleSelectItem::SetIsDisable(bool value) {
  isDisable = value;
  imgDisable->gameObject()->SetActive(value);
}

void BossCastleSelect::Init(int32_t selectBossCastleId) {
  auto* data = GameData::LocalDataManager::Instance();
  const int32_t last = data->VSBattleManager.BossCastle.Progress.LastBossCastleId;
  const auto rows = data->VSBattleManager.GetDF_BossCastles();
  bossCastleSelectItems.assign(rows.size(), {});
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t id = rows[i].Id;
    auto* item = engine::Instantiate<BossCastleSelectItem>(prfBossCastleSelectItem, scrollView->content());
    const bool isFocus = id == selectBossCastleId;
    if (isFocus) bossCastleItemActive = item;
    const int32_t window = data->SystemConfigMng.GetSystemConfigValueByKey<int32_t>("MaxPassedBossCastlesToReplay");
    // Both limits are strict. With the last castle 20 and a window of 5, castle 14 is disabled (14
    // < 15), 15 to 20 stay open and 21 is locked.
    item->Init(id, id > last, isFocus, id < last - window);
    item->OnClickEvent.Add([this](int32_t picked) { ClosePopupThenRaise(OnBossCastleItemClick, picked); }, this);
    bossCastleSelectItems[i] = item;
  }
  // The active item is set only when a row matches the selected id, hence the null check before
  // its rect is taken.
  Reveal(selectBossCastleId > 1, scrollView.get(),
         bossCastleItemActive ? engine::RectOf(bossCastleItemActive->gameObject()) : nullptr);
}

}  // namespace Palvex::VSBattle
