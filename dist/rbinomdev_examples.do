* Examples of rbinomdev (help rbinomdev). Run with: do rbinomdev_examples.do
version 14

* Ten observations with the probability in p and the number of trials in
* n, from the rows of a matrix
clear
matrix D = (0.3, 10 \ 0.7, 25 \ 0.5, 100 \ 0.01, 50 \ 0.9, 1000 \ 0.2, 24 \ 0.04, 25 \ 1, 7 \ ., 30 \ 0.35, 3.9)
matrix colnames D = p n
svmat double D, names(col)

* Draw with seed 12; k holds 5, 15, 50, 2, 896, 5, 0, 7, ., . (3.9 trials
* are outside the domain)
rbinomdev p n, generate(k) seed(12)
list
return list
char list k[]

* Without seed(), set seed governs the draws
set seed 20261218
rbinomdev p n, generate(k1)
display r(seed)

* The same data with the accurate methods; k_acc holds 3, 19, 49, 0, 893,
* 4, 1, 7, ., .
rbinomdev p n, generate(k_acc) seed(12) accurate
display r(methods)

* Draw again into k, only for the first five observations; the others keep
* their values
rbinomdev p n in 1/5, generate(k) seed(7) replace

* A simulation: 100 replications of 1,000 draws of 20 trials with
* probability 0.25, all from one seed, each replication on its own stream
* (not a loop over seeds: see help rbinomdev, Simulation studies)
clear
set obs 1000
generate long id = _n
generate p = 0.25
generate n = 20
sort id
rbinomdev p n, generate(k) seed(20261218) stream(0) accurate
summarize k
forvalues r = 1/100 {
	quietly rbinomdev p n, generate(k) seed(20261218) stream(`r') accurate replace
	quietly summarize k
	display `r', r(mean)
}

* Prove the installation
rbinomdev, check
