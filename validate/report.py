#!/usr/bin/env python3
"""Turns the output of goodness_of_fit into Markdown tables and PNG plots.

usage: report.py DIR

Reads DIR/cells.csv and DIR/bins.csv and writes DIR/results.md (a table for
the default methods and one for the accurate methods, with a count of the
failing cells of each) and DIR/plots/*.png: the worst cells by p-value and
one cell of each method, observed against expected counts per pooled class
with the standardised residuals below.
"""
import csv
import math
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

LEVEL = 0.001
PROBABILITIES = [0.001, 0.01, 0.1, 0.3, 0.5, 0.7, 0.99]


def n_text(n):
    special = {16777215: "2^24 − 1", 16777216: "2^24", 2147483647: "2^31 − 1",
               4194304: "2^22", 8388608: "2^23"}
    if n in special:
        return special[n]
    if n >= 10000:
        exponent = len(str(n)) - 1
        mantissa = n / 10 ** exponent
        if mantissa == int(mantissa):
            return f"10^{exponent}" if mantissa == 1 else f"{int(mantissa)}·10^{exponent}"
        return f"{mantissa:g}·10^{exponent}"
    return str(n)


def p_text(value):
    if value == 0:
        return "< 1e-300"
    if value >= 0.01:
        return f"{value:.3f}"
    return f"{value:.1e}"


def read(folder):
    with open(os.path.join(folder, "cells.csv"), newline="") as f:
        cells = list(csv.DictReader(f))
    bins = defaultdict(list)
    with open(os.path.join(folder, "bins.csv"), newline="") as f:
        for row in csv.DictReader(f):
            bins[(row["methods"], int(row["n"]), float(row["p"]))].append(
                (int(row["lo"]), int(row["hi"]), int(row["observed"]), float(row["expected"])))
    for c in cells:
        for key in ("n", "deviates", "classes", "df", "max_draws", "off_support", "poisson_df"):
            c[key] = int(c[key])
        for key in ("p", "chi2", "pvalue", "mean", "variance", "exact_mean", "exact_variance",
                    "draws_per_deviate", "poisson_chi2", "poisson_pvalue"):
            c[key] = float(c[key])
        c["bins"] = bins[(c["methods"], c["n"], c["p"])]
        total = c["deviates"]
        # Total variation distance between the observed and the exact
        # distribution over the pooled classes, and the value sampling noise
        # alone gives a correct generator (E|O - E| ~ sqrt(2E/pi)).
        c["tv"] = sum(abs(o - e) for _, _, o, e in c["bins"]) / (2 * total)
        c["tv_noise"] = sum(math.sqrt(2 * e / math.pi) for _, _, _, e in c["bins"]) / (2 * total)
    return cells


def verdict(c):
    if c["pvalue"] >= LEVEL:
        return "pass"
    if c["method"] == "waiting time" and c["poisson_pvalue"] >= LEVEL:
        return f"fails; capped Poisson fits (p = {p_text(c['poisson_pvalue'])})"
    return "**fails**"


def plot(c, folder):
    prefix = "accurate_" if c["methods"] == "accurate" else ""
    name = f"{prefix}n{c['n']}_p{c['p']}.png".replace("0.", "0_")
    bins = c["bins"]
    x = [(lo + hi) / 2 for lo, hi, _, _ in bins]
    observed = [o for _, _, o, _ in bins]
    expected = [e for _, _, _, e in bins]
    residual = [(o - e) / math.sqrt(e) for o, e in zip(observed, expected)]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 6), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 1.3]})
    many = len(bins) > 60
    if many:
        top.plot(x, observed, ".", ms=2, color="tab:blue", label="observed")
        top.plot(x, expected, "-", lw=1, color="tab:red", label="expected (exact binomial)")
        bottom.plot(x, residual, ".", ms=2, color="tab:blue")
    else:
        top.bar(x, observed, width=0.8 * min(1.0, min(hi - lo + 1 for lo, hi, _, _ in bins)),
                color="tab:blue", alpha=0.6, label="observed")
        top.plot(x, expected, "o-", color="tab:red", ms=4, label="expected (exact binomial)")
        bottom.bar(x, residual, color="tab:blue")
    top.set_ylabel("deviates per class")
    top.set_title(f"n = {n_text(c['n'])}, p = {c['p']} ({c['methods']}: {c['method']}): "
                  f"chi² = {c['chi2']:.0f} on {c['df']} df, p-value {p_text(c['pvalue'])}")
    top.legend(loc="upper right")
    bottom.axhline(0, color="black", lw=0.5)
    for level in (-3, 3):
        bottom.axhline(level, color="grey", lw=0.5, ls="--")
    bottom.set_ylabel("(O − E) / √E")
    bottom.set_xlabel("stored value (classes pooled to ≥ 5 expected)")
    fig.tight_layout()
    os.makedirs(os.path.join(folder, "plots"), exist_ok=True)
    fig.savefig(os.path.join(folder, "plots", name), dpi=90)
    plt.close(fig)
    return name


def table(cells, plots):
    lines = [
        "| n | p | method | chi² | df | p-value | TV / noise | mean | n·p | variance | n·p(1−p) | draws | max | verdict |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for c in cells:
        n, p = c["n"], c["p"]
        method = c["method"] + (", reflected" if c["reflected"] == "1" else "")
        name = plots.get(id(c))
        label = f"[{n_text(n)}](plots/{name})" if name else n_text(n)
        lines.append(
            f"| {label} | {p} | {method} | {c['chi2']:.1f} | {c['df']} | {p_text(c['pvalue'])} | "
            f"{c['tv']:.4f} / {c['tv_noise']:.4f} | {c['mean']:.6g} | {n * p:.6g} | "
            f"{c['variance']:.6g} | {n * p * (1 - p):.6g} | {c['draws_per_deviate']:.2f} | "
            f"{c['max_draws']} | {verdict(c)} |")
    return lines


def chosen_cells(cells, picks):
    chosen = []
    for n, p in picks:
        chosen += [c for c in cells if c["n"] == n and c["p"] == p]
    small = sorted((c for c in cells if c["n"] <= 1000), key=lambda c: c["pvalue"])[:2]
    large = sorted((c for c in cells if c["n"] >= 16777216), key=lambda c: c["pvalue"])[:2]
    worst = sorted(cells, key=lambda c: (c["pvalue"], -c["chi2"] / max(c["df"], 1)))[:1]
    for c in small + large + worst:
        if c not in chosen:
            chosen.append(c)
    return chosen


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: report.py DIR")
    folder = sys.argv[1]
    cells = read(folder)
    deviates = cells[0]["deviates"]
    default = [c for c in cells if c["methods"] == "default"]
    accurate = [c for c in cells if c["methods"] == "accurate"]

    chosen = chosen_cells(default, [(24, 0.3), (50, 0.01), (1000, 0.5), (2147483647, 0.5),
                                    (30000, 0.01), (1000000, 0.3), (8388608, 0.5),
                                    (16777215, 0.5)])
    chosen += chosen_cells(accurate, [(50, 0.01), (1000000, 0.3), (8388608, 0.5),
                                      (16777215, 0.5)])
    plots = {id(c): plot(c, folder) for c in chosen}

    def failing(group):
        return sum(1 for c in group if c["pvalue"] < LEVEL)

    lines = [
        "# Goodness of fit of the deviates",
        "",
        f"{deviates:,} deviates per cell, drawn through the plug-in from one seed per",
        "cell (the same seed for both sets of methods), compared with the exact",
        "distribution of the stored value:",
        "the binomial distribution with the probability as the routine uses it (the",
        "single nearest p, reflected in single precision above one half), mapped",
        "through the single-precision result (from 2^24 on a single holds only every",
        "2nd, 4th, ... whole number) and the reflection n − k. Classes pooled until each",
        f"expects at least 5 deviates; Pearson's chi-square; a cell passes at p ≥ {LEVEL}.",
        "`TV` is the total variation distance between observed and exact distribution",
        "over the classes, `noise` the value sampling alone gives a correct generator.",
        "Mean and variance are the sample's; n·p and n·p·(1 − p) use the decimal p.",
        "Draws are uniform draws per deviate (mean, and the largest for one deviate).",
        "The default methods are drawn through the exported `bnldev`, the accurate ones",
        "in one plug-in call per cell with the arguments SEED `accurate`.",
        "Regenerate with `validate/run.sh --update-results`; docs/validation.md says what the",
        "failing cells mean.",
        "",
    ]
    if default:
        lines.append(f"Default methods: {failing(default)} of {len(default)} cells fail.")
    if accurate:
        lines.append(f"Accurate methods: {failing(accurate)} of {len(accurate)} cells fail.")
    if default:
        lines += ["", "## Default methods", ""] + table(default, plots)
    if accurate:
        lines += ["", "## Accurate methods", ""] + table(accurate, plots)
    off = sum(c["off_support"] for c in cells)
    lines += ["", f"Values the exact distribution cannot produce: {off} in all cells.", ""]
    lines += ["## Plots", ""]
    for c in chosen:
        lines.append(f"- [{c['methods']}: n = {n_text(c['n'])}, p = {c['p']}, {c['method']}, "
                     f"p-value {p_text(c['pvalue'])}](plots/{plots[id(c)]})")
    with open(os.path.join(folder, "results.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
