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

	// The host hands the plug-in its arguments split at blanks, and the
	// plug-in reads only the first, so a seed with blanks would be cut short.
	if `: word count `seed'' > 1 {
		display as error "seed() must be one word, such as seed(12345)"
		exit 198
	}

	// The result is built in a temporary variable and renamed only on
	// success, so a failed call leaves the data as they were.
	tempvar result
	quietly generate double `result' = .
	if `"`seed'"' == "" {
		capture noisily plugin call bnldev_plugin `varlist' `result' if `touse'
	}
	else {
		capture noisily plugin call bnldev_plugin `varlist' `result' if `touse', `seed'
	}
	local rc = _rc
	if `rc' {
		display as error "rbinomdev: the plug-in stopped with return code `rc'; `generate' was not created"
		display as error "type {cmd:search rc `rc'} for what the code means"
		exit `rc'
	}
	rename `result' `generate'
end

program bnldev_plugin, plugin using("bnldev.plugin")
