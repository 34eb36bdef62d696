"""The ado file, the package and the table of contents agree with each other."""

import datetime
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402

VERSION_LINE = re.compile(r"^\*! version (\d+\.\d+\.\d+) (\d{1,2}[a-z]{3}\d{4})$")


class ConsistencyTest(unittest.TestCase):
    def setUp(self):
        self.ado = pkgfiles.ADO.read_text(encoding="utf-8")

    def test_ado_loads_the_plugin_the_package_installs(self):
        declared = re.findall(r'^program\s+(\w+)\s*,\s*plugin\s+using\("([^"]+)"\)\s*$', self.ado, re.M)
        self.assertEqual(len(declared), 1, "one plug-in declaration at file scope")
        handle, file_name = declared[0]
        installed = {g[2] for g in pkgfiles.lines(pkgfiles.PKG, "g")}
        self.assertEqual(installed, {file_name})
        self.assertEqual(pkgfiles.lines(pkgfiles.PKG, "h"), [[file_name]])
        calls = re.findall(r"\bplugin\s+call\s+(\w+)", self.ado)
        self.assertTrue(calls)
        self.assertEqual(set(calls), {handle})

    def test_ado_defines_the_command_its_file_is_named_after(self):
        self.assertRegex(self.ado, rf"(?m)^program\s+(define\s+)?{pkgfiles.COMMAND}\s*$")

    def test_version_and_distribution_date(self):
        first = self.ado.splitlines()[0]
        match = VERSION_LINE.match(first)
        self.assertIsNotNone(match, first)
        datetime.datetime.strptime(match.group(2), "%d%b%Y")
        help_text = pkgfiles.HELP.read_text(encoding="utf-8")
        self.assertIn(f"{{* *! version {match.group(1)} {match.group(2)}}}", help_text)

        dates = [d[1] for d in pkgfiles.lines(pkgfiles.PKG, "d")
                 if len(d) == 2 and d[0] == "Distribution-Date:"]
        self.assertEqual(len(dates), 1)
        datetime.datetime.strptime(dates[0], "%Y%m%d")

    def test_package_installs_ado_and_help_and_is_listed(self):
        files = {f[0] for f in pkgfiles.lines(pkgfiles.PKG, "f")}
        self.assertEqual(files, {pkgfiles.ADO.name, pkgfiles.HELP.name})
        self.assertEqual([p[0] for p in pkgfiles.lines(pkgfiles.TOC, "p")], [pkgfiles.COMMAND])
        for path in (pkgfiles.PKG, pkgfiles.TOC):
            self.assertEqual(path.read_text(encoding="utf-8").splitlines()[0], "v 3", path.name)


if __name__ == "__main__":
    unittest.main()
