// Configuration, feature gates, player levels, quests and achievements, tutorials and advert rewards.
#include <algorithm>
#include <charconv>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

namespace {

// Keys the client reads; all but the power formula are read as 32-bit integers.
constexpr std::string_view kIntegerKeys[] = {
    "MaxPlayerLevel",         "MinPlayerNameLength",       "MaxPlayerNameLength",         "CombatEnergyPerChapter",
    "CombatEnergyPerChallenge", "CombatEnergyPerLootFight", "MemorySpherePerUse",          "ArenaForcedAttackDiamonds",
    "MarketForcedRefreshDiamonds", "MaxPassedBossCastlesToReplay", "InitCombatEnergy", "CombatEnergyHarvestCycleLength",
};

// Reads the whole text as a decimal 32-bit integer, or gives nothing. std::from_chars takes a
// leading minus but no plus sign and no leading space, and it reports a number too large for the
// type as an error.
std::optional<int32_t> ParseInt(const std::string& text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing stops at the first character that is not a digit, so the end must be the end of the
  // text: "12a" stops after "12" and is refused.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// The tutorials, by id, and their steps in order: the screens and battles queue steps by these
// ids, and a step's name is its tutorial's name, an underscore and the action.
constexpr std::string_view kTutorials[] = {
    "FightChapter1", "UpgradeHeroLevel", "FightChapter2", "WearAllGear", "FightChapter3", "UnlockNewHero",
    "FightChapter4", "UpgradeHeroStar", "FightChapter5", "UpgradeSkill", "FightArenaBatle", "UseMemorySphere",
    "ClaimDailyReward", "CombineGear", "LootFight", "OpenChest", "Challenge", "BossCastle", "Challenge2",
    "UpgradeHeroWhenLoseChapter",
};
// A step's id is its position here plus one, so the order matters as much as the spelling: the
// eleventh entry, UpgradeHeroLevel_ClickToHeroList, is step 11. Names are compared exactly with
// the table, odd spellings such as FightArenaBatle included.
constexpr std::string_view kSteps[] = {
    "FightChapter1_ClickLightCampaign", "FightChapter1_ClickChapterIcon",
    "FightChapter1_ClickButtonBattleOnChapterDetails", "FightChapter1_DragHero1", "FightChapter1_DragHero2",
    "FightChapter1_DragHero3", "FightChapter1_ClickStartBattle", "FightChapter1_LearnUseSkillInTD1",
    "FightChapter1_LearnUseSkillInTD2", "FightChapter1_ClickToHome", "UpgradeHeroLevel_ClickToHeroList",
    "UpgradeHeroLevel_ClickToHeroDetails", "UpgradeHeroLevel_ClickToUpgradeLevel", "UpgradeHeroLevel_ClickToNextHero",
    "UpgradeHeroLevel_ClickToUpgradeLevel2", "UpgradeHeroLevel_ClickToHome", "FightChapter2_ClickLightCampaign",
    "FightChapter2_ClickChapterIcon", "FightChapter2_ClickButtonBattleOnChapterDetails",
    "FightChapter2_ClickButtonInstantDeploy", "FightChapter2_ClickStartBattle", "FightChapter2_RemindUseSkill",
    "FightChapter2_ClickToHome", "WearAllGear_ClickToHeroList", "WearAllGear_ClickToHeroDetails",
    "WearAllGear_ClickToEquipAllGear", "WearAllGear_ClickToWeaponSlot", "WearAllGear_ClickToUpgradeWeapon",
    "WearAllGear_ClickToClosePopupWeapon", "WearAllGear_ClickToHome", "FightChapter3_ClickLightCampaign",
    "FightChapter3_ClickChapterIcon", "FightChapter3_ClickButtonBattleOnChapterDetails",
    "FightChapter3_ClickButtonInstantDeploy", "FightChapter3_DragSwapHero", "FightChapter3_ClickStartBattle",
    "FightChapter3_ClickToHome", "UnlockNewHero_ClickToHeroList", "UnlockNewHero_ClickToHeroDetails",
    "UnlockNewHero_ClickButtonUnlock", "UnlockNewHero_ClickButtonCloseUnlockHeroPanel",
    "UnlockNewHero_ClickToUpgradeLevel", "UnlockNewHero_ClickToEquipAllGear", "UnlockNewHero_ClickToHome",
    "FightChapter4_ClickLightCampaign", "FightChapter4_ClickChapterIcon",
    "FightChapter4_ClickButtonBattleOnChapterDetails", "FightChapter4_ClickButtonInstantDeploy",
    "FightChapter4_ClickStartBattle", "FightChapter4_ClickToHome", "UpgradeHeroStar_ClickToHeroList",
    "UpgradeHeroStar_ClickToHeroDetails", "UpgradeHeroStar_Information1", "UpgradeHeroStar_Information2",
    "UpgradeHeroStar_ClickToUpgradeStar", "UpgradeHeroStar_ClickToHome", "FightChapter5_ClickLightCampaign",
    "FightChapter5_ClickChapterIcon", "FightChapter5_ClickButtonBattleOnChapterDetails",
    "FightChapter5_ClickButtonInstantDeploy", "FightChapter5_ClickStartBattle", "FightChapter5_ClickButtonAuto",
    "FightChapter5_ClickButtonSpeed", "UpgradeSkill_ClickToSkillTab", "UpgradeSkill_Information",
    "UpgradeSkill_ClickToUpgrade", "FightArenaBatle_ClickArena", "FightArenaBatle_ClickBattleWithAnotherPlayer",
    "FightArenaBatle_ClickHeroToArrangeSquad", "FightArenaBatle_FillFullSquad", "FightArenaBatle_ClickToStartBattle",
    "UseMemorySphere_ClickChapter", "UseMemorySphere_ClickBattleInstant", "ClaimDailyReward_ClickButtonCalendar",
    "ClaimDailyReward_ClickButtonDay1", "CombineGear_ClickButtonMechanic", "CombineGear_ChooseTab",
    "CombineGear_AddGear1", "CombineGear_AddGear2", "CombineGear_AddGear3", "CombineGear_SwitchTab",
    "CombineGear_AddGem", "CombineGear_Combine", "LootFight_ClickIconLootFight", "LootFight_Information1",
    "LootFight_Information2", "LootFight_Information3", "LootFight_ClickToStartBattle", "LootFight_ClickToHome",
    "OpenChest_ClickIconChest", "OpenChest_ClickOneChest", "OpenChest_ClickOpenChest", "Challenge_ClickIconChallenge",
    "Challenge_Information1", "Challenge_Information2", "Challenge_ClickHeroToArrangeSquad1",
    "Challenge_ClickHeroToArrangeSquad2", "Challenge_ClickHeroToArrangeSquad3", "Challenge_ClickToStartBattle",
    "Challenge_ClickToUseSkill", "BossCastle_ClickIconBossCastle", "BossCastle_Information1",
    "BossCastle_Information2", "BossCastle_ClickToStartBattle", "BossCastle_ClickToStartBattleAgain",
    "Challenge2_ClickBackToCampaignWhenLoseChapter", "Challenge2_ClickToHome", "Challenge2_ClickIconChallenge",
    "Challenge2_ClickToStartBattle", "Challenge2_ClickToUseSkill", "UpgradeHeroWhenLoseChapter_ClickBackToCampaign",
    "UpgradeHeroWhenLoseChapter_ClickToHome", "UpgradeHeroWhenLoseChapter_ClickToHeroList",
    "UpgradeHeroWhenLoseChapter_ClickToHeroDetails", "UpgradeHeroWhenLoseChapter_ClickToUpgradeLevel",
};
// An entry added or dropped would shift the id of every step after it. The assertion stops the
// build when the count changes; a swap of two entries leaves the count alone and has to be watched
// for by hand.
static_assert(std::size(kSteps) == 115);

}  // namespace

// Checks the configuration keys, then the feature gates, then the experience costs. Checks that
// need the highest player level read it from the context, where it may be absent; they then drop
// the upper bound or are skipped, so that one bad key does not set off a run of further errors.
void CheckConfig(Context& c) {
  constexpr std::string_view table = "SystemConfig";
  // The first row of a name wins, because emplace leaves an existing entry alone. The map points
  // into the table's own rows, which must stay in place while it is used.
  std::map<std::string, const Data::DF_SystemConfig*> rows;
  for (const auto& r : c.tables.Rows<Data::DF_SystemConfig>()) {
    if (!rows.emplace(r.Name, &r).second) c.Error(table, "key \"" + r.Name + "\" is repeated (only the first row is read)");
  }
  // Holds only the values that passed their own check. The comparisons further down ask for a
  // key's presence first, so a missing or malformed key is reported once and not compared as zero.
  std::map<std::string_view, int32_t> values;
  for (auto key : kIntegerKeys) {
    auto it = rows.find(std::string(key));
    if (it == rows.end()) {
      c.Error(table, "key \"" + std::string(key) + "\" is missing");
      continue;
    }
    auto v = ParseInt(it->second->Value);
    if (!v) {
      c.Error(table, "key \"" + std::string(key) + "\" should be a 32-bit integer, is \"" + it->second->Value + "\"");
    } else if (*v < 0 || (*v == 0 && key != "MaxPassedBossCastlesToReplay")) {
      // Zero is let through for MaxPassedBossCastlesToReplay alone; for the other integer keys it
      // is as wrong as a negative number.
      c.Error(table, "key \"" + std::string(key) + "\" should be positive");
    } else {
      values[key] = *v;
    }
  }
  if (!rows.count("HeroPowerFormula")) c.Error(table, "key \"HeroPowerFormula\" is missing");  // parsed with the heroes
  // Experience is checked from level 2 up to the highest level, so a maximum of 1 would leave no
  // level to gain.
  if (values.count("MaxPlayerLevel") && values["MaxPlayerLevel"] < 2) c.Error(table, "MaxPlayerLevel should be at least 2");
  if (values.count("MinPlayerNameLength") && values.count("MaxPlayerNameLength") &&
      values["MinPlayerNameLength"] > values["MaxPlayerNameLength"]) {
    c.Error(table, "MinPlayerNameLength is above MaxPlayerNameLength");
  }

  std::set<int32_t> features;
  for (const auto& f : c.tables.Rows<Data::DF_FeatureUnlock>()) {
    if (!features.insert(f.Id).second) c.Error("FeatureUnlock", At("feature", f.Id) + " is repeated (only the first row is read)");
    // Without a known highest level only the lower bound is tested.
    if (f.LevelToUnlock < 1 || (c.maxPlayerLevel && f.LevelToUnlock > *c.maxPlayerLevel)) {
      c.Error("FeatureUnlock", At("feature", f.Id) + ": LevelToUnlock is outside 1 to MaxPlayerLevel");
    }
  }
  // Ids 1 to 13 must be present. A row with a higher id is not an error by itself, though it still
  // goes through the duplicate and level checks above.
  for (int32_t id = 1; id <= 13; ++id) {
    if (!features.count(id)) c.Error("FeatureUnlock", "no row for feature " + std::to_string(id));
  }

  // Experience for every level from 2 to the highest.
  if (c.maxPlayerLevel) {
    std::vector<CostRange> ranges;
    for (const auto& r : c.tables.Rows<Data::DF_PlayerLevelUpExp>()) {
      // Experience is put in the form of a cost with one line of kind kEXP and subtype 0, so that
      // the range checker used for gear and skill costs can serve here too. The last member is the
      // label for the range in messages.
      ranges.push_back({r.MinLevel, r.MaxLevel, {{kEXP, 0, r.AmountByLevelFormula}},
                        "range " + std::to_string(r.MinLevel) + " to " + std::to_string(r.MaxLevel)});
    }
    // Level 1 is where a player starts and costs nothing to reach, so the ranges are checked from
    // level 2.
    CheckCostRanges(c, "PlayerLevelUpExp", ranges, 2, *c.maxPlayerLevel, "level", {kEXP}, "player level");
  }
}

// Checks the daily quests and their milestones, then the achievements. The quest rows must be gone
// through first, because the milestones are measured against the points summed there, and likewise
// the achievement ranges must be read before the rewards that refer to them.
void CheckQuests(Context& c) {
  int32_t heldPoints = 0;
  std::set<int32_t> quests;
  for (const auto& q : c.tables.Rows<Data::DF_QuestTask>()) {
    quests.insert(q.Id);
    const std::string who = At("quest", q.Id);
    if (q.Actions < 1) c.Error("QuestTask", who + ": Actions must be positive");
    if (q.Points < 0) c.Error("QuestTask", who + ": Points must not be negative");
    if (q.QuestTypeId != 1) c.Error("QuestTask", who + ": only quest type 1 (daily) is used");
    if (q.Name.empty()) c.Error("QuestTask", who + ": the title (Name) is needed");
    // Quests 9 and 11 (arena battles, arena reward) are counted but never held by a cycle.
    if (q.QuestTypeId == 1 && q.Id != 9 && q.Id != 11) heldPoints += q.Points;
  }
  for (int32_t id = 1; id <= 11; ++id) {
    if (!quests.count(id)) c.Error("QuestTask", "no row for quest " + std::to_string(id));
  }
  const auto& milestones = c.tables.Rows<Data::DF_QuestMilestone>();
  if (milestones.empty()) c.Error("QuestMilestone", "there are no milestones");
  for (const auto& m : milestones) {
    if (m.QuestTypeId != 1) c.Error("QuestMilestone", At("milestone", m.Id) + ": only quest type 1 (daily) is used");
    // A milestone must be payable from the quests a cycle holds. If those give 10 points each for
    // quests 1 to 8 and 10, the total is 90: a milestone of 90 passes and one of 100 is reported.
    if (m.Points < 1 || m.Points > heldPoints) {
      c.Error("QuestMilestone", At("milestone", m.Id) + ": " + std::to_string(m.Points) +
                                    " points cannot be reached (a cycle's quests give " + std::to_string(heldPoints) + ")");
    }
  }

  // Achievements: categories 1 to 7, each a ladder of ranges whose milestones the measure reaches.
  std::map<int32_t, int32_t> reach;  // the highest value each category's measure can take
  // Category 1 is bounded by the number of chapters in campaign 1, found through each chapter's
  // act. A chapter whose act has no row is left out of the count, which lowers the bound.
  int32_t campaignOne = 0;
  for (const auto& [id, ch] : c.chapters) {
    auto act = c.acts.find(ch->ActId);
    if (act != c.acts.end() && act->second->CampaignId == 1) ++campaignOne;
  }
  reach[1] = campaignOne;
  // With no known highest level the bound becomes the largest integer, so no milestone of this
  // category is reported on account of a value that is itself missing.
  reach[2] = c.maxPlayerLevel.value_or(INT32_MAX);
  reach[3] = c.maxGearLevel;
  reach[4] = c.maxHeroLevel;
  reach[5] = c.maxHeroStar;
  // The table rows give no ceiling for category 6, so any 32-bit milestone is within reach.
  reach[6] = INT32_MAX;
  reach[7] = static_cast<int32_t>(c.heroes.size());
  std::set<int32_t> categories;
  for (const auto& a : c.tables.Rows<Data::DF_AchievementCategory>()) {
    categories.insert(a.Id);
    // The text must hold the placeholder literally, or the title could not show which milestone it
    // is about.
    if (a.TitleFormat.find("{0}") == std::string::npos) {
      c.Error("AchieveCategory", At("category", a.Id) + ": TitleFormat needs \"{0}\" for the milestone");
    }
  }
  for (int32_t id = 1; id <= 7; ++id) {
    if (!categories.count(id)) c.Error("AchieveCategory", "no row for achievement category " + std::to_string(id));
  }
  std::map<int32_t, const Data::DF_AchievementRewardResource*> rewards;
  // Rewards are keyed by range id alone, without the category, and the first row for an id is
  // kept.
  for (const auto& r : c.tables.Rows<Data::DF_AchievementRewardResource>()) rewards.emplace(r.AchieveMilestoneRangeId, &r);
  // Range ids are collected across all categories, because a reward names only the range: the same
  // id in two categories would make one reward answer for both. The second set records which
  // categories have a row of ranges.
  std::set<int32_t> rangeIds, laddered;
  for (const auto& row : c.tables.Rows<Data::DF_AchieveMilestoneRange>()) {
    const std::string who = At("category", row.AchieveCategoryId);
    laddered.insert(row.AchieveCategoryId);
    if (!categories.count(row.AchieveCategoryId)) c.Error("AchieveMilestoneRange", who + ": no such category");
    if (row.MilestoneRanges.empty()) c.Error("AchieveMilestoneRange", who + ": no ranges");
    // Starts again at 0 for each row, since ranges are compared only with earlier ones of the same
    // row. The first range may therefore begin at 1.
    int32_t previousTo = 0;
    for (const auto& r : row.MilestoneRanges) {
      const std::string at = who + ", range " + std::to_string(r.Id);
      if (!rangeIds.insert(r.Id).second) c.Error("AchieveMilestoneRange", at + ": range id is repeated");
      // The order of the tests matters: a Step below 1 ends the expression before the remainder is
      // taken, so there is no division by zero. From 5 to 20 in steps of 5 leaves 15 % 5 = 0 and
      // passes; in steps of 4 it leaves 3, so 20 would be stepped over and the range is reported.
      if (r.Step < 1 || r.From < 1 || r.From > r.To || (r.To - r.From) % r.Step != 0) {
        c.Error("AchieveMilestoneRange", at + ": From to To must be reachable in steps of a positive Step, from 1 up");
      }
      // Ranges must rise in the order they are listed. After 1 to 10, a range from 10 is reported
      // and one from 11 passes; one from 20 passes too, as gaps are allowed.
      if (r.From <= previousTo) c.Error("AchieveMilestoneRange", at + ": overlaps the range before it");
      // Taking the larger value keeps a reversed or misplaced range from lowering the mark. After
      // a range ending at 50, a faulty one ending at 10 leaves it at 50, and the next range is
      // still held to that.
      previousTo = std::max(previousTo, r.To);
      // The lookup comes first so that an unknown category is not given a bound of 0 by the index
      // operator, which would put a second, misleading error on each of its ranges.
      if (reach.count(row.AchieveCategoryId) && r.To > reach[row.AchieveCategoryId]) {
        c.Error("AchieveMilestoneRange", at + ": milestone " + std::to_string(r.To) + " lies beyond what the measure reaches (" +
                                             std::to_string(reach[row.AchieveCategoryId]) + ")");
      }
      auto reward = rewards.find(r.Id);
      if (reward == rewards.end()) c.Error("AchieveRewardResource", at + " has no reward");
    }
  }
  for (int32_t id : categories) {
    if (!laddered.count(id)) c.Error("AchieveMilestoneRange", At("category", id) + " has no milestone ranges");
  }
  for (const auto& [id, r] : rewards) {
    const std::string who = At("reward of range", id);
    // The other half of the match: above, a range without a reward is reported, and here a reward
    // whose range does not exist. Both are needed, since a mistyped id breaks one side or both.
    if (!rangeIds.count(id)) c.Error("AchieveRewardResource", who + ": no such range");
    for (const auto& x : r->Goods.Resources) {
      c.CheckResource("AchieveRewardResource", who, x.ResourceId, x.ResourceSubtypeId, true);
      if (x.Amount < 1) c.Error("AchieveRewardResource", who + ": amounts must be positive");
    }
    for (const auto& g : r->Goods.Gears) {
      c.CheckGear("AchieveRewardResource", who, g.GearId, g.Level, g.Quality);
      auto gear = c.gears.find(g.GearId);
      // The reward repeats the gear's type beside its id, so the two can disagree. The comparison
      // is made only when the gear has a row to compare with.
      if (gear != c.gears.end() && g.GearTypeId != gear->second->Type) {
        c.Error("AchieveRewardResource", who + ": GearTypeId should be the gear's type " + std::to_string(gear->second->Type));
      }
    }
    if (r->Goods.Resources.empty() && r->Goods.Gears.empty()) c.Error("AchieveRewardResource", who + ": grants nothing");
  }
}

// Holds the two tutorial tables against the name lists above, first the tutorials, then the steps,
// then the steps of each tutorial as a group. Grouping depends on the whole step table having been
// read.
void CheckTutorials(Context& c) {
  std::map<int32_t, const Data::DF_Tutorial*> tutorials;
  for (const auto& t : c.tables.Rows<Data::DF_Tutorial>()) tutorials.emplace(t.Id, &t);
  for (std::size_t i = 0; i < std::size(kTutorials); ++i) {
    // Ids start at 1 and list positions at 0. Tutorials with ids past the end of the list are not
    // compared with a name, but they must still have steps, as the last loop goes over every row
    // found.
    const int32_t id = static_cast<int32_t>(i) + 1;
    auto it = tutorials.find(id);
    if (it == tutorials.end()) {
      c.Error("Tutorial", "no row for tutorial " + std::to_string(id) + " (" + std::string(kTutorials[i]) + ")");
    } else if (it->second->Name != kTutorials[i]) {
      c.Error("Tutorial", At("tutorial", id) + " should be named " + std::string(kTutorials[i]));
    }
  }
  // Steps are gathered in table order and not sorted, because that order is itself checked further
  // down.
  std::map<int32_t, std::vector<const Data::DF_TutorialStep*>> byTutorial;
  std::set<int32_t> steps;
  for (const auto& s : c.tables.Rows<Data::DF_TutorialStep>()) {
    steps.insert(s.Id);
    const std::string who = At("step", s.Id);
    if (!tutorials.count(s.TutorialId)) c.Error("TutorialStep", who + ": tutorial " + std::to_string(s.TutorialId) + " has no row");
    byTutorial[s.TutorialId].push_back(&s);
    // Only ids 1 to 115 have an expected name, and the test also keeps the index below inside the
    // list. Further steps may exist; they are then checked only for their tutorial and their place
    // in the order.
    if (s.Id >= 1 && s.Id <= static_cast<int32_t>(std::size(kSteps))) {
      const std::string_view expected = kSteps[static_cast<std::size_t>(s.Id - 1)];
      if (s.Name != expected) c.Error("TutorialStep", who + " should be named " + std::string(expected));
      // The part before the first underscore is the tutorial's name, as no tutorial name contains
      // one. The match is on the whole part, so Challenge2_ClickToHome gives Challenge2, which is
      // tutorial 19, and not Challenge, which is 17.
      const std::string_view prefix = expected.substr(0, expected.find('_'));
      const auto* pos = std::find(std::begin(kTutorials), std::end(kTutorials), prefix);
      const int32_t tutorial = static_cast<int32_t>(pos - std::begin(kTutorials)) + 1;
      if (s.TutorialId != tutorial) c.Error("TutorialStep", who + " belongs to tutorial " + std::to_string(tutorial));
    }
  }
  for (int32_t id = 1; id <= static_cast<int32_t>(std::size(kSteps)); ++id) {
    if (!steps.count(id)) c.Error("TutorialStep", "no row for step " + std::to_string(id) + " (" + std::string(kSteps[id - 1]) + ")");
  }
  for (const auto& [id, t] : tutorials) {
    // The index operator makes an empty list for a tutorial that no step named, and that is what
    // the next test finds. It has to leave the loop pass there, because an empty list has no key
    // step either and would be reported twice.
    const auto& list = byTutorial[id];
    const std::string who = At("tutorial", id);
    if (list.empty()) {
      c.Error("TutorialStep", who + " has no steps");
      continue;
    }
    // File order is step order, and the screens start a tutorial by its lowest step.
    for (std::size_t i = 1; i < list.size(); ++i) {
      // Comparing neighbours is enough to find a break in the order: ids 11, 13, 12 are reported
      // at 12.
      if (list[i]->Id < list[i - 1]->Id) c.Error("TutorialStep", who + ": step " + std::to_string(list[i]->Id) + " comes after a later step");
    }
    if (std::none_of(list.begin(), list.end(), [](auto* s) { return s->IsKey; })) {
      c.Error("TutorialStep", who + " has no key step (the tutorial engine raises without one)");
    }
  }
}

void CheckAds(Context& c) {
  // The lambda is generic because the two reward tables have different row types with the same
  // field names. A new advert reward table with those fields needs only another call below.
  auto check = [&](std::string_view table, const auto& rows) {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const auto& r : rows) {
      ranges.emplace_back(r.PlayerLevelFrom, r.PlayerLevelTo);
      const std::string who = "levels " + std::to_string(r.PlayerLevelFrom) + " to " + std::to_string(r.PlayerLevelTo);
      // The amounts that follow are plain numbers in spite of their names: they are compared as
      // they stand and no formula is parsed.
      if (r.PlayerLevelFrom > r.PlayerLevelTo) c.Error(table, who + ": the range is empty");
      // The amount is drawn from the minimum (included) to the maximum (excluded).
      if (r.AmountMinFormula < 0 || r.AmountMaxFormula < r.AmountMinFormula) {
        c.Error(table, who + ": needs 0 <= AmountMinFormula <= AmountMaxFormula");
      }
    }
    // Coverage can be judged only once every range is collected. It starts at level 1, unlike the
    // experience costs, since a new player can already be given a reward.
    if (c.maxPlayerLevel) CheckCovered(c, table, ranges, 1, *c.maxPlayerLevel, "player level");
  };
  check("AdsTicketBossCastleReward", c.tables.Rows<Data::DF_AdsTicketBossCastleReward>());
  check("AdsKeyLootFightReward", c.tables.Rows<Data::DF_AdsKeyLootFightReward>());
}

}  // namespace Palvex::TablesTool
