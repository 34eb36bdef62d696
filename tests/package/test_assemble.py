"""Assembling the net install folder from a build folder."""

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


def macho_x86_64():
    return struct.pack("<II", 0xFEEDFACF, 0x01000007) + bytes(24)


FAKES = {"linux64": elf_x86_64, "win64": pe_x86_64, "macarm64": macho_arm64,
         "macintel64": macho_x86_64}
CROSS = {"win64": "windows-x86_64", "macarm64": "macos-arm64", "macintel64": "macos-x86_64"}
ALL_PLATFORMS = """G WIN64 bnldev_win64.plugin bnldev.plugin
G WIN64A bnldev_win64.plugin bnldev.plugin
G LINUX64 bnldev_linux64.plugin bnldev.plugin
G MACINTEL64 bnldev_macintel64.plugin bnldev.plugin
G OSX.X8664 bnldev_macintel64.plugin bnldev.plugin
G MACARM64 bnldev_macarm64.plugin bnldev.plugin
G OSX.ARM64 bnldev_macarm64.plugin bnldev.plugin
"""


def plugin_keys(pkg):
    return sorted({g[1][len("bnldev_"):-len(".plugin")] for g in pkgfiles.lines(pkg, "G")})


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

    def cross_build(self, key, data=None):
        folder = "plugin" if key.startswith("mac") else "build"
        return self.write(f"build-cross/{CROSS[key]}/{folder}/bnldev.plugin", data or FAKES[key]())

    def serve_every_platform(self):
        """A cross build for every plug-in the real package names."""
        for key in plugin_keys(pkgfiles.PKG):
            if key != "linux64":
                self.cross_build(key)

    def all_platforms_source(self):
        """A copy of stata/ whose package names all six platforms."""
        source = self.tmp / "stata-all"
        for path in pkgfiles.STATA.rglob("*"):
            if path.is_file():
                self.write(source.relative_to(self.tmp) / path.relative_to(pkgfiles.STATA),
                           path.read_bytes())
        pkg = source / pkgfiles.PKG.name
        lines = [line for line in pkg.read_text().splitlines() if not line.startswith("G ")]
        lines.insert(lines.index("h bnldev.plugin"), ALL_PLATFORMS.rstrip("\n"))
        pkg.write_text("\n".join(lines) + "\n")
        return source

    def run_assembler(self, *extra, build=None):
        command = [sys.executable, str(pkgfiles.ASSEMBLER), "--build", str(build or self.build),
                   *extra, "--out", str(self.out)]
        return subprocess.run(command, capture_output=True, text=True)

    def assertNoLeftovers(self):
        strays = [p.name for p in self.tmp.iterdir() if p.name.startswith(".")]
        self.assertEqual(strays, [])

    def test_every_named_file_is_in_the_folder(self):
        self.serve_every_platform()
        result = self.run_assembler()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

        names = {"stata.toc"}
        for (package, *_) in pkgfiles.lines(self.out / "stata.toc", "p"):
            pkg = self.out / f"{package}.pkg"
            names.add(pkg.name)
            for kind in ("f", "a"):
                names |= {fields[0] for fields in pkgfiles.lines(pkg, kind)}
            for platform, source, installed in pkgfiles.lines(pkg, "G"):
                names.add(source)
                key = source[len("bnldev_"):-len(".plugin")]
                expected = self.native if key == "linux64" else FAKES[key]()
                self.assertEqual((self.out / source).read_bytes(), expected, platform)
        present = {str(p.relative_to(self.out)) for p in self.out.rglob("*") if p.is_file()}
        self.assertEqual(present, names)
        for name in names:
            if not name.endswith(".plugin"):
                self.assertEqual((self.out / name).read_bytes(),
                                 (pkgfiles.STATA / name).read_bytes(), name)
        self.assertNoLeftovers()

    def test_a_missing_plugin_is_an_error_naming_its_platform(self):
        source = self.all_platforms_source()
        self.cross_build("win64")
        self.cross_build("macintel64")
        result = self.run_assembler("--source", str(source))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no plug-in for MACARM64 and OSX.ARM64 (bnldev_macarm64.plugin)", result.stderr)
        self.assertIn("tools/cross_build.sh macos-arm64", result.stderr)
        self.assertNotIn("WIN64", result.stderr)
        self.assertFalse(self.out.exists())
        self.assertNoLeftovers()

        # With the real package as well: its Windows line needs its plug-in.
        self.serve_every_platform()
        (self.tmp / "build-cross/windows-x86_64/build/bnldev.plugin").unlink()
        result = self.run_assembler()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no plug-in for WIN64 and WIN64A", result.stderr)
        self.assertFalse(self.out.exists())

    def test_one_universal_mac_file_serves_both_mac_platforms(self):
        source = self.all_platforms_source()
        self.cross_build("win64")
        universal = self.write("mac/universal.plugin", macho_universal())
        result = self.run_assembler("--source", str(source), "--plugin", f"OSX.ARM64={universal}",
                                    "--plugin", f"macintel64={universal}")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("bnldev_macarm64.plugin", "bnldev_macintel64.plugin"):
            self.assertEqual((self.out / name).read_bytes(), macho_universal())

    def test_errors_leave_no_folder(self):
        self.serve_every_platform()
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
            ("wrong cross-built file", {}, [], "not a win64 plug-in"),
        ]
        for label, kwargs, extra, message in cases:
            with self.subTest(label):
                if label == "wrong cross-built file":
                    self.cross_build("win64", elf_x86_64())
                result = self.run_assembler(*extra, **kwargs)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("error:", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(self.out.exists())
                self.assertNoLeftovers()

    def test_package_naming_a_path_is_refused(self):
        source = self.all_platforms_source()
        pkg = source / pkgfiles.PKG.name
        pkg.write_text(pkg.read_text().replace("f rbinomdev.ado", "f ../rbinomdev.ado"))
        result = self.run_assembler("--source", str(source))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("not a plain file name", result.stderr)
        self.assertFalse(self.out.exists())

    def test_rerun_replaces_earlier_assembly_and_is_reproducible(self):
        self.serve_every_platform()
        self.assertEqual(self.run_assembler().returncode, 0)
        first = {p.name: p.read_bytes() for p in self.out.rglob("*") if p.is_file()}
        (self.out / "stale.txt").write_text("from an earlier run")
        self.assertEqual(self.run_assembler().returncode, 0)
        again = {p.name: p.read_bytes() for p in self.out.rglob("*") if p.is_file()}
        self.assertEqual(again, first)
        newer = elf_x86_64(b"newer build")
        (self.build / "bnldev.plugin").write_bytes(newer)
        result = self.run_assembler()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((self.out / "bnldev_linux64.plugin").read_bytes(), newer)
        self.assertFalse((self.out / "stale.txt").exists())
        self.assertNoLeftovers()

    @unittest.skipUnless(pkgfiles.build_folder(), pkgfiles.NEEDS_BUILD)
    def test_assembles_from_the_real_build(self):
        build = pkgfiles.build_folder()
        # The other platforms' files from this test's fakes, not from
        # whatever cross builds lie beside the real build.
        fakes = [f"--plugin={key}={self.cross_build(key)}"
                 for key in plugin_keys(pkgfiles.PKG) if key != "linux64"]
        result = self.run_assembler(*fakes, build=build)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((self.out / "bnldev_linux64.plugin").read_bytes(),
                         (build / "bnldev.plugin").read_bytes())

    def test_refuses_to_replace_a_foreign_folder(self):
        self.serve_every_platform()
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
