"""The figures the documents quote from the committed measurements.

The help, the README and docs/ state how the generator's first draws, its
seeds and streams and the default methods' law behave, with figures. Those
figures come from the tables in validate/results/ (validate/measure.sh
writes them): each claim below is rendered from the tables, and must appear,
word for word up to line breaks, in every document that makes it. A new
measurement that moves a figure fails here until the documents follow.

    python3 -m unittest discover -s tests/docs -v
"""

import re
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
RESULTS = REPO / "validate" / "results"
HELP = "stata/rbinomdev.sthlp"
MATHS = "docs/maths.md"
README = "README.md"
PACKAGE = "docs/package.md"


def table_rows(name, section=None):
    """The rows of the Markdown tables of a results file (of one section:
    the lines after the heading that starts with `section`), as lists of
    cells; header and rule rows left out."""
    rows = []
    inside = section is None
    header_seen = False
    for line in (RESULTS / name).read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            inside = section is None or line.lstrip("#").strip().startswith(section)
            header_seen = False
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
        if not header_seen:
            header_seen = True
            continue
        if all(set(c) <= set("-:") for c in cells):
            continue
        rows.append(cells)
    return rows


def law():
    """default_law.md by (cells, n, p): the row's cells by column name."""
    columns = ["cells", "n", "p", "mean", "np", "departure", "var", "chi2", "df", "pvalue",
               "tv", "draws", "max", "verdict"]
    out = {}
    for row in table_rows("default_law.md"):
        record = dict(zip(columns, row))
        out[(record["cells"], int(record["n"]), float(record["p"]))] = record
    return out


def tv(record):
    return float(record["tv"].split("/")[0])


def normalised(text):
    return " ".join(text.split())


class MeasuredFigures(unittest.TestCase):
    def claim(self, text, *documents):
        for document in documents:
            with self.subTest(document=document, claim=text):
                said = normalised((REPO / document).read_text(encoding="utf-8"))
                self.assertTrue(normalised(text) in said,
                                f"{document} does not say, as the measurement does: {text}")

    def test_default_law_where_the_mean_is_small(self):
        cells = law()
        small = [r for (group, _, _), r in cells.items() if group == "small mean"]
        worst = max(abs(float(r["departure"])) for r in small)
        least = min(abs(float(r["departure"])) for r in small)
        self.assertGreater(worst, 1.0)
        example = cells[("small mean", 10000000, 1e-05)]
        self.claim(f"means of 1 to 100 from 10^6 to 2^24 - 1 trials it is off by "
                   f"{least:.2f} to {worst:.2f} standard deviations", HELP, MATHS)
        self.claim(f"n = 10^7, p = 10^-5: a mean of {float(example['mean']):.1f} against 100",
                   HELP, MATHS)
        grid = [r for (group, _, _), r in cells.items() if group == "grid"]
        self.claim(f"for means of 10 and more from 10^4 trials it stays within "
                   f"{max(abs(float(r['departure'])) for r in grid):.2f} standard deviations",
                   HELP, MATHS)

    def test_default_law_variance_and_draws(self):
        cells = law()
        default = [r for (group, _, _), r in cells.items() if group != "accurate (check)"]
        low = min(default, key=lambda r: float(r["var"]))
        high = max(default, key=lambda r: float(r["var"]))
        self.claim(f"variance from {float(low['var']):.2f} to {float(high['var']):.2f} times "
                   f"the binomial variance", HELP, MATHS)
        half = cells[("grid", 10000000, 0.5)]
        self.claim(f"{float(half['var']):.2f} times at n = 10^7, p = 0.5", HELP, MATHS)
        slowest = max(default, key=lambda r: float(r["draws"]))
        self.assertEqual((int(slowest["n"]), float(slowest["p"])), (12000000, 0.5))
        self.claim(f"up to {float(slowest['draws']):,.0f} uniform draws per deviate on average "
                   f"(n = 1.2 x 10^7, p = 0.5; up to {int(slowest['max']):,} for one deviate)",
                   HELP, MATHS, PACKAGE)

    def test_default_law_distance_and_failures(self):
        cells = law()

        def worst_tv(n):
            return max(tv(r) for (g, m, _), r in cells.items() if g == "grid" and m == n)

        self.claim(f"total variation distance up to {worst_tv(300000):.3f} at 300,000 trials, "
                   f"{worst_tv(1000000):.2f} at 1,000,000, {worst_tv(4194304):.2f} at 2^22 and "
                   f"{worst_tv(12000000):.2f} at 12,000,000", HELP, MATHS)
        failing = [(p, r["pvalue"]) for (g, n, p), r in sorted(cells.items())
                   if g == "grid" and n == 10000 and r["verdict"] == "fails"]
        self.assertTrue(failing)

        def listed(words):
            return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]

        self.claim(f"at 10^4 trials the cells of p = {listed([f'{p:g}' for p, _ in failing])} "
                   f"already fail (p-values {listed([v for _, v in failing])})", HELP, MATHS)
        checks = [r for (group, _, _), r in cells.items() if group == "accurate (check)"]
        self.assertTrue(checks)
        for record in checks:
            self.assertEqual(record["verdict"], "pass", record)

    def test_first_draws(self):
        rows = table_rows("first_draws.md", "Seeds 1, 2, 3")
        by_dropped = {int(r[0]): r for r in rows}
        frozen = by_dropped[0]
        self.claim(f"the share of first uniforms below 0.01 is {frozen[1]} and below 0.5 "
                   f"{frozen[3]}", HELP, MATHS)
        deviates = {(int(r[0]), float(r[1])): r for r in table_rows("first_draws.md",
                                                                   "The first deviate")}
        one = deviates[(1, 0.01)]
        fifty = deviates[(50, 0.01)]
        self.claim(f"one trial of 0.01 gives 1 for {float(one[2]):.4f} of the seeds with the "
                   f"default methods and {float(one[5]):.4f} with accurate", HELP, MATHS)
        self.claim(f"{fifty[3]} at 50 trials of 0.01", HELP, MATHS)
        # The accurate methods' start: every first deviate within the noise.
        for row in deviates.values():
            self.assertLess(abs(float(row[7])), 4.0, row)

    def test_seeds_and_streams(self):
        pairs = {(r[0], r[1], int(r[2]), float(r[3])): r for r in table_rows("cross_streams.md")}
        doubled = pairs[("seeds s and 2s (related)", "default", 24, 0.3)]
        tripled = pairs[("seeds s and 3s (related)", "default", 24, 0.3)]
        self.claim(f"seeds s and 2s give deviates correlated at r = {float(doubled[4]):.3f}, "
                   f"s and 3s at r = {float(tripled[4]):.3f}", HELP, MATHS, README)
        streams = [r for (what, _, _, _), r in pairs.items() if what.startswith("streams")]
        worst = max(abs(float(r[5])) for r in streams)
        self.assertLess(worst, 4.0)
        self.claim(f"|z| of at most {worst:.1f} over 10^7 deviates", HELP, MATHS)
        lattices = table_rows("stream_lattices.md", "The worst figures")
        in_use = lattices[0][2]
        found = re.match(r"([0-9.]+) \(d = ([0-9]+)\)", in_use)
        self.claim(f"its worst two-dimensional figure over d = 1 to 1000 is "
                   f"{float(found.group(1)):.3f} (d = {found.group(2)})", HELP, MATHS)
        best = max(float(r[2].split()[0]) for r in lattices if r[1] == "best S2 of the search")
        self.claim(f"no other spacing does better than {best:.2f}", HELP, MATHS)


if __name__ == "__main__":
    unittest.main()
