# R's rbinom on the benchmark's regimes: the median over the repetitions of
# the nanoseconds per deviate, each repetition drawing DEVIATES deviates in
# one call (the mixed regime and "p new every row" pass vectors of n and
# p). Writes lines "name<TAB>ns" to standard output.
args <- commandArgs(trailingOnly = TRUE)
deviates <- if (length(args) >= 1) as.numeric(args[1]) else 1e7
repetitions <- if (length(args) >= 2) as.integer(args[2]) else 5
regimes <- list(list("n=10,p=0.3", 10, 0.3), list("n=24,p=0.7", 24, 0.7),
                list("n=50,p=0.01", 50, 0.01), list("n=100,p=0.3", 100, 0.3),
                list("n=1000,p=0.5", 1000, 0.5), list("n=1000,p=0.9", 1000, 0.9),
                list("n=1e6,p=0.5", 1e6, 0.5), list("n=1e7,p=0.3", 1e7, 0.3),
                list("n=2^24,p=0.5", 2^24, 0.5), list("n=1e8,p=0.3", 1e8, 0.3),
                list("mixed", 0, 0), list("p new every row", 0, 0))
set.seed(12345)
i <- 0:(deviates - 1)
mixed_n <- c(10, 100, 1000)[i %% 3 + 1]
mixed_p <- c(0.1, 0.3, 0.7)[(i + i %/% 3) %% 3 + 1]
# The rows of "p new every row" as bench/regimes.h makes them: the
# minimal-standard generator from 12345 (every step exact in double), two
# steps a row, p = x / (2^31 - 1) and n = 25 + x mod 1976, repeated after
# 9216 rows.
fresh_count <- 9 * 1024
fresh_n <- numeric(fresh_count)
fresh_p <- numeric(fresh_count)
x <- 12345
for (j in seq_len(fresh_count)) {
  x <- (x * 16807) %% 2147483647
  fresh_p[j] <- x / 2147483647
  x <- (x * 16807) %% 2147483647
  fresh_n[j] <- 25 + x %% 1976
}
fresh_n <- fresh_n[i %% fresh_count + 1]
fresh_p <- fresh_p[i %% fresh_count + 1]
for (r in regimes) {
  fresh <- r[[1]] == "p new every row"
  n <- if (fresh) fresh_n else if (r[[2]] == 0) mixed_n else r[[2]]
  p <- if (fresh) fresh_p else if (r[[2]] == 0) mixed_p else r[[3]]
  times <- numeric(repetitions)
  for (k in seq_len(repetitions)) {
    start <- proc.time()[["elapsed"]]
    x <- rbinom(deviates, n, p)
    times[k] <- (proc.time()[["elapsed"]] - start) * 1e9 / deviates
  }
  cat(sprintf("%s\t%.3f\n", r[[1]], median(times)))
}
