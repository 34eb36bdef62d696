{smcl}
{* *! version 1.0.0 18dec2026}{...}
{vieweralsosee "[R] set seed" "help set seed"}{...}
{vieweralsosee "[FN] Random-number functions" "help random_number_functions"}{...}
{vieweralsosee "" "--"}{...}
{vieweralsosee "[D] sort" "help sort"}{...}
{viewerjumpto "Syntax" "rbinomdev##syntax"}{...}
{viewerjumpto "Description" "rbinomdev##description"}{...}
{viewerjumpto "Options" "rbinomdev##options"}{...}
{viewerjumpto "Remarks" "rbinomdev##remarks"}{...}
{viewerjumpto "Examples" "rbinomdev##examples"}{...}
{viewerjumpto "Stored results" "rbinomdev##results"}{...}
{viewerjumpto "Methods and formulas" "rbinomdev##methods"}{...}
{viewerjumpto "References" "rbinomdev##references"}{...}
{viewerjumpto "Author and support" "rbinomdev##author"}{...}
{title:Title}

{phang}
{bf:rbinomdev} {hline 2} Binomially distributed random deviates, reproducible on every platform


{marker syntax}{...}
{title:Syntax}

{p 8 17 2}
{cmd:rbinomdev}
{it:pvar} {it:nvar}
{ifin}{cmd:,}
{opth gen:erate(newvar)}
[{opt seed(#)}
{opt accurate}
{opt replace}]

{synoptset 20 tabbed}{...}
{synopthdr}
{synoptline}
{syntab:Main}
{p2coldent:* {opth gen:erate(newvar)}}variable that receives the deviates{p_end}
{synopt:{opt seed(#)}}seed of the plug-in's generator, a whole number from 1 to 2,147,483,646;
without it, the seed is taken from Stata's generator{p_end}
{synopt:{opt accurate}}draw with the methods that follow the binomial law, not the frozen default stream{p_end}
{synopt:{opt replace}}overwrite {it:newvar} if it exists{p_end}
{synoptline}
{p2colreset}{...}
{p 4 6 2}
* {opt generate()} is required.{p_end}
{p 4 6 2}
{it:pvar} holds the probability of success and {it:nvar} the number of trials,
in this order: the reverse of {cmd:rbinomial(n, p)}.
Both must be numeric.{p_end}


{marker description}{...}
{title:Description}

{pstd}
{cmd:rbinomdev} draws, for each observation, a random number of successes in
{it:nvar} independent trials that each succeed with probability {it:pvar},
and stores it in the double variable named in {opt generate()}.
Probability and number of trials may differ from one observation to the next.

{pstd}
The deviates come from a generator of the plug-in's own that is started afresh
from the seed at every call. The same seed and the same data therefore give
the same results on every platform the package installs on, on every run and
whatever was run before. The variable label of {it:newvar} records the call
with its seed, for example {cmd:rbinomdev p n, seed(12)}, so the data say how
they were drawn.

{pstd}
By default the deviates reproduce the plug-in's frozen stream, bit for bit, so
that stored results and published studies can be repeated. That stream departs
from the binomial distribution for means n*p below 1 with 25 trials or more
(it draws a capped Poisson distribution there), and measurably so from about
30,000 to 16,777,215 trials; option {opt accurate} draws from the binomial
distribution there. See
{help rbinomdev##methods:Methods and formulas}.


{marker options}{...}
{title:Options}

{phang}
{opth generate(newvar)} names the variable to create. It is created as a
{cmd:double}; observations outside {ifin} and observations with a missing input
hold missing ({cmd:.}).

{phang}
{opt seed(#)} sets the seed: a whole number from 1 to 2,147,483,646, written
in digits, such as {cmd:seed(12)}. Anything else is an error (return code 198):
a fraction, a sign, 0, a larger number, text such as {cmd:seed(2O26)} with the
letter O, or an empty {cmd:seed()}. Each seed gives its own sequence, and
{cmd:r(seed)} returns it.

{pmore}
Without {opt seed()}, the seed is taken from Stata's own random-number
generator ({cmd:runiformint(1, 2147483646)}), so {helpb set seed} governs the
draws as it governs Stata's random-number functions, and successive calls give
different draws. This takes one draw from Stata's generator. The seed used is
shown, returned in {cmd:r(seed)} and recorded in the variable label:
{cmd:seed(}{it:that number}{cmd:)} repeats the draws, on any platform.

{phang}
{opt accurate} draws with the accurate methods, which follow the binomial
distribution where the default methods depart from it (see
{help rbinomdev##methods:Methods and formulas}). They give a stream of their
own: the same seed gives other deviates than without {opt accurate}, except
with up to 24 trials and with 16,777,216 trials or more and a mean of at least
1. The variable label ends in {cmd:accurate}, the characteristic
{it:newvar}{cmd:[rbinomdev_methods]} holds {cmd:accurate} (or {cmd:default}),
and so does {cmd:r(methods)}. Use {opt accurate} for new work that needs the
binomial distribution; leave it out only to reproduce results drawn without
it.

{phang}
{opt replace} allows {it:newvar} to exist; it is replaced only when the draws
have succeeded. Observations outside {ifin} become missing, as in a new
variable.


{marker remarks}{...}
{title:Remarks}

{pstd}
{ul:Reproducibility and the sort order.}
Each call starts the generator from its seed and then walks the selected
observations in their current sort order. Every observation with two
nonmissing inputs takes its turn in the random sequence, also when its result
is certain (for example a probability of 0). The results therefore depend on
the seed, on the input values, on the sort order and on which observations
{ifin} selects; with all of these the same, they are identical, bit for bit,
on every platform. Sort on a unique key, or with {cmd:sort} {it:varlist}{cmd:, stable},
before drawing, so that the order can be recreated; a plain {cmd:sort} on a
key with ties orders the ties at random. When you publish results, report the
seed (it is in the variable label) and the sort key.

{pstd}
{ul:The order of the arguments.}
{it:pvar} comes first. If every number of trials lies between 0 and 1 while
the probabilities do not look like probabilities (some lie outside [0, 1], or
all are whole numbers while some trial counts are fractions), the variables are
probably swapped: {cmd:rbinomdev} shows a warning and draws anyway, since such
data are within what the plug-in accepts.

{pstd}
{ul:Missing and out-of-range inputs.}
Where the probability or the number of trials is missing ({cmd:.} or any of
{cmd:.a} to {cmd:.z}), the result is missing and the generator does not
advance, so the other observations receive the same deviates as when that
observation is left out with {cmd:if}. Inputs outside their range are not
rejected; {cmd:rbinomdev} shows a note with the number of observations of each
kind:

{p2colset 8 36 38 2}{...}
{p2col:probability below 0}0 successes{p_end}
{p2col:probability above 1}the number of trials{p_end}
{p2col:trials not a whole number}truncated toward zero: 3.9 means 3 trials{p_end}
{p2col:negative number of trials}0 where the probability is at most 0.5; missing where it is above{p_end}
{p2col:2,147,483,648 or more trials}2,147,483,647 trials{p_end}
{p2colreset}{...}

{pstd}
{ul:Precision.}
The probability is used in single precision, as the single-precision number
nearest its value; 0.3 means the single nearest 0.3. By default, for numbers of
trials from 25 to 2^24-1 (16,777,215) the log-factorials of the method used
for large counts are computed in single precision; from about 30,000 trials on
this bends the distribution well beyond sampling noise, and more the larger
the count (see {help rbinomdev##methods:Methods and formulas} for the
figures). From 2^24 on, and with {opt accurate} from 25 trials, they are
computed in double precision. The results are whole numbers up to 2^31.

{pstd}
{ul:Installation and platforms.}
The package installs the plug-in for your platform as {cmd:bnldev.plugin}:
64-bit Windows; Linux on x86-64 with glibc 2.17 or newer; macOS on Intel
(macOS 10.13 or newer) and on Apple silicon (macOS 11 or newer). The macOS
plug-ins are built and checked without a Mac: loaded on Linux into the
project's test host through its own Mach-O loader, they give the same
results as the other platforms' plug-ins, bit for bit. They have not been run
inside Stata on a Mac, so macOS's own loader, its checks of signatures
(the Apple-silicon plug-in carries an ad-hoc signature) and of downloaded
files are untested. On a platform without a plug-in, {cmd:net install}
refuses to install the package. If the plug-in
cannot be loaded, {cmd:rbinomdev} shows your platform ({cmd:c(os)},
{cmd:c(machine_type)}, {cmd:c(bit)}), the file it looked for and how to
reinstall. If Stata refuses the plug-in a read or a store of the data, the
command stops with Stata's return code; {it:newvar} is not created and the
data are unchanged.


{marker examples}{...}
{title:Examples}

{pstd}Ten observations with the probability in {cmd:p} and the number of trials in {cmd:n}{p_end}
{phang2}{cmd:. clear}{p_end}
{phang2}{cmd:. input double p double n}{p_end}
{phang3}{cmd:0.3 10}{p_end}
{phang3}{cmd:0.7 25}{p_end}
{phang3}{cmd:0.5 100}{p_end}
{phang3}{cmd:0.01 50}{p_end}
{phang3}{cmd:0.9 1000}{p_end}
{phang3}{cmd:0.2 24}{p_end}
{phang3}{cmd:0.04 25}{p_end}
{phang3}{cmd:1 7}{p_end}
{phang3}{cmd:. 30}{p_end}
{phang3}{cmd:0.35 3.9}{p_end}
{phang3}{cmd:end}{p_end}

{pstd}Draw with seed 12; {cmd:k} holds 5, 15, 50, 2, 896, 5, 0, 7, ., 3{p_end}
{phang2}{cmd:. rbinomdev p n, generate(k) seed(12)}{p_end}
{phang2}{cmd:. list}{p_end}
{phang2}{cmd:. return list}{p_end}

{pstd}Without {opt seed()}, {cmd:set seed} governs the draws{p_end}
{phang2}{cmd:. set seed 20261218}{p_end}
{phang2}{cmd:. rbinomdev p n, generate(k1)}{p_end}
{phang2}{cmd:. display r(seed)}{p_end}

{pstd}The same data with the accurate methods; {cmd:k_acc} holds 5, 15, 50, 0, 909, 6, 1, 7, ., 2{p_end}
{phang2}{cmd:. rbinomdev p n, generate(k_acc) seed(12) accurate}{p_end}
{phang2}{cmd:. display r(methods)}{p_end}

{pstd}Draw again into {cmd:k}, only for the first five observations{p_end}
{phang2}{cmd:. rbinomdev p n in 1/5, generate(k) seed(7) replace}{p_end}

{pstd}A larger simulation: 1,000 draws of 20 trials with probability 0.25{p_end}
{phang2}{cmd:. clear}{p_end}
{phang2}{cmd:. set obs 1000}{p_end}
{phang2}{cmd:. generate long id = _n}{p_end}
{phang2}{cmd:. generate p = 0.25}{p_end}
{phang2}{cmd:. generate n = 20}{p_end}
{phang2}{cmd:. sort id}{p_end}
{phang2}{cmd:. rbinomdev p n, generate(k) seed(20261218)}{p_end}
{phang2}{cmd:. summarize k}{p_end}

{pstd}These examples are in the file {cmd:rbinomdev_examples.do}, which
{cmd:net get rbinomdev} copies to the current folder.{p_end}


{marker results}{...}
{title:Stored results}

{pstd}
{cmd:rbinomdev} stores the following in {cmd:r()}:

{synoptset 16 tabbed}{...}
{p2col 5 16 20 2: Scalars}{p_end}
{synopt:{cmd:r(seed)}}the seed used: the one given in {opt seed()}, or the one taken from Stata's generator{p_end}
{synopt:{cmd:r(N)}}number of deviates drawn: selected observations with a nonmissing result{p_end}
{synopt:{cmd:r(N_missing)}}selected observations with a missing result (a missing input, or a negative number of trials with a probability above 0.5){p_end}
{p2colreset}{...}

{synoptset 16 tabbed}{...}
{p2col 5 16 20 2: Macros}{p_end}
{synopt:{cmd:r(methods)}}{cmd:accurate} with option {opt accurate}, otherwise {cmd:default}{p_end}
{p2colreset}{...}


{marker methods}{...}
{title:Methods and formulas}

{pstd}
Write p for the probability as used (the single nearest {it:pvar}, replaced by
1 - p above 0.5, and the result by n - k) and n for the number of trials.
The uniform random numbers come from the minimal-standard generator of Park and
Miller (1988) behind a 32-entry shuffle table (Bays and Durham 1976).

{pstd}
{ul:Default methods} (the frozen stream). Up to 24 trials, each trial is a
uniform below p; this is exact. With 25 trials or more and a mean n*p below 1,
the method counts the events of a Poisson process of rate n*p in unit time,
capped at n: the deviates follow that capped Poisson distribution, not the
binomial one, and their variance is about n*p instead of n*p*(1-p). With 10^6
deviates this shows at n = 25, p = 0.01 (chi-square p-value 7e-13, variance
0.2503 against 0.2475) and at n = 50, p = 0.01 (p-value 9e-12, variance
0.5009 against 0.495). Otherwise a rejection method with a Lorentzian
comparison function draws the deviate, with log-factorials in single
precision below 2^24 trials. Up to about 10,000 trials its deviates pass the
project's goodness-of-fit grid; at 30,000 trials and p = 0.01 the p-value is
4e-12; at 100,000 trials and p = 0.3 it is 4e-48, with a variance of 21,026
against 21,000; the total variation distance from the binomial distribution
is 0.047 at 300,000 trials (sampling noise 0.014), 0.17 at 1,000,000 and about
0.8 from 12,000,000 to 16,777,215 trials, where the deviates fall on a comb of
values and the variance reaches up to 2.4 times n*p*(1-p). The mean stays
close to n*p throughout. From 2^24 trials on, the same method runs in double
precision and its deviates pass the grid.

{pstd}
{ul:Accurate methods} (option {opt accurate}). Up to 24 trials, the same
direct method. With 25 trials or more and a mean n*p below 1, inversion: one
uniform u, and the result is the number of k >= 1 for which u is below
P(X >= k), the upper tails of the binomial distribution, computed in double
precision from P(X = 0) = (1-p)^n = exp(n ln(1-p)) and
P(X = k) = P(X = k-1) (n-k+1) p / ((1-p) k), with the plug-in's own correctly
rounded exp and log. Otherwise the rejection method in double precision, the
one the default methods use from 2^24 trials on; its acceptance bound stays
below 1 for every mean from 1, so it draws from the binomial distribution.
In the same grid every cell of the accurate methods passes (at n = 25,
p = 0.01: p-value 0.66, variance 0.2481 against 0.2475; at 100,000 trials and
p = 0.3: p-value 0.82, variance 20,994 against 21,000), at about 5 uniform
draws per deviate at every number of trials (one for inversion), and their
results are the same on every platform. What limits inversion is the uniform
random number itself: values whose upper tail probability is below about
5e-10 are not drawn.

{pstd}
The grid, 140 cells of 10^6 deviates for each set of methods, is in the file
{cmd:validate/results/results.md} of the package's source (see
{help rbinomdev##author:Author and support}).


{marker references}{...}
{title:References}

{phang}
Bays, C., and S. D. Durham. 1976. Improving a poor random number generator.
{it:ACM Transactions on Mathematical Software} 2: 59-64.

{phang}
Park, S. K., and K. W. Miller. 1988. Random number generators: Good ones are
hard to find. {it:Communications of the ACM} 31: 1192-1201.


{marker author}{...}
{title:Author and support}

{pstd}
The bnldev project.{break}
Package and source: {browse "https://example.org/bnldev"}{break}
Support and bug reports: {browse "https://example.org/bnldev/issues"}

{pstd}
To cite: the bnldev project. 2026. rbinomdev: binomially distributed random
deviates, reproducible on every platform. Version 1.0.0.
{browse "https://example.org/bnldev"}.


{title:Also see}

{psee}
Help: {manhelp set_seed R:set seed}, {help random_number_functions:random-number functions}, {manhelp sort D}
{p_end}
