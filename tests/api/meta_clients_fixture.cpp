/*
 * Puts a known player into the game's managers and reads the state back as plain values that tests
 * can compare. SetUp loads the resource tables and then calls ResetPlayer, which a table-driven
 * test can call again between its cases. State copies the managers and the decrypted advert chain
 * file into a PlayerState, so two snapshots taken around a client call show what the call changed.
 * GearIds and Amount read such a snapshot, not the live managers.
 */
#include "tests/api/meta_clients_fixture.h"

namespace api_test {

void MetaClientsTest::SetUp() {
  gamedata_test::ProvideEmptyTables();
  gamedata_test::ProvideResourceTables();
  harness.Await(Data()->ResourceMng.LoadDatabaseData());
  ResetPlayer();
}

void MetaClientsTest::ResetPlayer() {
  Resources().SetOwnedResources({{1, 0, 100}, {2, 0, 500}});
  Resources().SetOwnedGears(Palvex::Extension::ConvertData::ConvertToOwnedGear(
      std::vector<Palvex::RestClient::Response::OwnedGear>{{900, 1, 3, 2, 0}, {901, 4, 1, 1, 0}}));
  Resources().OwnedChestData = std::make_shared<Palvex::GameData::Data::OwnedChestData>(
      std::vector<Palvex::GameData::Data::OwnedChest>{{70, 2, {}}});
  AdsViewChainReward& chain = Data()->AdsManager.AdsViewChainReward;
  // Replacing the whole object also drops a countdown left by an earlier case, which setting the
  // cycle and rows alone would keep.
  chain = AdsViewChainReward{};
  chain.CycleNumber = 4;
  chain.Rows = {{1, true, {}}, {2, false, {}}};
  // With the file gone, a chain file found after a call must have been written by that call.
  engine::Files::Delete(std::string_view(kChainFile));
  Data()->ShopManager.Market.MarketRefreshCycle.MarketCycleNumber = 11;
  Data()->DailyRewardMng.CycleInfo = {3, 5};
}

Palvex::GameData::ResourceManager& MetaClientsTest::Resources() { return Data()->ResourceMng; }

int32_t MetaClientsTest::Owned(int32_t kind, int32_t subtype) {
  return Resources().GetOwnedResource(kind, subtype).Amount;
}

PlayerState MetaClientsTest::State() {
  PlayerState s;
  s.resources = Resources().OwnedResources();
  for (const auto& g : Resources().OwnedGears()) {
    // The order of these five numbers is relied on by tests that compare a whole gear, and by
    // GearIds, which takes the first.
    s.gears.push_back({g->OwnedGearId, g->GearId, g->Level, g->Quality, g->WornUnlockedHeroId});
  }
  for (const auto& c : Resources().OwnedChestData->OwnedChests) s.chests.push_back(c.OwnedChestId);
  const AdsViewChainReward& chain = Data()->AdsManager.AdsViewChainReward;
  s.chainCycle = chain.CycleNumber;
  s.chainRows = chain.Rows;
  s.chainSecondsLeft = chain.timeCountdown.SecondsUntilZero();
  s.chainFile = ChainFile();
  s.marketCycle = Data()->ShopManager.Market.MarketRefreshCycle.MarketCycleNumber;
  s.dailyCycle = Data()->DailyRewardMng.CycleInfo;
  s.mails = Data()->MailMng.Mails.size();
  return s;
}

std::optional<std::string> MetaClientsTest::ChainFile() {
  // No file gives nullopt, which stays distinct from a file whose text is empty.
  if (!engine::Files::Exists(std::string_view(kChainFile))) return std::nullopt;
  return Palvex::Common::AESEncrypt::DecryptFromByte(engine::Files::ReadBytes(std::string_view(kChainFile)));
}

std::vector<int32_t> MetaClientsTest::GearIds(const PlayerState& s) {
  std::vector<int32_t> ids;
  for (const auto& g : s.gears) ids.push_back(g[0]);
  return ids;
}

int32_t MetaClientsTest::Amount(const PlayerState& s, int32_t kind, int32_t subtype) {
  for (const Resource& r : s.resources) {
    if (r.ResourceId == kind && r.ResourceSubtypeId == subtype) return r.Amount;
  }
  // A resource that is not held counts as 0, the same as one held with amount 0.
  return 0;
}

AdsViewChainReward MetaClientsTest::ChainInFile() {
  std::optional<std::string> text = ChainFile();
  // Throwing makes a missing file fail the test instead of passing for an empty chain.
  if (!text) throw std::runtime_error("no advert chain file");
  return engine::json::FromJson<AdsViewChainReward>(*text);
}

}  // namespace api_test
