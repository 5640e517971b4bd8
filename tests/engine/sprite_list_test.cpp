// The sprites list: a registered list makes every address load as a sprite of its size, and a
// malformed list is refused whole, naming what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/sprite_list.h"
#include "engine/test/harness.h"

using namespace engine;

TEST(SpriteList, RegisteredEntriesLoadAsSpritesOfTheirSize) {
  test::Harness h;
  // Returns the number of entries registered. The sizes 1 and 16384 are the ends of the accepted
  // range: the malformed cases below show 0 and 16385 refused.
  const size_t n =
      RegisterSpriteList(R"({"Assets/Sprites/Heroes/Hero_07.png": [256, 192], "Loose.png": [1, 16384]})", "test list");
  EXPECT_EQ(n, 2u);
  struct Case {
    const char* address;
    const char* name;
    Vector2 size;
  };
  // The sprite's name is the last part of the address without its extension, so
  // "Assets/Sprites/Heroes/Hero_07.png" gives "Hero_07".
  for (const Case& c :
       {Case{"Assets/Sprites/Heroes/Hero_07.png", "Hero_07", {256, 192}}, Case{"Loose.png", "Loose", {1, 16384}}}) {
    SCOPED_TRACE(c.address);
    auto load = Assets::LoadSprite(c.address);
    h.Frame();
    // Stops the test here on failure, because the checks below dereference the result.
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(load.Result()->name, c.name);
    EXPECT_EQ(load.Result()->size.x, c.size.x);
    EXPECT_EQ(load.Result()->size.y, c.size.y);
    load.Release();
  }
  EXPECT_EQ(h.CountLogs(LogType::Exception), 0);
}

TEST(SpriteList, AMalformedListIsRefusedWholeNamingTheEntry) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // In the fourth case a good entry comes before the bad one. Registering entries while reading
  // them would leave "Ok.png" behind, which the last check of this test rules out.
  const std::vector<Case> cases = {
      {"[1, 2]", "must be one JSON object"},
      {R"({"A.png": [1, 2],)", "must be one JSON object"},
      {R"({"": [1, 2]})", "an empty address"},
      {R"({"Ok.png": [8, 8], "B.png": [0, 2]})", "\"B.png\" no size"},
      {R"({"B.png": [2.5, 2]})", "\"B.png\" no size"},
      {R"({"B.png": [-2, 2]})", "\"B.png\" no size"},
      {R"({"B.png": [2]})", "\"B.png\" no size"},
      {R"({"B.png": "64x64"})", "\"B.png\" no size"},
      {R"({"B.png": [16385, 2]})", "\"B.png\" no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      RegisterSpriteList(c.text, "list.json");
      // Reached only if the list was accepted, as the call must leave by an exception.
      ADD_FAILURE() << "accepted";
    } catch (const FormatException& e) {
      const std::string message = e.what();
      // The message has to name the list as well as the entry, so the faulty file can be found.
      EXPECT_NE(message.find("list.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  // Nothing of a refused list was registered.
  EXPECT_FALSE(AssetCatalog::Has("Ok.png"));
}
