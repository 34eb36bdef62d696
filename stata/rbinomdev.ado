*! version 1.0.0 18dec2026
*! rbinomdev: binomial random deviates from the bnldev plug-in, the same on every platform
program rbinomdev, rclass
	version 14
	syntax varlist(numeric min=2 max=2) [if] [in], GENerate(name) [SEED(string) ACCURATE REPLACE]
	tokenize `varlist'
	local pvar `1'
	local nvar `2'

	// The result variable: new, or an existing one that replace allows to
	// be overwritten (it is dropped only once the draws have succeeded).
	local existing 0
	if "`replace'" == "" {
		confirm new variable `generate'
	}
	else {
		capture confirm new variable `generate'
		if _rc == 110 {
			local existing 1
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
	else {
		// Without seed(), the seed comes from Stata's own generator, so that
		// set seed governs the draws as it governs every random-number
		// command; this advances Stata's random-number state by one draw.
		local seed = string(runiformint(1, 2147483646), "%10.0f")
		display as text "(seed `seed' from Stata's random-number generator; seed(`seed') repeats these draws)"
	}

	// The sample: if/in, and both inputs nonmissing. The plug-in would store
	// missing for a missing input and draw nothing, so leaving those
	// observations out gives the same results.
	marksample touse, novarlist
	tempvar drawn
	quietly generate byte `drawn' = `touse' & !missing(`pvar', `nvar')
	quietly count if `drawn'
	local n_drawn = r(N)

	// Inputs outside the domain are not rejected (see help rbinomdev); count
	// them so that the user hears about each kind.
	quietly count if `drawn' & (`pvar' < 0 | `pvar' > 1)
	local p_outside = r(N)
	quietly count if `drawn' & `nvar' != trunc(`nvar')
	local n_fraction = r(N)
	quietly count if `drawn' & `nvar' < 0
	local n_negative = r(N)
	quietly count if `drawn' & `nvar' >= 2147483648
	local n_huge = r(N)
	quietly count if `drawn' & inrange(`nvar', 0, 1)
	local n_unit = r(N)
	quietly count if `drawn' & `pvar' == trunc(`pvar')
	local p_whole = r(N)

	// The argument order: pvar nvar, the reverse of rbinomial(n, p). Swapped
	// variables show as trial counts that all lie in [0, 1], together with
	// probabilities outside it, or with whole probabilities and fractional
	// counts. The call goes on (such data are in the plug-in's domain), but
	// the user is told.
	if `n_drawn' > 0 & `n_unit' == `n_drawn' & (`p_outside' > 0 | (`p_whole' == `n_drawn' & `n_fraction' > 0)) {
		display as error "warning: every number of trials in `nvar' lies between 0 and 1, and `pvar' does not look like probabilities."
		display as error "  rbinomdev takes the probability first: rbinomdev pvar nvar, the reverse of rbinomial(n, p)."
		display as error "  Did you mean rbinomdev `nvar' `pvar'?"
	}
	if `p_outside' {
		display as text "note: `p_outside' " plural(`p_outside', "probability", "-y+ies") ///
			" outside [0, 1]; below 0 gives 0 successes, above 1 gives the number of trials"
	}
	if `n_fraction' {
		display as text "note: `n_fraction' " plural(`n_fraction', "number") ///
			" of trials not whole; truncated toward zero (3.9 means 3 trials)"
	}
	if `n_negative' {
		display as text "note: `n_negative' negative " plural(`n_negative', "number") ///
			" of trials; 0 successes where the probability is at most 0.5, missing where it is above"
	}
	if `n_huge' {
		display as text "note: `n_huge' " plural(`n_huge', "number") ///
			" of trials of 2147483648 or more; taken as 2147483647"
	}

	_rbinomdev_load

	// accurate is passed on as the plug-in's second argument: the word
	// accurate selects the methods that follow the binomial law; without it
	// the default methods reproduce the frozen stream.
	local methods = cond("`accurate'" != "", "accurate", "default")

	// The result is built in a temporary variable and renamed only on
	// success, so a failed call leaves the data as they were.
	tempvar result
	quietly generate double `result' = .
	capture noisily plugin call _rbinomdev_plugin `pvar' `nvar' `result' if `drawn', `seed' `accurate'
	local rc = _rc
	if `rc' == 1 {
		// Break was pressed; Stata has said so.
		exit 1
	}
	if `rc' {
		// The plug-in returns only the code of a read or a store that Stata
		// refused; the variable count is right by construction.
		display as error "rbinomdev: Stata refused the plug-in a read or a store of the data (return code `rc')."
		display as error "`generate' was not created and the data are unchanged."
		display as error "Check that memory is available and try again."
		exit `rc'
	}
	if `existing' {
		drop `generate'
	}
	rename `result' `generate'

	// The variable label says how the values were drawn (labels hold at
	// most 80 characters; a longer call is cut there), and so does the
	// variable's characteristic rbinomdev_methods, which is never cut.
	local call "rbinomdev `pvar' `nvar'"
	if `"`if'"' != "" {
		local call `"`call' `if'"'
	}
	if "`in'" != "" {
		local call `"`call' `in'"'
	}
	local drawn_with "seed(`seed')"
	if "`accurate'" != "" {
		local drawn_with "`drawn_with' accurate"
	}
	local call = substr(`"`call', `drawn_with'"', 1, 80)
	label variable `generate' `"`call'"'
	char `generate'[rbinomdev_methods] `methods'

	quietly count if `touse' & !missing(`generate')
	local n_values = r(N)
	quietly count if `touse' & missing(`generate')
	local n_missing = r(N)
	return local methods `methods'
	return scalar N_missing = `n_missing'
	return scalar N = `n_values'
	return scalar seed = `seed'
end

// Makes sure the plug-in is loaded: it normally is, by the declaration at
// the end of this file when the file was loaded. If it is not, the
// declaration is tried again so that Stata's own message is shown, and
// then what to do about it.
program _rbinomdev_load
	capture program list _rbinomdev_plugin
	if _rc == 0 {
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
	display as error "  rbinomdev has plug-ins for 64-bit Windows (WIN64), Linux on x86-64 with glibc 2.17"
	display as error "  or newer (LINUX64), macOS 10.13 or newer on Intel (MACINTEL64) and macOS 11 or newer"
	display as error "  on Apple silicon (MACARM64); see help rbinomdev, Installation and platforms."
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

// The plug-in, under a name of this package's own (Stata has one namespace
// for all programs). The drop first, so that loading this file again does
// not fail on a plug-in that is still defined; the capture, so that a
// plug-in that cannot be loaded leaves the command defined, and it can say
// what went wrong.
capture program drop _rbinomdev_plugin
capture program _rbinomdev_plugin, plugin using("bnldev.plugin")
