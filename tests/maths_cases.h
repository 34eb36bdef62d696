// exp, log and tan by name, for the tests of both stages, and arguments of
// each with their correctly rounded results, as bit patterns: the thresholds and boundaries of each
// function, and the hardest cases known to the tests (results within 2^-40 ulp of a rounding
// midpoint, which only the accurate stage can round; the closest, tan near 2^-21, is 2^-80 ulp
// away). The results are MPFR's (exact_maths_test checks the table against it); maths_edge_test
// checks our functions against the table on every platform, without MPFR.
#ifndef BNLDEV_TESTS_MATHS_CASES_H
#define BNLDEV_TESTS_MATHS_CASES_H

#include <cstdint>

#include "maths/exact_maths.h"

namespace maths_cases {

// Pairs inputs of the three functions with the one double each must return, and lets a test run
// any pair without naming the function it calls. A test walks kHardCases, turns the bits of x into
// a double, hands it with the row's Fn to evaluate and evaluate_accurate, and compares the bits
// that come back with result. Fn is the link between the rows and the three switches, so a new
// function needs an enumerator, a case in each switch and rows of its own. Nothing here changes at
// run time, so rows can be run in any order.
enum class Fn { exp, log, tan };

inline const char* name(Fn f) {
  // There is no default label, so a compiler that checks switches over enums can report an
  // enumerator that was added to Fn but not here.
  switch (f) {
    case Fn::exp:
      return "exp";
    case Fn::log:
      return "log";
    case Fn::tan:
      return "tan";
  }
  // Reached only when f holds a value outside the enumerators, which a cast can produce; without
  // this return, running off the end would be undefined behaviour.
  return "";
}

// The function, as the library calls it (the fast stage, falling back on
// the accurate one).
inline double evaluate(Fn f, double x) {
  // Running the same row here and through evaluate_accurate narrows down a mismatch: if only this
  // result is wrong, suspect the fast stage or its decision to fall back; if both are wrong,
  // suspect the accurate stage.
  switch (f) {
    case Fn::exp:
      return deviates::maths::exp(x);
    case Fn::log:
      return deviates::maths::log(x);
    case Fn::tan:
      return deviates::maths::tan(x);
  }
  return 0.0;
}

// The accurate stage on its own.
inline double evaluate_accurate(Fn f, double x) {
  // These calls go straight to the detail functions, so the accurate stage is also tested on
  // arguments that the fast stage would settle by itself. Every row must therefore hold for both
  // stages, the easy ones included.
  switch (f) {
    case Fn::exp:
      return deviates::maths::detail::exp_accurate(x);
    case Fn::log:
      return deviates::maths::detail::log_accurate(x);
    case Fn::tan:
      return deviates::maths::detail::tan_accurate(x);
  }
  return 0.0;
}

// One argument and its expected result. Both are kept as bits rather than decimal literals, so no
// conversion can shift them by a unit in the last place, and infinities and subnormals are written
// like any other value.
struct HardCase {
  Fn fn;
  std::uint64_t x;
  // Compared bit for bit, with no tolerance. For tan the edge test also expects the negated result
  // at -x, so a row covers both signs.
  std::uint64_t result;
  // Ends up in the failure message, after the function's name and the argument. It points to a
  // string literal, which lives as long as the program.
  const char* what;
};

// Many rows sit on either side of a decision. The first two arguments are adjacent doubles:
// ...39ef still gives a finite result and ...39f0 gives infinity. For exp at 0x3ca0000000000000
// the exponent field is 970, so x is 2^-53; 1 + x lies halfway between 1 and the next double, and
// the further term x*x/2 lifts the true value just above that midpoint, so the result is
// 0x3ff0000000000001. At half that argument, 0x3c90000000000000, the result is still 1.
inline constexpr HardCase kHardCases[] = {
    {Fn::exp, 0x40862e42fefa39efULL, 0x7fefffffffffff2aULL, "largest x with a finite result"},
    {Fn::exp, 0x40862e42fefa39f0ULL, 0x7ff0000000000000ULL, "least x that overflows"},
    {Fn::exp, 0xc086232bdd7abcd2ULL, 0x001000000000007cULL, "log(2^-1022), least normal result"},
    {Fn::exp, 0xc0874385446d71c3ULL, 0x0000000000000001ULL, "log(2^-1074), least subnormal"},
    {Fn::exp, 0xc0874910d52d3052ULL, 0x0000000000000000ULL,
     "log(2^-1075): results round to 0 below"},
    {Fn::exp, 0xc0874910d52d3053ULL, 0x0000000000000000ULL, "rounds to 0"},
    {Fn::exp, 0xc087427000000000ULL, 0x0000000000000001ULL, "subnormal result"},
    {Fn::exp, 0x3c90000000000000ULL, 0x3ff0000000000000ULL, "rounds to 1"},
    {Fn::exp, 0xbc90000000000000ULL, 0x3ff0000000000000ULL, "rounds to 1"},
    {Fn::exp, 0x3ca0000000000000ULL, 0x3ff0000000000001ULL,
     "1 + 2^-53 exactly a midpoint: the accurate stage"},
    {Fn::exp, 0x3e10000000000000ULL, 0x3ff0000000400000ULL, "small"},
    {Fn::exp, 0x3f262e42fefa39efULL, 0x3ff000b175effdc7ULL, "ln2/4096: a table step"},
    {Fn::exp, 0x3fe62e42fefa39efULL, 0x4000000000000000ULL, "near ln2"},
    {Fn::exp, 0x3ff0000000000000ULL, 0x4005bf0a8b145769ULL, "e"},
    {Fn::exp, 0xbff0000000000000ULL, 0x3fd78b56362cef38ULL, "1/e"},
    {Fn::exp, 0x3e09e9cbbfd6080bULL, 0x3ff000000033d398ULL, "hard case"},
    {Fn::exp, 0x3dbffff7fffe0001ULL, 0x3ff000000001ffffULL, "hard case"},
    {Fn::exp, 0x3dafffefffff0001ULL, 0x3ff0000000010000ULL, "hard case"},
    {Fn::exp, 0x3d9fffdfffff8001ULL, 0x3ff0000000008000ULL, "hard case"},
    {Fn::exp, 0x3e0413f33fe6ce07ULL, 0x3ff00000002827e7ULL, "hard case"},
    {Fn::exp, 0x3de836b2fff6d6cbULL, 0x3ff00000000c1b5aULL, "hard case"},
    {Fn::exp, 0x3dd8cd99fffb319cULL, 0x3ff0000000063367ULL, "hard case"},
    {Fn::exp, 0xbdbcfd2c0001a42eULL, 0x3feffffffffc605aULL, "hard case"},
    {Fn::exp, 0x3cb7ffffffffffffULL, 0x3ff0000000000002ULL, "hard case"},
    {Fn::log, 0x0000000000000001ULL, 0xc0874385446d71c3ULL, "least subnormal"},
    {Fn::log, 0x000fffffffffffffULL, 0xc086232bdd7abcd2ULL, "largest subnormal"},
    {Fn::log, 0x0010000000000000ULL, 0xc086232bdd7abcd2ULL, "least normal"},
    {Fn::log, 0x7fefffffffffffffULL, 0x40862e42fefa39efULL, "largest double"},
    {Fn::log, 0x4000000000000000ULL, 0x3fe62e42fefa39efULL, "ln2"},
    {Fn::log, 0x3fe0000000000000ULL, 0xbfe62e42fefa39efULL, "-ln2"},
    {Fn::log, 0x3fe69e0000000000ULL, 0xbfd635ab9a764756ULL, "lower end of the reduced interval"},
    {Fn::log, 0x3ff69e0000000000ULL, 0x3fd626da637e2c89ULL, "upper end"},
    {Fn::log, 0x3ff0020000000000ULL, 0x3f3ffe002aa6ab11ULL, "interval edge above 1"},
    {Fn::log, 0x3feffe0000000000ULL, 0xbf30008005559559ULL, "interval edge below 1"},
    {Fn::log, 0x4005bf0a8b145769ULL, 0x3ff0000000000000ULL, "near e"},
    {Fn::log, 0x3fefffffffffffffULL, 0xbca0000000000000ULL, "1 - 2^-53"},
    {Fn::log, 0x3ff0000000000001ULL, 0x3cafffffffffffffULL, "1 + 2^-52"},
    {Fn::log, 0x3feffffffffffffeULL, 0xbcb0000000000001ULL, "hard case near 1"},
    {Fn::log, 0x3ff0000000000006ULL, 0x3cd7fffffffffffcULL, "hard case near 1"},
    {Fn::log, 0x3feffffffffffff4ULL, 0xbcd8000000000005ULL, "hard case near 1"},
    {Fn::log, 0x3ff0000000000014ULL, 0x3cf3fffffffffff4ULL, "hard case near 1"},
    {Fn::log, 0x3fefffffffffffd8ULL, 0xbcf400000000000dULL, "hard case near 1"},
    {Fn::log, 0x3ff000000000001cULL, 0x3cfbffffffffffe8ULL, "hard case near 1"},
    {Fn::log, 0x3fefffffffffffc8ULL, 0xbcfc000000000019ULL, "hard case near 1"},
    {Fn::log, 0x3ff0000000000048ULL, 0x3d11ffffffffffd8ULL, "hard case near 1"},
    {Fn::log, 0x3fefffffffffff70ULL, 0xbd12000000000029ULL, "hard case near 1"},
    {Fn::log, 0x3ff0000000000058ULL, 0x3d15ffffffffffc4ULL, "hard case near 1"},
    {Fn::tan, 0x0000000000000001ULL, 0x0000000000000001ULL, "least subnormal"},
    {Fn::tan, 0x3e40000000000000ULL, 0x3e40000000000000ULL, "tan x rounds to x below"},
    {Fn::tan, 0x3e50000000000000ULL, 0x3e50000000000000ULL, "small"},
    {Fn::tan, 0x3f70000000000000ULL, 0x3f70000555577778ULL, "small"},
    {Fn::tan, 0x3f80000000000000ULL, 0x3f800015557777afULL, "first table point"},
    {Fn::tan, 0x3fe921fb54442d18ULL, 0x3fefffffffffffffULL, "near pi/4: k changes"},
    {Fn::tan, 0x4002d97c7f3321d2ULL, 0xbff0000000000001ULL, "near 3pi/4"},
    {Fn::tan, 0x3ff921fb54442d18ULL, 0x434d02967c31cdb5ULL, "the double nearest pi/2"},
    {Fn::tan, 0x3ff921fb54442d19ULL, 0xc33617a15494767aULL, "next above pi/2"},
    {Fn::tan, 0x400921fb54442d18ULL, 0xbca1a62633145c07ULL, "the double nearest pi"},
    {Fn::tan, 0x400921ff2e48e8a7ULL, 0x3eded025dc782cb8ULL, "top of the correctly rounded range"},
    {Fn::tan, 0x3f88000000000000ULL, 0x3f880048010336e3ULL, "between table points"},
    {Fn::tan, 0x3fe9200000000000ULL, 0x3feffc099648e404ULL, "near the last table point used"},
    {Fn::tan, 0x3ff0000000000000ULL, 0x3ff8eb245cbee3a6ULL, "tan 1"},
    {Fn::tan, 0xc000000000000000ULL, 0x40017af62e0950f8ULL, "odd, k = 1"},
    {Fn::tan, 0x4008000000000000ULL, 0xbfc23ef71254b86fULL, "k = 2"},
    {Fn::tan, 0x3e9dffffffffff1fULL, 0x3e9e000000000151ULL, "hard case, 2^-79 ulp from a midpoint"},
    {Fn::tan, 0x3e6ec9baf60b9f7cULL, 0x3e6ec9baf60b9f85ULL, "hard case"},
    {Fn::tan, 0x3e4d12ed0af1a27fULL, 0x3e4d12ed0af1a280ULL, "hard case"},
    {Fn::tan, 0x3e5f51a62037e954ULL, 0x3e5f51a62037e956ULL, "hard case"},
    {Fn::tan, 0x3e6fd51bf2069fe2ULL, 0x3e6fd51bf2069fecULL, "hard case"},
    {Fn::tan, 0x3e7ff551c52171ccULL, 0x3e7ff551c52171f7ULL, "hard case"},
    {Fn::tan, 0x3e8ffd551c69ded0ULL, 0x3e8ffd551c69df7bULL, "hard case"},
    {Fn::tan, 0xbebffe353ba4a5a4ULL, 0xbebffe353ba4d048ULL, "hard case, negated"},
};

}  // namespace maths_cases

#endif
