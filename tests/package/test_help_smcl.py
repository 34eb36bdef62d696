"""Well-formedness of the SMCL help file."""

import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402

# SMCL directives this project's help may use.
KNOWN = {
    "smcl", "*", "...", "title", "hline", "p", "p_end", "pstd", "phang", "phang2", "phang3",
    "pmore", "pmore2", "pin", "psee", "marker", "viewerjumpto", "vieweralsosee",
    "synoptset", "synopthdr", "synoptline", "syntab", "synopt", "p2coldent", "p2colset",
    "p2col", "p2colreset", "bf", "it", "ul", "sf", "cmd", "cmdab", "opt", "opth", "help",
    "helpb", "manhelp", "browse", "search", "net", "stata", "ifin", "newvar", "varname",
    "varlist", "c", "col", "space", "break", "bind", "dup", "txt", "res", "err", "inp", "hi",
}
NAME = re.compile(r"\{([^\s:{}]*)")


def check_smcl(text):
    """Problems found in an SMCL text, as readable strings."""
    problems = []
    if not text.startswith("{smcl}"):
        problems.append("does not start with {smcl}")
    depth = 0
    for number, line in enumerate(text.splitlines(), 1):
        for char in line:
            depth += {"{": 1, "}": -1}.get(char, 0)
            if depth < 0:
                problems.append(f"line {number}: closing brace without an opening one")
                depth = 0
        for name in NAME.findall(line):
            if name not in KNOWN:
                problems.append(f"line {number}: unknown directive {{{name}")
    if depth:
        problems.append(f"{depth} brace(s) left open at the end")
    return problems


class SmclCheckerTest(unittest.TestCase):
    def test_checker_finds_faults(self):
        cases = [
            ("{smcl}\n{bf:ok}\n", []),
            ("{smcl}\n{c -(}literal{c )-}\n", []),
            ("{title:x}\n", ["does not start with {smcl}"]),
            ("{smcl}\n{bf:open\n", ["1 brace(s) left open at the end"]),
            ("{smcl}\nclose}\n", ["line 2: closing brace without an opening one"]),
            ("{smcl}\n{bold:x}\n", ["line 2: unknown directive {bold"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(check_smcl(text), expected)


class HelpFileTest(unittest.TestCase):
    def setUp(self):
        self.text = pkgfiles.HELP.read_text(encoding="utf-8")

    def test_help_is_well_formed(self):
        self.assertEqual(check_smcl(self.text), [])

    def test_help_has_the_usual_sections(self):
        titles = re.findall(r"\{title:([^}]*)\}", self.text)
        # In the order of the host's own help files: Stored results before
        # Methods and formulas.
        self.assertEqual(titles, ["Title", "Syntax", "Description", "Options", "Remarks",
                                  "Examples", "Stored results", "Methods and formulas",
                                  "References", "Change history", "Author and support",
                                  "Also see"])
        self.assertIn(f"{{bf:{pkgfiles.COMMAND}}} {{hline 2}}", self.text)
        for topic in ("set seed", "random_number_functions", r"rbinomial\(\)"):
            self.assertRegex(self.text, r'\{vieweralsosee "[^"]*" "help ' + topic + r'"\}')

    def test_options_table_lists_the_options_of_the_syntax(self):
        start = self.text.index("{synopthdr}")
        table = self.text[start:self.text.index("{p2colreset}", start)]
        self.assertEqual(table.count("{synoptline}"), 2, "the table ends before {p2colreset}")
        self.assertEqual(re.findall(r"\{opth? ([\w:]+)\(", table), ["gen:erate", "seed", "stream"])
        self.assertIn("{synopt:{opt replace}}", table)
        self.assertIn("{synopt:{opt accurate}}", table)

    def test_stored_results_and_remarks(self):
        start = self.text.index("{title:Stored results}")
        results = self.text[start:self.text.index("{title:", start + 1)]
        self.assertEqual(re.findall(r"\{synopt:\{cmd:r\((\w+)\)\}\}", results),
                         ["seed", "stream", "stream_seed", "N", "N_missing", "methods"])
        self.assertIn("{p2colreset}", results)
        self.assertRegex(self.text, r"sort order")
        self.assertIn(", stable}", self.text)
        for option in ("seed()", "set seed"):
            self.assertIn(option, self.text)

    def test_references_are_the_primary_papers(self):
        start = self.text.index("{title:References}")
        references = self.text[start:self.text.index("{title:", start + 1)]
        entries = references.split("{phang}")[1:]
        self.assertEqual(len(entries), 4)
        for entry, author in zip(entries, ("Bays, C., and S. D. Durham. 1976.", "Lanczos, C. 1964.",
                                           "Park, S. K., and K. W. Miller. 1988.",
                                           "Schrage, L. 1979.")):
            self.assertIn(author, entry)

    def test_examples_are_clickable_and_match_the_examples_file(self):
        start = self.text.index("{title:Examples}")
        examples = self.text[start:self.text.index("{title:", start + 1)]
        clicks = re.findall(r'\{stata "([^"]*)":\. ([^}]*)\}', examples)
        self.assertGreaterEqual(len(clicks), 10)
        do_file = (pkgfiles.STATA / "rbinomdev_examples.do").read_text(encoding="utf-8")
        for command, shown in clicks:
            self.assertEqual(command, shown)
            self.assertIn(command + "\n", do_file)

    def test_methods_give_the_overlap_arithmetic_and_the_stream_figures(self):
        start = self.text.index("{title:Methods and formulas}")
        methods = self.text[start:self.text.index("{title:", start + 1)]
        period, steps, streams = 2 ** 31 - 2, 2 ** 21, 1001
        pairs = 1000 * 999 // 2
        self.assertEqual(round(pairs * 2 * 20000 / period), 9)
        self.assertEqual(round(pairs * 2 * 10 ** 6 / period), 465)
        self.assertIn("about 9 pairs", methods)
        self.assertIn("about 465", methods)
        self.assertIn(f"{streams * steps:,}", methods)
        self.assertLess(streams * steps, period)
        self.assertIn(f"{pow(16807, steps, period + 1):,}", methods)
        for n in (24, 20):
            self.assertIn(f"{(steps - 40) // n:,} for n = {n}", methods)

    def test_support_line_is_the_package_one(self):
        self.assertIn(f'{{browse "{pkgfiles.ISSUES}"}}', self.text)

    def test_jump_targets_exist(self):
        targets = re.findall(r'\{viewerjumpto "[^"]*" "' + pkgfiles.COMMAND + r'##(\w+)"\}', self.text)
        self.assertTrue(targets)
        for target in targets:
            self.assertIn(f"{{marker {target}}}", self.text)


if __name__ == "__main__":
    unittest.main()
