// See replay.h. The recording follows tests/reference step for step with the
// exact maths; the replay keeps its draws and comparisons and reads y and t.
#include "replay.h"

#include <cmath>

#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/log_gamma.h"

namespace bench {
namespace {

// Keeps a value the replay would hand to tan from being optimised away.
template <class T>
inline void keep(T value) {
#if defined(__x86_64__) || defined(__i386__)
  // An empty instruction that names the value as an input in an SSE register: the compiler must
  // finish computing it, but no store to memory is added to the timed loop.
  asm volatile("" : : "x"(value));
#else
  asm volatile("" : : "w"(value));
#endif
}

// Rounded to nine decimals, slightly above pi. The recorded y depend on these exact digits.
constexpr double pi = 3.141592654;

// The recording's tables of log-factorials.
deviates::GammalnTable log_gamma;
deviates::GammalnDoubleTable log_gamma_double;
constexpr double envelope_factor = 1.2;

// The recording: the rejection method with the exact maths, writing y and t.
float record_rejection(float p, std::int32_t n, float m, deviates::Draws& draws,
                       std::vector<float>& ys, std::vector<float>& ts) {
  // Every intermediate is narrowed to float at its own step. Merging or widening steps would
  // change the rounding, and with it a candidate or a t.
  const float en = static_cast<float>(n);
  const float oldg =
      deviates::gammaln_whole(log_gamma, static_cast<float>(static_cast<double>(en) + 1.0));
  const float pc = static_cast<float>(1.0 - static_cast<double>(p));
  const float plog = static_cast<float>(deviates::maths::log(p));
  const float pclog = static_cast<float>(deviates::maths::log(pc));
  const double m_double = m;
  const float s = static_cast<float>(std::sqrt((m_double + m_double) * pc));
  // Formed in double, so the 1 is added exactly. Candidates from n up to just below n + 1 stay in
  // and floor to n.
  const double upper = static_cast<double>(en) + 1.0;
  for (;;) {
    float y = 0.0F;
    float c = 0.0F;
    do {
      const float theta = static_cast<float>(pi * draws.next());
      y = static_cast<float>(deviates::maths::tan(theta));
      // Pushed before the range test, so rejected candidates are recorded too: the replay reads
      // one y for each theta it draws.
      ys.push_back(y);
      const float sy = s * y;
      c = sy + m;
    } while (c < 0.0F || static_cast<double>(c) >= upper);
    // The loop left c in [0, n + 1), so the floor is a whole number from 0 to n and both
    // log-factorial arguments below are at least 1. With n = 50, 50.9 becomes 50, while -0.2 was
    // drawn again rather than floored to -1.
    c = static_cast<float>(std::floor(static_cast<double>(c)));
    const float g1 =
        deviates::gammaln_whole(log_gamma, static_cast<float>(static_cast<double>(c) + 1.0));
    const float e1 = oldg - g1;
    const float rest = en - c;
    const float g2 =
        deviates::gammaln_whole(log_gamma, static_cast<float>(static_cast<double>(rest) + 1.0));
    const float e2 = e1 - g2;
    const float cplog = c * plog;
    const float e3 = e2 + cplog;
    const float restlog = rest * pclog;
    // e is now the logarithm of the binomial probability of c: ln n! - ln c! - ln (n - c)! + c ln
    // p + (n - c) ln(1 - p).
    const float e = e3 + restlog;
    const float yy = y * y;
    const double bound =
        (envelope_factor * static_cast<double>(s) * (1.0 + static_cast<double>(yy))) *
        deviates::maths::exp(e);
    const float t = static_cast<float>(bound);
    ts.push_back(t);
    // The uniform is drawn even when t is above 1 and acceptance is certain, so each t goes with
    // exactly one draw. Equality accepts.
    if (!(draws.next() > t)) {
      return c;
    }
  }
}

// The same method in double, for n from 2^24 on, where float no longer holds every whole number.
// The mean is formed again in double instead of taking the caller's float m, and only the returned
// count is rounded to float.
float record_rejection_double(float p, std::int32_t n, deviates::Draws& draws,
                              std::vector<double>& ys, std::vector<double>& ts) {
  const double en = n;
  const double oldg = deviates::gammaln_whole_double(log_gamma_double, en + 1.0);
  const double pc = 1.0 - static_cast<double>(p);
  const double plog = deviates::maths::log(p);
  const double pclog = deviates::maths::log(pc);
  const double m = en * static_cast<double>(p);
  const double s = std::sqrt((m + m) * pc);
  const double upper = en + 1.0;
  for (;;) {
    double y = 0.0;
    double c = 0.0;
    do {
      const double theta = pi * draws.next();
      y = deviates::maths::tan(theta);
      ys.push_back(y);
      c = s * y + m;
    } while (c < 0.0 || c >= upper);
    c = std::floor(c);
    const double g1 = deviates::gammaln_whole_double(log_gamma_double, c + 1.0);
    const double e1 = oldg - g1;
    const double rest = en - c;
    const double g2 = deviates::gammaln_whole_double(log_gamma_double, rest + 1.0);
    const double e2 = e1 - g2;
    const double e3 = e2 + c * plog;
    const double e = e3 + rest * pclog;
    const double t = (envelope_factor * s * (1.0 + y * y)) * deviates::maths::exp(e);
    ts.push_back(t);
    if (!(static_cast<double>(draws.next()) > t)) {
      return static_cast<float>(c);
    }
  }
}

}  // namespace

Replay::Replay(const Regime& regime, std::size_t deviates, std::size_t cycle) {
  for (std::size_t i = 0; i < cycle; ++i) {
    const float p = static_cast<float>(p_at(regime, i));
    const std::int32_t n = n_at(regime, i);
    p_.push_back(p);
    n_.push_back(n);
    // Work is done on the smaller of p and 1 - p, as in the recording and in deviate(), so the two
    // values stored below belong to the folded probability.
    const float pr =
        static_cast<double>(p) <= 0.5 ? p : static_cast<float>(1.0 - static_cast<double>(p));
    words_.push_back(deviates::words_below(pr));
    g_.push_back(
        static_cast<float>(deviates::maths::exp(-static_cast<double>(static_cast<float>(n) * pr))));
  }
  // The recording run: the straightforward frame with the exact maths.
  deviates::Generator recording{-999, {}, 0};
  for (std::size_t i = 0; i < deviates; ++i) {
    const float pp = p_[i % cycle];
    const std::int32_t n = n_[i % cycle];
    const float p =
        static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
    const float m = static_cast<float>(n) * p;
    // One Draws per deviate on the shared generator, closed by finish() before the next opens, so
    // that each deviate carries on where the last one stopped.
    deviates::Draws draws(recording);
    float b = 0.0F;
    if (n < 25) {
      for (std::int32_t j = 0; j < n; ++j) {
        b += draws.next() < p ? 1.0F : 0.0F;
      }
    } else if (static_cast<double>(m) < 1.0) {
      // Uniforms are multiplied until the product falls below exp(-np); the count before that is
      // the deviate. With n = 50 and p = 0.01, g is about 0.607: draws 0.9, 0.8 and 0.7 give 0.9,
      // 0.72 and 0.504, so j stops at 2.
      const float g = g_[i % cycle];
      float t = 1.0F;
      std::int64_t j = 0;
      for (; j <= n; ++j) {
        t *= draws.next();
        if (t < g) {
          break;
        }
      }
      // If no product fell below g, j has run to n + 1 and the result is capped at n. The 64-bit j
      // lets that last increment pass the largest 32-bit n.
      b = static_cast<float>(j <= n ? j : n);
    } else if (n < (1 << 24)) {
      b = record_rejection(p, n, m, draws, y_, t_);
    } else {
      b = record_rejection_double(p, n, draws, y_double_, t_double_);
    }
    draws.finish();
    // Undoes the folding: 7 successes at 0.3 out of 24 become 17 at 0.7.
    results_.push_back(p != pp ? static_cast<float>(n) - b : b);
  }
  rewind();
}

// The generator and all the cursors must go back together, since a recorded y or t is only right
// for the draw it was recorded with.
void Replay::rewind() {
  index_ = 0;
  y_index_ = 0;
  t_index_ = 0;
  y_double_index_ = 0;
  t_double_index_ = 0;
  generator_ = {-999, {}, 0};
}

// Expects the y and t cursors to stand at this deviate's first entries. It repeats the recording's
// float arithmetic for s and c, so the same candidates leave the range and the same number of
// entries is consumed.
float Replay::rejection(float p, std::int32_t n, float m) {
  const float en = static_cast<float>(n);
  const float pc = static_cast<float>(1.0 - static_cast<double>(p));
  const double m_double = m;
  const float s = static_cast<float>(std::sqrt((m_double + m_double) * pc));
  const double upper = static_cast<double>(en) + 1.0;
  deviates::Draws draws(generator_);
  float result = 0.0F;
  for (;;) {
    float c = 0.0F;
    do {
      const float theta = static_cast<float>(pi * draws.next());
      // theta would be tan's argument; the recorded y stands for tan(theta).
      keep(theta);
      const float y = y_[y_index_++];
      const float sy = s * y;
      c = sy + m;
    } while (c < 0.0F || static_cast<double>(c) >= upper);
    c = static_cast<float>(std::floor(static_cast<double>(c)));
    const float t = t_[t_index_++];
    if (!(draws.next() > t)) {
      result = c;
      break;
    }
  }
  draws.finish();
  return result;
}

// Reads the double recordings through their own cursors, and like its recording derives m from p
// in double.
float Replay::rejection_double(float p, std::int32_t n) {
  const double en = n;
  const double pc = 1.0 - static_cast<double>(p);
  const double m = en * static_cast<double>(p);
  const double s = std::sqrt((m + m) * pc);
  const double upper = en + 1.0;
  deviates::Draws draws(generator_);
  float result = 0.0F;
  for (;;) {
    double c = 0.0;
    do {
      const double theta = pi * draws.next();
      keep(theta);
      const double y = y_double_[y_double_index_++];
      c = s * y + m;
    } while (c < 0.0 || c >= upper);
    c = std::floor(c);
    const double t = t_double_[t_double_index_++];
    if (!(static_cast<double>(draws.next()) > t)) {
      result = static_cast<float>(c);
      break;
    }
  }
  draws.finish();
  return result;
}

float Replay::deviate(float pp, std::int32_t n) {
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  float b = 0.0F;
  // Relies on index_ still being that of the current deviate, so next() advances it only after
  // this call.
  const std::size_t input = index_ % p_.size();
  if (n < 25) {
    deviates::Draws draws(generator_);
    std::int32_t successes = 0;
    const std::uint32_t words = words_[input];
    for (std::int32_t j = 0; j < n; ++j) {
      // Compares the raw generator word with a whole-number threshold where the recording compared
      // a uniform with p. Each trial still takes one word, and faithful() checks that the counts
      // agree.
      successes += static_cast<std::uint32_t>(draws.next_word()) < words ? 1 : 0;
    }
    draws.finish();
    b = static_cast<float>(successes);
  } else if (static_cast<double>(m) < 1.0) {
    deviates::Draws draws(generator_);
    const float g = g_[input];
    float t = 1.0F;
    std::int64_t j = 0;
    for (; j <= n; ++j) {
      t *= draws.next();
      if (t < g) {
        break;
      }
    }
    draws.finish();
    b = static_cast<float>(j <= n ? j : n);
  } else if (n < (1 << 24)) {
    b = rejection(p, n, m);
  } else {
    b = rejection_double(p, n);
  }
  return p != pp ? static_cast<float>(n) - b : b;
}

float Replay::next() {
  // Wraps at the start of a call, not at the end of the last one, so the cursors keep their final
  // positions until the next call.
  if (index_ == results_.size()) {
    rewind();
  }
  const std::size_t input = index_ % p_.size();
  const float b = deviate(p_[input], n_[input]);
  ++index_;
  return b;
}

bool Replay::faithful() {
  rewind();
  for (std::size_t i = 0; i < results_.size(); ++i) {
    const float b = next();
    // Written as a negated equality so that a NaN counts as a difference too.
    if (!(b == results_[i])) {
      return false;
    }
  }
  // Equal results are not enough: every recorded y and t must also have been consumed. The cursors
  // can be read here because next() has not rewound yet.
  const bool whole = y_index_ == y_.size() && t_index_ == t_.size() &&
                     y_double_index_ == y_double_.size() && t_double_index_ == t_double_.size();
  rewind();
  return whole;
}

}  // namespace bench
