// The reference implementation of the deviate routines and of the plug-in's
// observation loop, in their straightforward form. The optimised plug-in must
// agree with it bit for bit.
#ifndef BNLDEV_TESTS_REFERENCE_H
#define BNLDEV_TESTS_REFERENCE_H

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

float ran1(std::int32_t& state);
// The generator's state beside the caller's: the word last taken out of the
// shuffle table and the table's 32 entries, for checks that compare the
// whole generator after a draw.
void generator_table(std::int32_t& word, std::int32_t entries[32]);
float gammaln(float x);
double gammaln_double(double x);
float bnldev(float pp, std::int32_t n, std::int32_t* state);
// The accurate methods: the direct method below 25 trials, inversion for a
// mean below 1, the double-precision rejection method otherwise.
float bnldev_accurate(float pp, std::int32_t n, std::int32_t* state);

// The uniforms the accurate methods draw and drop after every rebuild of
// the table, before the first deviate's own draws.
constexpr int accurate_start_draws = 128;

// The trial count's and the seed's conversion: the fraction dropped, the
// ends of the 32-bit range saturated, NaN to the lowest value.
std::int32_t saturating_int32(double value);
// The generator state a call starts from, given its arguments.
std::int32_t seed_state(const std::vector<std::string>& arguments);

// The observation loop of one plug-in call over plain columns, as the host
// would present them: observation i is selected when `selected` is empty or
// its entry is non-zero and not missing. Stores into `result` where the
// plug-in stores. `arguments` are the call's arguments (the first is the
// seed; a second one that reads `accurate` selects the accurate methods).
// Returns what the plug-in call returns.
std::int32_t call(const std::vector<double>& probability, const std::vector<double>& trials,
                  const std::vector<double>& selected, std::vector<double>& result,
                  const std::vector<std::string>& arguments);

}  // namespace reference

#endif
