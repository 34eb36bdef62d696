*! version 2.1.0 04jan2027
*! rbinomdev: binomial random deviates from the bnldev plug-in, the same on every platform
program rbinomdev, rclass byable(onecall)
	version 14
	// rbinomdev, check: the self-test of this installation.
	gettoken first : 0, parse(" ,")
	if `"`first'"' == "," {
		if _by() {
			display as error "rbinomdev, check may not be combined with by:"
			exit 190
		}
		_rbinomdev_check `0'
		return add
		exit
	}

	syntax varlist(numeric min=2 max=2) [if] [in], GENerate(name) [SEED(string) STREAM(string) ACCURATE REPLACE]
	tokenize `varlist'
	local pvar `1'
	local nvar `2'

	// by: the draws do not depend on the groups. One call walks the data in
	// their order, which by: has checked to be sorted by the groups, so the
	// groups get the draws they would get from the same call without by:.
	local by ""
	if _by() {
		if "`in'" != "" {
			display as error "in may not be combined with by:; use if to select observations"
			exit 190
		}
		local by "by `_byvars':"
	}

	// The result variable: new, or an existing numeric one that replace
	// allows to be changed in the selected observations.
	local existing 0
	if "`replace'" == "" {
		confirm new variable `generate'
	}
	else {
		capture confirm new variable `generate'
		if _rc == 110 {
			local existing 1
			capture confirm numeric variable `generate'
			if _rc {
				display as error "`generate' is a string variable; rbinomdev stores numbers"
				exit 109
			}
		}
		else if _rc {
			confirm new variable `generate'
		}
	}

	// seed(): a whole number from 1 to 2147483646 in digits, passed to the
	// plug-in as digits. The plug-in itself would read any text (its
	// leading number, its fraction dropped, its sign ignored, anything
	// else as -999); the command accepts only what means one seed, so that
	// r(seed) is what the user typed and every valid seed gives its own
	// sequence. 2147483647 is left out: the generator starts that state
	// with a zero draw and then repeats the sequence of seed 1.
	if `"`seed'"' == "" & regexm(`"`0'"', "seed\([ ]*\)") {
		display as error "seed() is empty: give a whole number from 1 to 2147483646,"
		display as error "or leave seed() out to take the seed from Stata's generator (set seed)"
		exit 198
	}
	if `"`seed'"' != "" {
		local typed = strtrim(`"`seed'"')
		if !regexm(`"`typed'"', "^[0-9]+$") {
			display as error `"seed(`seed') is not a seed: seed() takes a whole number from 1 to 2147483646, in digits"'
			exit 198
		}
		local value = real(`"`typed'"')
		if !inrange(`value', 1, 2147483646) {
			display as error `"seed(`seed') is out of range: seed() takes a whole number from 1 to 2147483646"'
			exit 198
		}
		local seed = string(`value', "%10.0f")
	}

	// stream(): stream j of the seed starts the generator j*2097152 steps
	// after the seed, so streams 0 to 1000 of one seed draw from disjoint
	// stretches of the generator's period while each call uses fewer than
	// 2097152 - 40 uniforms, 2097152 - 168 with accurate (see help
	// rbinomdev, Methods and formulas).
	// Stream 0 is the seed itself.
	if `"`stream'"' == "" & regexm(`"`0'"', "stream\([ ]*\)") {
		display as error "stream() is empty: give a whole number from 0 to 1000"
		exit 198
	}
	local streamed = `"`stream'"' != ""
	if `streamed' {
		if `"`seed'"' == "" {
			display as error "stream() needs seed(): the streams of one seed are disjoint, those of different seeds are not"
			exit 198
		}
		local typed = strtrim(`"`stream'"')
		if !regexm(`"`typed'"', "^[0-9]+$") {
			display as error `"stream(`stream') is not a stream: stream() takes a whole number from 0 to 1000, in digits"'
			exit 198
		}
		local value = real(`"`typed'"')
		if !inrange(`value', 0, 1000) {
			display as error `"stream(`stream') is out of range: stream() takes a whole number from 0 to 1000"'
			exit 198
		}
		local stream = string(`value', "%4.0f")
	}
	else {
		local stream 0
	}

	if `"`seed'"' == "" {
		// Without seed(), the seed comes from Stata's own generator, so that
		// set seed governs the draws as it governs every random-number
		// command; this advances Stata's random-number state by one draw.
		local seed = string(runiformint(1, 2147483646), "%10.0f")
		display as text "(seed `seed' from Stata's random-number generator; seed(`seed') repeats these draws)"
	}
	_rbinomdev_stream_seed `seed' `stream'
	local start `s(stream_seed)'

	// The sample: if/in, both inputs nonmissing and inside the domain. The
	// plug-in is called only for these observations; the others get a
	// missing result and, as for a missing input, do not move the
	// generator.
	marksample touse, novarlist
	tempvar drawn
	quietly generate byte `drawn' = `touse' & !missing(`pvar', `nvar')

	// The argument order: pvar nvar, the reverse of rbinomial(n, p). Swapped
	// variables show as trial counts that all lie in [0, 1], together with
	// probabilities outside it, or with whole probabilities and fractional
	// counts.
	quietly count if `drawn'
	local n_given = r(N)
	quietly count if `drawn' & inrange(`nvar', 0, 1)
	local n_unit = r(N)
	quietly count if `drawn' & (`pvar' < 0 | `pvar' > 1)
	local p_outside = r(N)
	quietly count if `drawn' & `pvar' == trunc(`pvar')
	local p_whole = r(N)
	quietly count if `drawn' & `nvar' != trunc(`nvar')
	local n_fraction_any = r(N)
	if `n_given' > 0 & `n_unit' == `n_given' & (`p_outside' > 0 | (`p_whole' == `n_given' & `n_fraction_any' > 0)) {
		display as text "warning: every number of trials in `nvar' lies between 0 and 1, and `pvar' does not look like probabilities."
		display as text "  rbinomdev takes the probability first: rbinomdev pvar nvar, the reverse of rbinomial(n, p)."
		display as text "  Did you mean rbinomdev `nvar' `pvar'?"
	}

	// The command's domain: a probability from 0 to 1 and a whole number of
	// trials from 0 to 2147483647, so p = 0, p = 1 and n = 0 have their
	// exact answers (rbinomial() is missing for them, and takes n up to
	// 10^11). Outside it the result is missing, one note per kind (an
	// observation may be of two kinds).
	quietly count if `drawn' & `pvar' < 0
	local p_below = r(N)
	quietly count if `drawn' & `pvar' > 1
	local p_above = r(N)
	quietly count if `drawn' & `nvar' < 0
	local n_negative = r(N)
	quietly count if `drawn' & `nvar' >= 0 & `nvar' != floor(`nvar')
	local n_fraction = r(N)
	quietly count if `drawn' & `nvar' >= 2147483648
	local n_huge = r(N)
	if `p_below' {
		display as text "note: `p_below' " plural(`p_below', "probability", "-y+ies") ///
			" below 0; result missing"
	}
	if `p_above' {
		display as text "note: `p_above' " plural(`p_above', "probability", "-y+ies") ///
			" above 1; result missing (a percentage such as 25 must be given as 0.25)"
	}
	if `n_negative' {
		display as text "note: `n_negative' negative " plural(`n_negative', "number") ///
			" of trials; result missing"
	}
	if `n_fraction' {
		display as text "note: `n_fraction' " plural(`n_fraction', "number") ///
			" of trials not whole; result missing"
	}
	if `n_huge' {
		display as text "note: `n_huge' " plural(`n_huge', "number") ///
			" of trials of 2147483648 or more; result missing"
	}
	quietly replace `drawn' = 0 if `drawn' & (`pvar' < 0 | `pvar' > 1 | `nvar' < 0 ///
		| `nvar' != floor(`nvar') | `nvar' >= 2147483648)
	quietly count if `drawn'
	local n_drawn = r(N)

	// From 2^24 trials on, the deviate is a single-precision number: a
	// multiple of 2 from 2^24, of 4 from 2^25, and so on.
	quietly count if `drawn' & `nvar' >= 16777216
	local n_single = r(N)
	if `n_single' {
		display as text "note: `n_single' " plural(`n_single', "observation") ///
			" with 16777216 or more trials; their results are single-precision numbers" ///
			" (multiples of 2 or more, see help rbinomdev, Precision)"
	}

	// A stream holds 2097152 generator steps; a call takes 40 of them to
	// fill the shuffle table (168 with accurate, whose calls drop the 128
	// uniforms after it) and one per uniform: n for n of at most 24
	// trials, one or more for larger n.
	if `streamed' & `n_drawn' {
		local start_steps = cond("`accurate'" != "", 168, 40)
		quietly summarize `nvar' if `drawn' & `nvar' <= 24, meanonly
		local least = cond(r(N), r(sum), 0) + `start_steps'
		quietly count if `drawn' & `nvar' > 24
		local least = `least' + r(N)
		if `least' > 2097152 {
			display as error "stream(`stream') holds 2097152 steps of the generator; this call needs at least `least'"
			display as error "  and would run into stream " `stream' + 1 ". Draw fewer observations per call"
			display as error "  (for example with in or if), each with a stream of its own; see help rbinomdev."
			exit 198
		}
		// About 2 uniforms per deviate for the waiting-time method (n of 25
		// or more, mean below 1), about 5 for the rejection method, and by
		// default 39 for n from 10^6 up to 2^24, where the measured means
		// run from 6 to 30 in most cells and up to about 1200 (n = 1.2e7,
		// p = 0.5; validate/results/default_law.md in the source). The
		// accurate methods take about 5 there too.
		tempvar pp
		quietly generate double `pp' = cond(`pvar' <= 0.5, `pvar', 1 - `pvar') if `drawn' & `nvar' > 24
		quietly count if `drawn' & `nvar' > 24 & float(`nvar') * float(`pp') < 1
		local likely = `least' + r(N)
		quietly count if `drawn' & `nvar' > 24 & float(`nvar') * float(`pp') >= 1 ///
			& (`nvar' < 1000000 | `nvar' >= 16777216)
		local likely = `likely' + 5 * r(N)
		quietly count if `drawn' & `nvar' > 24 & float(`nvar') * float(`pp') >= 1 ///
			& inrange(`nvar', 1000000, 16777215)
		local likely = `likely' + cond("`accurate'" != "", 5, 39) * r(N)
		if `likely' > 2097152 {
			display as text "note: this call is likely to use about `likely' steps of the generator, more than"
			display as text "  the 2097152 of stream(`stream'); its last draws may come from stream " `stream' + 1 "."
		}
	}

	_rbinomdev_load

	// accurate is passed on as the plug-in's second argument: the word
	// accurate selects the methods that follow the binomial law; without it
	// the default methods reproduce the frozen stream.
	local methods = cond("`accurate'" != "", "accurate", "default")

	// The draws go into a temporary variable first, so a failed call leaves
	// the data as they were.
	tempvar result
	quietly generate double `result' = .
	if `n_drawn' {
		capture noisily plugin call _rbinomdev_plugin `pvar' `nvar' `result' if `drawn', `start' `accurate'
		local rc = _rc
		if `rc' == 1 {
			// Break was pressed; Stata has said so.
			exit 1
		}
		if `rc' {
			// The plug-in returns only the code of a read or a store that
			// Stata refused; the variable count is right by construction.
			display as error "rbinomdev: Stata refused the plug-in a read or a store of the data (return code `rc')."
			display as error "`generate' was not changed and the data are unchanged."
			display as error "Check that memory is available and try again."
			exit `rc'
		}
	}

	// The call as typed, for the label and the receipt.
	local call "`by' rbinomdev `pvar' `nvar'"
	local call = strtrim(`"`call'"')
	if `"`if'"' != "" {
		local call `"`call' `if'"'
	}
	if "`in'" != "" {
		local call `"`call' `in'"'
	}
	local call `"`call', seed(`seed')"'
	if `streamed' {
		local call `"`call' stream(`stream')"'
	}
	if "`accurate'" != "" {
		local call `"`call' accurate"'
	}
	// Variable labels hold 80 characters; a longer call is cut there, by
	// characters, not bytes.
	local label_text = usubstr(`"`call'"', 1, 80)

	if !`existing' {
		rename `result' `generate'
		quietly count if missing(`generate')
		if r(N) {
			display as text "(" string(r(N), "%15.0fc") " missing " plural(r(N), "value") " generated)"
		}
		label variable `generate' `"`label_text'"'
	}
	else {
		// As Stata's replace: only the selected observations change, the
		// variable keeps its place, format, label and notes, and its
		// storage type is promoted where a result does not fit. Every
		// result is a whole number that a float holds exactly (from 2^24 on
		// the results are singles), so only byte, int and long can need it.
		local type : type `generate'
		quietly summarize `result', meanonly
		local top = cond(r(N), r(max), 0)
		local wider ""
		if "`type'" == "byte" & `top' > 100 {
			local wider = cond(`top' <= 32740, "int", cond(`top' <= 2147483620, "long", "double"))
		}
		else if "`type'" == "int" & `top' > 32740 {
			local wider = cond(`top' <= 2147483620, "long", "double")
		}
		else if "`type'" == "long" & `top' > 2147483620 {
			local wider double
		}
		if "`wider'" != "" {
			// recast keeps the variable; its display format is set again
			// in case the wider type brought its own.
			local format : format `generate'
			quietly recast `wider' `generate'
			format `generate' `format'
			display as text "variable `generate' was `type' now `wider'"
		}
		quietly count if `touse' & `generate' != `result'
		local changes = r(N)
		quietly replace `generate' = `result' if `touse'
		display as text "(" string(`changes', "%15.0fc") " real " plural(`changes', "change") " made)"
		// The label is the user's, unless an earlier rbinomdev call wrote it.
		local label : variable label `generate'
		local written : char `generate'[rbinomdev_label]
		if `"`label'"' == "" | `"`label'"' == `"`written'"' {
			label variable `generate' `"`label_text'"'
		}
	}

	// The receipt: how the values were drawn, kept with the variable when
	// the data are saved.
	local label : variable label `generate'
	char `generate'[rbinomdev_label] `"`label'"'
	char `generate'[rbinomdev_call] `"`call'"'
	char `generate'[rbinomdev_version] "2.1.0"
	char `generate'[rbinomdev_seed] "`seed'"
	char `generate'[rbinomdev_stream] "`stream'"
	char `generate'[rbinomdev_stream_seed] "`start'"
	char `generate'[rbinomdev_methods] "`methods'"
	char `generate'[rbinomdev_platform] "`c(os)' `c(machine_type)', `c(bit)'-bit, Stata `c(stata_version)'"
	char `generate'[rbinomdev_sortedby] "`: sortedby'"
	char `generate'[rbinomdev_drawn] "`n_drawn'"
	char `generate'[rbinomdev_date] "`c(current_date)' `c(current_time)'"

	quietly count if `touse' & !missing(`result')
	local n_values = r(N)
	quietly count if `touse' & missing(`result')
	local n_missing = r(N)
	return local methods `methods'
	return scalar N_missing = `n_missing'
	return scalar N = `n_values'
	return scalar stream_seed = `start'
	return scalar stream = `stream'
	return scalar seed = `seed'
end

// The seed that starts stream j of a seed s: the state of the minimal
// standard generator j*2097152 steps after s, that is
// s * 16807^(j*2097152) modulo 2^31 - 1, returned in s(stream_seed) as
// digits. 16807^2097152 modulo 2^31 - 1 is 1987420232; its j-th power is
// taken by square-and-multiply, each product reduced exactly (see
// _rbinomdev_mulmod). Stream 0 is s itself. The result lies from 1 to
// 2147483646 (the modulus is prime and s is not a multiple of it), so it
// is a valid seed: seed(s(stream_seed)) draws what stream(j) draws.
program _rbinomdev_stream_seed, sclass
	args seed stream
	tempname x power
	scalar `x' = `seed'
	scalar `power' = 1987420232
	local j = `stream'
	while `j' > 0 {
		if mod(`j', 2) == 1 {
			_rbinomdev_mulmod `x' `x' `power'
		}
		local j = floor(`j' / 2)
		if `j' > 0 {
			_rbinomdev_mulmod `power' `power' `power'
		}
	}
	local digits = string(scalar(`x'), "%10.0f")
	sreturn local stream_seed "`digits'"
end

// RESULT = A * B modulo 2^31 - 1 for scalars A and B from 0 to 2^31 - 2,
// exactly in double precision: B is split as H * 65536 + L with H below
// 2^15 and L below 2^16, so A * H (below 2^46), the reduced part times
// 65536 plus A * L (below 2^48) are whole numbers below 2^53 and exact.
// The quotient of a whole number below 2^48 by the modulus is at least
// 1/(2^31 - 1) away from the next whole number, far more than the
// rounding of the division, so floor() gives the true quotient.
program _rbinomdev_mulmod
	args result a b
	tempname high low t
	scalar `high' = floor(scalar(`b') / 65536)
	scalar `low' = scalar(`b') - 65536 * scalar(`high')
	scalar `t' = scalar(`a') * scalar(`high')
	scalar `t' = scalar(`t') - 2147483647 * floor(scalar(`t') / 2147483647)
	scalar `t' = scalar(`t') * 65536 + scalar(`a') * scalar(`low')
	scalar `t' = scalar(`t') - 2147483647 * floor(scalar(`t') / 2147483647)
	scalar `result' = scalar(`t')
end

// rbinomdev, check: draws the ten observations of the help file through
// the plug-in (seeds 12 and 999, and seed 12 with the accurate methods) and
// through the command (seed 12, stream 1000, whose seed takes every step of
// the jump arithmetic; the tenth observation, 3.9 trials, is outside the
// domain), compares them
// with the known deviates and prints the platform with PASS or FAIL. The
// data in memory are not touched.
program _rbinomdev_check, rclass
	syntax , CHECK
	_rbinomdev_load
	local platform "`c(os)' `c(machine_type)', `c(bit)'-bit, Stata `c(stata_version)'"
	local failed ""
	preserve
	quietly {
		drop _all
		set obs 10
		generate double p = real(word("0.3 0.7 0.5 0.01 0.9 0.2 0.04 1 . 0.35", _n))
		generate double n = real(word("10 25 100 50 1000 24 25 7 30 3.9", _n))
	}
	_rbinomdev_check_plugin "12" "5 15 50 2 896 5 0 7 . 3"
	local failed `"`failed'`s(failed)'"'
	_rbinomdev_check_plugin "999" "3 19 57 2 922 5 1 7 . 1"
	local failed `"`failed'`s(failed)'"'
	_rbinomdev_check_plugin "12 accurate" "3 19 49 0 893 4 1 7 . 1"
	local failed `"`failed'`s(failed)'"'
	_rbinomdev_check_command "seed(12) stream(1000)" "5 21 45 0 892 5 2 7 . ."
	local failed `"`failed'`s(failed)'"'
	restore
	if `"`failed'"' == "" {
		display as text "rbinomdev self-test on `platform': " as result "PASS"
		display as text "  (the ten observations of help rbinomdev give the known deviates)"
		return local result "PASS"
		return local platform "`platform'"
		exit
	}
	display as text "rbinomdev self-test on `platform': " as error "FAIL"
	display as error `"`failed'"'
	display as error "  Reinstall (net install rbinomdev, replace) and report it at https://example.org/bnldev/issues"
	return local result "FAIL"
	return local platform "`platform'"
	exit 9
end

// One self-test case through the plug-in itself, with the given plug-in
// arguments (the seed, and accurate for the accurate methods).
program _rbinomdev_check_plugin, sclass
	args arguments expected
	capture drop k
	quietly generate double k = .
	plugin call _rbinomdev_plugin p n k, `arguments'
	_rbinomdev_check_values `"plug-in with arguments `arguments'"' `"`expected'"'
end

// One self-test case through the command, with the given options.
program _rbinomdev_check_command, sclass
	args options expected
	capture drop k
	quietly rbinomdev p n, generate(k) `options'
	_rbinomdev_check_values `"rbinomdev p n, `options'"' `"`expected'"'
end

program _rbinomdev_check_values, sclass
	args what expected
	local got ""
	local same = wordcount(`"`expected'"') == _N
	forvalues i = 1/`=_N' {
		local value = cond(missing(k[`i']), ".", string(k[`i'], "%12.0f"))
		local got "`got' `value'"
		if `"`value'"' != word(`"`expected'"', `i') {
			local same 0
		}
	}
	if `same' {
		sreturn local failed ""
	}
	else {
		sreturn local failed `"  `what': expected `expected', got`got'."'
	}
end

// Makes sure the plug-in is loaded: it normally is, by the declaration at
// the end of this file when the file was loaded. Declaring it again answers
// 110 when it is loaded, whether or not program list would show it; any
// other answer is repeated aloud, so that Stata's own message is shown, and
// then what to do about it.
program _rbinomdev_load
	capture program _rbinomdev_plugin, plugin using("bnldev.plugin")
	if inlist(_rc, 0, 110) {
		exit
	}
	capture noisily program _rbinomdev_plugin, plugin using("bnldev.plugin")
	local rc = _rc
	if inlist(`rc', 0, 110) {
		exit
	}
	display as error ""
	display as error "rbinomdev could not load its plug-in, bnldev.plugin."
	display as error "  Your platform: c(os) = `c(os)', c(machine_type) = `c(machine_type)', c(bit) = `c(bit)'"
	capture findfile bnldev.plugin
	if _rc {
		display as error "  The file bnldev.plugin is not on the ado-path: the installation did not include it."
	}
	else {
		display as error `"  The file Stata found: `r(fn)'"'
	}
	display as error "  rbinomdev has plug-ins for 64-bit Windows (WIN64, WIN64A in Stata 14), Linux on x86-64"
	display as error "  with glibc 2.17 or newer (LINUX64), macOS 10.13 or newer on Intel (MACINTEL64) and"
	display as error "  macOS 11 or newer on Apple silicon (MACARM64); see help rbinomdev, Installation and platforms."
	if `c(bit)' != 64 {
		display as error "  There is no plug-in for 32-bit Stata."
	}
	else if "`c(os)'" == "Unix" {
		display as error "  On Linux, check the C library version with: ldd --version"
	}
	else if "`c(os)'" == "MacOSX" {
		display as error "  On macOS, check that the file was not quarantined (xattr -l on the file above)."
	}
	else if "`c(os)'" == "Windows" {
		display as error "  On Windows, check that security software did not block or remove the file."
	}
	display as error "  To fix it, reinstall the package:"
	display as error "    net install rbinomdev, from(https://example.org/bnldev/raw/main/dist) replace"
	display as error "  and if the message comes back, report it with the lines above:"
	display as error "    https://example.org/bnldev/issues"
	exit `rc'
end

// The plug-in's handle. Like the subroutines above, a program defined in an
// ado-file is local to that file, so the name meets no other package's
// programs. Declaring the handle while it is defined answers 110 (already
// defined) and changes nothing; the drop first makes the declaration
// below start afresh in either case. The capture keeps both outcomes
// silent: a plug-in that loads is simply there, and one that cannot be
// loaded leaves the command defined, so that _rbinomdev_load can say what
// went wrong when the command is run.
capture program drop _rbinomdev_plugin
capture program _rbinomdev_plugin, plugin using("bnldev.plugin")
