/*
 * Checks file access below the data folder: reading, atomic replacing, deleting, size limits,
 * cleaning up temporary files and refusing names that lead outside. Writes go to a temporary file
 * that is then renamed over the target, and the tests break this sequence through a hook to show
 * that the old content survives. Results are compared with what plain streams and std::filesystem
 * find on disk, so a matching error in reading and writing would not go unnoticed. Asynchronous
 * reads are driven to their end by the harness and finish on the main thread.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  // The hook belongs to FileIO and not to the fixture, so it would outlive the test and keep
  // references to that test's local variables.
  void TearDown() override { FileIO::SetWriteHook(nullptr); }
  // Reads past the Files class and in binary mode, so the exact bytes are seen, including a byte
  // order mark. A file that cannot be opened gives an empty string.
  std::string OnDisk(const std::string& name) {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Lists bare names, hidden ones included, so leftover temporary files show up. The order is
  // unspecified: callers sort the result or expect a single entry.
  std::vector<std::string> FolderEntries(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ + "/" + name)) out.push_back(e.path().filename().string());
    return out;
  }

  test_support::TempFolder folder_{"files", ""};  // the folder is the data folder
  // Taken from folder_, so it must be declared after it.
  std::string dir_ = folder_.str();
  test::Harness harness_;
};

TEST_F(FilesTest, WritesReplacesReadsAndDeletesUnderTheDataFolder) {
  Files::CreateFolder("Cache");
  EXPECT_FALSE(Files::Exists("Cache/Setting.json.bytes"));
  Files::WriteText("Cache/Setting.json.bytes", "{\"Music\":true}");
  EXPECT_TRUE(Files::Exists("Cache/Setting.json.bytes"));
  EXPECT_EQ(OnDisk("Cache/Setting.json.bytes"), "{\"Music\":true}");
  EXPECT_EQ(Files::FullPath("Cache/Setting.json.bytes"), dir_ + "/Cache/Setting.json.bytes");

  // The new text is shorter than the old one, 2 bytes against 14, so any rest of the old content
  // would show.
  Files::WriteText("Cache/Setting.json.bytes", "{}");
  EXPECT_EQ(Files::ReadText("Cache/Setting.json.bytes"), "{}");

  // Zero bytes in the middle show that the length comes from the vector and not from a terminator.
  const std::vector<uint8_t> bytes{0x00, 0xFF, 0x10, 0x00, 0x7F};
  Files::WriteBytes("Cache/blob", bytes);
  EXPECT_EQ(Files::ReadBytes("Cache/blob"), bytes);
  // An empty file is still a file: it exists and reads back as no bytes.
  Files::WriteBytes("Cache/empty", std::vector<uint8_t>{});
  EXPECT_TRUE(Files::Exists("Cache/empty"));
  EXPECT_TRUE(Files::ReadBytes("Cache/empty").empty());

  EXPECT_TRUE(Files::Delete("Cache/blob"));
  EXPECT_FALSE(Files::Exists("Cache/blob"));
  EXPECT_FALSE(Files::Delete("Cache/blob"));      // already gone: no error
  EXPECT_FALSE(Files::Delete("Nowhere/at/all"));  // missing folder: no error either
  // Only the written files remain: no temporary files are left behind.
  auto entries = FolderEntries("Cache");
  // Directory order is not defined, so the names are sorted before the comparison.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Setting.json.bytes", "empty"}));
}

TEST_F(FilesTest, MissingFilesAndFoldersRaiseTheirErrors) {
  // A missing file in an existing folder and a missing folder raise different types, so callers
  // can tell the two apart.
  EXPECT_THROW(Files::ReadText("absent.json"), FileNotFoundException);
  EXPECT_THROW(Files::ReadBytes("NoFolder/absent.json"), DirectoryNotFoundException);
  // Writes create no folders.
  EXPECT_THROW(Files::WriteText("Cache/Auth.json.bytes", "x"), DirectoryNotFoundException);
  // The failed write must not have made the folder on its way.
  EXPECT_FALSE(fs::exists(dir_ + "/Cache"));
  // Missing parent folders are created along with the last one.
  Files::CreateFolder("Cache/Deep/Er");
  EXPECT_TRUE(fs::is_directory(dir_ + "/Cache/Deep/Er"));
  Files::CreateFolder("Cache");  // exists already: fine
  Files::WriteText("Cache/file", "x");
  // A file already holds this name, so no folder can be made there.
  EXPECT_THROW(Files::CreateFolder("Cache/file"), IOException);
  EXPECT_FALSE(Files::Exists("Cache"));  // a folder is not a file
}

TEST_F(FilesTest, ReadsTextWithoutTheByteOrderMark) {
  Files::WriteText("bom.json", "\xEF\xBB\xBF{\"a\":1}");
  EXPECT_EQ(Files::ReadText("bom.json"), "{\"a\":1}");
  // The mark's 3 bytes and 7 bytes of JSON; only reading as text drops the mark.
  EXPECT_EQ(Files::ReadBytes("bom.json").size(), 10u);  // bytes are bytes
}

TEST_F(FilesTest, AsynchronousReadsCompleteOnTheMainThread) {
  Files::WriteText("a.txt", "\xEF\xBB\xBFhello w\xC3\xB6rld");
  Files::WriteBytes("b.bin", std::vector<uint8_t>{1, 2, 3});

  Task<std::string> text = Files::ReadTextAsync("a.txt");
  Task<std::vector<uint8_t>> bytes = Files::ReadBytesAsync("b.bin");
  bool onMain = false;
  // Records the thread on which the task completes; the continuation runs as part of that
  // completion.
  text.ContinueWith([&] { onMain = MainThread::IsCurrent(); });
  EXPECT_EQ(harness_.Await(text), "hello w\xC3\xB6rld");
  EXPECT_TRUE(onMain);
  EXPECT_EQ(harness_.Await(bytes), (std::vector<uint8_t>{1, 2, 3}));
  // The count of outstanding background work is back at zero once both reads have been delivered.
  EXPECT_EQ(MainThread::PendingExternalWork(), 0);

  Task<std::string> missing = Files::ReadTextAsync("missing.txt");
  EXPECT_THROW(harness_.Await(missing), FileNotFoundException);
  // A name that leaves the data folder fails the task, not the caller.
  Task<std::vector<uint8_t>> escaping = Files::ReadBytesAsync("../outside");
  // The task has failed before anything is awaited: the name is checked during the call, and the
  // error is stored in the task instead of being thrown at the caller.
  EXPECT_TRUE(escaping.IsFaulted());
  EXPECT_THROW(escaping.Result(), ArgumentException);
}

// A failure at any stage before the rename leaves the old file whole and no temporary file behind.
TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
  Files::CreateFolder("Cache");
  Files::WriteText("Cache/Auth.json.bytes", "old content");
  // The two stages are the points after the temporary file is written and after it is synced, both
  // ahead of the rename.
  for (auto stage : {FileIO::WriteStage::TemporaryWritten, FileIO::WriteStage::TemporarySynced}) {
    SCOPED_TRACE(static_cast<int>(stage));
    std::string seenPath;
    // The hook is called at each stage with the path of the target, not of the temporary file. It
    // captures locals of this loop pass by reference, so it must be replaced or cleared before it
    // could run again after the pass ends.
    FileIO::SetWriteHook([&](FileIO::WriteStage s, const std::string& path) {
      if (s != stage) return;
      seenPath = path;
      // The new content is complete in the temporary file by now, and the target is untouched.
      EXPECT_EQ(OnDisk("Cache/Auth.json.bytes"), "old content");
      throw IOException("simulated power cut");
    });
    EXPECT_THROW(Files::WriteText("Cache/Auth.json.bytes", "new content, much longer than the old one"), IOException);
    EXPECT_EQ(seenPath, dir_ + "/Cache/Auth.json.bytes");
    EXPECT_EQ(Files::ReadText("Cache/Auth.json.bytes"), "old content");
    // The single entry shows that the temporary file was removed although the write ended in an
    // exception.
    EXPECT_EQ(FolderEntries("Cache"), std::vector<std::string>{"Auth.json.bytes"});
  }
  // With the hook gone the same write succeeds, so the failed attempts left nothing behind that
  // blocks later ones.
  FileIO::SetWriteHook(nullptr);
  Files::WriteText("Cache/Auth.json.bytes", "new");
  EXPECT_EQ(OnDisk("Cache/Auth.json.bytes"), "new");
}

TEST_F(FilesTest, ReadsAreBoundedAndAFolderIsNoFile) {
  Files::CreateFolder("Cache");
  std::ofstream(dir_ + "/Cache/huge.json.bytes").put('x');
  // One byte over the limit, while the other file below sits exactly on it and must still be read.
  fs::resize_file(dir_ + "/Cache/huge.json.bytes", kMaxReadBytes + 1);  // sparse: costs no disk
  std::ofstream(dir_ + "/Cache/limit.bytes").put('x');
  fs::resize_file(dir_ + "/Cache/limit.bytes", kMaxReadBytes);
  EXPECT_EQ(Files::ReadBytes("Cache/limit.bytes").size(), kMaxReadBytes);
  try {
    Files::ReadBytes("Cache/huge.json.bytes");
    ADD_FAILURE() << "read";
  } catch (const FileTooLargeException& e) {
    // The limit is 16 × 1024 × 1024 = 16777216 bytes. Both numbers are part of the expected
    // message, so changing kMaxReadBytes means changing this text too.
    EXPECT_NE(std::string(e.what()).find("holds 16777217 bytes, more than the 16777216 a read takes"), std::string::npos) << e.what();
  }
  EXPECT_THROW(harness_.Await(Files::ReadTextAsync("Cache/huge.json.bytes")), FileTooLargeException);
  // ReadRaw takes its own limit, so a file that is fine for Files::ReadBytes can be too large
  // here.
  EXPECT_THROW(FileIO::ReadRaw(dir_ + "/Cache/limit.bytes", 100), FileTooLargeException);
  // A file with no size of its own is bounded as it is read.
  EXPECT_THROW(FileIO::ReadRaw("/dev/zero", 1000), FileTooLargeException);

  // A folder with a file's name does not count as an existing file, and reading it raises an error
  // that says why.
  Files::CreateFolder("Cache/Folder.json.bytes");
  EXPECT_FALSE(Files::Exists("Cache/Folder.json.bytes"));
  EXPECT_TRUE(Files::IsFolder("Cache/Folder.json.bytes"));
  try {
    Files::ReadBytes("Cache/Folder.json.bytes");
    ADD_FAILURE() << "read";
  } catch (const IOException& e) {
    EXPECT_NE(std::string(e.what()).find("the path is a folder"), std::string::npos) << e.what();
  }
  // Move works on folders as well, so one that stands in a file's place can be put aside.
  Files::Move("Cache/Folder.json.bytes", "Cache/Folder.json.bytes.unreadable");
  EXPECT_TRUE(Files::IsFolder("Cache/Folder.json.bytes.unreadable"));
  // The source was moved away just above, so this second move finds nothing.
  EXPECT_THROW(Files::Move("Cache/Folder.json.bytes", "Cache/x"), FileNotFoundException);
}

TEST_F(FilesTest, TemporaryFilesOfEarlierRunsAreRemoved) {
  Files::CreateFolder("Cache");
  // Temporary names have the form ".<name>.tmp<process id>-<number>". The id tells whether the
  // writer may still be at work on the file.
  const std::string self = std::to_string(::getpid());
  // 999999999 is above any process id the kernel hands out: that process has ended.
  const std::vector<std::string> stale = {".Setting.json.bytes.tmp999999999-1", "Cache/.Auth.json.bytes.tmp999999999-12"};
  // The last two names only resemble temporary files: one has no number after the dash, the other
  // has letters in place of the process id.
  const std::vector<std::string> kept = {
      ".Setting.json.bytes.tmp" + self + "-3",  // this process's own
      "Cache/.Mails.json.bytes.tmp1-4",         // a live process's, and recent
      "Cache/Mails.json.bytes",                 // not temporary files
      "Cache/.hidden",
      "Cache/.x.tmp999999999-",
      "Cache/.x.tmpabc-1",
  };
  for (const auto& name : stale) Files::WriteText(name, "half");
  for (const auto& name : kept) Files::WriteText(name, "keep");
  // A live process's file that is hours old is stale too.
  Files::WriteText("Cache/.Old.json.bytes.tmp1-5", "old");
  // Process 1 is running, so only the age of the file can mark it as stale. The time is set back
  // after the write, which would otherwise make it recent again.
  fs::last_write_time(dir_ + "/Cache/.Old.json.bytes.tmp1-5", fs::file_time_type::clock::now() - std::chrono::hours(3));

  // Two files of the ended process, one in the data folder itself and one in Cache, plus the old
  // one.
  EXPECT_EQ(Files::RemoveStaleTemporaryFiles(), 3);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
  EXPECT_FALSE(fs::exists(dir_ + "/Cache/.Old.json.bytes.tmp1-5"));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << name;
  // A second pass finds nothing more, so the files that were kept are not merely removed later.
  EXPECT_EQ(Files::RemoveStaleTemporaryFiles(), 0);
}

TEST_F(FilesTest, NamesThatLeaveTheDataFolderAreRejected) {
  // Any ".." component is refused, even in "a/../b", which would end up inside the folder again.
  // The check looks at the name alone, so it does not matter that these folders do not exist.
  for (const char* name : {"", "/etc/passwd", "..", "../x", "Cache/../../x", "Cache/..", "a/../b"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Files::FullPath(name), ArgumentException);
    EXPECT_THROW(Files::WriteText(name, "x"), ArgumentException);
    EXPECT_THROW(Files::Exists(name), ArgumentException);
    EXPECT_THROW(Files::Delete(name), ArgumentException);
  }
  // Dots inside a name are no component of their own.
  Files::WriteText("..hidden", "x");
  Files::WriteText("file..txt", "y");
  EXPECT_EQ(OnDisk("..hidden"), "x");
  EXPECT_EQ(OnDisk("file..txt"), "y");
}

TEST_F(FilesTest, AnUnsetDataFolderIsAnError) {
  // An empty path counts as unset. The names used below are valid, so the error is about the state
  // and not about the argument.
  Application::SetPersistentDataPath("");
  EXPECT_THROW(Files::WriteText("x", "y"), InvalidOperationException);
  EXPECT_THROW(Files::ReadText("x"), InvalidOperationException);
}

}  // namespace
}  // namespace engine
