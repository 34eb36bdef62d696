{smcl}
{* *! version 1.0.0 18dec2026}{...}
{viewerjumpto "Syntax" "rbinomdev##syntax"}{...}
{viewerjumpto "Description" "rbinomdev##description"}{...}
{viewerjumpto "Options" "rbinomdev##options"}{...}
{viewerjumpto "Remarks" "rbinomdev##remarks"}{...}
{viewerjumpto "Examples" "rbinomdev##examples"}{...}
{viewerjumpto "Stored results" "rbinomdev##results"}{...}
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
[{opt seed(#)}]

{synoptset 20 tabbed}{...}
{synopthdr}
{synoptline}
{syntab:Main}
{p2coldent:* {opth gen:erate(newvar)}}new variable that receives the deviates{p_end}
{synopt:{opt seed(#)}}seed of the generator; without it, -999 is used and a notice is shown{p_end}
{synoptline}
{p 4 6 2}
* {opt generate()} is required.{p_end}
{p 4 6 2}
{it:pvar} holds the probability of success and {it:nvar} the number of trials;
both must be numeric.{p_end}


{marker description}{...}
{title:Description}

{pstd}
{cmd:rbinomdev} draws, for each observation, a random number of successes in
{it:nvar} independent trials that each succeed with probability {it:pvar},
and stores it in the new double variable named in {opt generate()}.
Probability and number of trials may differ from one observation to the next.

{pstd}
The deviates come from a generator of the plug-in's own that is started afresh
from the seed at every call. The same seed and the same data therefore give
the same results on Windows, Linux and macOS, on every run and whatever was
run before. {cmd:set seed} does not affect this generator, and
{cmd:rbinomdev} does not change the state of Stata's own random-number
functions.


{marker options}{...}
{title:Options}

{phang}
{opth generate(newvar)} names the variable to create. It is created as a
{cmd:double}; observations outside {ifin} and observations with a missing input
hold missing ({cmd:.}).

{phang}
{opt seed(#)} sets the seed. The seed is read as a number, its fraction is
dropped and its sign ignored, so {cmd:seed(12)}, {cmd:seed(-12)} and
{cmd:seed(12.9)} give the same results. A seed of 0, one between -1 and 1,
or text that does not start with a number means -999, without a notice; only
the number at the start of the text counts, so {cmd:seed(12 abc)} is
{cmd:seed(12)}.
Use a whole number from 1 to 2,147,483,646: larger magnitudes are clipped to
the 32-bit range and give no new sequences. Without {opt seed()}, or with an empty one, the
command shows "Please specify a seed; I'm using -999 (the default)" and uses
-999.


{marker remarks}{...}
{title:Remarks}

{pstd}
{ul:Reproducibility.}
Each call starts the generator from its seed and then walks the selected
observations in their current sort order. Every observation with two
nonmissing inputs takes its turn in the random sequence, also when its result
is certain (for example a probability of 0). The results therefore depend on
the seed, on the input values, on the sort order and on which observations
{ifin} selects; with all of these the same, they are identical, bit for bit,
on every platform. When you publish results, report the seed and keep the data
in the order in which you drew them (see {help rbinomdev##examples:Examples}).

{pstd}
{ul:Missing and out-of-range inputs.}
Where the probability or the number of trials is missing ({cmd:.} or any of
{cmd:.a} to {cmd:.z}), the result is missing and the generator does not
advance, so the other observations receive the same deviates as when that
observation is left out with {cmd:if}. Inputs outside their range are not
rejected: a probability of 0 or below gives 0; a probability of 1 or above
gives the number of trials; 0 trials, or a negative number of trials with a
probability of at most 0.5, give 0; a negative number of trials with a
probability above 0.5 gives missing.

{pstd}
{ul:Precision.}
The probability is used in single precision, as the single-precision number
nearest its value; 0.3 means the single nearest 0.3. The number of trials is
truncated toward zero to a 32-bit integer: 3.9 means 3 trials, and counts of
2,147,483,647 or more mean 2,147,483,647. For numbers of trials up to
2^24-1 (16,777,215) the log-factorials of the method used for large counts
are computed in single precision, which biases the distribution slightly
for very large counts below 2^24; from 2^24 on they are computed in double
precision. The results are whole numbers up to 2^31.

{pstd}
{ul:Installation.}
The package installs the plug-in for your platform as {cmd:bnldev.plugin}.
If Stata reports that the plug-in could not be loaded, reinstall with
{cmd:net install rbinomdev, from(}{it:site}{cmd:) replace}, where {it:site} is
the folder or address you installed it from.
If Stata refuses the plug-in a read or a store of the data, the command
stops with Stata's return code; {it:newvar} is not created and the data
are unchanged.


{marker examples}{...}
{title:Examples}

{pstd}Ten observations with the probability in {cmd:p} and the number of trials in {cmd:n}{p_end}
{phang2}{cmd:. clear}{p_end}
{phang2}{cmd:. input p n}{p_end}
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

{pstd}Without a seed, -999 is used and a notice is shown{p_end}
{phang2}{cmd:. rbinomdev p n, gen(k0)}{p_end}

{pstd}A larger simulation: 1,000 draws of 20 trials with probability 0.25{p_end}
{phang2}{cmd:. clear}{p_end}
{phang2}{cmd:. set obs 1000}{p_end}
{phang2}{cmd:. generate p = 0.25}{p_end}
{phang2}{cmd:. generate n = 20}{p_end}
{phang2}{cmd:. rbinomdev p n, generate(k) seed(20261218)}{p_end}
{phang2}{cmd:. summarize k}{p_end}

{pstd}Draw only for the first 500 observations{p_end}
{phang2}{cmd:. rbinomdev p n in 1/500, generate(k500) seed(20261218)}{p_end}


{marker results}{...}
{title:Stored results}

{pstd}
{cmd:rbinomdev} stores nothing in {cmd:r()}; its result is the new variable.
