// The single item widgets on a real screen (item_widgets_fixture.h): star rows, attribute rows,
// monster, skill, hero, gear and resource frames, the gear slot; clicks go through the real ray
// cast, and every frame drawn again keeps one load per picture.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "foundation/common/exceptions.h"
#include "foundation/define/color.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "item_widgets_fixture.h"

namespace gamedata_test {
namespace {

using namespace Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;
using Palvex::GameData::Data::GearAttributeValue;
using Palvex::GameData::Data::HeroAttribute;
using Pair = std::pair<int32_t, int32_t>;

// Places a widget by its centre in screen pixels (the screen canvas's origin is its centre).
void At(engine::Component* widget, engine::Vector2 centre) {
  // The offset is half of a 1920 x 1080 screen: a centre of {200, 540} becomes an anchored
  // position of {-760, 0}.
  engine::RectOf(widget)->SetAnchoredPosition(centre - engine::Vector2{960, 540});
}

// A template because the hero row and the gear row are different classes that both have gojStars.
// It reads whether a slot is switched on, which is separate from whether its star is lit.
template <class TRow>
std::vector<bool> Visible(const TRow* row) {
  std::vector<bool> out;
  for (const auto& slot : row->gojStars) out.push_back(slot->gameObject()->activeSelf());
  return out;
}

using ItemFramesTest = ItemWidgetsTest;

TEST_F(ItemFramesTest, StarRowsShowTheirSlotsAtTheEndOfTheRenderedFrame) {
  // The hero row has 7 slots of 40 units; the gear row 3 of 30.
  auto* hero = Make<StarsUI>(addr::kStarsUIAddress);
  auto* group = hero->GetComponent<engine::CanvasGroup>();
  // The total decides how many slots are shown and SetStar how many of those are lit: 3 and 2 here
  // give three visible slots with the third unlit.
  hero->SetTotalStar(3, true);
  hero->SetStar(2);
  EXPECT_EQ(group->alpha(), 0.0f);  // invisible until laid out
  harness_.Frame();
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(Visible(hero), (std::vector<bool>{true, true, true, false, false, false, false}));
  std::vector<bool> lit;
  for (const auto& slot : hero->gojStars) lit.push_back(slot->IsActive());
  EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_EQ(engine::RectOf(hero)->rect().width, 120.0f);  // 3 x 40

  // Written with try and catch instead of EXPECT_THROW because the message is checked too. A
  // refused total must leave the previous one, 3, in place.
  try {
    hero->SetTotalStar(8, true);
    ADD_FAILURE() << "8 stars of 7 slots were accepted";
  } catch (const engine::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot set total star = 8 > 7");
  }
  EXPECT_EQ(hero->TotalStar(), 3);

  auto* gear = Make<StarsUI2>(addr::kStarsUI2Address);
  struct Case {
    int32_t stars;
    std::vector<bool> visible;
    float width;
  };
  // The gear row has no unlit slots: SetStar alone sets how many are visible, at 30 units each, so
  // 2 stars give 60. Each call makes the row invisible again until the next frame has laid it out,
  // also with 0 stars.
  for (const Case& c : {Case{0, {false, false, false}, 0}, Case{2, {true, true, false}, 60}, Case{3, {true, true, true}, 90}}) {
    gear->SetStar(c.stars);
    EXPECT_EQ(gear->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    harness_.Frame();
    EXPECT_EQ(Visible(gear), c.visible) << c.stars;
    EXPECT_EQ(engine::RectOf(gear)->rect().width, c.width) << c.stars;
  }
}

TEST_F(ItemFramesTest, AttributeRowsWriteTheirValuesWithADecimalPoint) {
  // Where a locale with a decimal comma is installed, the values still use ".".
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Where the locale is not installed setlocale returns null and changes nothing, so the test
  // still runs, under the locale already in force.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const engine::Prefab heroRow = engine::AssetCatalog::FindPrefab(addr::kHeroAttributeUIAddress);
  const engine::Prefab gearRow = engine::AssetCatalog::FindPrefab(addr::kGearAttributeUIAddress);
  struct HeroCase {
    HeroAttribute data;
    const char* name;
    const char* value;
    bool shown;
    const char* icon;
  };
  std::vector<std::pair<AttributeUI2*, HeroCase>> heroRows;
  // The ATK Speed row gets its name and value like the others but is switched off and has no icon.
  for (const HeroCase& c : {HeroCase{{1, 12.5f}, "HP", "12.5", true, "Attribute_1.png"},
                            HeroCase{{2, 0.7f}, "ATK Speed", "0.7", false, ""},
                            HeroCase{{3, 1850}, "ATK", "1850", true, "Attribute_3.png"}}) {
    // The instantiator returns a more general type; the cast checks that the prefab really carries
    // the row class whose labels are read below.
    auto* row = dynamic_cast<AttributeUI2*>(
        Attribute::Instantiate::HeroAttributeInstantiate().Instantiate(heroRow, c.data, screen->transform()));
    ASSERT_NE(row, nullptr);
    // Rows are kept beside their cases so that one Settle can finish all the picture loads before
    // anything is compared.
    heroRows.emplace_back(row, c);
  }
  struct GearCase {
    GearAttributeValue data;
    const char* name;
    const char* value;
    bool locked;
    const char* unlockAt;
  };
  std::vector<std::pair<AttributeUI3*, GearCase>> gearRows;
  // The flag decides the look: true gives a plain row, false a grey value and an unlock label
  // named after the quality, here 4, Epic. Attribute 8 is a percentage, so its value ends in "%".
  for (const GearCase& c : {GearCase{{3, 10, true, 1}, "ATK title", "+ 10", false, ""},
                            GearCase{{8, 2.35f, false, 4}, "ATK % title", "+ 2.35%", true, "Unlock at Epic"}}) {
    auto* row = dynamic_cast<AttributeUI3*>(
        Attribute::Instantiate::GearAttributeInstantiate().Instantiate(gearRow, c.data, screen->transform()));
    ASSERT_NE(row, nullptr);
    gearRows.emplace_back(row, c);
  }
  // Restores the locale from a copy of its name, since a later setlocale call may overwrite the
  // string that the first one returned. The rows have been instantiated by now, while the other
  // locale was in force.
  std::setlocale(LC_ALL, previous.c_str());
  Settle();
  for (const auto& [row, c] : heroRows) {
    EXPECT_EQ(row->TextName->text(), c.name);
    EXPECT_EQ(row->TextValue->text(), c.value);
    EXPECT_EQ(row->gameObject()->activeSelf(), c.shown) << c.name;
    EXPECT_EQ(Picture(row->imageIcon.get()), c.icon) << c.name;
  }
  for (const auto& [row, c] : gearRows) {
    EXPECT_EQ(row->TextName->text(), c.name);
    EXPECT_EQ(row->TextValue->text(), c.value);
    EXPECT_EQ(Shown(row->textUnlockAt.get()), c.locked) << c.name;
    EXPECT_EQ(row->textUnlockAt->text(), c.unlockAt);
    // Comparing the two booleans tests both directions: a locked row is grey and an unlocked one
    // is not.
    EXPECT_EQ(row->TextValue->color() == engine::Color(Palvex::Define::Color::Gray), c.locked) << c.name;
  }

  // An empty value hides the value label; the bonus text shows only gains.
  auto* bonus = Make<AttributeUI4>(addr::kHeroAttributeBonusUIAddress);
  bonus->SetAttrValue("");
  EXPECT_FALSE(Shown(bonus->TextValue.get()));
  // The order matters: 0 follows 0.25, so an empty text shows that the earlier "+0.25" was cleared
  // and not merely left unwritten.
  for (const auto& [value, text] : std::vector<std::pair<float, std::string>>{{5, "+5"}, {0.25f, "+0.25"}, {0, ""}, {-3, ""}}) {
    bonus->SetAdditionValue(value);
    EXPECT_EQ(bonus->textAdditionValue->text(), text) << value;
  }
}

TEST_F(ItemFramesTest, MonsterFramesShowTheLevelAndTheShareOfHPLeft) {
  struct Case {
    int32_t monster, level, percent;
    float maxHP, value;
    const char* avatar;
  };
  // Slime's HP is 1000 x level: 5000 at level 5, of which 37 % is 1850. Golem has no HP attribute.
  const std::vector<Case> cases = {{1, 5, 37, 5000, 1850, "Monster_1.png"}, {1, 5, 100, 5000, 5000, "Monster_1.png"},
                                   {1, 5, 0, 5000, 0, "Monster_1.png"}, {2, 3, 50, 0, 0, "Monster_2.png"}};
  std::vector<MonsterFrameWithHP*> frames;
  for (const Case& c : cases) {
    frames.push_back(Make<MonsterFrameWithHP>(addr::kMonsterFrameWithHPAddress));
    frames.back()->Init(c.monster, c.level, c.percent);
  }
  // The amount variant wraps an ordinary monster frame: 2 and 4 go to the monster and its level,
  // 12 to its own label.
  auto* counted = Make<MonsterFrameWithAmount>(addr::kMonsterFrameWithAmountAddress);
  counted->Init(2, 4, 12);
  Settle();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const HPBarUI* bar = frames[i]->hPBarUI.get();
    // The bar takes the monster's full HP as its range and the share as its value: 5000 x 37 / 100
    // = 1850. A monster without the HP attribute gets an empty range of 0 and value 0, whatever
    // its percentage.
    EXPECT_EQ(bar->slider->maxValue(), c.maxHP) << i;
    EXPECT_EQ(bar->slider->value(), c.value) << i;
    EXPECT_EQ(bar->fill->color(), engine::Color(Palvex::Define::Color::Red));
    EXPECT_EQ(frames[i]->monsterFrame->textLevel->text(), std::to_string(c.level));
    EXPECT_EQ(Picture(frames[i]->monsterFrame->imageMonsterAvatar.get()), c.avatar);
  }
  EXPECT_EQ(counted->textAmount->text(), "12");
  EXPECT_EQ(counted->monsterFrame->textLevel->text(), "4");
  // An unknown monster id raises straight from InitUI, with no need to run a frame.
  EXPECT_THROW(counted->monsterFrame->InitUI(99, 1), Palvex::GUI::Common::Exceptions::NotHaveMonsterException);
}

TEST_F(ItemFramesTest, TheMonsterStripMakesOneFramePerRenderedFrame) {
  auto* strip = Make<MonsterHorizontalScrollView>(addr::kMonsterHorizontalScrollViewAddress);
  strip->InitUI({{1, 3}, {2, 4}, {1, 9}});
  // Counts the entries that are set, so a place in the list that is still empty does not pass for
  // a finished frame.
  auto made = [strip] {
    size_t n = 0;
    for (const auto& f : strip->MonsterFrames()) n += f ? 1 : 0;
    return n;
  };
  // The five counts are the one before any frame has run and those after the four frames: nothing
  // is made inside InitUI itself, and nothing more once the three monsters are there.
  EXPECT_EQ(CountPerFrame(made, 4), (std::vector<size_t>{0, 1, 2, 3, 3}));
  // Monster 1 is in the list twice, so level 9 is what identifies the third frame and shows that
  // the given order was kept.
  EXPECT_EQ(strip->MonsterFrames()[2]->Level(), 9);
  EXPECT_EQ(strip->MonsterFrames()[1]->MonsterId(), 2);
}

TEST_F(ItemFramesTest, ASkillFrameReportsItsSkillUntilItsButtonIsRemoved) {
  auto* skill = Make<SkillFrame>(addr::kSkillFrameAddress);
  std::vector<int32_t> clicks;
  skill->OnSkillFrameClickEvt.Add([&](int32_t id) { clicks.push_back(id); });
  skill->Init(1, 4);
  Settle();
  EXPECT_EQ(skill->textLevel->text(), "4");
  EXPECT_EQ(Picture(skill->imageSkill.get()), "Skill_1.png");
  Tap(skill);
  // This form takes the unlocked-skill id first: 7 is stored, while 2 is the skill and 3 its
  // level. The next click must report 2, not 7.
  skill->Init(7, 2, 3);
  EXPECT_EQ(skill->UnlockedSkillId, 7);
  Tap(skill);
  skill->RemoveButton();
  harness_.Frame();
  Tap(skill);
  // Two entries for three taps: the second Init did not wire the button again, which would have
  // reported 2 twice, and the tap after RemoveButton reported nothing.
  EXPECT_EQ(clicks, (std::vector<int32_t>{1, 2}));

  auto* detail = Make<SkillFrameForHeroDetail>(addr::kSkillFrameForHeroDetailAddress);
  harness_.Frame();
  detail->SkillFrame->SetLevel(5);
  // The lock and the level label exclude each other: locking hides the level set just before,
  // unlocking brings it back.
  detail->SetIsLock(true);
  EXPECT_TRUE(Shown(detail->imageLock.get()));
  EXPECT_FALSE(detail->SkillFrame->gojLevel->activeSelf());
  detail->SetIsLock(false);
  EXPECT_FALSE(Shown(detail->imageLock.get()));
  EXPECT_TRUE(detail->SkillFrame->gojLevel->activeSelf());
  detail->SetIsSelected(true);
  EXPECT_TRUE(Shown(detail->imageBgFocus.get()));

  // The lock can be set in the frame the frame is made, before its first frame.
  auto* fresh = Make<SkillFrameForHeroDetail>(addr::kSkillFrameForHeroDetailAddress);
  // No frame is run between making and locking, unlike the case above, so SetIsLock must not
  // depend on anything the widget does in its first frame.
  fresh->SetIsLock(true);
  EXPECT_TRUE(Shown(fresh->imageLock.get()));
  EXPECT_FALSE(fresh->SkillFrame->gojLevel->activeSelf());
}

TEST_F(ItemFramesTest, HeroFramesDrawTheirHeroAndReportClicksInTheirOrder) {
  std::vector<Pair> small, large, circle, list;
  auto* s = Make<HeroFrameSmall>(addr::kHeroFrameSmallAddress);
  s->OnClickEvent.Add([&](int32_t a, int32_t b) { small.emplace_back(a, b); });
  // The arguments are hero, level, star and unlocked-hero id, so the click is expected to report 2
  // and 21.
  s->Init(2, 10, 3, 21);
  // The four frames stand 400 pixels apart on one line so that a tap's ray meets the intended
  // frame and not a neighbour.
  At(s, {200, 540});
  auto* l = Make<HeroFrameLarge>(addr::kHeroFrameLargeAddress);
  l->OnClickEvent.Add([&](int32_t a, int32_t b) { large.emplace_back(a, b); });
  l->Init(3, 7, 2, 31);
  At(l, {600, 540});
  auto* c = Make<HeroFrameCircleUI>(addr::kHeroFrameCircleUIAddress);
  c->OnClickEvent.Add([&](int32_t a, int32_t b) { circle.emplace_back(a, b); });
  c->Init(4, 9, 1, 41);
  At(c, {1000, 540});
  // A hero the player does not own, as the hero list draws it.
  auto* tile = Make<HeroFrameForHeroList>(addr::kHeroFrameForHeroListAddress);
  tile->OnClickEvent.Add([&](int32_t a, int32_t b) { list.emplace_back(a, b); });
  tile->Init(5, 1, 1, false, 0);
  At(tile, {1400, 540});
  Settle();

  EXPECT_EQ(s->textLevel->text(), "10");
  EXPECT_EQ(s->textStar->text(), "3");
  EXPECT_EQ(Picture(s->imageHero.get()), "Hero_2.png");
  EXPECT_EQ(Picture(s->imageCatIcon.get()), "Category_2.png");
  EXPECT_EQ(Picture(s->imageFrameBg.get()), "HeroQuality_3.png");
  EXPECT_EQ(l->textName->text(), "Brine");
  // Hero 3 is at star 2, but the row's total comes from the quality: qualities 1, 2 and 3 allow 5,
  // 6 and 7 stars.
  EXPECT_EQ(l->stars->TotalStar(), 6);  // quality 2
  EXPECT_EQ(Picture(c->imageHero.get()), "Hero_4.png");
  EXPECT_EQ(c->textLevel->text(), "9");
  // The tile of a hero not owned: the lock, level 1, one lit star of the legendary 7.
  EXPECT_TRUE(Shown(tile->imageLockOverlay.get()));
  EXPECT_EQ(tile->HeroFrameLarge->textLevel->text(), "1");
  std::vector<bool> lit;
  // A slot counts as lit here when it is both switched on and active, so a lit star in a hidden
  // slot would not pass.
  for (const auto& slot : tile->HeroFrameLarge->stars->gojStars) lit.push_back(slot->gameObject()->activeSelf() && slot->IsActive());
  EXPECT_EQ(lit, (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_EQ(tile->HeroFrameLarge->stars->TotalStar(), 7);

  for (engine::Component* frame : std::vector<engine::Component*>{s, l, c, tile}) Tap(frame);
  EXPECT_EQ(small, (std::vector<Pair>{{2, 21}}));
  EXPECT_EQ(large, (std::vector<Pair>{{3, 31}}));
  EXPECT_EQ(circle, (std::vector<Pair>{{4, 41}}));
  // The list tile reports the other way round, unlocked-hero id first and hero id second. For a
  // hero not owned the first is 0, so a handler written for the other frames would read the wrong
  // id here.
  EXPECT_EQ(list, (std::vector<Pair>{{0, 5}}));

  // A recycled small frame reports its new ids before it is redrawn; drawn again it is wired once;
  // switched off it reports nothing.
  s->SetData(1, 2, 1, 11);
  // SetData alone is enough for the click to carry the new ids {1, 11}, although the pictures
  // still show hero 2.
  Tap(s);
  s->Init(1, 2, 1, 11);
  Tap(s);
  s->DisableButton();
  Tap(s);
  // Four taps after the new data would be wrong to expect: of the three made since SetData, the
  // last follows DisableButton and adds nothing. The tap after Init adds one entry, not two, so
  // drawing again does not wire the button twice.
  EXPECT_EQ(small, (std::vector<Pair>{{2, 21}, {1, 11}, {1, 11}}));
}

TEST_F(ItemFramesTest, ACircularFrameWithoutLabelOrButtonDrawsTheRestAndTakesNoClick) {
  // Built by hand instead of from the prefab, so that the two images below are the only parts
  // bound; the label and the button stay null and Init has to pass over them.
  engine::GameObject* g = engine::CreateUIObject("Avatar", screen->transform());
  engine::RectOf(g)->SetSizeDelta({120, 120});
  auto* frame = g->AddComponent<HeroFrameCircleUI>();
  frame->imageFrameBg = engine::CreateUIObjectWith<engine::Image>("Bg", g->transform());
  frame->imageHero = engine::CreateUIObjectWith<engine::Image>("Hero", g->transform());
  int clicks = 0;
  frame->OnClickEvent.Add([&](int32_t, int32_t) { ++clicks; });
  frame->Init(1, 3, 1, 7);
  Settle();
  EXPECT_EQ(Picture(frame->imageHero.get()), "Hero_1.png");
  EXPECT_EQ(Picture(frame->imageFrameBg.get()), "HeroQuality_1.png");
  Tap(frame);
  // A handler is attached and the frame is tapped, so 0 means that a frame without a button has no
  // other way to report a click.
  EXPECT_EQ(clicks, 0);
  // Reload replaces the hero of a frame already drawn, ids included, and must cope with the same
  // missing parts as Init.
  frame->Reload(2, 5, 2, 8);
  Settle();
  EXPECT_EQ(Picture(frame->imageHero.get()), "Hero_2.png");
  EXPECT_EQ(frame->UnlockedHeroId, 8);
}

TEST_F(ItemFramesTest, GearAndResourceFramesShowTheirGoodsAndReportTheirIds) {
  struct GearCase {
    int32_t gearId, level, quality, ownedGearId;
    int stars;
    int32_t gearType;
    const char* quality_picture;
  };
  // Sword is Gold (3 stars), plate Bronze (1), boots Silver (2).
  const std::vector<GearCase> gears = {{1, 12, 4, 17, 3, 1, "GearQuality_4.png"}, {2, 1, 1, 0, 1, 2, "GearQuality_1.png"},
                                       {3, 5, 2, 18, 2, 3, "GearQuality_2.png"}};
  std::vector<GearFrame*> frames;
  std::vector<Pair> clicks;
  for (size_t i = 0; i < gears.size(); ++i) {
    frames.push_back(Make<GearFrame>(addr::kGearFrameAddress));
    frames.back()->InitUI(gears[i].gearId, gears[i].level, gears[i].quality, gears[i].ownedGearId);
    // Gears and resources share one list, so their order of tapping is checked too. A gear reports
    // its owned id and then its gear id, a resource its id and then its sub-kind.
    frames.back()->OnClickEvent.Add([&](int32_t a, int32_t b) { clicks.emplace_back(a, b); });
    // Gears stand at x 300, 600 and 900 on the line y 800, and the resources at the same x on y
    // 300, so no two frames overlap under a tap.
    At(frames.back(), {300 + 300 * static_cast<float>(i), 800});
  }
  struct ResourceCase {
    int32_t id, subtype, amount;
    bool amountShown;
    const char* picture;
  };
  // Sub-kind 0 of the hero shards has a general picture, while sub-kind 1 has its own. An amount
  // of 0 is still shown; -1 hides the amount.
  const std::vector<ResourceCase> resources = {{2, 0, 250, true, "Gold.png"}, {9, 0, 0, true, "HeroShard_NoSpecify.png"},
                                               {9, 1, -1, false, "Shard_1.png"}};
  std::vector<ResourceFrame*> goods;
  for (size_t i = 0; i < resources.size(); ++i) {
    goods.push_back(Make<ResourceFrame>(addr::kResourceFrameAddress));
    goods.back()->InitUI(resources[i].id, resources[i].subtype, resources[i].amount);
    goods.back()->OnClickEvent.Add([&](int32_t a, int32_t b) { clicks.emplace_back(a, b); });
    At(goods.back(), {300 + 300 * static_cast<float>(i), 300});
  }
  Settle();
  for (size_t i = 0; i < gears.size(); ++i) {
    // The stars are not passed to InitUI; they follow from the gear id, so counting the visible
    // slots checks the lookup as well as the drawing.
    int stars = 0;
    for (const auto& slot : frames[i]->starsUI2->gojStars) stars += slot->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(stars, gears[i].stars) << gears[i].gearId;
    EXPECT_EQ(frames[i]->GearTypeId, gears[i].gearType);
    EXPECT_EQ(frames[i]->textLevel->text(), std::to_string(gears[i].level));
    EXPECT_EQ(Picture(frames[i]->imageGear.get()), "Gear_" + std::to_string(gears[i].gearId) + ".png");
    EXPECT_EQ(Picture(frames[i]->imageBg.get()), gears[i].quality_picture);
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    EXPECT_EQ(goods[i]->amountWrp->activeSelf(), resources[i].amountShown) << i;
    // The label is written even when its wrapper is hidden: the third resource holds "-1" out of
    // sight.
    EXPECT_EQ(goods[i]->textAmount->text(), std::to_string(resources[i].amount));
    EXPECT_EQ(Picture(goods[i]->imageResource.get()), resources[i].picture);
  }
  for (auto* f : frames) Tap(f);
  for (auto* g : goods) Tap(g);
  // A gear that is not owned, the plate here, reports 0 as its owned id, followed by its gear id
  // 2.
  EXPECT_EQ(clicks, (std::vector<Pair>{{17, 1}, {0, 2}, {18, 3}, {2, 0}, {9, 0}, {9, 1}}));
}

TEST_F(ItemFramesTest, TheCombinationLooksNeverShowBothMarks) {
  // SetHeroWorn(31) below is given just this unlocked-hero id; hero 3 and level 12 for the small
  // portrait come from the hero unlocked here.
  Unlock({{31, 3, 12, 2}});
  auto* gear = Make<GearFrameForCombine>(addr::kGearFrameForCombineAddress);
  // Before any setter is called, the worn hero and both marks are hidden, and no frame has been
  // run to make them so.
  EXPECT_FALSE(Shown(gear->heroFrameCircleUI.get()));
  EXPECT_FALSE(Shown(gear->imageMainMark.get()));
  EXPECT_FALSE(Shown(gear->imageSubMark.get()));
  gear->SetIsSubMark(true);
  // Setting the main mark takes the sub mark away, both on screen and in IsSubMark, without a
  // separate call to clear it.
  gear->SetIsMainMark(true);
  EXPECT_TRUE(Shown(gear->imageMainMark.get()));
  EXPECT_FALSE(Shown(gear->imageSubMark.get()));
  EXPECT_FALSE(gear->IsSubMark());
  gear->SetHeroWorn(31);
  Settle();
  EXPECT_TRUE(Shown(gear->heroFrameCircleUI.get()));
  EXPECT_EQ(Picture(gear->heroFrameCircleUI->imageHero.get()), "Hero_3.png");
  EXPECT_EQ(gear->heroFrameCircleUI->textLevel->text(), "12");

  auto* gem = Make<ResourceFrameForCombine>(addr::kResourceFrameForCombineAddress);
  gem->SetIsDisable(true);
  // The disable overlay does not stay up after SetIsDisable(true) alone: SetIsCheck(false) leaves
  // it hidden, and SetIsCheck(true) shows it together with the mark.
  gem->SetIsCheck(false);
  EXPECT_FALSE(Shown(gem->imageDisableOverlay.get()));
  gem->SetIsCheck(true);
  EXPECT_TRUE(Shown(gem->imageDisableOverlay.get()));
  EXPECT_TRUE(Shown(gem->imageMark.get()));
}

TEST_F(ItemFramesTest, AGearSlotHoldsAFrameOrTheGreyGearTypeAndReportsTheSlot) {
  auto* slot = Make<GearSlot>(addr::kGearSlotAddress);
  slot->Slot = 2;
  std::vector<std::vector<int32_t>> clicks;
  slot->OnClickEvent.Add([&](int32_t a, int32_t b, int32_t s) { clicks.push_back({a, b, s}); });
  slot->GearId = 2;
  slot->OwnedGearId = 40;
  slot->GearLevel = 3;
  slot->GearQuality = 2;
  // Instantiate draws from the fields as they stand, so they must be set first; changing one later
  // shows only after another call.
  slot->Instantiate();
  Settle();
  ASSERT_NE(slot->GearFrame(), nullptr);
  // The slot holds one child at a time: a gear frame here and no empty slot, and the reverse once
  // GearId is 0.
  EXPECT_EQ(slot->GearEmptySlot(), nullptr);
  // The tap goes to the slot, not to the frame within it; the slot's own event adds the slot
  // number as a third value.
  Tap(slot);

  // A gear id of 0 means an empty slot. The owned id, level and quality are left at their old
  // values on purpose, to see that they do not leak into the empty slot's click.
  slot->GearId = 0;
  slot->Instantiate();
  GearEmptySlot* empty = slot->GearEmptySlot();
  ASSERT_NE(empty, nullptr);
  // Invisible until the gear type's picture has arrived, then grey.
  EXPECT_EQ(empty->imageGearType->color().a, 0.0f);
  Settle();
  EXPECT_EQ(slot->GearFrame(), nullptr);
  // Looks through the whole scene, not just the slot's pointer, so a gear frame that was dropped
  // but not destroyed would be found.
  EXPECT_EQ(engine::FindObjectsOfType<GearFrame>().size(), 0u);
  EXPECT_EQ(Picture(empty->imageGearType.get()), "GearType_2.png");
  harness_.Advance(0.5);  // the fade-in
  EXPECT_EQ(empty->imageGearType->color(), engine::Color(Palvex::Define::Color::Gray));
  Tap(slot);
  EXPECT_EQ(slot->GearType(), 2);
  // The first click gives owned gear 40, gear 2, slot 2. The second gives 0 as the owned id
  // although the field still held 40, and keeps the slot number.
  EXPECT_EQ(clicks, (std::vector<std::vector<int32_t>>{{40, 2, 2}, {0, 0, 2}}));
}

// Drawing a frame again gives back the loads it replaces; releasing (or destroying) it gives back
// the rest.
TEST_F(ItemFramesTest, AFrameDrawnAgainKeepsOneLoadPerPictureAndReleasesThemAll) {
  // The bag case below has its gear worn by unlocked hero 31, so that hero must exist before the
  // worn portrait is drawn.
  Unlock({{31, 3, 12, 2}});
  struct Case {
    const char* name;
    int loads;  // pictures of one drawing
    std::function<engine::Component*()> draw;
    std::function<void(engine::Component*)> redraw;
    std::function<void(engine::Component*)> release;  // null: destroyed
  };
  // An empty std::function tests false, so the loop skips the release step for these cases and
  // their handles must come back through destruction alone.
  auto destroy = std::function<void(engine::Component*)>();
  const std::vector<Case> cases = {
      {"MonsterFrame", 1, [&] { auto* f = Make<MonsterFrame>(addr::kMonsterFrameAddress); f->InitUI(1, 2); return f; },
       [](engine::Component* f) { static_cast<MonsterFrame*>(f)->InitUI(2, 3); }, destroy},
      {"SkillFrame", 1, [&] { auto* f = Make<SkillFrame>(addr::kSkillFrameAddress); f->Init(1, 2); return f; },
       [](engine::Component* f) { static_cast<SkillFrame*>(f)->Init(2, 3); },
       [](engine::Component* f) { static_cast<SkillFrame*>(f)->ReleaseAsset(); }},
      {"HeroFrameSmall.Init", 3,
       [&] { auto* f = Make<HeroFrameSmall>(addr::kHeroFrameSmallAddress); f->Init(1, 1, 1, 0); return f; },
       [](engine::Component* f) { static_cast<HeroFrameSmall*>(f)->Init(2, 1, 1, 0); },
       [](engine::Component* f) { static_cast<HeroFrameSmall*>(f)->ReleaseAsset(); }},
      {"HeroFrameSmall.InitImg", 3,
       [&] { auto* f = Make<HeroFrameSmall>(addr::kHeroFrameSmallAddress); f->Init(1, 1, 1, 0); return f; },
       [](engine::Component* f) {
         // Covers the other way of redrawing: the new ids are stored by SetData and InitImg then
         // replaces the three pictures, without a full Init.
         auto* s = static_cast<HeroFrameSmall*>(f);
         s->SetData(3, 1, 1, 0);
         s->InitImg();
       },
       destroy},
      {"HeroFrameLarge", 3,
       [&] { auto* f = Make<HeroFrameLarge>(addr::kHeroFrameLargeAddress); f->Init(1, 1, 1, 0); return f; },
       [](engine::Component* f) { static_cast<HeroFrameLarge*>(f)->Init(2, 1, 1, 0); }, destroy},
      {"HeroFrameCircleUI", 2,
       [&] { auto* f = Make<HeroFrameCircleUI>(addr::kHeroFrameCircleUIAddress); f->Init(1, 1, 1, 0); return f; },
       [](engine::Component* f) { static_cast<HeroFrameCircleUI*>(f)->Init(2, 1, 1, 0); },
       [](engine::Component* f) { static_cast<HeroFrameCircleUI*>(f)->ReleaseAsset(); }},
      {"GearFrame", 2, [&] { auto* f = Make<GearFrame>(addr::kGearFrameAddress); f->InitUI(1, 1, 1, 0); return f; },
       [](engine::Component* f) { static_cast<GearFrame*>(f)->InitUI(2, 1, 3, 0); },
       [](engine::Component* f) { static_cast<GearFrame*>(f)->ReleaseAsset(); }},
      {"GearFrameForBag", 4,
       [&] {
         // The four loads are two for the gear frame, its gear and quality pictures, and two for
         // the circular portrait of the hero wearing it.
         auto* g = Make<GearFrame>(addr::kGearFrameForBagAddress);
         g->InitUI(1, 1, 1, 0);
         // The bag look is a second component on the gear frame's own object. Its redraw sets the
         // same hero again, so even an unchanged portrait must not add a load.
         g->GetComponent<GearFrameForBag>()->SetHeroWorn(31);
         return g;
       },
       [](engine::Component* g) { g->GetComponent<GearFrameForBag>()->SetHeroWorn(31); }, destroy},
      {"ResourceFrame", 1,
       [&] { auto* f = Make<ResourceFrame>(addr::kResourceFrameAddress); f->InitUI(2, 0, 5); return f; },
       [](engine::Component* f) { static_cast<ResourceFrame*>(f)->InitUI(9, 1, 5); },
       [](engine::Component* f) { static_cast<ResourceFrame*>(f)->ReleaseAsset(); }},
      {"AttributeUI2", 1,
       [&] { auto* f = Make<AttributeUI2>(addr::kHeroAttributeUIAddress); f->SetIcon("Attribute_1.png"); return f; },
       [](engine::Component* f) { static_cast<AttributeUI2*>(f)->SetIcon("Attribute_3.png"); },
       [](engine::Component* f) { static_cast<AttributeUI2*>(f)->ReleaseAsset(); }},
      {"StatsUI", 1,
       [&] {
         auto* f = Make<StatsUI>(addr::kStatsUIAddress);
         f->ResourceId = 9;
         f->ResourceSubtypeId = 1;
         f->LoadImage();
         return f;
       },
       [](engine::Component* f) {
         auto* s = static_cast<StatsUI*>(f);
         // Moves from hero 1's shards to the general shard picture, so the second load is for a
         // different picture than the first.
         s->ResourceSubtypeId = 0;
         s->LoadImage();
       },
       destroy},
  };
  for (const Case& c : cases) {
    engine::Component* frame = c.draw();
    harness_.Frame();
    // One handle per picture is the rule. The exact count is meaningful because the previous case
    // ended at 0.
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), c.loads) << c.name;
    c.redraw(frame);
    harness_.Frame();
    // A redraw that kept its old loads would show here as a higher count: HeroFrameSmall would
    // stand at 6 instead of 3.
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), c.loads) << c.name << " drawn again";
    if (c.release) {
      c.release(frame);
      // Checked without running a frame: ReleaseAsset gives the handles back at once.
      EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0) << c.name << " released";
    }
    // Released frames are destroyed as well, so the count must stay at 0 and not drop below it
    // through a second release. The frame that follows lets the destruction take place before the
    // count is read.
    engine::Destroy(frame->gameObject());
    harness_.Frame();
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0) << c.name << " destroyed";
  }
}

TEST_F(ItemFramesTest, TheContentChecksNameEveryUnboundPart) {
  // Components added in code have none of the parts a prefab would bind, so OnValidate has to
  // report them. One object serves all the cases.
  engine::GameObject* g = engine::CreateUIObject("Unbound", screen->transform());
  struct Case {
    std::function<void()> check;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {[&] { g->AddComponent<StarUI>()->OnValidate(); }, {"imageActive is not bind"}},
      {[&] { g->AddComponent<AttributeUI4>()->OnValidate(); },
       {"TextName is not bind", "TextValue is not bind", "imageIcon is not bind", "textAdditionValue is not bind"}},
      {[&] { g->AddComponent<AttributesUI>()->OnValidate(); }, {"gojScrollViewContent is not bind"}},
      {[&] { g->AddComponent<GearFrame>()->OnValidate(); },
       {"textLevel is null", "imageGear is null", "imageBg is null", "buttonFrame is null", "Panel is null"}},
      {[&] { g->AddComponent<ResourceFrame>()->OnValidate(); }, {"textAmount is null", "imageResource is null"}},
      {[&] { g->AddComponent<RewardHorizontalScrollView>()->OnValidate(); }, {"gojRewardWrp is null"}},
  };
  for (const Case& c : cases) {
    // Cleared before each check so that the messages of one component are not counted against the
    // next.
    harness_.ClearLogs();
    c.check();
    std::vector<std::string> errors;
    for (const auto& entry : harness_.logs()) {
      // Other log types are ignored; the errors are compared as a list, so their order and number
      // matter along with their text.
      if (entry.type == engine::LogType::Error) errors.push_back(entry.message);
    }
    EXPECT_EQ(errors, c.errors);
  }
  harness_.ClearLogs();
  // The content binds everything.
  for (const char* address : {addr::kGearFrameAddress, addr::kResourceFrameAddress, addr::kHeroAttributeBonusUIAddress}) {
    engine::GameObject* made = engine::Instantiate(engine::AssetCatalog::FindPrefab(address), screen->transform());
    // GetComponent gives null for a class the prefab does not carry, so the three tests pick out
    // the check that fits the address.
    if (auto* f = made->GetComponent<GearFrame>()) f->OnValidate();
    if (auto* f = made->GetComponent<ResourceFrame>()) f->OnValidate();
    if (auto* f = made->GetComponent<AttributeUI>()) f->OnValidate();
  }
  // No error may come from any of the three prefabs; the log was cleared just before them, so the
  // messages of the unbound cases do not count.
  EXPECT_EQ(harness_.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace gamedata_test
