"""Assembling the net install folder from a build folder."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402


def elf_x86_64(tag=b""):
    header = bytearray(64)
    header[:6] = b"\x7fELF\x02\x01"
    struct.pack_into("<HH", header, 16, 3, 0x3E)
    return bytes(header) + tag


def pe_x86_64():
    data = bytearray(0x48)
    data[:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 0x40)
    data[0x40:0x44] = b"PE\0\0"
    struct.pack_into("<H", data, 0x44, 0x8664)
    return bytes(data)


def macho_universal():
    data = bytearray(struct.pack(">II", 0xCAFEBABE, 2))
    for cpu in (0x01000007, 0x0100000C):
        data += struct.pack(">IIIII", cpu, 3, 0x4000, 0x100, 14)
    return bytes(data)


def macho_arm64():
    return struct.pack("<II", 0xFEEDFACF, 0x0100000C) + bytes(24)


class AssembleTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.tmp = Path(self._tmp.name)
        self.build = self.tmp / "build"
        self.build.mkdir()
        self.native = elf_x86_64(b"native build")
        (self.build / "bnldev.plugin").write_bytes(self.native)
        self.out = self.tmp / "dist"

    def tearDown(self):
        self._tmp.cleanup()

    def write(self, relative, data):
        path = self.tmp / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def run_assembler(self, *extra, build=None):
        command = [sys.executable, str(pkgfiles.ASSEMBLER), "--build", str(build or self.build),
                   *extra, "--out", str(self.out)]
        return subprocess.run(command, capture_output=True, text=True)

    def assertNoLeftovers(self):
        strays = [p.name for p in self.tmp.iterdir() if p.name.startswith(".")]
        self.assertEqual(strays, [])

    def test_every_named_file_is_in_the_folder(self):
        self.write("build-mingw64/bnldev.plugin", pe_x86_64())
        arm = self.write("other/arm.plugin", macho_arm64())
        intel = self.write("other/universal.plugin", macho_universal())
        result = self.run_assembler("--plugin", f"OSX.ARM64={arm}", "--plugin", f"macintel64={intel}")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("warning", result.stderr)

        packages = pkgfiles.lines(self.out / "stata.toc", "p")
        self.assertTrue(packages)
        for fields in packages:
            pkg = self.out / f"{fields[0]}.pkg"
            self.assertTrue(pkg.is_file(), pkg.name)
            for (name,) in pkgfiles.lines(pkg, "f"):
                self.assertTrue((self.out / name).is_file(), name)
            gets = pkgfiles.lines(pkg, "g")
            self.assertEqual({g[0] for g in gets}, pkgfiles.PLATFORMS)
            for platform, source, installed in gets:
                self.assertTrue((self.out / source).is_file(), source)
                self.assertEqual(installed, "bnldev.plugin", platform)
            self.assertEqual(pkgfiles.lines(pkg, "h"), [["bnldev.plugin"]])

        self.assertEqual((self.out / "bnldev_linux64.plugin").read_bytes(), self.native)
        self.assertEqual((self.out / "bnldev_win64.plugin").read_bytes(), pe_x86_64())
        self.assertEqual((self.out / "bnldev_macarm64.plugin").read_bytes(), macho_arm64())
        self.assertEqual((self.out / "bnldev_macintel64.plugin").read_bytes(), macho_universal())
        self.assertNoLeftovers()

    def test_universal_mac_build_serves_both_mac_platforms(self):
        self.write("build-macos/bnldev.plugin", macho_universal())
        result = self.run_assembler()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.splitlines(),
                         ["warning: no plug-in for win64; bnldev_win64.plugin is listed"
                          " in the package but missing"])
        for name in ("bnldev_macarm64.plugin", "bnldev_macintel64.plugin"):
            self.assertEqual((self.out / name).read_bytes(), macho_universal())

    def test_missing_platforms_warn_once_each_and_stay_listed(self):
        result = self.run_assembler()
        self.assertEqual(result.returncode, 0, result.stderr)
        warnings = result.stderr.splitlines()
        self.assertEqual(len(warnings), 3, warnings)
        for key, line in zip(("macarm64", "macintel64", "win64"), warnings):
            self.assertTrue(line.startswith("warning:"), line)
            self.assertIn(f"bnldev_{key}.plugin", line)
        self.assertEqual((self.out / "rbinomdev.pkg").read_bytes(), pkgfiles.PKG.read_bytes())
        self.assertEqual(sorted(p.name for p in self.out.glob("*.plugin")), ["bnldev_linux64.plugin"])

    def test_errors_leave_no_folder(self):
        elf = self.write("other/linux.plugin", elf_x86_64())
        cases = [
            ("missing build folder", dict(build=self.tmp / "absent"), [], "does not exist"),
            ("build without plug-in", dict(build=self.tmp), [], "build the plug-in first"),
            ("plug-in file missing", {}, ["--plugin", "win64=/nonexistent.plugin"], "does not exist"),
            ("unknown platform", {}, ["--plugin", f"LINUX32={elf}"], "unknown platform"),
            ("no file given", {}, ["--plugin", "win64"], "PLATFORM=FILE"),
            ("wrong platform's file", {}, ["--plugin", f"WIN64={elf}"], "not a win64 plug-in"),
            ("wrong native file", {}, ["--plugin", f"linux64={self.write('x/p', pe_x86_64())}"],
             "not a linux64 plug-in"),
        ]
        for label, kwargs, extra, message in cases:
            with self.subTest(label):
                result = self.run_assembler(*extra, **kwargs)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("error:", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(self.out.exists())
                self.assertNoLeftovers()

    def test_rerun_replaces_earlier_assembly(self):
        self.assertEqual(self.run_assembler().returncode, 0)
        (self.out / "stale.txt").write_text("from an earlier run")
        newer = elf_x86_64(b"newer build")
        (self.build / "bnldev.plugin").write_bytes(newer)
        result = self.run_assembler()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((self.out / "bnldev_linux64.plugin").read_bytes(), newer)
        self.assertFalse((self.out / "stale.txt").exists())
        self.assertNoLeftovers()

    @unittest.skipUnless(os.environ.get("BNLDEV_BUILD_DIR"), "set by CTest: the build folder")
    def test_assembles_from_the_real_build(self):
        build = Path(os.environ["BNLDEV_BUILD_DIR"])
        result = self.run_assembler(build=build)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((self.out / "bnldev_linux64.plugin").read_bytes(),
                         (build / "bnldev.plugin").read_bytes())
        for (name,) in pkgfiles.lines(self.out / "rbinomdev.pkg", "f"):
            self.assertTrue((self.out / name).is_file(), name)

    def test_refuses_to_replace_a_foreign_folder(self):
        self.out.mkdir()
        keep = self.out / "notes.txt"
        keep.write_text("not ours")
        result = self.run_assembler()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("not an earlier assembly", result.stderr)
        self.assertEqual(keep.read_text(), "not ours")
        self.assertNoLeftovers()


if __name__ == "__main__":
    unittest.main()
