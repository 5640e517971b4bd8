/*
 * Reads, writes and manages whole files through POSIX calls, first for any path and then for names
 * under the data folder, which are checked and joined to the root before the path functions see
 * them. A write fills a temporary file beside the target, syncs it and renames it into place; a
 * failure on the way removes the temporary file. Asynchronous reads go through one worker thread,
 * which does the reading and posts the outcome to the main thread. A separate sweep deletes
 * temporary files left by processes that died, finding the owner from the file's name.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace engine {

namespace {

// Guards the hook, which may be replaced while another thread is writing.
std::mutex g_hookMutex;
std::function<void(FileIO::WriteStage, const std::string&)> g_writeHook;

// The hook is copied under the lock and called after it is released, so it may throw, take its
// time or call SetWriteHook itself without blocking on the mutex.
void RunHook(FileIO::WriteStage stage, const std::string& path) {
  std::function<void(FileIO::WriteStage, const std::string&)> hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_writeHook;
  }
  if (hook) hook(stage, path);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be handed to
// stat or open.
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links; a path that cannot be examined counts as no folder.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Takes the error as a value because the folder check below makes a system call that can overwrite
// errno.
[[noreturn]] void ThrowFor(int error, const std::string& path, const char* doing) {
  if (error == ENOENT || error == ENOTDIR) {
    // The system reports a missing file and a missing folder with the same codes, so the parent is
    // examined to choose the exception.
    if (!IsDirectory(ParentOf(path))) throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
    throw FileNotFoundException("Could not find file '" + path + "'.");
  }
  throw IOException(std::string(doing) + " '" + path + "' failed: " + std::strerror(error));
}

// Closes the descriptor and removes the temporary file unless the write went through.
struct TempFile {
  int fd = -1;
  std::string path;
  bool committed = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!committed && !path.empty()) ::unlink(path.c_str());
  }
};

// Shared by all threads, so two writes in one process get different names; the process id keeps
// apart those of different processes.
std::atomic<uint64_t> g_tempCounter{0};

// Temporary files of writes are named "." + the target's name + ".tmp" + process id + "-" + a count.
constexpr std::string_view kTempMark = ".tmp";

// In process 1234 the first write to "data/a.txt" goes to "data/.a.txt.tmp1234-1". TemporaryOwner
// parses this form, so the two must change together.
std::string TemporaryName(const std::string& folder, const std::string& path) {
  return folder + "/." + BaseOf(path) + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
         std::to_string(++g_tempCounter);
}

// The process id in a temporary file's name, or 0 when the name is not one of ours.
long TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return 0;
  // The last mark is the one that counts, as the target's own name may contain ".tmp". For
  // ".a.txt.tmp1234-7" the rest is "1234-7" and the owner 1234.
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + kTempMark.size());
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  long pid = 0;
  uint64_t count = 0;
  auto [p1, e1] = std::from_chars(rest.data(), rest.data() + dash, pid);
  auto [p2, e2] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), count);
  // Both numbers must fill their whole part: "12x-3" or "12-3b" is somebody else's file and must
  // not be taken for a temporary one.
  if (e1 != std::errc() || p1 != rest.data() + dash || e2 != std::errc() || p2 != rest.data() + rest.size()) return 0;
  // Zero is refused because kill treats process id 0 as the caller's whole process group.
  return pid > 0 ? pid : 0;
}

// Signal 0 sends nothing and only tests for the process. Only ESRCH proves it has gone; a refusal
// for lack of permission means that it still runs.
bool ProcessHasEnded(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Any throw before the rename leaves the old target as it was, and TempFile clears up. A size of
// zero is valid and leaves an empty file.
void WriteWhole(const std::string& path, const void* data, size_t size) {
  const std::string folder = ParentOf(path);
  if (!IsDirectory(folder)) throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
  if (IsDirectory(path)) throw IOException("Writing '" + path + "' failed: the path is a folder");

  TempFile temp;
  // A name of our own in the same folder, so that the rename stays on one file system.
  for (int attempt = 0; temp.fd < 0; ++attempt) {
    temp.path = TemporaryName(folder, path);
    // O_EXCL makes the open fail on an existing name instead of overwriting it; the next round
    // then tries a new count. Only such clashes are retried, and after a bounded number of them
    // the error is raised.
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temp.fd < 0) {
      int error = errno;
      // The name belongs to someone else or was never created, so it is cleared to keep the
      // destructor from deleting it.
      temp.path.clear();
      if (error != EEXIST || attempt > 100) ThrowFor(error, path, "Writing");
    }
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits. A new file
  // keeps the mode from open, 0666 less the umask.
  if (::stat(path.c_str(), &old) == 0) (void)::fchmod(temp.fd, old.st_mode & 07777);

  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    // One call may take only part of the data, so the pointer and the count move on by what was
    // written. An interrupted call wrote nothing and is repeated.
    ssize_t n = ::write(temp.fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFor(errno, path, "Writing");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  RunHook(FileIO::WriteStage::TemporaryWritten, path);
  // The content must reach the disk before the rename does; otherwise a crash could leave the
  // target's name on a file whose data was never stored.
  if (::fsync(temp.fd) != 0) ThrowFor(errno, path, "Flushing");
  RunHook(FileIO::WriteStage::TemporarySynced, path);
  int fd = temp.fd;
  // The descriptor is given up before close, as Linux releases it even when close reports an
  // error. A second close by the destructor could hit a descriptor another thread has just been
  // given.
  temp.fd = -1;
  if (::close(fd) != 0) ThrowFor(errno, path, "Closing");
  // The rename replaces the target in one step, so a reader opening the path gets either the old
  // file or the new one.
  if (::rename(temp.path.c_str(), path.c_str()) != 0) ThrowFor(errno, path, "Replacing");
  temp.committed = true;
  // Makes the rename itself durable; file systems that cannot sync a folder are fine as they are.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

// Removes one leading mark, the bytes EF BB BF; text shorter than three bytes comes back
// unchanged.
std::string StripBom(std::string text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  return text;
}

[[noreturn]] void ThrowTooLarge(const std::string& path, uint64_t size, size_t maxBytes) {
  throw FileTooLargeException("Reading '" + path + "' failed: the file holds " + std::to_string(size) +
                              " bytes, more than the " + std::to_string(maxBytes) + " a read takes.");
}

// Out is a string or a byte vector. The size limit is checked twice: against the reported size
// before any reading, and against the running total with each block. A file of exactly maxBytes is
// accepted.
template <class Out>
Out ReadWhole(const std::string& path, size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFor(errno, path, "Reading");
  // Closes the descriptor on every way out, the throws below included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  Out out;
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer concerns the very file being read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw IOException("Reading '" + path + "' failed: the path is a folder");
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) ThrowTooLarge(path, static_cast<uint64_t>(st.st_size), maxBytes);
    // Only saves reallocations; the loop reads to the end of the file whatever size was reported.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFor(errno, path, "Reading");
    }
    if (n == 0) break;
    // A file that grows while it is read, or has no size of its own, is bounded all the same.
    if (out.size() + static_cast<size_t>(n) > maxBytes) ThrowTooLarge(path, out.size() + static_cast<size_t>(n), maxBytes);
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// One worker thread for whole-file reads; each completion is posted to the main thread.
class FileWorker {
 public:
  static FileWorker& Get() {
    static FileWorker worker;
    return worker;
  }
  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    // Notified after the lock is released, so the woken worker does not have to wait for it at
    // once.
    wake_.notify_one();
  }

 private:
  FileWorker() {
    // The main-thread queue must outlive this worker, so it is made first.
    (void)MainThread::PendingExternalWork();
    thread_ = std::thread([this] { Run(); });
  }
  ~FileWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // Waits for the job in hand to finish, since it may still use this object's surroundings.
    thread_.join();
  }
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wake-up, so neither a
        // notification sent early nor a spurious wake-up does harm.
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Stopping takes precedence over the queue: jobs still waiting at that point are not run.
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the lock, so Enqueue is not held up by a slow read. Jobs run one at a time in
      // the order queued and must not throw, as an exception leaving the thread ends the program.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

// Reads on the worker but settles the task on the main thread, so code awaiting it does not resume
// on the worker. The caller gets the task at once.
template <class T, class Read>
Task<T> ReadOnWorker(std::string path, Read read) {
  TaskCompletionSource<T> tcs;
  // Counted before the job is queued; the worker could otherwise report the end of the work before
  // its beginning.
  MainThread::BeginExternalWork();
  FileWorker::Get().Enqueue([tcs, path = std::move(path), read]() mutable {
    std::function<void()> finish;
    try {
      // The read happens here, while the capture is built, so its exceptions land in the catch
      // below. Only the delivery of the finished value is put off.
      finish = [tcs, value = read(path)]() mutable { tcs.TrySetResult(std::move(value)); };
    } catch (...) {
      finish = [tcs, error = std::current_exception()]() mutable { tcs.TrySetException(error); };
    }
    // The completion and the end of the outside work are seen together: a frame that finds the
    // completion queued also finds no read in flight.
    MainThread::PostAndEndExternalWork(std::move(finish));
  });
  return tcs.GetTask();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FileIO

std::vector<uint8_t> FileIO::ReadBytes(const std::string& path, size_t maxBytes) {
  return ReadWhole<std::vector<uint8_t>>(path, maxBytes);
}

// The limit applies to the bytes on disk, so a byte-order mark counts towards it.
std::string FileIO::ReadText(const std::string& path, size_t maxBytes) { return StripBom(ReadWhole<std::string>(path, maxBytes)); }

std::string FileIO::ReadRaw(const std::string& path, size_t maxBytes) { return ReadWhole<std::string>(path, maxBytes); }

void FileIO::WriteBytes(const std::string& path, std::span<const uint8_t> bytes) { WriteWhole(path, bytes.data(), bytes.size()); }

void FileIO::WriteText(const std::string& path, std::string_view text) { WriteWhole(path, text.data(), text.size()); }

// True only for a regular file, after following links; folders and links with no target give
// false.
bool FileIO::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileIO::IsFolder(const std::string& path) { return IsDirectory(path); }

// Unlink takes away a symbolic link itself, not the file it points to, and a folder raises
// IOException.
bool FileIO::Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw IOException("Deleting '" + path + "' failed: " + std::strerror(errno));
}

void FileIO::CreateFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw IOException("Creating the folder '" + path + "' failed: " + ec.message());
  // Confirms that a folder really stands at the path, whatever the call above reported.
  if (!IsDirectory(path)) throw IOException("Creating the folder '" + path + "' failed: a file has that name");
}

void FileIO::SetWriteHook(std::function<void(WriteStage, const std::string&)> hook) {
  std::lock_guard lock(g_hookMutex);
  g_writeHook = std::move(hook);
}

// ---------------------------------------------------------------------------------------------
// Files

const std::string& Files::DataPath() { return Application::persistentDataPath(); }

// The name is checked before the root, so a bad name raises ArgumentException even while no data
// folder is set.
std::string Files::FullPath(std::string_view name) {
  if (name.empty()) throw ArgumentException("The file name is empty.", "name");
  // The system calls take null-terminated paths and would silently cut the name at the null.
  if (name.find('\0') != std::string_view::npos) throw ArgumentException("The file name holds a null character.", "name");
  if (name.front() == '/') throw ArgumentException("The file name '" + std::string(name) + "' must be relative to the data folder.", "name");
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Compares whole components: "Cache/../x" is split into "Cache", ".." and "x" and refused,
    // while "a..b" passes.
    if (name.substr(start, end - start) == "..") {
      throw ArgumentException("The file name '" + std::string(name) + "' leaves the data folder.", "name");
    }
    // The last component ends at the name's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  const std::string& root = DataPath();
  if (root.empty()) throw InvalidOperationException("The persistent data folder is not set.");
  std::string full = root;
  if (full.back() != '/') full += '/';
  full += name;
  return full;
}

void Files::WriteText(std::string_view name, std::string_view text) { FileIO::WriteText(FullPath(name), text); }

void Files::WriteBytes(std::string_view name, std::span<const uint8_t> bytes) { FileIO::WriteBytes(FullPath(name), bytes); }

std::string Files::ReadText(std::string_view name) { return FileIO::ReadText(FullPath(name)); }

std::vector<uint8_t> Files::ReadBytes(std::string_view name) { return FileIO::ReadBytes(FullPath(name)); }

Task<std::string> Files::ReadTextAsync(std::string_view name) {
  std::string path;
  // The path is built on the calling thread, because the view may no longer be valid when the
  // worker gets to the job. A bad name comes back as a faulted task, not as a throw, so callers
  // handle errors in one place.
  try {
    path = FullPath(name);
  } catch (...) {
    return FromException<std::string>(std::current_exception());
  }
  return ReadOnWorker<std::string>(std::move(path), [](const std::string& p) { return FileIO::ReadText(p); });
}

Task<std::vector<uint8_t>> Files::ReadBytesAsync(std::string_view name) {
  std::string path;
  try {
    path = FullPath(name);
  } catch (...) {
    return FromException<std::vector<uint8_t>>(std::current_exception());
  }
  return ReadOnWorker<std::vector<uint8_t>>(std::move(path), [](const std::string& p) { return FileIO::ReadBytes(p); });
}

bool Files::Exists(std::string_view name) { return FileIO::Exists(FullPath(name)); }

bool Files::Delete(std::string_view name) { return FileIO::Delete(FullPath(name)); }

void Files::CreateFolder(std::string_view name) { FileIO::CreateFolder(FullPath(name)); }

bool Files::IsFolder(std::string_view name) { return FileIO::IsFolder(FullPath(name)); }

// Unlike Exists, this is true for anything that occupies the name: a folder, or a link whose
// target is missing, which lstat does not follow.
bool Files::IsTaken(std::string_view name) {
  struct stat st {};
  return ::lstat(FullPath(name).c_str(), &st) == 0;
}

void Files::Move(std::string_view from, std::string_view to) {
  const std::string source = FullPath(from);
  const std::string target = FullPath(to);
  if (::rename(source.c_str(), target.c_str()) != 0) ThrowFor(errno, source, "Moving");
}

int Files::RemoveStaleTemporaryFiles() {
  namespace fs = std::filesystem;
  const std::string& root = DataPath();
  if (root.empty() || !IsDirectory(root)) return 0;
  // The age limit also covers process ids that were given to a new process: such an owner seems
  // alive, but its file goes once it is an hour old.
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const long self = static_cast<long>(::getpid());
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Kept apart from the walk's own error, so trouble with one file does not end the search.
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    const long owner = TemporaryOwner(it->path().filename().native());
    if (owner == 0) continue;
    // The time is read first and the error tested after it, so a file whose age cannot be read is
    // not taken for old.
    const bool old = it->last_write_time(entryError) < staleBefore && !entryError;
    // A recent file stays if it is ours or its owner still runs, as a write may be in progress.
    // With an ended owner it goes at once.
    if (!old && (owner == self || !ProcessHasEnded(owner))) continue;
    // A file that vanished in the meantime gives false without an error, and is neither counted
    // nor logged.
    if (fs::remove(it->path(), entryError)) {
      ++removed;
    } else if (entryError) {
      Log::Warning("A temporary file of an earlier run could not be removed: " + it->path().string() + " (" +
                   entryError.message() + ")");
    }
  }
  if (ec) Log::Warning("The data folder could not be searched for temporary files: " + ec.message());
  if (removed > 0) Log::Info("Removed " + std::to_string(removed) + " temporary files of earlier runs from the data folder");
  return removed;
}

}  // namespace engine
