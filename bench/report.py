"""Writes bench/results/speed.md from one run of bench/run.sh.

Usage: report.py WORK_DIR CPU REPETITIONS LOAD_BEFORE LOAD_AFTER
"""
import json
import platform
import subprocess
import sys

work, cpu, repetitions, load_before, load_after = sys.argv[1:6]
REGIMES = ["n=10,p=0.3", "n=24,p=0.7", "n=50,p=0.01", "n=100,p=0.3", "n=1000,p=0.5",
           "n=1000,p=0.9", "n=1e6,p=0.5", "n=1e7,p=0.3", "n=2^24,p=0.5", "n=1e8,p=0.3", "mixed",
           "p new every row"]
ROWS = 1_000_000  # observations in the dataset of one plug-in call

cpp = json.load(open(f"{work}/cpp.json"))
medians = {}
for b in cpp["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].split("/iterations:")[0]
    medians[name] = b

def ns(name):
    if name not in medians:
        return None  # a peer left out of a regime
    b = medians[name]
    assert b["time_unit"] == "ns"
    return b["real_time"]

uniform = ns("uniform")
ran1_call = ns("ran1")
plugin = {r: ns(f"bnldev/{r}") for r in REGIMES}
stream = {r: ns(f"stream/{r}") for r in REGIMES}
floor = {r: ns(f"replay/{r}") for r in REGIMES}
call = {r: ns(f"call/{r}") / ROWS for r in REGIMES}
call_accurate = {r: ns(f"call-accurate/{r}") / ROWS for r in REGIMES}
loop_only = ns("call/missing inputs") / ROWS
draws = {r: medians[f"bnldev/{r}"]["draws"] for r in REGIMES}
chain = ns("chain")  # the generator's chain alone, per word
words = {r: medians[f"call/{r}"]["words"] for r in REGIMES}  # taken by the call's deviates
boost_call = {r: ns(f"boost-call/{r}") / ROWS for r in REGIMES}
peers = {
    "std + mt19937": {r: ns(f"std/{r}") for r in REGIMES},
    "Boost": {r: ns(f"boost/{r}") for r in REGIMES},
    "GSL": {r: ns(f"gsl/{r}") for r in REGIMES},
}
numpy = json.load(open(f"{work}/numpy.json"))
peers["numpy Generator"] = numpy["numpy Generator"]
peers["numpy RandomState"] = numpy["numpy RandomState"]
peers["R rbinom"] = {}
for line in open(f"{work}/r.tsv"):
    name, value = line.split("\t")
    peers["R rbinom"][name] = float(value)

def version(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                              capture_output=True, text=True).stdout or "?"
    except OSError:
        return "?"

def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor()

def other_cores_busy():
    """The mean and the greatest busy share of the cores other than the
    pinned one between the two snapshots of /proc/stat around the timed
    runs, and their number."""
    def snapshot(name):
        cores = {}
        for line in open(f"{work}/{name}"):
            fields = line.split()
            if fields[0].startswith("cpu") and fields[0] != "cpu":
                ticks = [int(x) for x in fields[1:]]
                idle = ticks[3] + ticks[4]  # idle and waiting for input or output
                cores[int(fields[0][3:])] = (sum(ticks[:8]), idle)
        return cores
    before, after = snapshot("stat_before"), snapshot("stat_after")
    shares = []
    for core, (total, idle) in after.items():
        if core == int(cpu) or core not in before:
            continue
        elapsed = total - before[core][0]
        if elapsed > 0:
            shares.append(1 - (idle - before[core][1]) / elapsed)
    return sum(shares) / len(shares), max(shares), len(shares)

def f(x):
    if x is None:
        return "-"
    return f"{x:.1f}" if x < 100 else f"{x:.0f}"

out = []
w = out.append
w("# Speed of the plug-in beside the generators users would pick instead\n")
w("Written by `bash bench/run.sh` from one run; every number is the median of "
  f"{repetitions} repetitions, each of 10^7 deviates for every peer, 3 x 10^6 for the "
  "plug-in (alone, and as three calls over 10^6 observations) and 10^8 uniform draws, "
  f"pinned to core {cpu} with taskset.\n")
w(f"- Machine: {cpu_model()}, {platform.machine()}, kernel {platform.release()}; "
  f"load average {load_before} before and {load_after} after the timed runs (other "
  "work on the machine shows up in the times; the instruction counts at the end do not "
  "depend on it).")
busy_mean, busy_most, other_cores = other_cores_busy()
if busy_mean >= 0.05:
    w(f"- Other work was running on the machine's other cores during the timed runs: the "
      f"{other_cores} cores beside core {cpu} were {100 * busy_mean:.0f} % busy on average "
      f"(the busiest {100 * busy_most:.0f} %), from /proc/stat before and after them. It "
      "shares the memory and the last-level cache with the pinned core.")
else:
    w(f"- The machine's other cores were idle during the timed runs ({100 * busy_mean:.0f} % "
      f"busy on average, the busiest {100 * busy_most:.0f} %, from /proc/stat).")
w(f"- Compiler: g++ {version('g++')}, Release (-O3), -ffp-contract=off. Peers: Boost "
  f"{version('libboost-dev')}, GSL {version('libgsl-dev')}, numpy {numpy['_version']} "
  f"(threadpoolctl: {numpy['_blas']}), R {version('r-base-core')}.")
w("- (a) `bnldev` alone, called through the plug-in's exported symbol with the state "
  "carried from one deviate to the next; (b) one whole plug-in call through the emulated "
  "host over a dataset of 10^6 observations, per observation; (c) one uniform draw alone: "
  f"**{uniform:.2f} ns** as the deviate routines make it (inline; {ran1_call:.2f} ns as a "
  "call of `ran1`, the generator's own entry point). The emulated host's loop on its own (every probability "
  f"missing, so no deviate is drawn) costs **{loop_only:.1f} ns** per observation; it is "
  "part of every (b).")
w("- The mixed regime changes n (10, 100, 1000) and p (0.1, 0.3, 0.7) on every "
  "observation; \"p new every row\" draws p uniform in (0, 1) and n uniform from 25 to "
  "2000 afresh for every observation, from a fixed sequence of 9216 rows (bench/regimes.h). "
  "The peers get the same sequences (numpy and R as arrays).\n")

w("## Nanoseconds per deviate\n")
names = list(peers)
w("| regime | draws per deviate | (c) x draws | replay floor | (a) bnldev | (s) stream | "
  "(b) plug-in call | " + " | ".join(names) + " |")
w("|---|---:|---:|---:|---:|---:|---:|" + "---:|" * len(names))
for r in REGIMES:
    w(f"| {r} | {draws[r]:.2f} | {f(uniform * draws[r])} | {f(floor[r])} | {f(plugin[r])} | "
      f"{f(stream[r])} | **{f(call[r])}** | " + " | ".join(f(peers[p][r]) for p in names) + " |")
w("\n(s) is the deviates of (a) from `DeviateStream`, which the plug-in's observation loop "
  "draws from: a run of one input that takes a rejection method is drawn in blocks "
  "(docs/speed.md), so every regime with one (n, p) is a run.")

w("\n## The plug-in call against its generator's chain and against a Boost plug-in\n")
w("The frozen stream's speed is bounded by its generator: each uniform is one step of the "
  "minimal-standard generator (16807 x mod 2^31 - 1) and one load from the shuffle table "
  "at a slot named by the word before, a serial chain that no deviate can shorten. "
  f"**Chain**: the draw step of the deviates alone, the words summed, {chain:.2f} ns a word; "
  "chain ns per deviate is that times the words the call's deviates take (counted on the "
  "call's own 10^6 observations: the same rows drawn from the call's seed through "
  "`DeviateStream`, every deviate checked against the one the call stored, and the draws "
  "counted between the generator's states at the seed and at the stream's finish). "
  "**Boost plug-in**: `bench/boost_plugin.cpp`, a plug-in of the same shape as ours "
  "(the same entry points, loaded and called by the emulated host the same way, the same "
  "reads, tests and stores through the host record) whose deviates come from Boost's "
  "`binomial_distribution` with its mt19937, the distribution kept while (n, p) repeats "
  "and made again when it changes; its results are checked (whole, from 0 to n, their sum "
  "within 6 standard deviations of the mean) after the timed calls. Both calls are per "
  "observation and include the emulated host's loop "
  f"({loop_only:.1f} ns, above).\n")
w("| regime | words per deviate | chain ns per deviate | (b) plug-in call | (b) / chain | "
  "Boost plug-in call | (b) / Boost plug-in |")
w("|---|---:|---:|---:|---:|---:|---:|")
for r in REGIMES:
    limit = chain * words[r]
    w(f"| {r} | {words[r]:.2f} | {f(limit)} | {f(call[r])} | {call[r] / limit:.2f} | "
      f"{f(boost_call[r])} | {call[r] / boost_call[r]:.2f} |")

w("\n## The stream (s) against its replay floor and against Boost\n")
w("The replay floor (`bench/replay.h`) makes the same draws and takes the same branches "
  "as `bnldev`, with the y of every candidate and the bound t of every acceptance test "
  "recorded beforehand from the exact maths: no tan, no exp, no log-gamma. It is what the "
  "frozen algorithm costs without its maths. Both ratios are of medians from this one run. "
  "Targets: n = 100 and 1000 within 1.3 x the floor and 1.5 x Boost; n = 10^6, 2^24 and "
  "10^8 within 1.5 x the floor; n = 10^7 within 2.5 x; the mixed stream within 2.0 x the "
  "floor and 1.5 x Boost; a new p on every row within 2.5 x the floor and 2.0 x Boost; up "
  "to 50 trials within 1.05 x (a), the deviate-at-a-time call.\n")
w("| regime | (s) stream | replay floor | (s) / floor | Boost | (s) / Boost | (s) / (a) | "
  "target | met |")
w("|---|---:|---:|---:|---:|---:|---:|---|---|")
FLOOR_TARGETS = {"n=100,p=0.3": 1.3, "n=1000,p=0.5": 1.3, "n=1000,p=0.9": 1.3,
                 "n=1e6,p=0.5": 1.5, "n=2^24,p=0.5": 1.5, "n=1e8,p=0.3": 1.5,
                 "n=1e7,p=0.3": 2.5, "mixed": 2.0, "p new every row": 2.5}
BOOST_TARGETS = {"n=100,p=0.3": 1.5, "n=1000,p=0.5": 1.5, "n=1000,p=0.9": 1.5, "mixed": 1.5,
                 "p new every row": 2.0}
OWN_TARGETS = {"n=10,p=0.3": 1.05, "n=24,p=0.7": 1.05, "n=50,p=0.01": 1.05}
for r in REGIMES:
    boost = peers["Boost"][r]
    goals = []
    met = True
    if r in FLOOR_TARGETS:
        goals.append(f"floor x {FLOOR_TARGETS[r]}")
        met = met and stream[r] <= FLOOR_TARGETS[r] * floor[r]
    if r in BOOST_TARGETS:
        goals.append(f"Boost x {BOOST_TARGETS[r]}")
        met = met and stream[r] <= BOOST_TARGETS[r] * boost
    if r in OWN_TARGETS:
        goals.append(f"(a) x {OWN_TARGETS[r]}")
        met = met and stream[r] <= OWN_TARGETS[r] * plugin[r]
    w(f"| {r} | {f(stream[r])} | {f(floor[r])} | {stream[r] / floor[r]:.2f} | {f(boost)} | "
      f"{stream[r] / boost:.2f} | {stream[r] / plugin[r]:.2f} | {', '.join(goals)} | "
      f"{'yes' if met else 'no'} |")

w("\n## How often the rejection method needs the exact maths\n")
w("Counted by `decision_rates` (`bench/decision_rates.cpp`: the deviate module with its decision counters "
  "compiled in) from the seed -999 with the benchmark's inputs. A candidate needs the "
  "exact tan only where the bracket of tan rounds to two singles and the candidate's range "
  "test or floor differs between them (single precision), or where an integer or an end "
  "of the range falls inside the bracket (double precision); an acceptance test needs the "
  "exact exp (and tan) only where the uniform falls inside the bracket of the bound t.\n")
w(open(f"{work}/decision_rates.md").read())

w("\n## The accurate methods beside the default ones\n")
w("One plug-in call over the same 10^6 observations with the arguments 12345 and "
  "`accurate` (inversion for means below 1, the double-precision rejection method from 25 "
  "trials), per observation, against the same call with the default methods (b). Up to 24 "
  "trials and from 2^24 on the two run the same method.\n")
w("| regime | (b) default | accurate | accurate / default |")
w("|---|---:|---:|---:|")
for r in REGIMES:
    w(f"| {r} | {f(call[r])} | {f(call_accurate[r])} | {call_accurate[r] / call[r]:.2f} |")

w("\n## Plug-in call (b) over each peer\n")
w("| regime | " + " | ".join(names) + " |")
w("|---|" + "---:|" * len(names))
for r in REGIMES:
    w(f"| {r} | " + " | ".join("-" if peers[p][r] is None else f"{call[r] / peers[p][r]:.2f}"
                               for p in names) + " |")

w("\n## Targets\n")
w("Per regime, for the plug-in call (b): at most R's `rbinom`, at most numpy's "
  "`RandomState.binomial` and at most 1.5 x Boost's; where the draws that the algorithm "
  "must make already cost more than that ((c) x draws per deviate), at most 1.2 x those "
  "draws. The last columns split (b) into the emulated host's loop, the draws and the "
  "rest of `bnldev` (the maths functions and the arithmetic of the method).\n")
w("| regime | target | from | (b) | met | host loop | draws | rest of bnldev | (b) less host loop | met by it |")
w("|---|---:|---|---:|---|---:|---:|---:|---:|---|")
notes = []
for r in REGIMES:
    peer_limit = min(peers["R rbinom"][r], peers["numpy RandomState"][r],
                     1.5 * peers["Boost"][r])
    draw_cost = uniform * draws[r]
    if draw_cost > peer_limit:
        target, source = 1.2 * draw_cost, "1.2 x draws"
    else:
        source = min((peers["R rbinom"][r], "R"), (peers["numpy RandomState"][r], "RandomState"),
                     (1.5 * peers["Boost"][r], "1.5 x Boost"))[1]
        target = peer_limit
    met = "yes" if call[r] <= target else "no"
    rest = max(plugin[r] - draw_cost, 0.0)
    own = call[r] - loop_only
    met_own = "yes" if own <= target else "no"
    w(f"| {r} | {f(target)} | {source} | {f(call[r])} | {met} | {f(loop_only)} | "
      f"{f(draw_cost)} | {f(rest)} | {f(own)} | {met_own} |")
    if met == "no":
        parts = [f"the emulated host's loop alone takes {f(loop_only)} ns of the {f(target)} ns"]
        if met_own == "no":
            parts.append(f"bnldev itself takes {f(plugin[r])} ns: {draws[r]:.2f} draws at "
                         f"{uniform:.2f} ns ({f(draw_cost)} ns) and {f(rest)} ns for the rest "
                         "of the method")
        notes.append(f"- {r}: not met; " + "; ".join(parts) + ".")
w("")
w("\n".join(notes))
w("""
What bounds the stream (s) in the rejection regimes. A run of one input is
drawn in blocks (docs/speed.md): the candidates come from two integer
comparisons on the words drawn ahead, and each block of up to 256 goes
through the loose brackets of tan and exp two candidates to a register,
with no data-dependent branch; the exact tan and exp are called on almost
no candidate (the fallback table above). Timed by stage with the processor's
time-stamp counter at n = 1000, p = 0.5 (one run, with the stages still
scalar but for tan and exp): drawing the words ahead and finding the
candidates about 90 ticks a deviate (the generator's serial chain, a
generator step and a dependent table load a word, 2.1 words a candidate),
the stages about 210 (some 80 a candidate: the tan bracket with its table
load and division, the exponent with two log-gamma lookups, the exp
bracket, and the roundings, comparisons and stores of each lane), the rest
about 30. The replay floor makes the same draws and branches with the maths
recorded, so what the stream pays beyond it is the stages' arithmetic,
which two lanes only halve. The mixed stream and a new p on every row
change the input on every observation, so no block spans two rows and the
stream draws one deviate at a time, as (a) does; with a new p the two
correctly rounded logarithms of the probability group take about half of
the instructions. At
n = 10^6 and 10^7 the single-precision log-factorials are off by whole
units, so the acceptance test rejects more often (7.6 and 30 draws per
deviate instead of 5) and the cost grows with the candidates; at 10^7 and
at 10^8 the log-gamma tables (2^17 entries, keyed by the argument, those
of n - c + 1 shifted to the other half of the table from those of c + 1)
no longer hold the arguments in use (each of the two ranges is some ten
half-widths of the Lorentzian wide), and each miss (about 2 and 1.1 per
deviate) costs an exact Lanczos evaluation with two
correctly rounded logarithms. In the direct method (n up to 24) each draw
costs a generator step and a table load, one after the other. The
waiting-time method at n = 50, p = 0.01 makes 1.5 draws (4.5 ns); the rest
is the frame of one call (about 5.4 ns, measured as bnldev with n = 0: the
call through the exported symbol, the generator state in and out, the
reflection and the choice of method) and the exit of its loop, which
falls at the first or the second draw as the uniforms fall and so is
mispredicted about every other deviate. The emulated host's loop (eight
calls through the record per observation, each checked) is not the
plug-in's to change; the plug-in's own front end makes only the calls the
interface requires.
""")

w("\n## Instructions per deviate of `bnldev` (callgrind)\n")
w("Counted by `bench/profile.sh` on the same build; stable from run to run, unlike the "
  "times above. Instruction counts do not show latency: the division of the former "
  "generator step was one instruction of about 40 cycles, and `tan` and `exp` sit on "
  "the dependency chain of every candidate of the rejection method. The counted runs "
  "are short (2 x 10^4 deviates a regime), so at large n the log-gamma tables are still "
  "filling and the exact log weighs more here than in the timed runs (see the perf "
  "profile below).\n")
w(open(f"{work}/profile.md").read())
w("\nThe straightforward code, as kept in tests/reference, counted the same way "
  "(bench/results/profile_before.md):\n")
w(open("bench/results/profile_before.md").read())

w("\n## Where the time of `bnldev` goes (perf)\n")
w(open("bench/results/perf_profile.md").read())
w("\n## Identity\n")
w("```")
for line in open(f"{work}/identity.txt"):
    if line.startswith("deviates:") or "PASSED" in line or "FAILED" in line:
        w(line.rstrip())
w("```")
print("\n".join(out))
