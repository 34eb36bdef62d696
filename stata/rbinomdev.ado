*! version 1.0.0 18dec2026
program rbinomdev
	version 11
	syntax varlist(numeric min=2 max=2) [if] [in], GENerate(name) [SEED(string)]
	confirm new variable `generate'

	// Without novarlist, observations with a missing probability or number
	// of trials leave the sample and keep the missing value the result is
	// created with. The plug-in would store missing for them and draw
	// nothing, so the results are the same either way.
	marksample touse

	// The result is built in a temporary variable and renamed only on
	// success, so a failed call leaves the data as they were.
	tempvar result
	quietly generate double `result' = .
	// The seed text goes to the plug-in as it was typed. The host splits the
	// arguments at blanks and the plug-in reads only the first, but it reads
	// that one as a number with C's strtod, which stops at the first blank
	// anyway: seed(12 abc) gives 12 and seed(abc 12) gives -999 whether the
	// text arrives whole or split. Text that is not a number means -999. An
	// empty seed() is no seed: the call has no argument, and the plug-in
	// shows its notice and uses -999.
	if trim(`"`seed'"') == "" {
		capture noisily plugin call bnldev_plugin `varlist' `result' if `touse'
	}
	else {
		capture noisily plugin call bnldev_plugin `varlist' `result' if `touse', `seed'
	}
	local rc = _rc
	if `rc' == 1 {
		// Break was pressed; the host has said so.
		exit 1
	}
	if `rc' {
		// The plug-in returns only the code of a read or a store that the
		// host refused; the variable count is right by construction.
		display as error "rbinomdev: Stata refused the plug-in a read or a store of the data (return code `rc')."
		display as error "`generate' was not created and the data are unchanged."
		display as error "Check that memory is available and try again; if the code comes back,"
		display as error "reinstall with net install rbinomdev, from(SITE) replace, where SITE is where you installed it from"
		exit `rc'
	}
	rename `result' `generate'
end

program bnldev_plugin, plugin using("bnldev.plugin")
