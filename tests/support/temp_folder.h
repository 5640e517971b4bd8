// A scratch folder made for one test and removed after it (in memory where the system has
// /dev/shm), optionally set as the persistent data folder for the test's duration (the previous
// one is put back).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"

namespace test_support {

class TempFolder {
 public:
  // A new folder "/tmp/palvex-<tag>-XXXXXX"; with `dataSubfolder` set, the persistent data folder
  // becomes <folder>/<dataSubfolder> (not created: tests decide whether it exists).
  explicit TempFolder(const std::string& tag, const char* dataSubfolder = nullptr) {
    // In memory where the system offers it: the crash-safe writes flush every file they write,
    // which on a busy disk costs tens of milliseconds a test.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/palvex-" + tag + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
    if (dataSubfolder) {
      oldDataPath_ = engine::Application::persistentDataPath();
      engine::Application::SetPersistentDataPath(*dataSubfolder ? (path_ / dataSubfolder).string() : path_.string());
      setDataPath_ = true;
    }
  }
  ~TempFolder() {
    if (setDataPath_) engine::Application::SetPersistentDataPath(oldDataPath_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  std::string oldDataPath_;
  bool setDataPath_ = false;
};

}  // namespace test_support
