/*
 * Pins down definitions that other code reads as text or values: the names and default messages of
 * the not-found exceptions, the palette's conversion to engine colours, and the remote asset path.
 * The path test changes static state in AssetLoadDef, so it saves the host first and puts it back
 * at the end.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/common/exceptions.h"
#include "foundation/define/asset_load_def.h"
#include "foundation/define/color.h"

namespace {

namespace ex = Palvex::GUI::Common::Exceptions;

template <class E>
std::function<void()> Raise() {
  // Hides the exception type behind a plain callable, so that one table can hold them all. E needs
  // a default constructor.
  return [] { throw E(); };
}

TEST(NotFoundExceptions, NamesAndDefaultMessages) {
  struct Case {
    const char* name;
    std::function<void()> raise;
  };
  const Case cases[] = {
      {"NotHaveActException", Raise<ex::NotHaveActException>()},
      {"NotHaveChapterException", Raise<ex::NotHaveChapterException>()},
      {"NotHaveGearException", Raise<ex::NotHaveGearException>()},
      {"NotHaveMapBackgroundException", Raise<ex::NotHaveMapBackgroundException>()},
      {"NotHaveMonsterAttributeException", Raise<ex::NotHaveMonsterAttributeException>()},
      {"NotHaveMonsterAttributeValueException", Raise<ex::NotHaveMonsterAttributeValueException>()},
      {"NotHaveMonsterException", Raise<ex::NotHaveMonsterException>()},
      {"NotHaveResourceException", Raise<ex::NotHaveResourceException>()},
      {"NotHaveShopQuoteException", Raise<ex::NotHaveShopQuoteException>()},
  };
  for (const Case& c : cases) {
    // The SystemException handler comes first, because the handler for the base class would
    // otherwise catch that type as well.
    try {
      c.raise();
      ADD_FAILURE() << c.name << " not raised";
    } catch (const engine::SystemException&) {
      ADD_FAILURE() << c.name << " must derive from the base exception directly";
    } catch (const engine::Exception& e) {
      EXPECT_STREQ(e.TypeName(), c.name);
      EXPECT_EQ(e.Message(), std::string("Exception of type 'Palvex.GUI.Common.Exceptions.") + c.name + "' was thrown.");
    }
  }
  EXPECT_EQ(ex::NotHaveGearException("custom").Message(), "custom");
}

TEST(Palette, ConvertsToEngineColours) {
  engine::Color c = Palvex::Define::Color::GrayRoundHeroCategory;
  // Channels are bytes divided by 255, so an alpha of 121 becomes about 0.4745.
  EXPECT_EQ(c, engine::Color(0, 0, 0, 121 / 255.0f));
  engine::Color hp = Palvex::Define::Color::HPRed;
  EXPECT_EQ(hp, engine::Color(241 / 255.0f, 56 / 255.0f, 66 / 255.0f, 1));
  EXPECT_EQ(Palvex::Define::Color::Select, Palvex::Define::Color::Yelow);
}

TEST(AssetLoadDef, RemotePathIsBuiltOnEveryRead) {
  using Palvex::Define::AssetLoadDef;
  std::string host = AssetLoadDef::RemoteHost();
  std::string version = "2.3.1";
  AssetLoadDef::SetRemoteHost("https://bucket.example.net/");
  AssetLoadDef::SetAppVersionSource([&] { return version; });
  EXPECT_EQ(AssetLoadDef::RemoteLoadpath(), "https://bucket.example.net/palvex-bundle/Production/2.3.1/Android");
  // Only the variable behind the source changes; the new path shows that it is read again and not
  // cached.
  version = "2.4.0";
  EXPECT_EQ(AssetLoadDef::RemoteLoadpath(), "https://bucket.example.net/palvex-bundle/Production/2.4.0/Android");
  AssetLoadDef::SetRemoteHost(host);
  // Replaces the lambda that refers to the local `version`, which ends with this test.
  AssetLoadDef::SetAppVersionSource([] { return std::string("1.0.0"); });
}

}  // namespace
