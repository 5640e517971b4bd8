/*
 * Seeds the account, builds server records and drives the hero screens for the tests. Seed steps
 * change the LocalDataManager passed to EnterList; the read helpers take the live data, scene and
 * popups at each call, so they reflect whatever has settled by then. Taps made through OpenHero
 * and Press settle the bed before returning. Toasts are followed in two ways: a log listener
 * collects them for the whole test, while Toasts() reads the popups open now.
 */
#include "hero_screens_fixture.h"

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_list_panel.h"

namespace hero_screens {

namespace {

int32_t Kind(Resource kind) { return Palvex::Define::Id(kind); }

}  // namespace

void Give(LocalDataManager& data, Resource kind, int32_t subtype, int32_t amount) {
  data.ResourceMng.ChangeOwnedResouce({Kind(kind), subtype, amount});
}

void KeepFirstHeroes(LocalDataManager& data) {
  auto& heroes = data.HeroMng;
  std::vector<Palvex::GameData::HeroManager::UnlockedHeroPtr> first;
  std::vector<Palvex::GameData::HeroManager::UnlockedSkillPtr> skills;
  // Heroes and skills are both collected before either list is replaced, so the lookups by id
  // still work on the full account.
  for (int32_t id : {kEmberKnight, kFrostWarden, kStormHexer}) {
    first.push_back(heroes.GetUnlockedHero(id));
    for (const auto& skill : heroes.GetUnlockedSkillByUnlockedHeroId(id)) skills.push_back(skill);
  }
  heroes.SetUnlockedHeroes(first);
  heroes.SetUnlockedSkills(skills);
}

int32_t Owned(Resource kind, int32_t subtype) {
  return ScreenTestBed::Data().ResourceMng.GetOwnedResource(Kind(kind), subtype).Amount;
}

int32_t QuestActions(int32_t questId) {
  for (const auto& quest : ScreenTestBed::Data().QuestManager.DailyQuestCycle.Quests) {
    if (quest.Id == questId) return quest.ActionsCompleted;
  }
  return -1;
}

// A braced list whose entries are all pairs starting with a string becomes a JSON object, not an
// array; the nested records below rely on this too.
nlohmann::json Wire(Resource kind, int32_t subtype, int32_t amount) {
  return {{"resource_id", Kind(kind)}, {"resource_subtype_id", subtype}, {"amount", amount}};
}

nlohmann::json UpgradedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star, nlohmann::json skills,
                            nlohmann::json consumed) {
  return {{"upgraded_hero",
           {{"unlocked_hero_id", unlockedHeroId},
            {"hero_id", heroId},
            {"level", level},
            {"star", star},
            {"unlocked_skills", std::move(skills)}}},
          {"consumed_resources", std::move(consumed)}};
}

nlohmann::json Skill(int32_t unlockedSkillId, int32_t skillId, int32_t level) {
  return {{"unlocked_skill_id", unlockedSkillId}, {"skill_id", skillId}, {"level", level}};
}

HeroScreensTest::HeroScreensTest() {
  // The listener captures `this`, so the destructor must remove it by its token; otherwise a later
  // log entry would write into a destroyed fixture.
  toastLog = engine::Log::MessageReceived().Add([this](const engine::LogEntry& entry) {
    // rfind with position 0 is a prefix test, and 7 is the length of "Toast: " with its space.
    if (entry.message.rfind("Toast: ", 0) == 0) shownToasts.push_back(entry.message.substr(7));
  });
}

HeroScreensTest::~HeroScreensTest() { engine::Log::MessageReceived().Remove(toastLog); }

void HeroScreensTest::EnterList(const std::function<void(LocalDataManager&)>& seed) {
  bed.Enter(SceneEnum::HeroList, seed);
}

HeroListPanel* HeroScreensTest::List() { return engine::FindObjectOfType<HeroListPanel>(); }

HeroDetailPanel* HeroScreensTest::Detail() {
  HeroDetailPanel* found = nullptr;
  // The loop runs to the end so that a later popup replaces an earlier match. Popups being
  // destroyed are skipped, as a closing detail may still be listed.
  for (auto* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
    if (popup->IsDestroying() || !popup->ContentGO()) continue;
    if (auto* detail = popup->ContentGO()->GetComponent<HeroDetailPanel>()) found = detail;
  }
  return found;
}

HeroDetailPanel* HeroScreensTest::OpenHero(const std::string& heroName) {
  bed.scenario.Tap(heroName);
  bed.Settle();
  HeroDetailPanel* detail = Detail();
  // A failed expectation does not stop the test here, so the caller can still receive null.
  EXPECT_NE(detail, nullptr) << heroName;
  return detail;
}

void HeroScreensTest::Press(const engine::Component* button) {
  Click(button);
  bed.Settle();
}

int HeroScreensTest::Played(const std::string& address) {
  int count = 0;
  for (const std::string& loaded : engine::AssetCatalog::LoadLog()) count += loaded == address;
  return count;
}

Palvex::Audio::AudioManager& HeroScreensTest::Audio() { return *Palvex::Audio::AudioManager::Instance(); }

std::vector<std::string> HeroScreensTest::Toasts() {
  std::vector<std::string> toasts;
  for (const std::string& popup : ScreenTestBed::Popups()) {
    // Popup names carry no space after the colon, hence 6 here against 7 in the log listener.
    if (popup.rfind("Toast:", 0) == 0) toasts.push_back(popup.substr(6));
  }
  return toasts;
}

}  // namespace hero_screens
