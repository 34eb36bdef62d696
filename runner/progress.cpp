/*
 * Keeps one status line on standard error, rewriting it in place with carriage returns. phase()
 * names the work and restarts its clock; count() adds progress and a rate measured from that
 * clock, so phase() comes first. Both print through show(), which limits how often the line
 * changes.
 */
#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace runner {

Progress::Progress(bool quiet) : start_(std::chrono::steady_clock::now()) {
#if defined(_WIN32)
  enabled_ = !quiet && _isatty(_fileno(stderr)) != 0;
#else
  enabled_ = !quiet && isatty(STDERR_FILENO) != 0;
#endif
}

void Progress::phase(const std::string& what) {
  phase_ = what;
  phase_start_ = std::chrono::steady_clock::now();
  show(what + " ...", true);
}

void Progress::count(std::uint64_t done, const char* unit) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - phase_start_).count();
  char rate[64] = "";
  if (seconds > 0) {
    std::snprintf(rate, sizeof rate, ", %.1f M %s/s", static_cast<double>(done) / seconds / 1e6,
                  unit);
  }
  show(phase_ + ": " + std::to_string(done) + " " + unit + rate, false);
}

void Progress::stop() {
  clear();
  enabled_ = false;
}

void Progress::clear() {
  if (shown_ > 0) {
    std::cerr << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
    shown_ = 0;
  }
}

void Progress::show(const std::string& text, bool force) {
  if (!enabled_) {
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // A forced line skips the 200 ms spacing but not the first half second; a phase name dropped
  // then still appears with a later count().
  if (now - start_ < std::chrono::milliseconds(500) ||
      (!force && now - last_ < std::chrono::milliseconds(200))) {
    return;
  }
  last_ = now;
  const std::string line = "bnlrun: " + text;
  std::cerr << '\r' << line;
  // Spaces cover the tail of a longer earlier line: 30 characters followed by 22 need 8.
  if (line.size() < shown_) {
    std::cerr << std::string(shown_ - line.size(), ' ');
  }
  std::cerr << std::flush;
  shown_ = std::max(shown_, line.size());
}

}  // namespace runner
