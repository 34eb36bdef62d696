// GoogleTest's custom port header, put in place of the empty one when
// GoogleTest is built for Windows with MinGW-w64 g++ 12 in its win32 thread
// model. That libstdc++ has no std::mutex or std::condition_variable, which
// GoogleTest uses only for its Notification class, and that class only in
// GoogleTest's own threading tests. This Notification waits on an atomic
// flag instead.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#if defined(_WIN32)
#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
#endif

#endif
