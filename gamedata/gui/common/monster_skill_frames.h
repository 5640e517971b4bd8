// The monster and skill frames:
//  - MonsterFrame: a monster's avatar and level; MonsterFrameWithAmount adds a count,
//    MonsterFrameWithHP a red HP bar filled to the monster's remaining percent of its HP maximum
//    at that level; MonsterHorizontalScrollView, the chapter popup's strip of enemies, makes one
//    frame per rendered frame;
//  - HPBarUI: a slider with a coloured fill (also the battle screens' HP bars);
//  - SkillFrame: a skill's icon and level, raising its skill id on click (until RemoveButton);
//    SkillFrameForHeroDetail adds the locked, selected and red-dot looks of the skill tab.
// Drawing a frame again releases the load it replaces; the frames release their loads when
// destroyed (SkillFrame also through IReleaseAsset).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace Palvex::GameData::Data {

// One enemy of a chapter as the chapter popup lists it.
struct Monster {
  // Monster table id.
  int32_t Id = 0;
  int32_t Level = 0;
  bool operator==(const Monster&) const = default;
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GUI::Common {

class MonsterFrame : public engine::Component {
 public:
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Image> imageMonsterAvatar;

  int32_t MonsterId() const { return monsterId; }
  int32_t Level() const { return level; }
  // Stores the level and writes it in plain digits.
  void SetLevel(int32_t value);
  // Stores the monster, writes the level and loads the monster row's picture into the avatar.
  void InitUI(int32_t monsterId, int32_t level);

  void OnDestroy() override;

 private:
  Palvex::Common::Helper::SpriteHandle oload;
  int32_t monsterId = 0;
  int32_t level = 0;
};

class HPBarUI : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Image> fill;

  // The slider's maximum becomes `maxHP`, its value `currentHP`; the fill takes the colour.
  void Init(float maxHP, float currentHP, engine::Color color);
  void ChangeValue(float curentVal);
};

class MonsterFrameWithAmount : public engine::Component {
 public:
  engine::Ref<MonsterFrame> monsterFrame;
  engine::Ref<engine::Text> textAmount;

  void Init(int32_t monsterId, int32_t level, int32_t amount);
};

class MonsterFrameWithHP : public engine::Component {
 public:
  engine::Ref<MonsterFrame> monsterFrame;
  engine::Ref<HPBarUI> hPBarUI;

  // The bar's maximum is the monster's HP at the level (0 without an HP attribute), its value
  // currentPercentHP / 100 of it, in Color.Red.
  void Init(int32_t monsterId, int32_t level, int32_t currentPercentHP);
};

class MonsterHorizontalScrollView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> monsterWrapper;
  engine::Prefab prfMonsterFrame;

  // One frame per monster under monsterWrapper, one per rendered frame. The frames of an earlier
  // fill stay.
  void InitUI(std::vector<GameData::Data::Monster> monsters);

  const std::vector<GameData::Data::Monster>& Monsters() const { return monsters; }
  // The frames made so far (a slot stays empty until its frame is made).
  const std::vector<engine::Ref<MonsterFrame>>& MonsterFrames() const { return monsterFrames; }

 private:
  engine::Routine InitUIRt();

  std::vector<GameData::Data::Monster> monsters;
  std::vector<engine::Ref<MonsterFrame>> monsterFrames;
};

class SkillFrame : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::Image> imageSkill;
  engine::Ref<engine::GameObject> gojLevel;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Button> button;

  // Raised on click with the skill id.
  engine::Event<int32_t> OnSkillFrameClickEvt;
  // The owned skill's id, when given.
  int32_t UnlockedSkillId = 0;
  // Skill table id.
  int32_t SkillId = 0;

  int32_t Level() const { return level; }
  void SetLevel(int32_t value);

  // Stores the skill, writes the level and loads the skill row's icon.
  void Init(int32_t skillId, int32_t level);
  void Init(int32_t unlockedSkillId, int32_t skillId, int32_t level);
  // Destroys the button: the frame no longer reacts to clicks.
  void RemoveButton();
  void ReleaseAsset() override;

  void Start() override;
  void OnDestroy() override { ReleaseAsset(); }

 private:
  Palvex::Common::Helper::SpriteHandle oloadSkill;
  int32_t level = 0;
};

class SkillFrameForHeroDetail : public engine::Component {
 public:
  engine::Ref<engine::Image> imageLock;
  engine::Ref<engine::Image> imageBgFocus;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> DotNoticeUI;
  // Set in the content, or taken from its own object when the frame is made, so the looks can
  // be set in the frame the frame is made.
  engine::Ref<GUI::Common::SkillFrame> SkillFrame;

  bool IsLock() const { return isLock; }
  // True shows the lock and hides the level; false the other way round.
  void SetIsLock(bool value);
  bool IsSelected() const { return isSelected; }
  void SetIsSelected(bool value);

  void Awake() override;

 private:
  bool isLock = false;
  bool isSelected = false;
};

}  // namespace Palvex::GUI::Common
