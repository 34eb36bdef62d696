#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "csv_table.h"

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

constexpr std::size_t output_buffer_size = 1 << 16;

std::string system_reason(int error) { return std::strerror(error); }

#if defined(_WIN32)
using ssize_type = int;
ssize_type raw_read(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
}
ssize_type raw_write(int fd, const char* buffer, std::size_t size) {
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
  const auto slash = path.find_last_of("/\\:");
#else
  const auto slash = path.find_last_of('/');
#endif
  if (slash == std::string::npos) {
    return ".";
  }
  if (slash == 0) {
    return "/";
  }
#if defined(_WIN32)
  if (path[slash] == ':') {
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
// the process (Ctrl-C, kill, a closed terminal), so that none is left
// beside the target. The handler touches only these two and async-signal-
// safe calls.
char pending_temporary[4096];
volatile std::sig_atomic_t has_pending_temporary = 0;

extern "C" void remove_pending_temporary(int signal_number) {
  if (has_pending_temporary) {
    ::unlink(pending_temporary);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void guard_temporary(const std::string& path) {
  if (path.size() >= sizeof pending_temporary) {
    return;
  }
  std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
  has_pending_temporary = 1;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = remove_pending_temporary;
    sigemptyset(&action.sa_mask);
    // A signal the caller ignores (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
      ::sigaction(signal_number, &action, nullptr);
    }
  }
}

void release_temporary() { has_pending_temporary = 0; }
#else
// Windows has no such signals; a console's Ctrl-C ends the process there.
void guard_temporary(const std::string&) {}
void release_temporary() {}
#endif

}  // namespace

std::size_t TextSource::read(char* buffer, std::size_t size) {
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
    name_ = name;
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
        throw InputError(name + ": is a folder, not a data file");
      }
      throw InputError(name + ": cannot open: " + system_reason(error));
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
    }
  }
}

InputFile::~InputFile() {
  if (owned_) {
    raw_close(fd_);
  }
}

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
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") {
      return kilobytes * 1024;
    }
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) {
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  }
  return std::nullopt;
#endif
}

void check_output_target(const std::string& target) {
  if (target == "-") {
    return;
  }
  const std::string advice = "; give a regular file, or -o - for standard output";
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    throw InputError(target + ": is a symbolic link or junction, which bnlrun does not replace" +
                     advice);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    throw InputError(target + ": is a folder" + advice);
  }
  const HANDLE handle = CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type != FILE_TYPE_DISK) {
      throw InputError(target + ": is a device, not a regular file" + advice);
    }
  }
#else
  struct stat status;
  if (::lstat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw InputError(target + ": cannot write: " + system_reason(errno));
  }
  if (S_ISLNK(status.st_mode)) {
    throw InputError(target + ": is a symbolic link, which bnlrun does not replace or follow" +
                     advice);
  }
  if (S_ISDIR(status.st_mode)) {
    throw InputError(target + ": is a folder" + advice);
  }
  if (!S_ISREG(status.st_mode)) {
    const char* kind = S_ISCHR(status.st_mode)    ? "a character device"
                       : S_ISBLK(status.st_mode)  ? "a block device"
                       : S_ISFIFO(status.st_mode) ? "a FIFO"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "not a regular file";
    throw InputError(target + ": is " + kind + ", which bnlrun does not replace" + advice);
  }
#endif
}

Output::Output(const std::string& target) : target_(target), buffer_(output_buffer_size) {
  if (target == "-") {
    name_ = "standard output";
    fd_ = 1;
#if defined(_WIN32)
    _setmode(1, _O_BINARY);
#endif
    return;
  }
  name_ = target;
  check_output_target(target);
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
  std::mt19937_64 names(entropy() ^ static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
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
      guard_temporary(temporary_);
    } else if (error != EEXIST) {
      fd_ = -1;
      throw InputError(target + ": cannot create a temporary file in " + folder + ": " +
                       system_reason(error));
    } else {
      fd_ = -1;
    }
  }
  if (fd_ < 0) {
    throw InputError(target + ": cannot create a temporary file in " + folder);
  }
#else
  std::string path = joined(folder, ".bnlrun-XXXXXX");
  // The signals that remove the temporary file wait while it is created and
  // its name recorded: one arriving in between would otherwise end the
  // process before the handler knows the file.
  sigset_t ending_signals;
  sigset_t previous_mask;
  sigemptyset(&ending_signals);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaddset(&ending_signals, signal_number);
  }
  ::sigprocmask(SIG_BLOCK, &ending_signals, &previous_mask);
  // mkstemp creates the file exclusively (O_EXCL), so a name planted in the
  // folder, a symbolic link among them, is never opened.
  fd_ = ::mkstemp(path.data());
  const int create_error = errno;
  if (fd_ >= 0) {
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    temporary_ = path;
    guard_temporary(temporary_);
  }
  ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  if (fd_ < 0) {
    throw InputError(target + ": cannot create a temporary file in " + folder + ": " +
                     system_reason(create_error));
  }
#endif
}

Output::~Output() {
  if (!committed_) {
    discard();
  }
}

void Output::discard() noexcept {
  if (temporary_.empty()) {
    return;
  }
  if (fd_ >= 0) {
    raw_close(fd_);
    fd_ = -1;
  }
  std::remove(temporary_.c_str());
  release_temporary();
  temporary_.clear();
}

void Output::write_through(const char* bytes, std::size_t size) {
  flush();
  while (size > 0) {
    const ssize_type count = raw_write(fd_, bytes, size);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(name_ + ": write error: " + system_reason(errno));
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
}

void Output::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_type count = raw_write(fd_, buffer_.data() + done, used_ - done);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw InputError(name_ + ": write error: " + system_reason(errno));
    }
    done += static_cast<std::size_t>(count);
  }
  used_ = 0;
}

void Output::commit() {
  flush();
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
    throw InputError(name_ + ": cannot set the permissions of the new file: " +
                     system_reason(errno));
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
  temporary_.clear();
  committed_ = true;
#if !defined(_WIN32)
  // The rename itself made durable; a folder that cannot be synced (some
  // file systems refuse) still holds the new file.
  const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
#endif
}

}  // namespace runner
