{smcl}
{* *! version 2.1.0 04jan2027}{...}
{vieweralsosee "[R] set seed" "help set seed"}{...}
{vieweralsosee "[FN] Random-number functions" "help random_number_functions"}{...}
{vieweralsosee "rbinomial()" "help rbinomial()"}{...}
{vieweralsosee "" "--"}{...}
{vieweralsosee "[D] by" "help by"}{...}
{vieweralsosee "[D] generate" "help generate"}{...}
{vieweralsosee "[D] sort" "help sort"}{...}
{viewerjumpto "Syntax" "rbinomdev##syntax"}{...}
{viewerjumpto "Description" "rbinomdev##description"}{...}
{viewerjumpto "Options" "rbinomdev##options"}{...}
{viewerjumpto "Remarks" "rbinomdev##remarks"}{...}
{viewerjumpto "Simulation studies" "rbinomdev##simulation"}{...}
{viewerjumpto "Examples" "rbinomdev##examples"}{...}
{viewerjumpto "Stored results" "rbinomdev##results"}{...}
{viewerjumpto "Methods and formulas" "rbinomdev##methods"}{...}
{viewerjumpto "References" "rbinomdev##references"}{...}
{viewerjumpto "Change history" "rbinomdev##history"}{...}
{viewerjumpto "Author and support" "rbinomdev##author"}{...}
{title:Title}

{phang}
{bf:rbinomdev} {hline 2} Binomially distributed random deviates, reproducible on every platform


{marker syntax}{...}
{title:Syntax}

{p 8 17 2}
[{helpb by} {varlist}{cmd::}]
{cmd:rbinomdev}
{it:pvar} {it:nvar}
{ifin}{cmd:,}
{opth gen:erate(newvar)}
[{opt seed(#)}
{opt stream(#)}
{opt accurate}
{opt replace}]

{p 8 17 2}
{cmd:rbinomdev}{cmd:,} {opt check}

{synoptset 20 tabbed}{...}
{synopthdr}
{synoptline}
{syntab:Main}
{p2coldent:* {opth gen:erate(newvar)}}variable that receives the deviates{p_end}
{synopt:{opt seed(#)}}seed of the plug-in's generator, a whole number from 1 to 2,147,483,646;
without it, the seed is taken from Stata's generator{p_end}
{synopt:{opt stream(#)}}stream of the seed, 0 to 1,000; streams of one seed draw from disjoint stretches of the generator{p_end}
{synopt:{opt accurate}}draw with the methods that follow the binomial law, not the frozen default stream{p_end}
{synopt:{opt replace}}change {it:newvar} in the selected observations if it exists{p_end}
{synoptline}
{p2colreset}{...}
{p 4 6 2}
* {opt generate()} is required.{p_end}
{p 4 6 2}
{it:pvar} holds the probability of success and {it:nvar} the number of trials,
in this order: the reverse of {help rbinomial():rbinomial(n, p)}.
Both must be numeric.{p_end}
{p 4 6 2}
{cmd:by} is allowed; see {manhelp by D} and {help rbinomdev##by:by} below.{p_end}


{marker description}{...}
{title:Description}

{pstd}
{cmd:rbinomdev} draws, for each observation, a random number of successes in
{it:nvar} independent trials that each succeed with probability {it:pvar},
and stores it in the variable named in {opt generate()}.
Probability and number of trials may differ from one observation to the next.

{pstd}
The deviates come from a generator of the plug-in's own that is started afresh
from the seed at every call. The same seed and the same data therefore give
the same results on every platform the package installs on, on every run and
whatever was run before. The variable label of {it:newvar} records the call
with its seed, for example {cmd:rbinomdev p n, seed(12)}, and its
characteristics hold a receipt of how it was drawn
(see {help rbinomdev##receipt:the receipt}).

{pstd}
By default the deviates reproduce the plug-in's frozen stream, bit for bit, so
that stored results and published studies can be repeated. That stream departs
from the binomial distribution for means n*p below 1 with 25 trials or more
(it draws a capped Poisson distribution there), and measurably so from about
10,000 to 16,777,215 trials; option {opt accurate} draws from the binomial
distribution there. See
{help rbinomdev##methods:Methods and formulas}.

{pstd}
{cmd:rbinomdev, check} is the self-test of the installation: it draws the
ten observations of the first example below, compares them with the known
deviates and prints your platform with {cmd:PASS} or {cmd:FAIL}.


{marker options}{...}
{title:Options}

{phang}
{opth generate(newvar)} names the variable to create. It is created as a
{cmd:double}; observations outside {ifin}, observations with a missing input
and observations outside the domain hold missing ({cmd:.}).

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
{opt stream(#)} draws from stream {it:#} of the seed, a whole number from 0
to 1,000; it needs {opt seed()}. Stream {it:j} starts the generator
2,097,152 {it:j} steps after the seed, so the streams of one seed draw from
disjoint stretches of the generator's period as long as each call uses at
most 2,097,112 uniform draws, 2,096,984 with {opt accurate} (see
{help rbinomdev##methods:Methods and formulas}). Stream 0 is the seed
itself. {cmd:r(stream_seed)} returns the seed at which the stream starts:
{cmd:seed(}{it:that number}{cmd:)} draws the same. Give every replication
of a simulation its own stream: {cmd:stream(`r')} with one seed.
A call that needs more uniform draws than a stream holds is an error
(return code 198); one that is likely to need more gets a note.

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
it. It combines with {opt stream()}.

{phang}
{opt replace} allows {it:newvar} to exist. As with Stata's {cmd:replace}
(see {manhelp generate D}),
only the observations that {ifin} selects change (to the new deviate, or to
missing where an input is missing or outside the domain); the other
observations keep their values, and the variable keeps its place in the
dataset, its display format and its notes. Its label is kept too, unless an
earlier {cmd:rbinomdev} call wrote it; then it records the new call. A
{cmd:byte}, {cmd:int} or {cmd:long} variable is promoted to the smallest type
that holds every result (a {cmd:byte} cannot hold 1000); a {cmd:float} holds
every result exactly. {cmd:rbinomdev} reports the number of real changes as
{cmd:replace} does. Nothing changes when the plug-in call fails.

{phang}
{opt check} runs the self-test described above; the data in memory are not
touched. On {cmd:PASS} it returns {cmd:r(result)} and {cmd:r(platform)}; on
{cmd:FAIL} it lists the cases that differ and exits with return code 9, so a
do-file stops there.


{marker remarks}{...}
{title:Remarks}

{pstd}
{ul:Reproducibility and the sort order.}
Each call starts the generator from its seed and then walks the selected
observations in their current sort order. Every observation with two
nonmissing inputs inside the domain takes its turn in the random sequence,
also when its result is certain (for example a probability of 0). The results
therefore depend on the seed, on the input values, on the sort order and on
which observations {ifin} selects; with all of these the same, they are
identical, bit for bit, on every platform. Sort on a unique key, or with
{cmd:sort} {it:varlist}{cmd:, stable}, before drawing, so that the order can
be recreated; a plain {cmd:sort} on a key with ties orders the ties at random.
When you publish results, report the seed (it is in the variable label) and
the sort key.

{pstd}
{ul:The order of the arguments.}
{it:pvar} comes first. If every number of trials lies between 0 and 1 while
the probabilities do not look like probabilities (some lie outside [0, 1], or
all are whole numbers while some trial counts are fractions), the variables are
probably swapped: {cmd:rbinomdev} shows a warning.

{pstd}
{ul:Missing values and the domain.}
The result is missing where an input is missing ({cmd:.} or any of {cmd:.a}
to {cmd:.z}) or outside the command's domain: a probability below 0 or above
1 (a percentage such as 25 for 0.25 is outside it), a negative number of
trials, one that is not a whole number, or one of 2,147,483,648 or more.
Inside it every input has its answer: a probability of 0 gives 0 successes,
a probability of 1 gives {it:nvar} successes, and 0 trials give 0.
{cmd:rbinomdev} shows one note per kind with the number of observations, and
the number of missing values generated. Such observations do not advance the
generator, so the other observations receive the same deviates as when those
observations are left out with {cmd:if}.
(The plug-in itself, called directly with {cmd:plugin call}, accepts every
input; the command applies the domain.)

{pstd}
This domain is not that of {help rbinomial():rbinomial(n, p)}, which takes
n from 1 to 10^11 and p from 10^-8 to 1 - 10^-8 and is missing elsewhere:
{cmd:rbinomial(10, 0)}, {cmd:rbinomial(10, 1)} and {cmd:rbinomial(0, 0.5)}
are missing, while {cmd:rbinomdev} gives 0, 10 and 0; and from 2^31 trials
on {cmd:rbinomial()} draws where {cmd:rbinomdev} gives missing.

{marker simulation}{...}
{pstd}
{ul:Simulation studies.}
Draw a whole study from one seed and give every replication its own stream:

{phang2}{cmd:. forvalues r = 1/1000 {c -(}}{p_end}
{phang3}{cmd:. quietly rbinomdev p n, generate(k) seed(20261218) stream(`r') accurate replace}{p_end}
{phang3}{cmd:. ...}{p_end}
{phang2}{cmd:. {c )-}}{p_end}

{pstd}
and report the one seed. Do not loop over seeds, as in {cmd:seed(`r')}: the
generator is multiplicative, so the sequence of seed 2s is that of seed s
multiplied by 2 modulo 2^31 - 1, and the shuffle table hides this only in
part. Measured at n = 24, p = 0.3 over 10^7 deviates, seeds s and 2s give
deviates correlated at r = 0.086, s and 3s at r = 0.015 (z = 272 and 46);
the seeds 1 to 1,000 hold 500 pairs s and 2s and 333 pairs s and 3s, so the
replications of such a loop are correlated and its Monte Carlo standard
errors are wrong. Seeds chosen in other ways, at random for example, can
still draw from overlapping stretches of the period (see
{help rbinomdev##methods:Overlap between calls}). The streams of one seed
draw from disjoint stretches, and their deviates show no correlation (see
{help rbinomdev##methods:Methods and formulas}, where the lattices between
streams are measured). Use {opt accurate} as well: a replication drawn in a
call of its own starts with the generator's first draws, whose deviates
depart from the binomial distribution with the default methods (see
{help rbinomdev##methods:The first draws of a call}). Streams run from 0 to
1,000; for more replications, draw several per call, each on observations of
its own (a replication number as the first sort key), so that each call's
stream holds them.

{marker by}{...}
{pstd}
{ul:by.}
Under {cmd:by} {it:varlist}{cmd::}, {cmd:rbinomdev} makes one call over the
whole sample in the data's order, as {cmd:generate} does with
{cmd:rbinomial()}: the groups receive exactly the deviates of the same call
without {cmd:by}, and the label records the prefix. {cmd:in} cannot be
combined with {cmd:by}. To give each group a sequence of its own, draw each
group with its own stream, for example
{cmd:rbinomdev p n if g == 1, generate(k) seed(5) stream(1)}, then
{cmd:... if g == 2, generate(k) seed(5) stream(2) replace}.

{marker precision}{...}
{pstd}
{ul:Precision.}
The probability is used in single precision, as the single-precision number
nearest its value; 0.3 means the single nearest 0.3. By default, for numbers of
trials from 25 to 2^24-1 (16,777,215) the log-factorials of the method used
for large counts are computed in single precision; from about 10,000 trials on
this bends the distribution well beyond sampling noise, and more the larger
the count (see {help rbinomdev##methods:Methods and formulas} for the
figures). From 2^24 on, and with {opt accurate} from 25 trials, they are
computed in double precision. From 2^24 (16,777,216) trials on, the results
are single-precision numbers: whole numbers, but with gaps of 2 from 2^24,
of 4 from 2^25, and so on (at n = 10^8 and p = 0.5 every draw is a multiple
of 4). {cmd:rbinomdev} shows a note when a call draws for such numbers of
trials. The results are whole numbers up to 2^31.

{pstd}
{ul:Break and long calls.}
The plug-in draws all selected observations in one call and does not ask
Stata whether Break was pressed, so a call cannot be interrupted once it
has started; it takes about 0.4 microseconds per observation (40 seconds for
10^8 observations). Splitting a call would change the draws, since every call
starts the generator afresh. The plug-in uses only the entries of Stata's
plug-in interface that it needs to read and store the data; asking for Break
would need one more, whose place in that interface cannot be verified without
Stata, and a wrong one would end the Stata session instead.

{marker receipt}{...}
{pstd}
{ul:The receipt.}
{cmd:rbinomdev} records on {it:newvar} how it was drawn, in characteristics
that are saved with the data ({cmd:char list} {it:newvar}{cmd:[]} shows
them): {cmd:rbinomdev_call} (the call with its seed), {cmd:rbinomdev_label}
(the variable label the call wrote, by which a later {opt replace} knows
whether the label is its own), {cmd:rbinomdev_version},
{cmd:rbinomdev_seed}, {cmd:rbinomdev_stream}, {cmd:rbinomdev_stream_seed},
{cmd:rbinomdev_platform} ({cmd:c(os)}, {cmd:c(machine_type)}, {cmd:c(bit)} and
the Stata version), {cmd:rbinomdev_sortedby} (the sort order, if any),
{cmd:rbinomdev_drawn} (the number of deviates drawn), {cmd:rbinomdev_methods}
({cmd:default} or {cmd:accurate}) and {cmd:rbinomdev_date}.
After {opt replace} they describe the last call; the observations it did not
select keep values drawn earlier.

{pstd}
{ul:Installation and platforms.}
The package installs the plug-in for your platform as {cmd:bnldev.plugin}
into Stata's system folders: 64-bit Windows (named {cmd:WIN64A} by Stata 14,
{cmd:WIN64} by later versions); Linux on x86-64 with glibc 2.17 or newer;
macOS on Intel (macOS 10.13 or newer) and on Apple silicon (macOS 11 or
newer). The macOS plug-ins are built and checked without a Mac: loaded on
Linux into the project's test host through its own Mach-O loader, they give
the same results as the other platforms' plug-ins, bit for bit. They have not
been run inside Stata on a Mac, so macOS's own loader, its checks of
signatures (the Apple-silicon plug-in carries an ad-hoc signature) and of
downloaded files are untested. On a platform without a plug-in,
{cmd:net install} refuses to install the package. {cmd:rbinomdev, check}
proves an installation. If the plug-in cannot be loaded, {cmd:rbinomdev}
shows your platform ({cmd:c(os)}, {cmd:c(machine_type)}, {cmd:c(bit)}), the
file it looked for and how to reinstall. If Stata refuses the plug-in a read
or a store of the data, the command stops with Stata's return code;
{it:newvar} is not created or changed.


{marker examples}{...}
{title:Examples}

{pstd}Ten observations with the probability in {cmd:p} and the number of
trials in {cmd:n}, from the rows of a matrix{p_end}
{phang2}{stata "clear":. clear}{p_end}
{phang2}{stata "matrix D = (0.3, 10 \ 0.7, 25 \ 0.5, 100 \ 0.01, 50 \ 0.9, 1000 \ 0.2, 24 \ 0.04, 25 \ 1, 7 \ ., 30 \ 0.35, 3.9)":. matrix D = (0.3, 10 \ 0.7, 25 \ 0.5, 100 \ 0.01, 50 \ 0.9, 1000 \ 0.2, 24 \ 0.04, 25 \ 1, 7 \ ., 30 \ 0.35, 3.9)}{p_end}
{phang2}{stata "matrix colnames D = p n":. matrix colnames D = p n}{p_end}
{phang2}{stata "svmat double D, names(col)":. svmat double D, names(col)}{p_end}

{pstd}Draw with seed 12; {cmd:k} holds 5, 15, 50, 2, 896, 5, 0, 7, ., . (3.9
trials are outside the domain){p_end}
{phang2}{stata "rbinomdev p n, generate(k) seed(12)":. rbinomdev p n, generate(k) seed(12)}{p_end}
{phang2}{stata "list":. list}{p_end}
{phang2}{stata "return list":. return list}{p_end}
{phang2}{stata "char list k[]":. char list k[]}{p_end}

{pstd}Without {opt seed()}, {cmd:set seed} governs the draws{p_end}
{phang2}{stata "set seed 20261218":. set seed 20261218}{p_end}
{phang2}{stata "rbinomdev p n, generate(k1)":. rbinomdev p n, generate(k1)}{p_end}
{phang2}{stata "display r(seed)":. display r(seed)}{p_end}

{pstd}The same data with the accurate methods; {cmd:k_acc} holds 3, 19, 49, 0, 893, 4, 1, 7, ., .{p_end}
{phang2}{stata "rbinomdev p n, generate(k_acc) seed(12) accurate":. rbinomdev p n, generate(k_acc) seed(12) accurate}{p_end}
{phang2}{stata "display r(methods)":. display r(methods)}{p_end}

{pstd}Draw again into {cmd:k}, only for the first five observations; the others keep their values{p_end}
{phang2}{stata "rbinomdev p n in 1/5, generate(k) seed(7) replace":. rbinomdev p n in 1/5, generate(k) seed(7) replace}{p_end}

{pstd}A simulation: 100 replications of 1,000 draws of 20 trials with probability 0.25, all from one seed, each replication on its own stream (not a loop over seeds: see {help rbinomdev##simulation:Simulation studies}){p_end}
{phang2}{stata "clear":. clear}{p_end}
{phang2}{stata "set obs 1000":. set obs 1000}{p_end}
{phang2}{stata "generate long id = _n":. generate long id = _n}{p_end}
{phang2}{stata "generate p = 0.25":. generate p = 0.25}{p_end}
{phang2}{stata "generate n = 20":. generate n = 20}{p_end}
{phang2}{stata "sort id":. sort id}{p_end}
{phang2}{stata "rbinomdev p n, generate(k) seed(20261218) stream(0) accurate":. rbinomdev p n, generate(k) seed(20261218) stream(0) accurate}{p_end}
{phang2}{stata "summarize k":. summarize k}{p_end}
{phang2}{cmd:. forvalues r = 1/100 {c -(}}{p_end}
{phang3}{cmd:. quietly rbinomdev p n, generate(k) seed(20261218) stream(`r') accurate replace}{p_end}
{phang3}{cmd:. quietly summarize k}{p_end}
{phang3}{cmd:. display `r', r(mean)}{p_end}
{phang2}{cmd:. {c )-}}{p_end}

{pstd}Prove the installation{p_end}
{phang2}{stata "rbinomdev, check":. rbinomdev, check}{p_end}

{pstd}These examples are in the file {cmd:rbinomdev_examples.do}, which
{cmd:net get rbinomdev, from(}{it:the address you installed from}{cmd:)}
copies to the current folder together with the certification script
{cmd:rbinomdev_cert.do}; for example
{cmd:net get rbinomdev, from("https://example.org/bnldev/raw/main/dist")}.
Without {cmd:from()}, {cmd:net get} looks at the site that {cmd:net from}
last set, which need not be the one the package came from.{p_end}


{marker results}{...}
{title:Stored results}

{pstd}
{cmd:rbinomdev} stores the following in {cmd:r()}:

{synoptset 16 tabbed}{...}
{p2col 5 16 20 2: Scalars}{p_end}
{synopt:{cmd:r(seed)}}the seed used: the one given in {opt seed()}, or the one taken from Stata's generator{p_end}
{synopt:{cmd:r(stream)}}the stream, 0 without {opt stream()}{p_end}
{synopt:{cmd:r(stream_seed)}}the seed at which the stream starts; {cmd:r(seed)} for stream 0{p_end}
{synopt:{cmd:r(N)}}number of deviates drawn: selected observations with a nonmissing result{p_end}
{synopt:{cmd:r(N_missing)}}selected observations with a missing result (a missing input or one outside the domain){p_end}
{p2colreset}{...}

{synoptset 16 tabbed}{...}
{p2col 5 16 20 2: Macros}{p_end}
{synopt:{cmd:r(methods)}}{cmd:accurate} with option {opt accurate}, otherwise {cmd:default}{p_end}
{p2colreset}{...}

{pstd}
{cmd:rbinomdev, check} stores {cmd:r(result)} ({cmd:PASS}) and {cmd:r(platform)}.


{marker methods}{...}
{title:Methods and formulas}

{pstd}
{ul:The generator.}
The uniform deviates come from the minimal standard multiplicative
congruential generator x = 16807 x mod (2^31 - 1) (Park and Miller 1988),
computed exactly in 32-bit integers by Schrage's (1979) factorization, whose
outputs pass through a 32-entry shuffle table (Bays and Durham 1976). Its
period is 2^31 - 2 = 2,147,483,646 steps. A call starts at its seed, fills
the table with 40 steps and then takes one step per uniform draw; with
{opt accurate} it first takes 128 more steps (see below).

{pstd}
{ul:The first draws of a call.}
Right after the table is filled, its entries stand in the order the
generator made them, and the first draw takes the entry that the newest of
them points to: whenever that one is below 2^26 it comes back itself. So the
first uniform of a call leans low: over the seeds 1 to 10^7 the share of
first uniforms below 0.01 is 0.0197 and below 0.5 0.5156, and the next few
uniforms are still slightly off (|z| up to 10 over 10^7 seeds). Every call
starts afresh from its seed, so the first deviate of every call has this
lean: one trial of 0.01 gives 1 for 0.0197 of the seeds with the default
methods and 0.0100 with accurate; the mean of the first deviate is
-3.13 % at 50 trials of 0.01 by default. Calls of many observations barely
notice; a study that draws few observations per call notices most. The
default methods keep the lean: it is part of their frozen stream. The
accurate methods drop 128 uniforms after the table is filled (from 2.1.0),
after which none of the first 64 uniforms departs from uniform over 10^7
seeds (64 dropped uniforms were the fewest that did so), and their first
deviates follow the binomial distribution.

{pstd}
{ul:Default methods} (the frozen stream). Write p for the probability as used
(the single nearest {it:pvar}, replaced by 1 - p above 0.5, and the result by
n - k) and n for the number of trials. Up to 24 trials, each trial is a
uniform below p (n uniforms); this is exact. With 25 trials or more and a mean
np below 1, the method multiplies uniforms until their product falls below
exp(-np) (about 1 + np uniforms): it counts the events of a Poisson process of
rate np in unit time, capped at n, so the deviates follow that capped Poisson
distribution, not the binomial one, and their variance is about np instead of
np(1-p). With 10^6 deviates this shows at n = 25, p = 0.01 (chi-square p-value
7e-13, variance 0.2503 against 0.2475) and at n = 50, p = 0.01 (p-value 9e-12,
variance 0.5009 against 0.495). Otherwise a rejection method with a Lorentzian
comparison function centred on the mean draws the deviate, with the
log-factorials from Lanczos's (1964) approximation of the gamma function, in
single precision below 2^24 trials. Its law, measured over 10^7 deviates a
cell (the table {cmd:validate/results/default_law.md} of the package's
source; the grid below has 10^6): at 10^4 trials the cells of p = 0.001, 0.01
and 0.1 already fail (p-values 2.6e-17, 7.8e-12 and 0.00079); the total
variation distance up to 0.044 at 300,000 trials, 0.17 at 1,000,000, 0.37 at
2^22 and 0.83 at 12,000,000, where the deviates fall on a comb of values. The
mean: for means of 10 and more from 10^4 trials it stays within 0.03
standard deviations of np, but for means of 1 to 100 from 10^6 to 2^24 - 1
trials it is off by 0.02 to 2.17 standard deviations (n = 10^7, p = 10^-5: a
mean of 121.7 against 100). The variance: from 2^22 trials on it is
mostly too large, but not everywhere; the measured cells show a variance
from 0.21 to 6.17 times the binomial variance, and 0.63 times at n = 10^7,
p = 0.5. The draws: about 5 uniforms per deviate up to 300,000 trials and
from 2^24 trials on, 6 to 30 for most cells in between, and up to 1,193
uniform draws per deviate on average (n = 1.2 x 10^7, p = 0.5; up to 16,368
for one deviate). From 2^24 trials on, the same method runs in double
precision and its deviates pass the grid.

{pstd}
{ul:Accurate methods} (option {opt accurate}). Up to 24 trials, the same
direct method. With 25 trials or more and a mean np below 1, inversion: one
uniform u, and the result is the number of k >= 1 for which u is below
P(X >= k), the upper tails of the binomial distribution, computed in double
precision from P(X = 0) = (1-p)^n = exp(n ln(1-p)) and
P(X = k) = P(X = k-1) (n-k+1) p / ((1-p) k), with the plug-in's own correctly
rounded exp and log. Otherwise the rejection method in double precision, the
one the default methods use from 2^24 trials on; its acceptance bound stays
below 1 for every mean from 1, so it draws from the binomial distribution.
In the same grid every cell of the accurate methods passes (at n = 25,
p = 0.01: p-value 0.67, variance 0.2481 against 0.2475; at 100,000 trials and
p = 0.3: p-value 0.82, variance 20,994 against 21,000), at about 5 uniform
draws per deviate at every number of trials (one for inversion), and their
results are the same on every platform. So do their cells of the table
above, at 10^7 deviates a cell. What limits inversion is the uniform
random number itself: values whose upper tail probability is below about
5e-10 are not drawn.

{pstd}
The grid, 140 cells of 10^6 deviates for each set of methods, is in the file
{cmd:validate/results/results.md} of the package's source (see
{help rbinomdev##author:Author and support}); the other measurements quoted
here are beside it in {cmd:validate/results/}.

{pstd}
{ul:Overlap between calls.}
The period is finite, so two calls with different seeds can draw from the
same stretch of it. Two calls of U uniforms each whose seeds are taken at
random overlap with probability about 2U / (2^31 - 2); among R calls the
expected number of overlapping pairs is about R(R - 1)/2 × 2U / (2^31 - 2).
For R = 1,000 unseeded calls of U = 20,000 uniforms each this is
499,500 × 40,000 / 2,147,483,646, about 9 pairs; with
U = 10^6 uniforms per call, about 465. Such overlaps make replications of a
simulation share their randomness.

{pstd}
{ul:Streams.}
{opt stream(j)} removes the overlap between the replications of one seed:
stream {it:j} starts at s × 16807^(2,097,152 j) mod (2^31 - 1), the
state of the generator 2,097,152 {it:j} steps after the seed s, computed
exactly (16807^2,097,152 mod (2^31 - 1) = 1,987,420,232, raised to the power
{it:j} by repeated squaring with products reduced exactly in double
precision). Streams 0 to 1,000 occupy 1,001 × 2,097,152 = 2,099,249,152
steps, less than the period, so their stretches are disjoint if each call
takes at most 2,097,152 steps: 40 for the table and at most 2,097,112
uniforms (with {opt accurate}, 168 steps and at most 2,096,984 uniforms). That is, per call: 2,097,112 / n observations of n trials up to 24
(87,379 for n = 24, 104,855 for n = 20); about 1 million observations for
25 or more trials with a mean below 1; about 400,000 observations for the
rejection method up to 10^6 trials, and fewer between 10^6 and 2^24
trials (about 1,700 at n = 1.2 x 10^7, p = 0.5). The number of uniforms of
the last two methods is random, so those figures are averages, not bounds.

{pstd}
{ul:How independent the streams are.}
Stream i + d is stream i multiplied, draw for draw, by the constant
c^d mod (2^31 - 1), c = 16807^2,097,152 mod (2^31 - 1): the pairs of
states of the two streams lie on a lattice, and how evenly it fills the
square is the lattice's spectral figure, the length of its shortest dual
vector over the largest any lattice of its density can have (1 at best;
0.338 for the generator's own multiplier 16807; 0.00004 for the multiplier 2
that relates seeds s and 2s). For the streams of {opt stream()} its worst
two-dimensional figure over d = 1 to 1000 is 0.014 (d = 115), then 0.027
(d = 475) and 0.038 (d = 866); in three dimensions (streams i, i + d,
i + 2d) the worst is 0.128 (d = 96). A search over every spacing with at
least 2^20 steps per stream found no other spacing does better than 0.09
in two dimensions, and those that come near are worse in three, so the
spacing is kept (changing it would change every {opt stream()} result). What
the shuffle table leaves of these lattices is too small to measure: deviates
of streams i and i + d, for adjacent streams and for d = 96, 115, 475 and
866, are uncorrelated, with |z| of at most 2.6 over 10^7 deviates, where the
same measurement gives z = 272 for seeds s and 2s. The tables are
{cmd:validate/results/stream_lattices.md} and
{cmd:validate/results/cross_streams.md}.

{marker references}{...}
{title:References}

{phang}
Bays, C., and S. D. Durham. 1976. Improving a poor random number generator.
{it:ACM Transactions on Mathematical Software} 2: 59-64.

{phang}
Lanczos, C. 1964. A precision approximation of the gamma function.
{it:SIAM Journal on Numerical Analysis, Series B} 1: 86-96.

{phang}
Park, S. K., and K. W. Miller. 1988. Random number generators: Good ones are
hard to find. {it:Communications of the ACM} 31: 1192-1201.

{phang}
Schrage, L. 1979. A more portable Fortran random number generator.
{it:ACM Transactions on Mathematical Software} 5: 132-138.


{marker history}{...}
{title:Change history}

{phang}
{bf:2.1.0} (4 January 2027): the plug-in announces to Stata the version of
the plug-in interface it is written for (2.0); the help states the command's
domain rule. The accurate methods change: a call with {opt accurate} now
drops the 128 uniforms after the generator's table is filled, whose first
draws leaned low, so that even its first deviate follows the binomial
distribution; every result with {opt accurate} differs from 2.0.x, and a
stream with {opt accurate} holds 128 fewer uniforms. The default methods
give every result of 2.0.3. The help teaches one seed with {opt stream()}
for simulation studies and states the measured law of the default methods,
the lean of the first draws and the lattices between streams.

{phang}
{bf:2.0.3} (19 December 2026): the plug-in draws runs of observations with
the same probability and number of trials, from 25 trials on, faster again;
every result is the same as in 2.0.2.

{phang}
{bf:2.0.2} (19 December 2026): the plug-in draws data whose probability or
number of trials changes from one observation to the next, and runs with
many trials, faster; every result is the same as in 2.0.1.

{phang}
{bf:2.0.1} (19 December 2026): the plug-in draws runs of observations with
the same probability and number of trials two to three times as fast; every
result is the same as in 2.0.0.

{phang}
{bf:2.0.0} (19 December 2026): inputs outside the domain give missing (the
deviates of data that hold them change, hence the major version);
{opt replace} changes only the selected observations and promotes the storage
type; {opt stream()}; option {opt accurate}, the methods that follow the
binomial law beside the frozen default stream; the receipt; {cmd:rbinomdev, check}; {cmd:by}; the
package installs on Stata 14's 64-bit Windows ({cmd:WIN64A}) and puts the
plug-in into the system folders.

{phang}
{bf:1.0.0} (18 December 2026): first release.


{marker author}{...}
{title:Author and support}

{pstd}
The bnldev project.{break}
Package and source: {browse "https://example.org/bnldev"}{break}
Support and bug reports: {browse "https://example.org/bnldev/issues"}

{pstd}
To cite: the bnldev project. 2026. rbinomdev: binomially distributed random
deviates, reproducible on every platform. Version 2.1.0.
{browse "https://example.org/bnldev"}.


{title:Also see}

{psee}
Help: {manhelp set_seed R:set seed}, {help rbinomial():rbinomial()}, {help random_number_functions:random-number functions}, {manhelp by D}, {manhelp generate D}, {manhelp sort D}
{p_end}
