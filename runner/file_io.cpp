#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "errors.h"
#include "shown_text.h"

#if defined(_WIN32)
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace runner {

namespace {

// 65536 bytes. The buffer collects small writes, and at commit it serves again as the block for
// copying the spool to standard output.
constexpr std::size_t output_buffer_size = 1 << 16;

// The text is copied into a string at once, because strerror may reuse its buffer on the next
// call.
std::string system_reason(int error) { return std::strerror(error); }

#if defined(_WIN32)
using ssize_type = int;
ssize_type raw_read(int fd, char* buffer, std::size_t size) {
  // _read takes an unsigned count but returns an int, so the request is cut to 1 GiB to keep the
  // result in range. Callers must accept a short count anyway.
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
}
ssize_type raw_write(int fd, const char* buffer, std::size_t size) {
  // The same cap as for reading. A larger write comes back as a short count, and the callers'
  // loops send the rest.
  return _write(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
}
int raw_close(int fd) { return _close(fd); }
int raw_sync(int fd) { return _commit(fd); }
#else
using ssize_type = ssize_t;
ssize_type raw_read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_type raw_write(int fd, const char* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}
int raw_close(int fd) { return ::close(fd); }
int raw_sync(int fd) { return ::fsync(fd); }
#endif

// The folder of a path, for the temporary file beside it.
std::string folder_of(const std::string& path) {
#if defined(_WIN32)
  // A colon counts as a separator here, because a drive letter may stand directly before the file
  // name.
  const auto slash = path.find_last_of("/\\:");
#else
  const auto slash = path.find_last_of('/');
#endif
  if (slash == std::string::npos) {
    // A bare name such as out.csv lies in the current folder.
    return ".";
  }
  // For /out.csv the part before the slash is empty, so the root must be returned explicitly.
  if (slash == 0) {
    return "/";
  }
#if defined(_WIN32)
  if (path[slash] == ':') {
    // C:out.csv means the current folder of drive C, so the result is "C:." and not "C:", to which
    // joined would add a slash and so name the drive's root.
    return path.substr(0, slash + 1) + ".";
  }
#endif
  return path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder == "/") {
    return "/" + name;
  }
  return folder + "/" + name;
}

#if !defined(_WIN32)
// The temporary file of the output in progress, removed when a signal ends
// the process, so that none is left beside the target. It is removed by
// its name in its folder, which is held open, so that it goes also when the
// folder has been moved or renamed meanwhile. The handler touches only
// these and async-signal-safe calls; the message it writes is made before,
// when the file is recorded.
char pending_temporary[4096];
int pending_folder = -1;
// What the message says is left: "FILE is left as it was", or that nothing
// was written (standard output's table is written only at the end).
char pending_outcome[1200] = "nothing was written";
volatile std::sig_atomic_t has_pending_temporary = 0;
volatile std::sig_atomic_t signals_handled = 0;

// Every signal whose default action ends the process and that a handler
// can catch: the ones a user sends, the limits of the system (CPU time, file
// size), the timers, a broken pipe, and the faults of the process itself.
// (Under AddressSanitizer the faults stay with the sanitizer, which reports
// them.)
struct EndingSignal {
  int number;
  // The text the handler prints after "ended by".
  const char* name;
};
const EndingSignal ending_signals[] = {
    {SIGINT, "SIGINT (an interrupt)"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP (the terminal closed)"},
    {SIGQUIT, "SIGQUIT"},
    {SIGPIPE, "SIGPIPE (a broken pipe)"},
    {SIGALRM, "SIGALRM"},
    {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"},
    {SIGXCPU, "SIGXCPU (the CPU time limit)"},
    {SIGXFSZ, "SIGXFSZ (the file size limit)"},
    {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},
#if defined(SIGPOLL)
    {SIGPOLL, "SIGPOLL"},
#endif
#if defined(SIGPWR)
    {SIGPWR, "SIGPWR"},
#endif
#if defined(SIGSTKFLT)
    {SIGSTKFLT, "SIGSTKFLT"},
#endif
    {SIGSYS, "SIGSYS"},
    {SIGTRAP, "SIGTRAP"},
    {SIGABRT, "SIGABRT (an abort)"},
#if !defined(__SANITIZE_ADDRESS__) && !defined(BNLRUN_UNDER_ASAN)
    {SIGSEGV, "SIGSEGV (a memory fault)"},
    {SIGBUS, "SIGBUS (a bus error)"},
    {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},
#endif
};

// For the signal handler: it cannot throw or report a failure, so it gives up at the first write
// that fails or makes no progress. Normal code uses write_all_to.
void write_all(const char* text) {
  std::size_t size = std::strlen(text);
  while (size > 0) {
    const ssize_t count = ::write(STDERR_FILENO, text, size);
    if (count <= 0) {
      return;
    }
    text += count;
    size -= static_cast<std::size_t>(count);
  }
}

extern "C" void remove_pending_temporary(int signal_number) {
  if (has_pending_temporary) {
    ::unlinkat(pending_folder, pending_temporary, 0);
    has_pending_temporary = 0;
  }
  const char* name = "a signal";
  for (const EndingSignal& ending : ending_signals) {
    if (ending.number == signal_number) {
      name = ending.name;
    }
  }
  write_all("\nbnlrun: ended by ");
  write_all(name);
  write_all("; ");
  write_all(pending_outcome);
  write_all("\n");
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// The ending signals as a set, to block them while the file is created.
sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const EndingSignal& ending : ending_signals) {
    sigaddset(&set, ending.number);
  }
  // The real-time signals end the process too.
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaddset(&set, number);
  }
  return set;
}

void install(int signal_number) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = remove_pending_temporary;
  // Every other signal waits while the handler runs, so a second one cannot interrupt the removal
  // or mix its message into the first.
  sigfillset(&action.sa_mask);
  // A signal the caller ignores (nohup) stays ignored.
  if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
    ::sigaction(signal_number, &action, nullptr);
  }
}

void set_outcome(const std::string& text) {
  const std::size_t shown = std::min(text.size(), sizeof pending_outcome - 1);
  std::memcpy(pending_outcome, text.data(), shown);
  pending_outcome[shown] = '\0';
}

void install_handlers() {
  if (signals_handled) {
    return;
  }
  signals_handled = 1;
  for (const EndingSignal& ending : ending_signals) {
    install(ending.number);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    install(number);
  }
}

// Records the temporary file `name` in the folder open as `folder` (called
// with the ending signals blocked).
void guard_temporary(int folder, const std::string& name, const std::string& target) {
  if (name.size() >= sizeof pending_temporary) {
    return;
  }
  std::memcpy(pending_temporary, name.c_str(), name.size() + 1);
  pending_folder = folder;
  set_outcome(target + " is left as it was");
  has_pending_temporary = 1;
  install_handlers();
}

void release_temporary() {
  has_pending_temporary = 0;
  set_outcome("nothing was written");
}
#else
// Windows has no such signals; a console's Ctrl-C ends the process there.
void guard_temporary(int, const std::string&, const std::string&) {}
void set_outcome(const std::string&) {}
void install_handlers() {}
void release_temporary() {}
#endif

// The system's temporary folder: TMPDIR where it names a folder, else /tmp
// (never the current folder). Windows: the system's own choice.
std::string system_temporary_folder() {
#if defined(_WIN32)
  std::error_code ignored;
  const std::string folder = std::filesystem::temp_directory_path(ignored).string();
  return folder.empty() ? "." : folder;
#else
  const char* given = std::getenv("TMPDIR");
  struct stat status;
  if (given != nullptr && *given != '\0' && ::stat(given, &status) == 0 &&
      S_ISDIR(status.st_mode)) {
    std::string folder = given;
    while (folder.size() > 1 && folder.back() == '/') {
      folder.pop_back();
    }
    return folder;
  }
  return "/tmp";
#endif
}

// A file of a unique name in the system's temporary folder, open for
// reading and writing and already removed from the folder, so that it goes
// with the process however the process ends. Throws InputError, naming
// `purpose`, when it cannot be made.
int removed_temporary_file(const std::string& purpose, const std::string& folder) {
  const std::string shown_folder = shown_name(folder);
#if defined(_WIN32)
  std::random_device entropy;
  std::mt19937_64 names(
      entropy() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "bnlrun-%012llx",
                  static_cast<unsigned long long>(names() & 0xffffffffffffULL));
    int fd = -1;
    // _O_TEMPORARY: removed when the last handle closes.
    const errno_t error = _sopen_s(&fd, joined(folder, name).c_str(),
                                   _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY,
                                   _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (error == 0) {
      return fd;
    }
    if (error != EEXIST) {
      throw InputError(purpose + ": cannot create a temporary file in " + shown_folder + ": " +
                       system_reason(error));
    }
  }
  throw InputError(purpose + ": cannot create a temporary file in " + shown_folder);
#else
  std::string path = joined(folder, "bnlrun-XXXXXX");
  // Created and removed with the ending signals held off, so that none
  // ends the process while the name is in the folder.
  const sigset_t blocked = ending_signal_set();
  sigset_t previous_mask;
  ::sigprocmask(SIG_BLOCK, &blocked, &previous_mask);
  const int fd = ::mkstemp(path.data());
  const int create_error = errno;
  if (fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::unlink(path.c_str());
  }
  ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  if (fd < 0) {
    throw InputError(purpose + ": cannot create a temporary file in " + shown_folder + ": " +
                     system_reason(create_error));
  }
  return fd;
#endif
}

// Repeats until everything is written, because a pipe or a nearly full disk may take only part of
// a request. An interrupted call is tried again; any other failure throws with `name` in the
// message.
void write_all_to(int fd, const char* bytes, std::size_t size, const std::string& name) {
  while (size > 0) {
    const ssize_type count = raw_write(fd, bytes, size);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(name + ": write error: " + system_reason(errno));
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
}

bool seek_to_start(int fd) {
#if defined(_WIN32)
  return _lseeki64(fd, 0, SEEK_SET) == 0;
#else
  return ::lseek(fd, 0, SEEK_SET) == 0;
#endif
}

}  // namespace

namespace {

#if defined(_WIN32)
using StatBuffer = struct _stat64;
#else
using StatBuffer = struct stat;
#endif

FileState state_of(const StatBuffer& status) {
  FileState state;
#if !defined(_WIN32)
  // (Windows gives no inode, and the descriptor's number as the device of
  // an open file.)
  state.device = static_cast<std::uint64_t>(status.st_dev);
  state.inode = static_cast<std::uint64_t>(status.st_ino);
#endif
  state.size = static_cast<std::uint64_t>(status.st_size);
#if defined(__APPLE__)
  state.modified_s = status.st_mtimespec.tv_sec;
  state.modified_ns = status.st_mtimespec.tv_nsec;
  state.changed_s = status.st_ctimespec.tv_sec;
  state.changed_ns = status.st_ctimespec.tv_nsec;
#elif defined(_WIN32)
  state.modified_s = status.st_mtime;
  state.changed_s = status.st_ctime;
#else
  state.modified_s = status.st_mtim.tv_sec;
  state.modified_ns = status.st_mtim.tv_nsec;
  state.changed_s = status.st_ctim.tv_sec;
  state.changed_ns = status.st_ctim.tv_nsec;
#endif
  return state;
}

}  // namespace

std::optional<FileState> file_state(const std::string& path) {
  StatBuffer status;
#if defined(_WIN32)
  const int result = _stat64(path.c_str(), &status);
#else
  const int result = ::stat(path.c_str(), &status);
#endif
  if (result != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return state_of(status);
}

void check_same_file(const std::string& path, const std::string& shown, const FileState& before) {
  const auto now = file_state(path);
  if (!now || *now != before) {
    throw InputError(shown + ": " +
                     (!now || now->device != before.device || now->inode != before.inode
                          ? "replaced"
                          : "changed") +
                     " while it was read (its size, times or identity differ from when it was "
                     "opened); nothing was written");
  }
}

void InputFile::check_unchanged() const {
  if (!state_ || path_.empty()) {
    return;
  }
  // The open file itself, rewritten in place; then whether the name still
  // leads to it.
  StatBuffer status;
#if defined(_WIN32)
  const int result = _fstat64(fd_, &status);
#else
  const int result = ::fstat(fd_, &status);
#endif
  if (result != 0 || state_of(status) != *state_) {
    throw InputError(name_ +
                     ": changed while it was read (its size or times differ from when it was "
                     "opened); nothing was written");
  }
  check_same_file(path_, name_, *state_);
}

std::size_t TextSource::read(char* buffer, std::size_t size) {
  // Relies on position_ staying within the text; past the end the unsigned subtraction would wrap.
  // At the end the count is 0, which tells the reader that there is no more.
  const std::size_t count = std::min(size, text_.size() - position_);
  std::copy(text_.data() + position_, text_.data() + position_ + count, buffer);
  position_ += count;
  return count;
}

InputFile::InputFile(const std::string& name) {
  if (name == "-") {
    fd_ = 0;
    name_ = "standard input";
#if defined(_WIN32)
    _setmode(0, _O_BINARY);
#endif
  } else {
    name_ = shown_name(name);
#if defined(_WIN32)
    fd_ = _open(name.c_str(), _O_RDONLY | _O_BINARY);
#else
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd_ < 0) {
      const int error = errno;
      // Windows refuses to open a folder as a file.
      struct stat status;
      if (::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        throw InputError(name_ + ": is a folder, not a data file");
      }
      throw InputError(name_ + ": cannot open: " + system_reason(error));
    }
    owned_ = true;
  }
#if defined(_WIN32)
  struct _stat64 status;
  const int stat_result = _fstat64(fd_, &status);
#else
  struct stat status;
  const int stat_result = ::fstat(fd_, &status);
#endif
  if (stat_result == 0) {
    if (S_ISDIR(status.st_mode)) {
      if (owned_) {
        raw_close(fd_);
      }
      throw InputError(name_ + ": is a folder, not a data file");
    }
    if (S_ISREG(status.st_mode)) {
      size_ = static_cast<std::uint64_t>(status.st_size);
      if (owned_) {
        state_ = state_of(status);
        path_ = name;
      }
    }
  }
}

InputFile::~InputFile() {
  if (owned_) {
    raw_close(fd_);
  }
}

// May return fewer bytes than asked for, as a pipe or terminal does; only 0 means the end. A call
// interrupted by a signal is repeated.
std::size_t InputFile::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_type count = raw_read(fd_, buffer, size);
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      throw InputError(name_ + ": read error: " + system_reason(errno));
    }
  }
}

// Works only where the descriptor can seek. A pipe fails here, so an input that must be read twice
// goes through spool first.
void InputFile::rewind() {
#if defined(_WIN32)
  const bool failed = _lseeki64(fd_, 0, SEEK_SET) != 0;
#else
  const bool failed = ::lseek(fd_, 0, SEEK_SET) != 0;
#endif
  if (failed) {
    throw InputError(name_ + ": cannot read it again from the start: " + system_reason(errno));
  }
}

// Takes over an open descriptor and will close it. Used by spool, which fills in the size once the
// copy is complete.
InputFile::InputFile(int fd, std::string name, std::uint64_t size)
    : fd_(fd), owned_(true), name_(std::move(name)), size_(size) {}

std::unique_ptr<InputFile> InputFile::spool(
    InputFile& input, const std::function<void(const char*, std::size_t)>& copied) {
  const std::string folder = system_temporary_folder();
  const int fd = removed_temporary_file(input.name(), folder);
  std::unique_ptr<InputFile> spool(new InputFile(fd, input.name(), 0));
  const std::string spool_name = input.name() + "'s temporary copy in " + shown_name(folder);
  std::vector<char> block(1 << 16);
  std::uint64_t size = 0;
  for (;;) {
    const std::size_t count = input.read(block.data(), block.size());
    if (count == 0) {
      break;
    }
    write_all_to(fd, block.data(), count, spool_name);
    copied(block.data(), count);
    size += count;
  }
  if (!seek_to_start(fd)) {
    throw InputError(spool_name + ": cannot read it from the start: " + system_reason(errno));
  }
  spool->size_ = size;
  return spool;
}

// An estimate in bytes, or nothing when the system gives none.
std::optional<std::uint64_t> available_memory() {
#if defined(_WIN32)
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) {
    return static_cast<std::uint64_t>(status.ullAvailPhys);
  }
  return std::nullopt;
#else
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  // Reads name, number and unit in threes: "MemAvailable: 8000000 kB" gives 8000000 * 1024 =
  // 8192000000 bytes. A line that does not fit the pattern can end the loop early, and the page
  // count below is used instead.
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") {
      return kilobytes * 1024;
    }
  }
  // Counts only free pages, without the cache the system could give back, so it is usually lower
  // than MemAvailable. That is why it comes second.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  }
  return std::nullopt;
#endif
}

// The words for a message, from the mode bits of stat or lstat. A symbolic link shows up only in a
// mode from lstat, since stat follows links.
std::string file_kind(unsigned mode) {
#if defined(_WIN32)
  return (mode & _S_IFDIR) ? "a folder" : "not a regular file";
#else
  const auto kind = static_cast<mode_t>(mode);
  return S_ISDIR(kind)    ? "a folder"
         : S_ISCHR(kind)  ? "a character device"
         : S_ISBLK(kind)  ? "a block device"
         : S_ISFIFO(kind) ? "a FIFO"
         : S_ISSOCK(kind) ? "a socket"
         : S_ISLNK(kind)  ? "a symbolic link"
                          : "not a regular file";
#endif
}

// Refuses a target that the final rename would wrongly replace: a link, a folder, a device or,
// without `force`, a write-protected file. It changes nothing itself, and returns quietly for
// standard output and for a name that does not exist yet.
void check_output_target(const std::string& target, bool force) {
  if (target == "-") {
    return;
  }
  const std::string shown = shown_name(target);
  const std::string advice = "; give a regular file, or -o - for standard output";
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(target.c_str());
  // No attributes usually means no such file. Any other trouble with the path shows when the
  // temporary file is created.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    throw InputError(shown + ": is a symbolic link or junction, which bnlrun does not replace" +
                     advice);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    throw InputError(shown + ": is a folder" + advice);
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !force) {
    throw InputError(shown + ": is write-protected; bnlrun replaces it only with --force");
  }
  // Opened with no access rights, only to ask for its type, so it works on a file that may not be
  // read or written.
  const HANDLE handle = CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type != FILE_TYPE_DISK) {
      throw InputError(shown + ": is a device, not a regular file" + advice);
    }
  }
#else
  struct stat status;
  // lstat looks at the name itself. stat would follow a link and report the file behind it, and
  // the rename would then replace the link unnoticed.
  if (::lstat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw InputError(shown + ": cannot write: " + system_reason(errno));
  }
  if (S_ISLNK(status.st_mode)) {
    throw InputError(shown + ": is a symbolic link, which bnlrun does not replace or follow" +
                     advice);
  }
  if (S_ISDIR(status.st_mode)) {
    throw InputError(shown + ": is a folder" + advice);
  }
  if (!S_ISREG(status.st_mode)) {
    throw InputError(shown + ": is " + file_kind(status.st_mode) +
                     ", which bnlrun does not replace" + advice);
  }
  // Write-protected: cp and the shell's > refuse it, and so does bnlrun
  // unless told. The superuser may write to any file; for it a file with
  // no write permission bit at all counts as protected.
  const bool protected_file = ::geteuid() == 0
                                  ? (status.st_mode & 0222) == 0
                                  : ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
  if (protected_file && !force) {
    throw InputError(shown +
                     ": is write-protected; bnlrun replaces it only with --force "
                     "(the new file keeps its permissions)");
  }
#endif
  (void)force;
}

Output::Output(const std::string& target, bool force)
    : target_(target), buffer_(output_buffer_size) {
  if (target == "-") {
    name_ = "standard output";
    spool_folder_ = system_temporary_folder();
    fd_ = removed_temporary_file(name_, spool_folder_);
    spool_fd_ = fd_;
    set_outcome("nothing was written to standard output");
    install_handlers();
#if defined(_WIN32)
    _setmode(1, _O_BINARY);
#endif
    return;
  }
  name_ = shown_name(target);
  check_output_target(target, force);
#if !defined(_WIN32)
  struct stat status;
  if (::lstat(target.c_str(), &status) == 0) {
    target_exists_ = true;
    target_mode_ = static_cast<unsigned>(status.st_mode) & 07777U;
    target_uid_ = static_cast<long long>(status.st_uid);
    target_gid_ = static_cast<long long>(status.st_gid);
  }
#endif
  // A short name of its own in the target's folder, so that a target name
  // of the longest length the system allows still has its temporary file.
  const std::string folder = folder_of(target);
#if defined(_WIN32)
  std::random_device entropy;
  std::mt19937_64 names(
      entropy() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      GetCurrentProcessId());
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".bnlrun-%012llx",
                  static_cast<unsigned long long>(names() & 0xffffffffffffULL));
    const std::string path = joined(folder, name);
    // _O_EXCL: created here, never an existing file or link.
    const errno_t error = _sopen_s(&fd_, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                   _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (error == 0) {
      temporary_ = path;
      guard_temporary(-1, temporary_, name_);
    } else if (error != EEXIST) {
      fd_ = -1;
      throw InputError(name_ + ": cannot create a temporary file in " + shown_name(folder) + ": " +
                       system_reason(error));
    } else {
      fd_ = -1;
    }
  }
  if (fd_ < 0) {
    throw InputError(name_ + ": cannot create a temporary file in " + shown_name(folder));
  }
#else
  std::string path = joined(folder, ".bnlrun-XXXXXX");
  // The folder, held open: the temporary file is removed by its name in
  // it, wherever it has been moved meanwhile.
  folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) {
    throw InputError(name_ + ": cannot create a temporary file in " + shown_name(folder) + ": " +
                     system_reason(errno));
  }
  // The signals that remove the temporary file wait while it is created and
  // its name recorded: one arriving in between would otherwise end the
  // process before the handler knows the file.
  const sigset_t blocked = ending_signal_set();
  sigset_t previous_mask;
  ::sigprocmask(SIG_BLOCK, &blocked, &previous_mask);
  // mkstemp creates the file exclusively (O_EXCL), so a name planted in the
  // folder, a symbolic link among them, is never opened.
  fd_ = ::mkstemp(path.data());
  const int create_error = errno;
  if (fd_ >= 0) {
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    temporary_ = path;
    temporary_base_ = path.substr(path.find_last_of('/') + 1);
    guard_temporary(folder_fd_, temporary_base_, name_);
  }
  ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  if (fd_ < 0) {
    throw InputError(name_ + ": cannot create a temporary file in " + shown_name(folder) + ": " +
                     system_reason(create_error));
  }
#endif
}

Output::~Output() {
  if (!committed_) {
    discard();
  }
#if !defined(_WIN32)
  if (folder_fd_ >= 0) {
    ::close(folder_fd_);
  }
#endif
}

void Output::discard() noexcept {
  if (spool_fd_ >= 0) {
    raw_close(spool_fd_);
    spool_fd_ = -1;
    fd_ = -1;
  }
  if (temporary_.empty()) {
    return;
  }
  if (fd_ >= 0) {
    raw_close(fd_);
    fd_ = -1;
  }
#if !defined(_WIN32)
  if (folder_fd_ >= 0) {
    // By its name in the folder it was made in, also when that folder has
    // been moved or renamed since.
    ::unlinkat(folder_fd_, temporary_base_.c_str(), 0);
  } else {
    std::remove(temporary_.c_str());
  }
#else
  std::remove(temporary_.c_str());
#endif
  release_temporary();
  temporary_.clear();
}

std::string Output::writing_name() const {
  return spool_fd_ >= 0 ? name_ + " (its temporary copy in " + shown_name(spool_folder_) +
                              " until the run ends)"
                        : name_;
}

void Output::copy_spool_to_standard_output() {
  set_outcome("the table on standard output is cut short");
  if (!seek_to_start(spool_fd_)) {
    throw InputError(name_ + ": cannot read back the table: " + system_reason(errno));
  }
  for (;;) {
    const ssize_type count = raw_read(spool_fd_, buffer_.data(), buffer_.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(name_ + ": cannot read back the table: " + system_reason(errno));
    }
    if (count == 0) {
      break;
    }
    write_all_to(1, buffer_.data(), static_cast<std::size_t>(count), name_);
  }
  raw_close(spool_fd_);
  spool_fd_ = -1;
  fd_ = -1;
  set_outcome("the table was written to standard output");
}

// Collects the output in the caller's string, which is not owned and must outlive this object.
// Text reaches it on a flush, a direct write or commit.
Output::Output(std::string* text, const std::string& name)
    : name_(name), memory_(text), buffer_(output_buffer_size) {}

// Sends bytes past the buffer, which suits a block too large for it. The buffer is emptied first,
// or these bytes would overtake earlier ones.
void Output::write_through(const char* bytes, std::size_t size) {
  flush();
  if (memory_ != nullptr) {
    memory_->append(bytes, size);
    return;
  }
  while (size > 0) {
    const ssize_type count = raw_write(fd_, bytes, size);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(writing_name() + ": write error: " + system_reason(errno));
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
}

void Output::flush() {
  if (memory_ != nullptr) {
    memory_->append(buffer_.data(), used_);
    used_ = 0;
    return;
  }
  std::size_t done = 0;
  // A write may take only part: of 65536 bytes with 40000 written, the next call starts at 40000
  // and asks for 25536.
  while (done < used_) {
    const ssize_type count = raw_write(fd_, buffer_.data() + done, used_ - done);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(writing_name() + ": write error: " + system_reason(errno));
    }
    done += static_cast<std::size_t>(count);
  }
  used_ = 0;
}

void Output::commit() {
  flush();
  if (spool_fd_ >= 0) {
    copy_spool_to_standard_output();
  }
  if (temporary_.empty()) {
    committed_ = true;
    return;
  }
#if !defined(_WIN32)
  // The target's permission bits (and, for root, its owner); a new file
  // gets what the umask leaves of 0666, as any new file.
  mode_t mode = 0;
  if (target_exists_) {
    mode = static_cast<mode_t>(target_mode_);
    if (::geteuid() == 0) {
      // Best effort: the owner of a file root replaces.
      if (::fchown(fd_, static_cast<uid_t>(target_uid_), static_cast<gid_t>(target_gid_)) != 0) {
      }
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    throw InputError(name_ +
                     ": cannot set the permissions of the new file: " + system_reason(errno));
  }
#endif
  if (raw_sync(fd_) != 0) {
    throw InputError(name_ + ": write error: " + system_reason(errno));
  }
  const int fd = fd_;
  fd_ = -1;
  if (raw_close(fd) != 0) {
    throw InputError(name_ + ": write error: " + system_reason(errno));
  }
#if defined(_WIN32)
  if (!MoveFileExA(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw InputError(name_ + ": cannot replace: " +
                     std::system_category().message(static_cast<int>(GetLastError())));
  }
#else
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw InputError(name_ + ": cannot replace: " + system_reason(errno));
  }
#endif
  release_temporary();
  set_outcome(name_ + " was written");
  temporary_.clear();
  committed_ = true;
#if !defined(_WIN32)
  // The rename itself made durable; a folder that cannot be synced (some
  // file systems refuse) still holds the new file.
  if (folder_fd_ >= 0) {
    ::fsync(folder_fd_);
  }
#endif
}

std::string temporary_folder() { return system_temporary_folder(); }

Spool::Spool(const std::string& purpose)
    : name_(purpose + "'s temporary file in " + shown_name(system_temporary_folder())),
      fd_(removed_temporary_file(purpose, system_temporary_folder())),
      buffer_(output_buffer_size) {}

Spool::~Spool() {
  if (fd_ >= 0) {
    raw_close(fd_);
  }
}

void Spool::flush() {
  write_all_to(fd_, buffer_.data(), used_, name_);
  used_ = 0;
}

void Spool::write(const char* bytes, std::size_t size) {
  if (size > buffer_.size() - used_) {
    flush();
    if (size > buffer_.size()) {
      write_all_to(fd_, bytes, size, name_);
      return;
    }
  }
  std::copy(bytes, bytes + size, buffer_.data() + used_);
  used_ += size;
}

void Spool::copy_to(Output& out) {
  flush();
  if (!seek_to_start(fd_)) {
    throw InputError(name_ + ": cannot read it back: " + system_reason(errno));
  }
  for (;;) {
    const ssize_type count = raw_read(fd_, buffer_.data(), buffer_.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(name_ + ": cannot read it back: " + system_reason(errno));
    }
    if (count == 0) {
      break;
    }
    out.write(buffer_.data(), static_cast<std::size_t>(count));
  }
  raw_close(fd_);
  fd_ = -1;
}

void handle_signals() { install_handlers(); }

}  // namespace runner
