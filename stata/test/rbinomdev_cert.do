* Certification script for rbinomdev 1.0.0.
*
* Run it in Stata 14 or newer, after net install rbinomdev, with
*     do rbinomdev_cert.do
* and keep the log (log using rbinomdev_cert_PLATFORM.log) with the release.
* It ends with "rbinomdev certified" when every assertion holds.
*
* Every value asserted after a seeded call below is also computed by the
* project's tests, which run the plug-in through the project's emulated host
* on the same data; the two cannot drift apart. The conventions those tests
* read: data come from input blocks, each expected result column is one
* cert_values line (one value per observation, . for missing), and the
* stored results are asserted as r(seed), r(N) and r(N_missing).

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
	confirm double variable `var'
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
cert_data
rbinomdev p n, generate(k) seed(12)
cert_values k 5 15 50 2 896 5 0 7 . 3
assert r(seed) == 12
assert r(N) == 9
assert r(N_missing) == 1
assert `"`: variable label k'"' == "rbinomdev p n, seed(12)"
* the data are otherwise unchanged
cert_values p 0.3 0.7 0.5 0.01 0.9 0.2 0.04 1 . 0.35

* --- the accurate methods: their own stream, named in the label, the
* --- characteristic and r(methods) -------------------------------------------
assert "`: char k[rbinomdev_methods]'" == "default"
rbinomdev p n, generate(k_acc) seed(12) accurate
cert_values k_acc 5 15 50 0 909 6 1 7 . 2
assert r(seed) == 12
assert r(N) == 9
assert r(N_missing) == 1
assert "`r(methods)'" == "accurate"
assert `"`: variable label k_acc'"' == "rbinomdev p n, seed(12) accurate"
assert "`: char k_acc[rbinomdev_methods]'" == "accurate"
rbinomdev p n if sel, generate(k_acc_if) seed(12) accurate
cert_values k_acc_if 5 . 50 0 . 6 1 . . 0
assert r(N) == 6
assert r(N_missing) == 1
assert `"`: variable label k_acc_if'"' == "rbinomdev p n if sel, seed(12) accurate"
* up to 24 trials the two sets of methods draw alike
rbinomdev p n in 1/1, generate(k_acc_direct) seed(12) accurate
cert_values k_acc_direct 5 . . . . . . . . .

* --- seed 999 gives what the plug-in gives without a seed (state -999) -------
rbinomdev p n, gen(k999) seed(999)
cert_values k999 3 19 57 2 922 5 1 7 . 1
assert r(seed) == 999
assert "`r(methods)'" == "default"

* --- in, if, and both ---------------------------------------------------------
rbinomdev p n in 2/6, generate(k_in) seed(12)
cert_values k_in . 15 56 0 905 5 . . . .
assert r(N) == 5
assert r(N_missing) == 0
assert `"`: variable label k_in'"' == "rbinomdev p n in 2/6, seed(12)"

rbinomdev p n if sel, generate(k_if) seed(12)
cert_values k_if 5 . 50 2 . 6 0 . . 0
assert r(N) == 6
assert r(N_missing) == 1
assert `"`: variable label k_if'"' == "rbinomdev p n if sel, seed(12)"

rbinomdev p n if sel in 3/10, generate(k_ifin) seed(12)
cert_values k_ifin . . 55 0 . 7 0 . . 2
assert r(N) == 5
assert r(N_missing) == 1

* --- replace ------------------------------------------------------------------
rcof "noisily rbinomdev p n, generate(k) seed(7)" == 110
cert_values k 5 15 50 2 896 5 0 7 . 3
rbinomdev p n in 1/5, generate(k) seed(7) replace
cert_values k 2 16 47 2 894 . . . . .
assert r(seed) == 7
assert `"`: variable label k'"' == "rbinomdev p n in 1/5, seed(7)"
* replace where the variable is new
rbinomdev p n, generate(k_new) seed(12) replace
cert_values k_new 5 15 50 2 896 5 0 7 . 3

* --- the seed rules -----------------------------------------------------------
* blanks around the digits and leading zeros are allowed
rbinomdev p n, generate(k_blank) seed( 0012 )
cert_values k_blank 5 15 50 2 896 5 0 7 . 3
assert r(seed) == 12
* the largest seed
rbinomdev p n, generate(k_max) seed(2147483646)
cert_values k_max 3 15 43 0 885 8 0 7 . 0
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

* --- without seed(): set seed governs the draws --------------------------------
set seed 20261218
rbinomdev p n, generate(u1)
local s1 = r(seed)
assert inrange(`s1', 1, 2147483646) & `s1' == floor(`s1')
assert r(N) == 9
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

* --- missing values of every kind and inputs outside the domain ---------------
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
0.7 40
end
rbinomdev p n, generate(kb) seed(2026)
cert_values kb . . 0 10 . 0 . 0 1073742592 21
assert r(N) == 6
assert r(N_missing) == 4

* --- the arguments swapped: a warning, and the draws made as asked -------------
cert_data
rbinomdev n p, generate(k_swap) seed(12)
cert_values k_swap 0 0 0 0 0 0 0 1 . 0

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

display as result "rbinomdev certified"
