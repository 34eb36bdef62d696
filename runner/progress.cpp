/*
 * Rewrites one status line on standard error in place while a run goes on. phase sets the label,
 * the total and the clock that count measures its rate from, so it must come before count. Both
 * hand their text to show, which drops lines that come too early or too close together, and clear
 * blanks what show has left on the terminal.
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

void Progress::phase(const std::string& what, std::uint64_t total) {
  phase_ = what;
  total_ = total;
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
  std::string text = std::to_string(done);
  std::string left;
  if (total_ > 0 && done <= total_) {
    char share[96];
    // Rounded down: 1999 of 2000 shows 99 %, and 100 % appears only when done equals the total.
    std::snprintf(share, sizeof share, " of %llu %s (%d %%)",
                  static_cast<unsigned long long>(total_), unit,
                  static_cast<int>(100 * done / total_));
    text += share;
    if (seconds > 0 && done > 0) {
      // The time so far scaled by what is left: 25 of 100 after 2 s gives 2 * 75 / 25 = 6 s.
      std::snprintf(share, sizeof share, ", about %.0f s left",
                    seconds * static_cast<double>(total_ - done) / static_cast<double>(done));
      left = share;
    }
  } else {
    text += std::string(" ") + unit;
  }
  show(phase_ + ": " + text + rate + left, false);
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
  // force passes over the 200 ms gap between lines, but not over the first half second.
  if (now - start_ < std::chrono::milliseconds(500) ||
      (!force && now - last_ < std::chrono::milliseconds(200))) {
    return;
  }
  last_ = now;
  const std::string line = "bnlrun: " + text;
  std::cerr << '\r' << line;
  if (line.size() < shown_) {
    std::cerr << std::string(shown_ - line.size(), ' ');
  }
  std::cerr << std::flush;
  // Stays at the widest line since the last clear, so that clear blanks its whole width.
  shown_ = std::max(shown_, line.size());
}

}  // namespace runner
