/*
 * Builds the list of challenges to pick from. ChallengeSelect::Init clones one item per table row
 * and tells it whether it is locked and focused; the item then fills itself with its monster
 * frames and name. A click on an open item passes through OnClickEvent to the picker, which closes
 * its popup and raises the id for the lobby.
 */
#include "battle/vs/lobby/challenge_select.h"

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle {

std::string ChallengeName(int32_t challengeId) {
  return GameData::FormatText(engine::Localization::Get(Define::LocaleStringKey::ChallengeTitle),
                              {std::to_string(challengeId)});
}

void ChallengeSelectItem::Init(int32_t id, bool locked, bool focused) {
  challengeId = id;
  // Frames are added under the wrapper and none are removed first, so Init is meant to run once
  // per item.
  for (const auto& monster :
       GameData::LocalDataManager::Instance()->VSBattleManager.GetDF_ChallengeMonster(id).Monsters) {
    engine::Instantiate<GUI::Common::MonsterFrameWithAmount>(prfMonsterFrameWithAmount, MonstersWrp.get())
        ->Init(monster.MonsterId, monster.Level, monster.Count);
  }
  isLock = locked;
  imgLock->gameObject()->SetActive(locked);
  // The lock is enforced by leaving out the listener; the image only shows it.
  if (!locked) {
    GetComponent<engine::Button>()->onClick.AddListener([this] { OnClickEvent.Invoke(challengeId); }, this);
  }
  SetIsFocus(focused);
  textChallengeName->SetText(ChallengeName(id));
}

void ChallengeSelectItem::SetIsFocus(bool value) {
  isFocus = value;
  imgFocus->gameObject()->SetActive(value);
}

void ChallengeSelect::Init(int32_t selectChallengeId) {
  const auto& vs = GameData::LocalDataManager::Instance()->VSBattleManager;
  const auto rows = vs.GetDF_Challenges();
  challengeSelectItems.assign(rows.size(), {});
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t id = rows[i].Id;
    auto* item = engine::Instantiate<ChallengeSelectItem>(prfChallengeSelectItem, scrollRect->content());
    const bool isFocus = id == selectChallengeId;
    if (isFocus) challengeItemActive = item;
    // The last challenge itself is open: with 12 as the last, 12 can be picked and 13 is locked.
    item->Init(id, id > vs.Challenge.LastChallengeId, isFocus);
    item->OnClickEvent.Add([this](int32_t picked) { ClosePopupThenRaise(OnChallengeItemClick, picked); }, this);
    challengeSelectItems[i] = item;
  }
  // The active item is set only when a row matches the selected id, hence the null check before
  // its rect is taken.
  Reveal(selectChallengeId > 1, scrollRect.get(),
         challengeItemActive ? engine::RectOf(challengeItemActive->gameObject()) : nullptr);
}

}  // namespace Palvex::VSBattle
