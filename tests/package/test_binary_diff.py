"""Where two builds of a plug-in differ, as the release check reports it."""

import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402

EXPLAIN = pkgfiles.REPO / "tools" / "explain_binary_diff.py"


def macho_uuid_offset(data):
    """Offset of the 16 UUID bytes, found by walking the load commands."""
    ncmds = struct.unpack_from("<I", data, 16)[0]
    offset = 32
    for _ in range(ncmds):
        cmd, size = struct.unpack_from("<II", data, offset)
        if cmd == 0x1B:
            return offset + 8
        offset += size
    raise AssertionError("no LC_UUID")


class ExplainBinaryDiff(unittest.TestCase):
    def explain(self, original, changed):
        with tempfile.TemporaryDirectory() as folder:
            a, b = Path(folder, "a"), Path(folder, "b")
            a.write_bytes(original)
            b.write_bytes(changed)
            return subprocess.run([sys.executable, str(EXPLAIN), str(a), str(b)],
                                  capture_output=True, text=True)

    def changed_at(self, name, *offsets):
        original = (pkgfiles.DIST / name).read_bytes()
        changed = bytearray(original)
        for offset in offsets:
            changed[offset] ^= 0xFF
        return original, bytes(changed)

    def test_each_format_names_the_part_that_differs(self):
        macho = (pkgfiles.DIST / "bnldev_macintel64.plugin").read_bytes()
        pe = (pkgfiles.DIST / "bnldev_win64.plugin").read_bytes()
        pe_header = struct.unpack_from("<I", pe, 0x3C)[0]
        cases = [
            ("bnldev_macintel64.plugin", [macho_uuid_offset(macho) + 3], "load command LC_UUID: 1 byte"),
            ("bnldev_win64.plugin", [pe_header + 8, pe_header + 9], "COFF header TimeDateStamp: 2 bytes"),
            ("bnldev_linux64.plugin", [0], "ELF header: 1 byte"),
        ]
        for name, offsets, expected in cases:
            with self.subTest(name):
                result = self.explain(*self.changed_at(name, *offsets))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(expected, [line.strip() for line in result.stdout.splitlines()])

    def test_a_code_change_is_placed_in_its_section(self):
        for name in ("bnldev_macarm64.plugin", "bnldev_win64.plugin", "bnldev_linux64.plugin"):
            with self.subTest(name):
                original = (pkgfiles.DIST / name).read_bytes()
                # Somewhere in the middle of the file lies code, not a header.
                result = self.explain(*self.changed_at(name, len(original) // 3))
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stdout, r"\n  section [^\n]*: 1 byte\n")

    def test_equal_files_and_a_truncated_one(self):
        original = (pkgfiles.DIST / "bnldev_win64.plugin").read_bytes()
        self.assertEqual(self.explain(original, original).returncode, 0)
        result = self.explain(original, original[:-100])
        self.assertEqual(result.returncode, 1)
        self.assertIn("sizes differ", result.stdout)


if __name__ == "__main__":
    unittest.main()
