"""numpy's binomial generators on the benchmark's regimes.

Prints one JSON object: for each implementation and regime, the median over
the repetitions of the nanoseconds per deviate, each repetition drawing
DEVIATES deviates in one call (the mixed regime and "p new every row" pass
arrays of n and p).
"""
import json
import sys
import time

import numpy as np

DEVIATES = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
REPETITIONS = int(sys.argv[2]) if len(sys.argv) > 2 else 5

REGIMES = [("n=10,p=0.3", 10, 0.3), ("n=24,p=0.7", 24, 0.7), ("n=50,p=0.01", 50, 0.01),
           ("n=100,p=0.3", 100, 0.3), ("n=1000,p=0.5", 1000, 0.5), ("n=1000,p=0.9", 1000, 0.9),
           ("n=1e6,p=0.5", 1_000_000, 0.5), ("n=1e7,p=0.3", 10_000_000, 0.3),
           ("n=2^24,p=0.5", 16_777_216, 0.5), ("n=1e8,p=0.3", 100_000_000, 0.3), ("mixed", 0, 0.0),
           ("p new every row", 0, 0.0)]

FRESH_ROWS = 9 * 1024


def fresh_rows():
    """The rows of "p new every row" as bench/regimes.h makes them: the
    minimal-standard generator from 12345, two steps a row, p = x / (2^31 - 1)
    and n = 25 + x mod 1976; repeated after FRESH_ROWS rows."""
    modulus = 2147483647
    x = 12345
    ns, ps = [], []
    for _ in range(FRESH_ROWS):
        x = x * 16807 % modulus
        ps.append(x / modulus)
        x = x * 16807 % modulus
        ns.append(25 + x % 1976)
    return np.array(ns), np.array(ps)


def arguments(name, n, p):
    if n != 0:
        return n, p
    i = np.arange(DEVIATES)
    if name == "p new every row":
        ns, ps = fresh_rows()
        return ns[i % FRESH_ROWS], ps[i % FRESH_ROWS]
    return (np.array([10, 100, 1000])[i % 3],
            np.array([0.1, 0.3, 0.7])[(i + i // 3) % 3])


def median_ns(draw, n, p):
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter_ns()
        draw(n, p, DEVIATES)
        times.append((time.perf_counter_ns() - start) / DEVIATES)
    return sorted(times)[len(times) // 2]


def main():
    generator = np.random.default_rng(12345)
    legacy = np.random.RandomState(12345)
    results = {"numpy Generator": {}, "numpy RandomState": {}}
    for name, n, p in REGIMES:
        nn, pp = arguments(name, n, p)
        results["numpy Generator"][name] = median_ns(generator.binomial, nn, pp)
        results["numpy RandomState"][name] = median_ns(legacy.binomial, nn, pp)
    try:
        from threadpoolctl import threadpool_info
        results["_blas"] = [i.get("architecture") for i in threadpool_info()]
    except ImportError:
        results["_blas"] = "threadpoolctl not installed"
    results["_version"] = np.__version__
    json.dump(results, sys.stdout)


main()
