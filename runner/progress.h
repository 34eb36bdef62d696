// A progress line on standard error while a long run reads, draws and
// writes, shown only on a terminal and only once the run has taken half a
// second; it is rubbed out before anything else is written there.
#ifndef BNLDEV_RUNNER_PROGRESS_H
#define BNLDEV_RUNNER_PROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace runner {

class Progress {
 public:
  // Shown when standard error is a terminal, unless `quiet`.
  explicit Progress(bool quiet);
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // A new phase, such as "reading data.csv", of `total` units when known
  // (0 when not).
  void phase(const std::string& what, std::uint64_t total = 0);
  // How far the phase has come, in `unit`s, with the rate, and where the
  // total is known the share done and the time left at that rate.
  void count(std::uint64_t done, const char* unit);
  // No more lines: the table goes to the same terminal.
  void stop();
  void clear();

 private:
  void show(const std::string& text, bool force);

  bool enabled_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point phase_start_;
  std::chrono::steady_clock::time_point last_;
  std::string phase_;
  std::uint64_t total_ = 0;
  std::size_t shown_ = 0;
};

}  // namespace runner

#endif
