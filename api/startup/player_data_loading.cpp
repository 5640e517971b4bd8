// The player-data loading of the loading scene: after the login, the player's server state goes
// into the managers before the home scene loads.
//
//   1. account information, then player details (both required);                     bar +0.1
//   2. in flight together: mails, heroes and skills, resources and gears, daily-reward cycle,
//      ads chain, campaign, chests, and the shop, loot fight, challenge and boss castle when the
//      player's level has unlocked them; each adds (0.8 - bar) / count as it ends (the bar
//      reads 0.8 when the last has ended);
//   3. quests and achievements;                                                          bar +0.1
//   4. the advert SDK with the player id; 5. the combat-energy harvest (BackgroundAFKResource).
//
// Required calls (account, player, mail list) raise HttpException with the reply's error; the
// exception of the mail loader ends the loading when it is taken from the list (in finishing
// order), while the others run on to their end. Every other failed call is passed over and leaves
// its state as it was (for a cached manager, what the cache held), and so is a reply that the
// other loaders cannot use (logged as an error).
#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "api/ads/video_ads_manager.h"
#include "api/client/battle_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "api/startup/app_loading_ctrl.h"
#include "api/startup/background_afk_resource.h"
#include "api/startup/one_use_client.h"
#include "engine/core/log.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "net/client/http_exception.h"

namespace Palvex::GUI {

namespace {

using Define::FeatureUnlock;
namespace ConvertData = Extension::ConvertData;
using Extension::HttpException;

constexpr size_t kMailsAskedForClaims = 10;

// A loader that is not required: a reply it cannot use (an error while converting or applying
// it) is logged and passed over, as its failed calls are, so it fails that loader alone.
engine::Task<void> PassedOver(engine::Task<void> loader, const char* what) {
  try {
    co_await loader;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Start-up: the ") + what + " could not be used (" + e.what() + "); passed over");
  }
}

}  // namespace

engine::Task<void> AppLoadingCtrl::LoadingData() {
  Enter(Stage::DataLoading);
  co_await LoadAccInfo();
  Check();
  AddProgress(0.1f);

  std::vector<engine::Task<void>> loaders;
  using Palvex::Common::APICallHelper;
  loaders.push_back(LoadMailData());
  loaders.push_back(PassedOver(LoadUnlockedHero(), "heroes"));
  loaders.push_back(PassedOver(LoadAllOwnedItems(), "owned items"));
  loaders.push_back(PassedOver(LoadDailyReward(), "daily rewards"));
  loaders.push_back(PassedOver(LoadAdsViewChain(), "advert chain"));
  loaders.push_back(PassedOver(LoadCampaign(), "campaign"));
  loaders.push_back(PassedOver(LoadChest(), "chests"));
  const GameData::SystemConfigManager& config = localDataManager->SystemConfigMng;
  if (config.IsUnlockFeature(FeatureUnlock::Market)) loaders.push_back(PassedOver(APICallHelper::LoadShop(), "shop"));
  if (config.IsUnlockFeature(FeatureUnlock::LootFight)) {
    loaders.push_back(PassedOver(APICallHelper::LoadLootFight(), "loot fight"));
  }
  if (config.IsUnlockFeature(FeatureUnlock::Challenge)) {
    loaders.push_back(PassedOver(APICallHelper::LoadChallenge(), "challenge"));
  }
  if (config.IsUnlockFeature(FeatureUnlock::BossCastle)) {
    loaders.push_back(PassedOver(APICallHelper::LoadBossCastle(), "boss castle"));
  }
  const float step = (0.8f - Progress()) / static_cast<float>(loaders.size());
  engine::Log::Info("Start-up: " + std::to_string(loaders.size()) + " loaders in flight");
  co_await AwaitEachAsItEnds(std::move(loaders), step);

  co_await PassedOver(APICallHelper::LoadQuest(), "quests and achievements");
  Check();
  AddProgress(0.1f);

  Ads::VideoAdsManager* adverts = Ads::VideoAdsManager::Instance();
  adverts->Initialize();
  adverts->SetUserId();
  co_await Palvex::Common::BackgroundAFKResource::Instance()->Init();
  Check();
  engine::Log::Info("Start-up: player data loaded");
}

engine::Task<void> AppLoadingCtrl::LoadAccInfo() {
  auto account = co_await authRestClient->GetAccInfomation();
  if (account.HttpStatusCode != 200) throw HttpException(account.Error);
  auto player = co_await assetRestClient->GetPlayerDetails();
  if (player.HttpStatusCode != 200) throw HttpException(player.Error);
}

engine::Task<void> AppLoadingCtrl::LoadMailData() {
  GameData::MailManager& mailMng = localDataManager->MailMng;
  const bool cached = !mailMng.Mails.empty();
  const int32_t newestCached = cached ? mailMng.Mails.front().Id : 0;
  // Asked from the id below the newest held one (the reply then reaches it), from that id itself
  // when it is the lowest there is.
  const int32_t askedFrom =
      !cached ? 0 : (newestCached == std::numeric_limits<int32_t>::min() ? newestCached : newestCached - 1);
  auto reply = co_await mailRestClient->GetLastestMailList(askedFrom);
  if (reply.HttpStatusCode != 200) throw HttpException(reply.Error);
  const auto& listed = reply.Data.mails;

  if (cached) {
    if (listed.empty()) co_return;
    if (listed.back().id == newestCached) {
      // The reply reaches the cache: its newer mails join the cached ones.
      if (listed.size() == 1) co_return;
      std::vector<GameData::Data::Mail> merged = mailMng.Mails;
      merged.reserve(merged.size() + listed.size() - 1);
      for (size_t i = 0; i + 1 < listed.size(); ++i) merged.push_back(ConvertData::ConvertMail(listed[i]));
      std::stable_sort(merged.begin(), merged.end(), GameData::Data::SortMail{});
      mailMng.Mails = std::move(merged);
      co_await CheckMailRewardClaimed();
      mailMng.SaveToDisk();
      co_return;
    }
  }
  // No cache, or a reply that does not reach it: the reply replaces it.
  mailMng.Mails = ConvertData::ConvertToMails(listed);
  co_await CheckMailRewardClaimed();
  mailMng.SaveToDisk();
}

engine::Task<void> AppLoadingCtrl::CheckMailRewardClaimed() {
  std::vector<GameData::Data::Mail>& mails = localDataManager->MailMng.Mails;
  if (mails.empty()) co_return;
  std::vector<int32_t> ids;
  for (size_t i = 0; i < mails.size() && i < kMailsAskedForClaims; ++i) ids.push_back(mails[i].Id);
  auto reply = co_await mailRestClient->CheckMailRewardClaimed(std::move(ids));
  if (reply.HttpStatusCode != 200) co_return;
  for (const auto& history : reply.Data.claim_histories) {
    auto mail = std::find_if(mails.begin(), mails.end(),
                             [&history](const GameData::Data::Mail& m) { return m.Id == history.mail_id; });
    if (mail != mails.end()) mail->IsClaim = history.is_claimed;
  }
}

engine::Task<void> AppLoadingCtrl::LoadUnlockedHero() {
  auto reply = co_await assetRestClient->GetUnlockedHeroes();
  if (reply.HttpStatusCode != 200) co_return;
  // Both converted before either is stored.
  auto heroes = ConvertData::ConvertToUnlockedHero(reply.Data.unlocked_heroes);
  auto skills = ConvertData::ConvertToUnlockedSkill(reply.Data.unlocked_heroes);
  localDataManager->HeroMng.SetUnlockedHeroes(heroes);
  localDataManager->HeroMng.SetUnlockedSkills(skills);
}

engine::Task<void> AppLoadingCtrl::LoadAllOwnedItems() {
  auto resources = co_await assetRestClient->GetOwnedResources();
  if (resources.HttpStatusCode != 200) co_return;
  auto gears = co_await assetRestClient->GetOwnedGears();
  if (gears.HttpStatusCode != 200) co_return;
  auto ownedResources = ConvertData::ConvertToResource(resources.Data.owned_resources);
  auto ownedGears = ConvertData::ConvertToOwnedGear(gears.Data.owned_gears);
  localDataManager->ResourceMng.SetOwnedResources(std::move(ownedResources));
  localDataManager->ResourceMng.SetOwnedGears(std::move(ownedGears));
}

engine::Task<void> AppLoadingCtrl::LoadDailyReward() {
  (void)co_await Palvex::Common::APICallHelper::LoadDailyReward();
}

engine::Task<void> AppLoadingCtrl::LoadAdsViewChain() { co_await Palvex::Common::APICallHelper::LoadAdsChainReward(); }

engine::Task<void> AppLoadingCtrl::LoadCampaign() {
  Palvex::Common::OneUseClient<RestClient::BattleRestClient> client;
  auto reply = co_await client->ListChapterHistories();
  if (reply.HttpStatusCode != 200) co_return;
  const auto& histories = reply.Data.chapter_histories;
  GameData::TDBattleManager& td = localDataManager->TDBattleManager;

  std::vector<GameData::Data::Act> acts;
  acts.reserve(static_cast<size_t>(td.CountAllAct()));
  for (int32_t i = 0; i < td.CountAllAct(); ++i) acts.emplace_back(td.GetDF_ActAtIndex(i));
  // Stored at once: the unlocks below change these acts.
  td.acts = std::move(acts);

  std::vector<GameData::Data::Chapter> chapters;
  chapters.reserve(static_cast<size_t>(td.CountAllChapters()));
  for (int32_t i = 0; i < td.CountAllChapters(); ++i) {
    GameData::Data::Chapter chapter(td.GetDF_ChapterAtIndex(i));
    auto played = std::find_if(histories.begin(), histories.end(),
                               [&chapter](const auto& h) { return h.chapter_id == chapter.Id; });
    if (played != histories.end()) {
      chapter.IsUnlock = true;
      chapter.Star = played->best_result;
      td.SetActUnlock(chapter.ActId);
    }
    chapters.push_back(chapter);
  }
  // Each campaign's chapters chained in table order; the first of a campaign is open, and a
  // chapter won with at least one star opens the next.
  for (size_t i = 0; i < chapters.size(); ++i) {
    GameData::Data::Chapter& current = chapters[i];
    for (size_t j = i + 1; j < chapters.size(); ++j) {
      GameData::Data::Chapter& next = chapters[j];
      if (next.CampaignId != current.CampaignId) continue;
      current.NextChapterId = next.Id;
      next.PrevChapterId = current.Id;
      if (!next.IsUnlock && current.IsUnlock && current.Star > 0) {
        next.IsUnlock = true;
        td.SetActUnlock(next.ActId);
      }
      break;
    }
    if (current.PrevChapterId == -1) {
      current.IsUnlock = true;
      td.SetActUnlock(current.ActId);
    }
  }
  td.chapters = std::move(chapters);
}

engine::Task<void> AppLoadingCtrl::LoadChest() { (void)co_await assetRestClient->GetOwnedChests(); }

}  // namespace Palvex::GUI
