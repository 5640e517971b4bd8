/*
 * Checks the device id, the settable device fields and the language taken from the environment.
 * Engine::Reset plays the part of a new run: values held in memory are dropped while the id file
 * stays on disk, which tells a stored id from one that is merely remembered. Each test has its own
 * temporary data folder, and changes to the environment are undone when their scope ends.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "engine/core/application.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, since the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means that the variable is to be absent for the scope, which differs from being
    // set to an empty text.
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept and the destructor still needs it, so the name must outlive the
  // object; the tests pass literals.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor removes it.
  std::optional<std::string> old_;
};

class DeviceTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the engine state is reset while the folder
  // and the harness still exist.
  void TearDown() override { Engine::Reset(); }

  test_support::TempFolder folder_{"device", "data"};  // the data folder is not there yet
  // Initialised from folder_, which therefore has to be declared first.
  std::string dir_ = folder_.str();
  test::Harness harness_;
};

const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

TEST_F(DeviceTest, TheUniqueIdIsMadeOnceAndKept) {
  std::string id = Device::uniqueId();
  EXPECT_TRUE(std::regex_match(id, kGuid)) << id;
  EXPECT_EQ(Device::uniqueId(), id);
  // The file holds the bare id, with no line break or other text around it.
  EXPECT_EQ(Files::ReadText(Device::kUniqueIdFile), id);

  Engine::Reset();  // the next run finds it
  EXPECT_EQ(Device::uniqueId(), id);

  // Another installation has another id; a damaged file is replaced.
  Engine::Reset();
  Application::SetPersistentDataPath(dir_ + "/other");
  // The folder is made by hand because writing a file does not create its folder.
  std::filesystem::create_directories(dir_ + "/other");
  Files::WriteText(Device::kUniqueIdFile, "garbage");
  std::string other = Device::uniqueId();
  EXPECT_TRUE(std::regex_match(other, kGuid)) << other;
  EXPECT_NE(other, id);
  EXPECT_EQ(Files::ReadText(Device::kUniqueIdFile), other);
}

TEST_F(DeviceTest, DefaultsAndSettableFields) {
  EXPECT_EQ(Device::platform(), Platform::Android);
  EXPECT_EQ(Device::reachability(), Reachability::ViaLocalAreaNetwork);
  EXPECT_EQ(Device::appVersion(), Settings::Current().app_version);
  EXPECT_FALSE(Device::appVersion().empty());
  EXPECT_FALSE(Device::model().empty());
  EXPECT_FALSE(Device::name().empty());
  EXPECT_FALSE(Device::operatingSystem().empty());

  Device::SetPlatform(Platform::IPhone);
  Device::SetReachability(Reachability::NotReachable);
  Device::SetAppVersion("2.3.4");
  // Set before the id is first asked for, so the check for the file below covers both setting and
  // reading it.
  Device::SetUniqueId("fixed-id");
  Device::SetModel("Pixel Test");
  Device::SetName("tester");
  Device::SetOperatingSystem("Android OS 14");
  Device::SetLanguage("vi-VN");
  EXPECT_EQ(Device::platform(), Platform::IPhone);
  EXPECT_EQ(Device::reachability(), Reachability::NotReachable);
  EXPECT_EQ(Device::appVersion(), "2.3.4");
  EXPECT_EQ(Device::uniqueId(), "fixed-id");
  EXPECT_EQ(Device::model(), "Pixel Test");
  EXPECT_EQ(Device::name(), "tester");
  EXPECT_EQ(Device::operatingSystem(), "Android OS 14");
  EXPECT_EQ(Device::language(), "vi-VN");
  EXPECT_FALSE(Files::Exists(Device::kUniqueIdFile)) << "a set id is not written";

  Engine::Reset();  // settings last for one engine state
  EXPECT_EQ(Device::platform(), Platform::Android);
  EXPECT_EQ(Device::reachability(), Reachability::ViaLocalAreaNetwork);
}

TEST_F(DeviceTest, TheLanguageComesFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* expected;
  };
  // LC_ALL wins over LANG, the encoding after "." and the modifier after "@" are cut off, and "_"
  // becomes "-". The "C" locale and an empty environment both fall back to "en".
  const Case cases[] = {
      {nullptr, "vi_VN.UTF-8", "vi-VN"},
      {"fr_FR@euro", "vi_VN.UTF-8", "fr-FR"},
      {nullptr, "C", "en"},
      {nullptr, nullptr, "en"},
  };
  // Cleared for the whole test, so that a value from the machine running it cannot influence the
  // result.
  ScopedEnv messages("LC_MESSAGES", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv lang("LANG", c.lang);
    // The reset comes after the variables are set, so that the language is worked out anew and not
    // carried over from the previous case.
    Engine::Reset();
    EXPECT_EQ(Device::language(), c.expected);
  }
}

}  // namespace
}  // namespace engine
