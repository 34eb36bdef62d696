"""The ado file, the package, the table of contents and the committed
package folder agree with each other."""

import datetime
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402

VERSION_LINE = re.compile(r"^\*! version (\d+\.\d+\.\d+) (\d{1,2}[a-z]{3}\d{4})$")
PLUGIN_DECLARATION = re.compile(
    r'^capture program (\w+), plugin using\("([^"]+)"\)\s*$', re.M)
SYNTAX = ("syntax varlist(numeric min=2 max=2) [if] [in], "
          "GENerate(name) [SEED(string) ACCURATE REPLACE]")


def description(kind):
    """Values of the package's 'd Key: value' lines with that key."""
    return [" ".join(d[1:]) for d in pkgfiles.lines(pkgfiles.PKG, "d") if d and d[0] == kind + ":"]


class AdoTest(unittest.TestCase):
    def setUp(self):
        self.ado = pkgfiles.ADO.read_text(encoding="utf-8")

    def test_loads_the_plugin_the_package_installs(self):
        declared = PLUGIN_DECLARATION.findall(self.ado)
        self.assertEqual(len(declared), 1, "one plug-in declaration at file scope")
        handle, file_name = declared[0]
        self.assertTrue(handle.startswith("_rbinomdev"), handle)
        # Dropped first, so that loading the file again does not fail.
        drop = self.ado.index(f"capture program drop {handle}\n")
        self.assertLess(drop, self.ado.index(f"capture program {handle}, plugin"))
        installed = {g[2] for g in pkgfiles.lines(pkgfiles.PKG, "g")}
        self.assertEqual(installed, {file_name})
        self.assertEqual(pkgfiles.lines(pkgfiles.PKG, "h"), [[file_name]])
        calls = re.findall(r"\bplugin\s+call\s+(\w+)", self.ado)
        self.assertEqual(calls, [handle])
        # The seed first; option accurate as the second argument, in the
        # plug-in's spelling.
        self.assertRegex(self.ado, r"\bplugin call \w+ .*, `seed' `accurate'\n")

    def test_command_syntax_and_results(self):
        self.assertRegex(self.ado, rf"(?m)^program {pkgfiles.COMMAND}, rclass$")
        self.assertEqual(re.findall(r"(?m)^\tsyntax .*$", self.ado), ["\t" + SYNTAX])
        returned = re.findall(r"(?m)^\treturn scalar (\w+) = ", self.ado)
        self.assertEqual(sorted(returned), ["N", "N_missing", "seed"])
        # Nothing r-class runs after the first return, which would replace r().
        tail = self.ado[self.ado.index("\treturn scalar"):self.ado.index("\nend\n")]
        self.assertNotRegex(tail, r"\b(count|summarize|findfile)\b")

    def test_every_other_program_carries_the_package_prefix(self):
        names = re.findall(r"(?m)^program (?:define )?(\w+)", self.ado)
        self.assertEqual(names[0], pkgfiles.COMMAND)
        for name in names[1:]:
            self.assertTrue(name.startswith("_rbinomdev"), name)
        for name in re.findall(r"(?m)^capture program (?:drop )?(\w+)", self.ado):
            self.assertTrue(name.startswith("_rbinomdev"), name)

    def test_version_matches_requires_line(self):
        versions = re.findall(r"(?m)^\tversion (\d+)$", self.ado)
        self.assertEqual(set(versions), {"14"})
        self.assertEqual(description("Requires"), [f"Stata version {versions[0]}"])

    def test_load_failure_names_the_platform_file_and_fix(self):
        start = self.ado.index("program _rbinomdev_load")
        body = self.ado[start:self.ado.index("\nend\n", start)]
        for needed in ("`c(os)'", "`c(machine_type)'", "`c(bit)'", "bnldev.plugin",
                       "findfile", "net install rbinomdev, from(", "replace"):
            self.assertIn(needed, body)

    def test_seed_rule_and_default(self):
        self.assertIn('regexm(`"`typed\'"\', "^[0-9]+$")', self.ado)
        self.assertIn("inrange(`value', 1, 2147483646)", self.ado)
        self.assertEqual(self.ado.count("exit 198"), 3)
        self.assertIn("runiformint(1, 2147483646)", self.ado)
        self.assertIn("label variable `generate'", self.ado)

    def test_version_and_distribution_date(self):
        first = self.ado.splitlines()[0]
        match = VERSION_LINE.match(first)
        self.assertIsNotNone(match, first)
        day = datetime.datetime.strptime(match.group(2), "%d%b%Y")
        help_text = pkgfiles.HELP.read_text(encoding="utf-8")
        self.assertIn(f"{{* *! version {match.group(1)} {match.group(2)}}}", help_text)
        self.assertEqual(description("Distribution-Date"), [day.strftime("%Y%m%d")])
        changelog = (pkgfiles.REPO / "CHANGELOG.md").read_text(encoding="utf-8")
        self.assertIn(f"## {match.group(1)} ", changelog)


class PackageTest(unittest.TestCase):
    def test_lines_of_the_package(self):
        text = pkgfiles.PKG.read_text(encoding="utf-8").splitlines()
        self.assertEqual(text[0], "v 3")
        self.assertEqual(text[-1], "e")
        self.assertTrue(text[1].startswith(f"d '{pkgfiles.COMMAND.upper()}': "), text[1])
        self.assertGreaterEqual(len(description("KW")), 3)
        self.assertEqual(description("Author"), ["the bnldev project"])
        self.assertEqual(description("Support"), [pkgfiles.ISSUES])
        files = {f[0] for f in pkgfiles.lines(pkgfiles.PKG, "f")}
        self.assertEqual(files, {pkgfiles.ADO.name, pkgfiles.HELP.name})
        for (name,) in pkgfiles.lines(pkgfiles.PKG, "a"):
            self.assertTrue((pkgfiles.STATA / name).is_file(), name)

    def test_platform_lines(self):
        gets = pkgfiles.lines(pkgfiles.PKG, "g")
        platforms = [g[0] for g in gets]
        self.assertEqual(len(platforms), len(set(platforms)))
        self.assertLessEqual(set(platforms), pkgfiles.PLATFORMS)
        self.assertLessEqual({"WIN64", "LINUX64"}, set(platforms))
        # Windows hosts before version 14 call themselves WIN64A; the ado
        # requires 14, so they get no plug-in and the h line stops them.
        self.assertNotIn("WIN64A", platforms)
        source = {g[0]: g[1] for g in gets}
        # A Mac is named two ways (window and console); both or neither.
        for window, console in (("MACINTEL64", "OSX.X8664"), ("MACARM64", "OSX.ARM64")):
            self.assertEqual(window in source, console in source, window)
            self.assertEqual(source.get(window), source.get(console), window)
        for platform, file_name, installed in gets:
            self.assertRegex(file_name, r"^bnldev_[a-z0-9]+\.plugin$")
            self.assertEqual(installed, "bnldev.plugin", platform)

    def test_table_of_contents(self):
        text = pkgfiles.TOC.read_text(encoding="utf-8").splitlines()
        self.assertEqual(text[0], "v 3")
        self.assertEqual([p[0] for p in pkgfiles.lines(pkgfiles.TOC, "p")], [pkgfiles.COMMAND])
        self.assertIn(f"d Support: {pkgfiles.ISSUES}", text)

    def test_one_repository_address_everywhere(self):
        places = [pkgfiles.ADO, pkgfiles.HELP, pkgfiles.PKG, pkgfiles.TOC,
                  pkgfiles.REPO / "README.md", pkgfiles.REPO / "CITATION.cff",
                  *sorted((pkgfiles.REPO / "docs").glob("*.md"))]
        seen = 0
        for path in places:
            if not path.is_file():
                continue
            for address in re.findall(r"https://example\.org[^\s\")}>`]*", path.read_text("utf-8")):
                address = address.rstrip(".,;:")
                seen += 1
                self.assertTrue(address == pkgfiles.REPOSITORY
                                or address.startswith(pkgfiles.REPOSITORY + "/"),
                                f"{path.name}: {address}")
        self.assertGreater(seen, 0)
        ado = pkgfiles.ADO.read_text(encoding="utf-8")
        self.assertIn(f"from({pkgfiles.RELEASE}) replace", ado)

    def test_readme_starts_with_the_install_line(self):
        lines = (pkgfiles.REPO / "README.md").read_text(encoding="utf-8").splitlines()
        sections = [line for line in lines if line.startswith("## ")]
        self.assertEqual(sections[0], "## For Stata users")
        install = f'net install rbinomdev, from("{pkgfiles.RELEASE}")'
        self.assertIn(install, lines[:lines.index(sections[1])])
        self.assertLess(lines.index(install), 50, "on the first screen")


@unittest.skipUnless(pkgfiles.DIST.is_dir(), "no committed package folder")
class CommittedFolderTest(unittest.TestCase):
    """The plug-ins are checked by the release check of CI; here the rest."""

    def test_text_files_equal_their_sources(self):
        expected = {"stata.toc", pkgfiles.PKG.name}
        expected |= {f[0] for f in pkgfiles.lines(pkgfiles.PKG, "f")}
        expected |= {a[0] for a in pkgfiles.lines(pkgfiles.PKG, "a")}
        expected |= {f"test/{p.name}" for p in (pkgfiles.STATA / "test").iterdir()}
        for name in sorted(expected):
            with self.subTest(name):
                self.assertEqual((pkgfiles.DIST / name).read_bytes(),
                                 (pkgfiles.STATA / name).read_bytes())
        plugins = {g[1] for g in pkgfiles.lines(pkgfiles.DIST / pkgfiles.PKG.name, "g")}
        present = {str(p.relative_to(pkgfiles.DIST)) for p in pkgfiles.DIST.rglob("*") if p.is_file()}
        self.assertEqual(present, expected | plugins)


if __name__ == "__main__":
    unittest.main()
