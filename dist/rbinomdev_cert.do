* Certification script for rbinomdev 2.1.0.
*
* Run it in Stata 14 or newer, after net install rbinomdev and
* net get rbinomdev (which copies this file to the current folder), with
*     log using rbinomdev_cert_PLATFORM.log, text
*     do rbinomdev_cert.do
* and keep the log with the release. It ends with "rbinomdev certified"
* when every assertion holds; the self-test near the end prints the
* platform. The plug-in announces version 2.0 of Stata's plug-in interface
* when it is loaded; Stata does not report that version, so the log shows
* only that the plug-in was accepted: every call below ran through it.
*
* Every value asserted after a seeded call below is also computed by the
* project's tests, which run the plug-in through the project's emulated host
* on the same data; the two cannot drift apart. The conventions those tests
* read: data come from input blocks, each expected result column is one
* cert_values line (one value per observation, . for missing), and the
* stored results are asserted as r(seed), r(N) and so on.

cscript "rbinomdev: binomial deviates from the bnldev plug-in" adofile rbinomdev
which rbinomdev
version 14

capture program drop cert_values
program cert_values
	// cert_values VAR V1 V2 ...: VAR holds exactly these values, in order.
	gettoken var values : 0
	local i 0
	foreach v of local values {
		local ++i
		assert `var'[`i'] == `v'
	}
	assert `i' == _N
end

capture program drop cert_data
program cert_data
	// The ten observations of the help file, with a selection column.
	clear
	input double p double n byte sel
	0.3 10 1
	0.7 25 0
	0.5 100 1
	0.01 50 1
	0.9 1000 0
	0.2 24 1
	0.04 25 1
	1 7 0
	. 30 1
	0.35 3.9 1
	end
end

* --- the ten observations with seed 12 --------------------------------------
* (the tenth has 3.9 trials, outside the domain: missing)
cert_data
rbinomdev p n, generate(k) seed(12)
cert_values k 5 15 50 2 896 5 0 7 . .
confirm double variable k
assert r(seed) == 12
assert r(stream) == 0
assert r(stream_seed) == 12
assert r(N) == 8
assert r(N_missing) == 2
assert `"`: variable label k'"' == "rbinomdev p n, seed(12)"
* the receipt
assert `"`: char k[rbinomdev_call]'"' == "rbinomdev p n, seed(12)"
assert `"`: char k[rbinomdev_version]'"' == "2.1.0"
assert `"`: char k[rbinomdev_seed]'"' == "12"
assert `"`: char k[rbinomdev_stream]'"' == "0"
assert `"`: char k[rbinomdev_stream_seed]'"' == "12"
assert `"`: char k[rbinomdev_platform]'"' != ""
assert `"`: char k[rbinomdev_date]'"' != ""
assert `"`: char k[rbinomdev_label]'"' == "rbinomdev p n, seed(12)"
assert `"`: char k[rbinomdev_drawn]'"' == "8"
* data from input are not sorted
assert `"`: char k[rbinomdev_sortedby]'"' == ""
* the data are otherwise unchanged
cert_values p 0.3 0.7 0.5 0.01 0.9 0.2 0.04 1 . 0.35

* --- the accurate methods: their own stream, named in the label, the
* --- receipt and r(methods) ------------------------------------------------
assert `"`: char k[rbinomdev_methods]'"' == "default"
rbinomdev p n, generate(k_acc) seed(12) accurate
cert_values k_acc 3 19 49 0 893 4 1 7 . .
assert r(seed) == 12
assert r(N) == 8
assert r(N_missing) == 2
assert "`r(methods)'" == "accurate"
assert `"`: variable label k_acc'"' == "rbinomdev p n, seed(12) accurate"
assert `"`: char k_acc[rbinomdev_methods]'"' == "accurate"
rbinomdev p n if sel, generate(k_acc_if) seed(12) accurate
cert_values k_acc_if 3 . 46 0 . 6 0 . . .
assert r(N) == 5
assert r(N_missing) == 2
assert `"`: variable label k_acc_if'"' == "rbinomdev p n if sel, seed(12) accurate"
* with a stream
rbinomdev p n, generate(k_acc_s) seed(12) stream(3) accurate
cert_values k_acc_s 3 20 46 1 913 4 1 7 . .
assert `"`: variable label k_acc_s'"' == "rbinomdev p n, seed(12) stream(3) accurate"
* a call of the accurate methods starts 128 uniforms after the seed, so
* even its first deviate, by the same direct method, differs from the
* default one (5)
rbinomdev p n in 1/1, generate(k_acc_direct) seed(12) accurate
cert_values k_acc_direct 3 . . . . . . . . .

* --- seed 999 gives what the plug-in gives without a seed (state -999) -------
rbinomdev p n, gen(k999) seed(999)
cert_values k999 3 19 57 2 922 5 1 7 . .
assert r(seed) == 999
assert "`r(methods)'" == "default"

* --- in, if, and both ---------------------------------------------------------
rbinomdev p n in 2/6, generate(k_in) seed(12)
cert_values k_in . 15 56 0 905 5 . . . .
assert r(N) == 5
assert r(N_missing) == 0
assert `"`: variable label k_in'"' == "rbinomdev p n in 2/6, seed(12)"

rbinomdev p n if sel, generate(k_if) seed(12)
cert_values k_if 5 . 50 2 . 6 0 . . .
assert r(N) == 5
assert r(N_missing) == 2
assert `"`: variable label k_if'"' == "rbinomdev p n if sel, seed(12)"

rbinomdev p n if sel in 3/10, generate(k_ifin) seed(12)
cert_values k_ifin . . 55 0 . 7 0 . . .
assert r(N) == 4
assert r(N_missing) == 2

* --- replace changes only the selected observations -------------------------
rcof "noisily rbinomdev p n, generate(k) seed(7)" == 110
cert_values k 5 15 50 2 896 5 0 7 . .
rbinomdev p n in 1/5, generate(k) seed(7) replace
cert_values k 2 16 47 2 894 5 0 7 . .
assert r(seed) == 7
assert r(N) == 5
* the label was written by rbinomdev, so it follows the call
assert `"`: variable label k'"' == "rbinomdev p n in 1/5, seed(7)"
assert `"`: char k[rbinomdev_call]'"' == "rbinomdev p n in 1/5, seed(7)"
rbinomdev p n if sel, generate(k) seed(7) replace
cert_values k 2 16 54 1 894 4 3 7 . .
assert r(N) == 5
assert r(N_missing) == 2
* replace where the variable is new
rbinomdev p n, generate(k_new) seed(12) replace
cert_values k_new 5 15 50 2 896 5 0 7 . .

* replace keeps the variable's place, format, label and notes, and promotes
* its storage type where a result does not fit
cert_data
generate byte mine = 1
format mine %6.0f
label variable mine "successes of mine"
notes mine : drawn for table 2
generate byte last = 0
rbinomdev p n in 4/5, generate(mine) seed(12) replace
cert_values mine 1 1 1 2 903 1 1 1 1 1
confirm int variable mine
assert "`: format mine'" == "%6.0f"
assert `"`: variable label mine'"' == "successes of mine"
assert `"`: char mine[note1]'"' == "drawn for table 2"
assert `"`: char mine[rbinomdev_seed]'"' == "12"
quietly ds
assert "`r(varlist)'" == "p n sel mine last"
* a float holds every result exactly: no promotion
generate float f = 0
rbinomdev p n in 5, generate(f) seed(12) replace
cert_values f 0 0 0 0 890 0 0 0 0 0
confirm float variable f
* a string variable cannot receive the results
generate str1 s = "a"
rcof "noisily rbinomdev p n, generate(s) seed(12) replace" == 109

* --- the seed rules -----------------------------------------------------------
cert_data
* blanks around the digits and leading zeros are allowed
rbinomdev p n, generate(k_blank) seed( 0012 )
cert_values k_blank 5 15 50 2 896 5 0 7 . .
assert r(seed) == 12
* the largest seed
rbinomdev p n, generate(k_max) seed(2147483646)
cert_values k_max 3 15 43 0 885 8 0 7 . .
assert r(seed) == 2147483646
* everything else is error 198, and creates nothing
rcof "noisily rbinomdev p n, generate(e) seed(2O26)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(abc)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(12.5)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(-12)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(+12)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(0)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(2147483647)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(1e3)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(12 13)" == 198
rcof "noisily rbinomdev p n, generate(e) seed()" == 198
confirm new variable e

* --- streams: stream j starts j*2097152 generator steps after the seed --------
rbinomdev p n, generate(s1) seed(12) stream(1)
cert_values s1 4 14 45 1 912 4 0 7 . .
assert r(seed) == 12
assert r(stream) == 1
assert r(stream_seed) == 226722667
assert `"`: variable label s1'"' == "rbinomdev p n, seed(12) stream(1)"
assert `"`: char s1[rbinomdev_stream]'"' == "1"
assert `"`: char s1[rbinomdev_stream_seed]'"' == "226722667"
* the stream's seed repeats the stream
rbinomdev p n, generate(s1_again) seed(226722667)
cert_values s1_again 4 14 45 1 912 4 0 7 . .
* stream 0 is the seed itself
rbinomdev p n, generate(s0) seed(12) stream(0)
cert_values s0 5 15 50 2 896 5 0 7 . .
assert r(stream_seed) == 12
* the last stream, with the largest seed
rbinomdev p n, generate(s_last) seed(2147483646) stream(1000)
cert_values s_last 2 22 48 0 889 5 0 7 . .
assert r(stream_seed) == 1504996937
rcof "noisily rbinomdev p n, generate(e) seed(12) stream(1001)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(12) stream(-1)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(12) stream(1.5)" == 198
rcof "noisily rbinomdev p n, generate(e) seed(12) stream()" == 198
rcof "noisily rbinomdev p n, generate(e) stream(1)" == 198
confirm new variable e
* a stream holds 2097152 steps: 40 for the shuffle table, then 24 uniforms
* for each observation of 24 trials, so 87379 observations fit and 87380 not
clear
set obs 87380
generate double p = 0.5
generate double n = 24
rcof "noisily rbinomdev p n, generate(e) seed(12) stream(1)" == 198
confirm new variable e
rbinomdev p n in 1/87379, generate(e) seed(12) stream(1)
assert r(N) == 87379
assert r(N_missing) == 0
* with accurate a call first takes 168 steps (40 and 128 dropped uniforms),
* so 87374 observations fit and 87375 not
rcof "noisily rbinomdev p n in 1/87375, generate(e_acc) seed(12) stream(1) accurate" == 198
confirm new variable e_acc
rbinomdev p n in 1/87374, generate(e_acc) seed(12) stream(1) accurate
assert r(N) == 87374

* --- a simulation study: one seed, one stream per replication ----------------
* (as help rbinomdev, Simulation studies, teaches: not a loop over seeds,
* whose sequences are multiples of each other); three replications of five
* observations of 20 trials of 0.25
clear
input long id double p double n
1 0.25 20
2 0.25 20
3 0.25 20
4 0.25 20
5 0.25 20
end
sort id, stable
rbinomdev p n, generate(rep1) seed(20261218) stream(1) accurate
cert_values rep1 7 5 6 4 8
assert r(stream) == 1
assert `"`: char rep1[rbinomdev_stream]'"' == "1"
rbinomdev p n, generate(rep2) seed(20261218) stream(2) accurate
cert_values rep2 11 5 4 2 4
rbinomdev p n, generate(rep3) seed(20261218) stream(3) accurate
cert_values rep3 4 4 5 6 5
assert `"`: variable label rep3'"' == "rbinomdev p n, seed(20261218) stream(3) accurate"

* --- the label is cut at 80 characters, not bytes ----------------------------
clear
input double wahrscheinlichkeit_für_erfolg double anzahl_der_versuche_größe byte auswahl_für_die_ziehung
0.3 10 1
0.7 25 1
end
rbinomdev wahrscheinlichkeit_für_erfolg anzahl_der_versuche_größe if auswahl_für_die_ziehung in 1/2, generate(k_long) seed(12)
cert_values k_long 5 15
assert `"`: variable label k_long'"' == "rbinomdev wahrscheinlichkeit_für_erfolg anzahl_der_versuche_größe if auswahl_für"
assert `"`: char k_long[rbinomdev_call]'"' == "rbinomdev wahrscheinlichkeit_für_erfolg anzahl_der_versuche_größe if auswahl_für_die_ziehung in 1/2, seed(12)"

* --- without seed(): set seed governs the draws --------------------------------
cert_data
set seed 20261218
rbinomdev p n, generate(u1)
local s1 = r(seed)
assert inrange(`s1', 1, 2147483646) & `s1' == floor(`s1')
assert r(N) == 8
assert `"`: variable label u1'"' == "rbinomdev p n, seed(`s1')"
set seed 20261218
rbinomdev p n, generate(u2)
assert r(seed) == `s1'
assert u2 == u1
rbinomdev p n, generate(u3) seed(`s1')
assert u3 == u1
* the next call without seed() continues Stata's sequence: another seed
rbinomdev p n, generate(u4)
assert r(seed) != `s1'

* --- the result does not depend on what ran before ----------------------------
rbinomdev p n, generate(k_again) seed(12)
assert k_again == k_new

* --- by: one call in the data's order, the same draws as without by: ---------
clear
input double p double n byte g
0.3 10 1
0.5 100 1
0.2 24 2
0.9 1000 2
0.5 3000 3
end
* by: needs the data sorted by its groups; a stable sort keeps the rows of
* each group in their order (here every row stays where it is)
sort g, stable
by g: rbinomdev p n, generate(k_by) seed(12)
cert_values k_by 5 50 6 904 1491
assert r(N) == 5
assert `"`: variable label k_by'"' == "by g: rbinomdev p n, seed(12)"
assert `"`: char k_by[rbinomdev_sortedby]'"' == "g"
assert `"`: char k_by[rbinomdev_drawn]'"' == "5"
rbinomdev p n, generate(k_noby) seed(12)
cert_values k_noby 5 50 6 904 1491
rcof "noisily by g: rbinomdev p n in 1/2, generate(e) seed(12)" == 190
* syntax requires generate() before the command looks at by: and in
rcof "noisily by g: rbinomdev p n in 1/2, seed(12)" == 198

* --- missing values of every kind and inputs outside the domain ---------------
* Outside the domain the result is missing and the generator does not
* move, as for a missing input; p = 0, p = 1 and n = 0 have exact answers.
clear
input double p double n
.a 10
0.5 .
-0.2 10
1.5 10
0.6 -5
0.4 -5
.z 3
0.5 2.5
0.5 3000000000
25 20
0.7 40
0 30
1 30
0.5 0
0.5 2147483647
0.5 100000000
end
rbinomdev p n, generate(kb) seed(2026)
cert_values kb . . . . . . . . . . 23 0 30 0 1073721984 49996160
assert r(N) == 6
assert r(N_missing) == 10
* the same draws as when the observations outside the domain are left out
rbinomdev p n in 11/16, generate(kb_in) seed(2026)
cert_values kb_in . . . . . . . . . . 23 0 30 0 1073721984 49996160

* --- the arguments swapped: a warning, and every result missing ---------------
cert_data
rbinomdev n p, generate(k_swap) seed(12)
cert_values k_swap . . . . . . . . . .
assert r(N) == 0
assert r(N_missing) == 10

* --- errors that change nothing -------------------------------------------------
cert_data
rcof "noisily rbinomdev p, generate(e) seed(12)" == 102
rcof "noisily rbinomdev p n sel, generate(e) seed(12)" == 103
rcof "noisily rbinomdev p n, seed(12)" == 198
rcof "noisily rbinomdev p n, generate(p) seed(12)" == 110
generate str1 s = "a"
rcof "noisily rbinomdev p s, generate(e) seed(12)" == 109
confirm new variable e
cert_values p 0.3 0.7 0.5 0.01 0.9 0.2 0.04 1 . 0.35

* --- the self-test: the platform and PASS -------------------------------------
rbinomdev, check
assert "`r(result)'" == "PASS"
display as text "platform: `r(platform)'"
* the data in memory are untouched
cert_values p 0.3 0.7 0.5 0.01 0.9 0.2 0.04 1 . 0.35

display as result "rbinomdev certified"
