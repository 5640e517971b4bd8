// Unloading unused assets lets go of what released handles held and leaves everything in use.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/test/harness.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(UnloadUnusedAssets, DropsWhatOnlyReleasedHandlesHeld) {
  test::Harness h;
  test_support::TempFolder root("unload");
  std::filesystem::create_directories(root.path() / "Assets");
  for (const char* name : {"a", "b", "c"}) std::ofstream(root.path() / "Assets" / name) << "bytes of " << name;
  const std::string oldRoot = AssetCatalog::Root();
  AssetCatalog::SetRoot(root.str());
  AssetCatalog::RegisterSprite("Sprites/Unload_Icon.png", Sprite{"Unload_Icon"});

  auto a = Assets::LoadText("Assets/a");
  auto b = Assets::LoadText("Assets/b");
  auto c = Assets::LoadText("Assets/c");
  auto icon = Assets::LoadSprite("Sprites/Unload_Icon.png");
  h.Frame();
  std::weak_ptr<const TextAsset> onlyA = a.Result();
  std::shared_ptr<const TextAsset> keptB = b.Result();  // a user's own copy, as an image keeps its sprite
  a.Release();
  b.Release();
  icon.Release();
  ASSERT_FALSE(onlyA.expired()) << "a released handle still holds its result until the unload";

  Assets::UnloadUnusedAssets();
  EXPECT_TRUE(onlyA.expired()) << "nothing used it";
  EXPECT_EQ(keptB->bytes, "bytes of b") << "its user's copy lives on";
  ASSERT_TRUE(c.Result());
  EXPECT_EQ(c.Result()->bytes, "bytes of c") << "a handle still held keeps its result";
  EXPECT_EQ(Assets::UnloadUnusedAssetsCalls(), 1);

  // Registered content stays loadable.
  auto again = Assets::LoadSprite("Sprites/Unload_Icon.png");
  ASSERT_TRUE(again.WaitForCompletion());
  EXPECT_EQ(again.Result()->name, "Unload_Icon");
  again.Release();
  c.Release();
  EXPECT_EQ(AssetCatalog::OutstandingHandles(), 0);
  AssetCatalog::SetRoot(oldRoot);
}

// A long session keeps the latest loads in order and lets the oldest go, so the log of loads stays
// bounded whatever the session's length.
TEST(AssetLoadLog, KeepsTheLatestLoadsOfALongSession) {
  test::Harness h;
  const char* addresses[] = {"LoadLog/a", "LoadLog/b", "LoadLog/c"};
  for (const char* address : addresses) AssetCatalog::RegisterText(address, address);
  constexpr int kLoads = 50'000;
  for (int i = 0; i < kLoads; ++i) {
    auto handle = Assets::LoadText(addresses[i % 3]);
    handle.Release();
  }
  h.Frame();
  const std::vector<std::string>& log = AssetCatalog::LoadLog();
  ASSERT_LT(log.size(), static_cast<size_t>(kLoads) / 4);
  ASSERT_GE(log.size(), 1000u);
  for (size_t back = 1; back <= 1000; ++back) {
    ASSERT_EQ(log[log.size() - back], addresses[(kLoads - back) % 3]) << back << " from the end";
  }
}

}  // namespace
}  // namespace engine
