/*
 * Fills the monster and skill widgets from table rows fetched through the data manager singleton.
 * The frames with an amount or an HP bar leave the avatar and level to their inner MonsterFrame
 * and add only their own part. The scroll view makes the same InitUI call for one monster after
 * another in a coroutine. Skill frames take the same route for icon and level, while their click
 * listener, added in Start, outlives later Init calls.
 */
#include "gamedata/gui/common/monster_skill_frames.h"

#include <utility>

#include "engine/core/game_object.h"
#include "foundation/define/color.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::GUI::Common {

namespace {

// The monster attribute that holds the HP maximum (Palvex.Define.MonsterAttribute.HP).
constexpr int32_t kMonsterAttributeHP = 1;

GameData::LocalDataManager& Root() { return *GameData::LocalDataManager::Instance(); }

}  // namespace

void MonsterFrame::SetLevel(int32_t value) {
  level = value;
  textLevel->SetText(WholeText(value));
}

void MonsterFrame::InitUI(int32_t monster, int32_t lvl) {
  monsterId = monster;
  SetLevel(lvl);
  Palvex::Common::ReplaceImage(oload, imageMonsterAvatar.get(), Root().TDBattleManager.GetDF_Monster(monsterId).Image);
}

void MonsterFrame::OnDestroy() { Palvex::Common::ReleaseLoad(oload); }

void HPBarUI::Init(float maxHP, float currentHP, engine::Color color) {
  // The maximum goes in before the value, so a slider that limits its value to its range measures
  // it against the new maximum.
  slider->SetMaxValue(maxHP);
  slider->SetValue(currentHP);
  fill->SetColor(color);
}

void HPBarUI::ChangeValue(float curentVal) { slider->SetValue(curentVal); }

void MonsterFrameWithAmount::Init(int32_t monsterId, int32_t level, int32_t amount) {
  monsterFrame->InitUI(monsterId, level);
  textAmount->SetText(WholeText(amount));
}

void MonsterFrameWithHP::Init(int32_t monsterId, int32_t level, int32_t currentPercentHP) {
  // Stays 0 when no attribute matches, which gives a bar of 0 out of 0. The first HP attribute
  // found wins.
  float maximum = 0;
  for (const auto& attribute : Root().TDBattleManager.GetMonsterAttributesValue(monsterId, level)) {
    if (attribute.MonsterAttributeId == kMonsterAttributeHP) {
      maximum = attribute.Value;
      break;
    }
  }
  monsterFrame->InitUI(monsterId, level);
  // Dividing by 100.0f keeps the fraction; an integer division would turn 25 percent into 0. With
  // a maximum of 800, 25 percent gives 0.25 * 800 = 200.
  hPBarUI->Init(maximum, static_cast<float>(currentPercentHP) / 100.0f * maximum, Palvex::Define::Color::Red);
}

void MonsterHorizontalScrollView::InitUI(std::vector<GameData::Data::Monster> value) {
  monsters = std::move(value);
  StartCoroutine(InitUIRt());
}

engine::Routine MonsterHorizontalScrollView::InitUIRt() {
  // The routine walks its own copy, because another InitUI can replace `monsters` while this one
  // is waiting.
  const std::vector<GameData::Data::Monster> list = monsters;
  monsterFrames.assign(list.size(), engine::Ref<MonsterFrame>());
  for (size_t i = 0; i < list.size(); ++i) {
    co_await engine::WaitForEndOfFrame{};
    auto* frame = engine::Instantiate<MonsterFrame>(prfMonsterFrame, monsterWrapper->transform());
    // A later InitUI may have made monsterFrames shorter during the wait, so the index is checked
    // again. The frame is drawn either way.
    if (i < monsterFrames.size()) monsterFrames[i] = frame;
    frame->InitUI(list[i].Id, list[i].Level);
  }
}

void SkillFrame::SetLevel(int32_t value) {
  level = value;
  textLevel->SetText(WholeText(value));
}

void SkillFrame::Init(int32_t skillId, int32_t lvl) {
  SkillId = skillId;
  SetLevel(lvl);
  Palvex::Common::ReplaceImage(oloadSkill, imageSkill.get(), Root().HeroMng.GetDF_Skill(SkillId).Image);
}

void SkillFrame::Init(int32_t unlockedSkillId, int32_t skillId, int32_t lvl) {
  UnlockedSkillId = unlockedSkillId;
  Init(skillId, lvl);
}

void SkillFrame::Start() {
  if (!button) return;
  // The listener holds a Ref and tests it, so a click after the frame is gone does nothing.
  // SkillId is read at the click, so a redrawn frame reports its current skill.
  button->onClick.AddListener([frame = engine::Ref<SkillFrame>(this)] {
    if (frame) frame->OnSkillFrameClickEvt.Invoke(frame->SkillId);
  });
}

void SkillFrame::RemoveButton() {
  if (button) engine::Destroy(button.get());
}

void SkillFrame::ReleaseAsset() { Palvex::Common::ReleaseLoad(oloadSkill); }

void SkillFrameForHeroDetail::Awake() {
  if (!SkillFrame) SkillFrame = GetComponent<GUI::Common::SkillFrame>();
}

void SkillFrameForHeroDetail::SetIsLock(bool value) {
  isLock = value;
  imageLock->gameObject()->SetActive(value);
  // Reaches through SkillFrame, so the reference must be bound or Awake must have run before this
  // call.
  SkillFrame->gojLevel->SetActive(!value);
}

void SkillFrameForHeroDetail::SetIsSelected(bool value) {
  isSelected = value;
  imageBgFocus->gameObject()->SetActive(value);
}

}  // namespace Palvex::GUI::Common
