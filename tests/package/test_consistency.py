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
          "GENerate(name) [SEED(string) STREAM(string) ACCURATE REPLACE]")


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
        drop = self.ado.index(f"\ncapture program drop {handle}\n")
        self.assertLess(drop, self.ado.index(f"\ncapture program {handle}, plugin"))
        installed = {g[2] for g in pkgfiles.lines(pkgfiles.PKG, "G")}
        self.assertEqual(installed, {file_name})
        self.assertEqual(pkgfiles.lines(pkgfiles.PKG, "h"), [[file_name]])
        calls = re.findall(r"\bplugin\s+call\s+(\w+)", self.ado)
        self.assertEqual(set(calls), {handle})

    def test_command_syntax_and_results(self):
        # byable(onecall): under by: one call over the whole sample.
        self.assertRegex(self.ado, rf"(?m)^program {pkgfiles.COMMAND}, rclass byable\(onecall\)$")
        main = self.ado[:self.ado.index("\nend\n")]
        self.assertEqual(re.findall(r"(?m)^\tsyntax .*$", main), ["\t" + SYNTAX])
        returned = re.findall(r"(?m)^\treturn scalar (\w+) = ", main)
        self.assertEqual(sorted(returned), ["N", "N_missing", "seed", "stream", "stream_seed"])
        # Nothing r-class runs after the first return, which would replace r().
        tail = main[main.index("\treturn scalar"):]
        self.assertNotRegex(tail, r"\b(count|summarize|findfile)\b")
        # The receipt's version is the file's.
        version = VERSION_LINE.match(self.ado.splitlines()[0]).group(1)
        self.assertIn(f'char `generate\'[rbinomdev_version] "{version}"', main)

    def test_domain_and_replace_are_what_the_certification_replay_models(self):
        # The replay of the certification script (test_certification.py)
        # leaves out of the plug-in call exactly these observations and
        # changes exactly the selected ones; the ado file must say the same.
        main = self.ado[:self.ado.index("\nend\n")]
        exclusion = re.search(r"quietly replace `drawn' = 0 if `drawn' & \((.*?)\)\n", main.replace(
            " ///\n\t\t", " "), re.S)
        self.assertIsNotNone(exclusion)
        self.assertEqual(exclusion.group(1).split(" | "),
                         ["`pvar' < 0", "`pvar' > 1", "`nvar' < 0", "`nvar' != floor(`nvar')",
                          "`nvar' >= 2147483648"])
        # The seed first; option accurate as the second argument, in the
        # plug-in's spelling.
        self.assertIn("plugin call _rbinomdev_plugin `pvar' `nvar' `result' if `drawn', `start' `accurate'\n",
                      main)
        self.assertIn("quietly replace `generate' = `result' if `touse'", main)

    def test_messages_that_are_not_errors_are_text(self):
        for line in re.findall(r'(?m)^\s*display as error "(?:warning|note)\b.*$', self.ado):
            self.fail(f"a warning or note shown as an error: {line.strip()}")
        self.assertIn("usubstr(", self.ado)
        self.assertNotRegex(self.ado, r"[^u]substr\(")
        # The plug-in is declared afresh whether or not program list would
        # list it; the answer 110 (already loaded) is silent.
        start = self.ado.index("program _rbinomdev_load")
        body = self.ado[start:self.ado.index("\nend\n", start)]
        self.assertNotIn("program list", body)
        self.assertTrue(body.split("\n")[1].startswith("\tcapture program _rbinomdev_plugin, plugin"))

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
        self.assertEqual(self.ado.count("exit 198"), 8)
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


class ReceiptTest(unittest.TestCase):
    def test_help_and_docs_name_what_the_ado_file_writes(self):
        written = pkgfiles.receipt()
        self.assertEqual(len(set(written)), len(written), written)
        self.assertIn("rbinomdev_call", written)
        help_text = pkgfiles.HELP.read_text(encoding="utf-8")
        start = help_text.index("{marker receipt}")
        section = help_text[start:help_text.index("{marker", start + 1)]
        self.assertEqual(sorted(set(re.findall(r"\{cmd:(rbinomdev_\w+)\}", section))),
                         sorted(written), "the help's receipt")
        # docs/package.md names them as `rbinomdev_call`, `_version`, ...
        docs = (pkgfiles.REPO / "docs" / "package.md").read_text(encoding="utf-8")
        start = docs.index("- **The receipt**")
        bullet = docs[start:docs.index("\n- ", start)]
        named = {name if name.startswith("rbinomdev") else "rbinomdev" + name
                 for name in re.findall(r"`((?:rbinomdev)?_[a-z_]+)`", bullet)}
        self.assertEqual(sorted(named), sorted(written), "docs/package.md's receipt")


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
        # G, not g: a g line installs a file by its suffix, and version 14
        # does not list .plugin among the suffixes it installs, so the
        # plug-in would land in the current folder and be lost after a cd.
        self.assertEqual(pkgfiles.lines(pkgfiles.PKG, "g"), [])
        gets = pkgfiles.lines(pkgfiles.PKG, "G")
        platforms = [g[0] for g in gets]
        self.assertEqual(len(platforms), len(set(platforms)))
        self.assertLessEqual(set(platforms), pkgfiles.PLATFORMS)
        self.assertLessEqual({"WIN64", "WIN64A", "LINUX64"}, set(platforms))
        source = {g[0]: g[1] for g in gets}
        # 64-bit Windows is WIN64A in version 14 and WIN64 later; a Mac is
        # named two ways (window and console): each pair gets one file.
        for first, second in (("WIN64", "WIN64A"), ("MACINTEL64", "OSX.X8664"),
                              ("MACARM64", "OSX.ARM64")):
            self.assertEqual(first in source, second in source, first)
            self.assertEqual(source.get(first), source.get(second), first)
        for platform, file_name, installed in gets:
            self.assertRegex(file_name, r"^bnldev_[a-z0-9]+\.plugin$")
            self.assertEqual(installed, "bnldev.plugin", platform)

    def test_user_files_are_offered(self):
        offered = {a[0] for a in pkgfiles.lines(pkgfiles.PKG, "a")}
        self.assertEqual(offered, {"rbinomdev_examples.do", "rbinomdev_cert.do"})
        for name in offered:
            first = (pkgfiles.STATA / name).read_text(encoding="utf-8")
            # Both run under the version the package requires.
            self.assertRegex(first, r"(?m)^version 14$", name)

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
        for name in sorted(expected):
            with self.subTest(name):
                self.assertEqual((pkgfiles.DIST / name).read_bytes(),
                                 (pkgfiles.STATA / name).read_bytes())
        plugins = {g[1] for g in pkgfiles.lines(pkgfiles.DIST / pkgfiles.PKG.name, "G")}
        present = {str(p.relative_to(pkgfiles.DIST)) for p in pkgfiles.DIST.rglob("*") if p.is_file()}
        self.assertEqual(present, expected | plugins)


if __name__ == "__main__":
    unittest.main()
