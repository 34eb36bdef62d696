// Loaded before the C library (LD_PRELOAD), makes read(2) fail with EIO once
// BNLDEV_FAIL_READ_AFTER bytes have been read from the file named by
// BNLDEV_FAIL_READ_FILE, or from standard input when that is "-": a disk
// that stops answering part-way through a file.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

namespace {

using read_function = ssize_t (*)(int, void*, size_t);

bool watched(int fd) {
  const char* name = getenv("BNLDEV_FAIL_READ_FILE");
  if (name == nullptr) {
    return false;
  }
  if (strcmp(name, "-") == 0) {
    return fd == 0;
  }
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char opened[PATH_MAX];
  const ssize_t length = readlink(link, opened, sizeof opened - 1);
  if (length <= 0) {
    return false;
  }
  opened[length] = '\0';
  char wanted[PATH_MAX];
  return realpath(name, wanted) != nullptr && strcmp(opened, wanted) == 0;
}

size_t bytes_read[1024];

}  // namespace

extern "C" __attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = reinterpret_cast<read_function>(dlsym(RTLD_NEXT, "read"));
  if (fd < 0 || fd >= 1024 || !watched(fd)) {
    return real(fd, buffer, size);
  }
  const char* after = getenv("BNLDEV_FAIL_READ_AFTER");
  const size_t limit = after ? strtoul(after, nullptr, 10) : 0;
  if (bytes_read[fd] >= limit) {
    errno = EIO;
    return -1;
  }
  const size_t allowed = limit - bytes_read[fd];
  const ssize_t count = real(fd, buffer, size < allowed ? size : allowed);
  if (count > 0) {
    bytes_read[fd] += static_cast<size_t>(count);
  }
  return count;
}
