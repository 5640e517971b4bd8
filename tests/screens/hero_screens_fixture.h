// The hero screens on the screen test bed: the hero list scene entered with the fixture account
// (heroes 1001 Ember Knight level 10 star 2, 1002 Frost Warden level 8, 1003 Storm Hexer level 5;
// the player at level 12), the detail popup opened by a tap on a tile, and what the tests read of
// them: the open detail screen, the owned amounts, the sounds the audio service was asked for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/locale.h"
#include "engine/test/ui_input.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_list_panel.h"
#include "testbed/screen_test.h"

namespace hero_screens {

using Palvex::Define::Resource;
using Palvex::GameData::LocalDataManager;
using Palvex::GUI::Hero::HeroListPanel;
using Palvex::GUI::Hero::HeroDetail::HeroDetailPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

constexpr int32_t kEmberKnight = 1001;  // hero 1, level 10, star 2, skills 2001-2003
constexpr int32_t kFrostWarden = 1002;  // hero 2, level 8, star 1
constexpr int32_t kStormHexer = 1003;   // hero 3, level 5, star 1, skills 7 and 8 (9 unlocks at level 8)

inline int32_t Kind(Resource kind) { return Palvex::Define::Id(kind); }

// Adds to an owned resource (a seed step).
inline void Give(LocalDataManager& data, Resource kind, int32_t subtype, int32_t amount) {
  data.ResourceMng.ChangeOwnedResouce({Kind(kind), subtype, amount});
}

inline int32_t Owned(Resource kind, int32_t subtype = 0) {
  return ScreenTestBed::Data().ResourceMng.GetOwnedResource(Kind(kind), subtype).Amount;
}

// A resource record as the server writes it.
inline nlohmann::json Wire(Resource kind, int32_t subtype, int32_t amount) {
  return {{"resource_id", Kind(kind)}, {"resource_subtype_id", subtype}, {"amount", amount}};
}

inline nlohmann::json UpgradedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star,
                                   nlohmann::json skills, nlohmann::json consumed) {
  return {{"upgraded_hero",
           {{"unlocked_hero_id", unlockedHeroId},
            {"hero_id", heroId},
            {"level", level},
            {"star", star},
            {"unlocked_skills", std::move(skills)}}},
          {"consumed_resources", std::move(consumed)}};
}

inline nlohmann::json Skill(int32_t unlockedSkillId, int32_t skillId, int32_t level) {
  return {{"unlocked_skill_id", unlockedSkillId}, {"skill_id", skillId}, {"level", level}};
}

class HeroScreensTest : public testbed::ScreenTest {
 protected:
  ~HeroScreensTest() override { engine::Log::MessageReceived().Remove(toastLog); }

  void EnterList(const std::function<void(LocalDataManager&)>& seed = {}) { bed.Enter(SceneEnum::HeroList, seed); }

  static HeroListPanel* List() { return engine::FindObjectOfType<HeroListPanel>(); }

  // The detail screen of the popup opened last; null when none is open.
  static HeroDetailPanel* Detail() {
    HeroDetailPanel* found = nullptr;
    for (auto* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
      if (popup->IsDestroying() || !popup->ContentGO()) continue;
      if (auto* detail = popup->ContentGO()->GetComponent<HeroDetailPanel>()) found = detail;
    }
    return found;
  }

  // Taps the tile showing `heroName` and lets the detail set itself up.
  HeroDetailPanel* OpenHero(const std::string& heroName) {
    bed.scenario.Tap(heroName);
    bed.Settle();
    HeroDetailPanel* detail = Detail();
    EXPECT_NE(detail, nullptr) << heroName;
    return detail;
  }

  // Taps a button through the ray cast (Click) and lets the calls it starts end (Press).
  void Click(const engine::Component* button) { input.Click(button); }
  void Press(const engine::Component* button) {
    Click(button);
    bed.Settle();
  }

  // How often the audio service loaded the clip at `address` since the entry.
  static int Played(const std::string& address) {
    int count = 0;
    for (const std::string& loaded : engine::AssetCatalog::LoadLog()) count += loaded == address;
    return count;
  }
  static Palvex::Audio::AudioManager& Audio() { return *Palvex::Audio::AudioManager::Instance(); }

  static std::vector<std::string> Toasts() {
    std::vector<std::string> toasts;
    for (const std::string& popup : ScreenTestBed::Popups()) {
      if (popup.rfind("Toast:", 0) == 0) toasts.push_back(popup.substr(6));
    }
    return toasts;
  }

  // Every toast shown since the test began, also those a scene change took down.
  std::vector<std::string> shownToasts;

  engine::test::UiInput input{bed.harness};

 private:
  engine::EventToken toastLog = engine::Log::MessageReceived().Add([this](const engine::LogEntry& entry) {
    if (entry.message.rfind("Toast: ", 0) == 0) shownToasts.push_back(entry.message.substr(7));
  });
};

}  // namespace hero_screens
