#!/usr/bin/env python3
"""Assemble the folder that users install from with net install.

    python3 tools/assemble_package.py --build BUILD_DIR
        [--plugin PLATFORM=FILE]... [--source STATA_DIR] --out DIST_DIR

The folder receives stata.toc, every package it lists, the files that each
package installs with f lines or offers with a lines (the examples and the
certification script), and the plug-in of every platform that its G lines
name.  The packages are the single record of what goes into the folder:
this script copies what they name and nothing else.

Plug-ins are named on G lines, which install into the system folders
whatever the file's suffix (a g line installs a file whose suffix the host
does not list, as version 14 does not list .plugin, into the user's current
folder); g lines are read the same way.

Plug-in sources:
  * linux64: BUILD_DIR/bnldev.plugin, the native build;
  * any platform: --plugin PLATFORM=FILE, where PLATFORM is the short name
    in the source file name (win64 for bnldev_win64.plugin) or a host
    platform name of a G line (WIN64, WIN64A, OSX.ARM64, ...);
  * otherwise the cross build of that platform beside BUILD_DIR
    (tools/cross_build.sh writes build-cross/TARGET/build), if it holds a
    bnldev.plugin (see CONVENTIONAL_BUILDS).

Every G line must be served: a platform whose plug-in is not found is an
error that names it, and nothing is written, so a folder never lists a file
it does not hold (net install would fail on that platform).  Each plug-in's
header is checked against its platform, so a file given for the wrong
platform is an error rather than a package that cannot load.

The folder is written under a temporary name beside DIST_DIR and renamed at
the end, so a failure leaves no half-written folder.  An earlier assembly at
DIST_DIR is replaced.  The files are copied byte for byte, so the same
sources and plug-ins give the same folder.
"""

import argparse
import os
import re
import shutil
import struct
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
STATA_DIR = REPO / "stata"
PLUGIN_FILE = "bnldev.plugin"
NATIVE = "linux64"
SOURCE_NAME = re.compile(r"^bnldev_([a-z0-9]+)\.plugin$")

# Folders beside BUILD_DIR where cross builds put their plug-in, in the
# order tried: tools/cross_build.sh writes build-cross/TARGET/build, and the
# macOS plug-ins to build-cross/macos-arm64/plugin and
# build-cross/macos-x86_64/plugin.
CONVENTIONAL_BUILDS = {
    "win64": ["build-cross/windows-x86_64/build"],
    "macarm64": ["build-cross/macos-arm64/plugin", "build-cross/macos-universal/build"],
    "macintel64": ["build-cross/macos-x86_64/plugin", "build-cross/macos-universal/build"],
}
# Cross build target of each platform, for the message when it is missing.
CROSS_TARGETS = {"win64": "windows-x86_64", "macarm64": "macos-arm64", "macintel64": "macos-x86_64"}

# Mach-O CPU types.
CPU_X86_64 = 0x01000007
CPU_ARM64 = 0x0100000C


class AssemblyError(Exception):
    pass


def read_lines(path):
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as exc:
        raise AssemblyError(f"cannot read {path}: {exc.strerror}") from None
    return [line.split() for line in text.splitlines()]


def parse_toc(path):
    """Names of the packages that the p lines of stata.toc list."""
    names = [fields[1] for fields in read_lines(path) if len(fields) >= 2 and fields[0] == "p"]
    if not names:
        raise AssemblyError(f"{path} lists no package (no p line)")
    return names


def parse_pkg(path):
    """(f and a files, G lines as (platform, source, installed name), h files)."""
    files, gets, required = [], [], []
    for number, fields in enumerate(read_lines(path), 1):
        if not fields:
            continue
        kind = fields[0]
        if kind in ("f", "a") and len(fields) == 2:
            files.append(fields[1])
        elif kind in ("G", "g") and len(fields) in (3, 4):
            source = fields[2]
            gets.append((fields[1], source, fields[3] if len(fields) == 4 else source))
        elif kind == "h" and len(fields) == 2:
            required.append(fields[1])
        elif kind in ("f", "a", "G", "g", "h"):
            raise AssemblyError(f"{path}:{number}: malformed {kind} line")
    for name in files + [source for _, source, _ in gets]:
        if "/" in name or "\\" in name or name.startswith("."):
            raise AssemblyError(f"{path}: {name} is not a plain file name of the folder")
    installed = {name for _, _, name in gets} | set(files)
    for name in required:
        if name not in installed:
            raise AssemblyError(f"{path}: h {name} names a file that no f or G line installs")
    return files, gets, required


def platform_key(source):
    match = SOURCE_NAME.match(source)
    if not match:
        raise AssemblyError(f"plug-in source {source} is not named bnldev_PLATFORM.plugin")
    return match.group(1)


def describe_binary(data):
    """The platform key that a plug-in's header says it is for, or None."""
    if data[:4] == b"\x7fELF":
        if len(data) >= 20 and data[4] == 2 and data[5] == 1:
            machine = struct.unpack_from("<H", data, 18)[0]
            return {0x3E: "linux64", 0xB7: "linuxarm64"}.get(machine, "elf")
        return "elf"
    if data[:2] == b"MZ" and len(data) >= 0x40:
        offset = struct.unpack_from("<I", data, 0x3C)[0]
        if data[offset:offset + 4] == b"PE\0\0" and len(data) >= offset + 6:
            machine = struct.unpack_from("<H", data, offset + 4)[0]
            return {0x8664: "win64", 0xAA64: "winarm64"}.get(machine, "pe")
        return "pe"
    if data[:4] == b"\xcf\xfa\xed\xfe" and len(data) >= 8:
        cpu = struct.unpack_from("<I", data, 4)[0]
        return {CPU_X86_64: "macintel64", CPU_ARM64: "macarm64"}.get(cpu, "macho")
    if data[:4] == b"\xca\xfe\xba\xbe" and len(data) >= 8:
        count = struct.unpack_from(">I", data, 4)[0]
        cpus = set()
        for i in range(min(count, 16)):
            if len(data) >= 8 + 20 * (i + 1):
                cpus.add(struct.unpack_from(">I", data, 8 + 20 * i)[0])
        keys = {k for cpu, k in ((CPU_X86_64, "macintel64"), (CPU_ARM64, "macarm64")) if cpu in cpus}
        return "universal:" + ",".join(sorted(keys))
    return None


def check_binary(key, path):
    with open(path, "rb") as handle:
        data = handle.read(4096)
    found = describe_binary(data)
    if found == key:
        return
    if found and found.startswith("universal:") and key in found.split(":", 1)[1].split(","):
        return
    raise AssemblyError(
        f"{path} is not a {key} plug-in (its header says {found or 'unknown format'})")


def parse_plugin_options(values, keys_by_name):
    chosen = {}
    for value in values:
        platform, sep, file_name = value.partition("=")
        if not sep or not platform or not file_name:
            raise AssemblyError(f"--plugin {value}: expected PLATFORM=FILE")
        key = keys_by_name.get(platform) or keys_by_name.get(platform.upper())
        if key is None:
            names = ", ".join(sorted(keys_by_name))
            raise AssemblyError(f"--plugin {value}: unknown platform {platform} (known: {names})")
        path = Path(file_name)
        if not path.is_file():
            raise AssemblyError(f"--plugin {value}: {path} does not exist")
        chosen[key] = path
    return chosen


def find_plugins(build, options, keys):
    found = {}
    native = options.get(NATIVE, build / PLUGIN_FILE)
    if not native.is_file():
        raise AssemblyError(f"{native} does not exist; build the plug-in first")
    found[NATIVE] = native
    for key in sorted(keys - {NATIVE}):
        if key in options:
            found[key] = options[key]
            continue
        for folder in CONVENTIONAL_BUILDS.get(key, []):
            candidate = build.parent / folder / PLUGIN_FILE
            if candidate.is_file():
                found[key] = candidate
                break
    return found


def assemble(build, plugin_options, out, stata_dir=STATA_DIR):
    build = Path(build)
    out = Path(out)
    if not build.is_dir():
        raise AssemblyError(f"build folder {build} does not exist")

    toc = stata_dir / "stata.toc"
    packages = parse_toc(toc)
    copies = {"stata.toc": toc}
    sources = {}  # source file name in the folder -> platform key
    keys_by_name = {}
    for package in packages:
        pkg = stata_dir / f"{package}.pkg"
        files, gets, _ = parse_pkg(pkg)
        copies[pkg.name] = pkg
        for name in files:
            copies[name] = stata_dir / name
        for platform, source, _ in gets:
            key = platform_key(source)
            sources[source] = key
            keys_by_name[platform] = key
            keys_by_name[key] = key
    for name, path in copies.items():
        if not path.is_file():
            raise AssemblyError(f"{path} does not exist but is named by the package")

    options = parse_plugin_options(plugin_options, keys_by_name)
    found = find_plugins(build, options, set(sources.values()))
    platforms = {}
    for package in packages:
        for platform, source, _ in parse_pkg(stata_dir / f"{package}.pkg")[1]:
            platforms.setdefault(sources[source], []).append(platform)
    missing = sorted(key for key in set(sources.values()) if key not in found)
    if missing:
        lines = []
        for key in missing:
            names = " and ".join(platforms[key])
            target = CROSS_TARGETS.get(key)
            how = f"tools/cross_build.sh {target}, or " if target else ""
            lines.append(f"no plug-in for {names} (bnldev_{key}.plugin): build it "
                         f"({how}--plugin {key}=FILE)")
        raise AssemblyError("; ".join(lines) + "; nothing written")
    for key, path in found.items():
        check_binary(key, path)

    if out.exists() and not (out.is_dir() and (not any(out.iterdir()) or (out / "stata.toc").is_file())):
        raise AssemblyError(f"{out} exists and is not an earlier assembly; not replacing it")
    out.parent.mkdir(parents=True, exist_ok=True)
    temp = Path(tempfile.mkdtemp(prefix=f".{out.name}.", dir=out.parent))
    try:
        for name, path in copies.items():
            shutil.copyfile(path, temp / name)
        for source, key in sorted(sources.items()):
            shutil.copyfile(found[key], temp / source)
        os.chmod(temp, 0o755)
        if out.exists():
            old = Path(tempfile.mkdtemp(prefix=f".{out.name}.old.", dir=out.parent))
            os.replace(out, old / out.name)
            os.replace(temp, out)
            shutil.rmtree(old)
        else:
            os.replace(temp, out)
    except BaseException:
        shutil.rmtree(temp, ignore_errors=True)
        raise
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description="Assemble the net install folder of the package.")
    parser.add_argument("--build", required=True, help="native Linux x86-64 build folder holding bnldev.plugin")
    parser.add_argument("--plugin", action="append", default=[], metavar="PLATFORM=FILE",
                        help="plug-in built elsewhere, e.g. win64=PATH/bnldev.plugin")
    parser.add_argument("--out", required=True, help="folder to create")
    parser.add_argument("--source", default=str(STATA_DIR),
                        help="folder of the package files (default: stata/ of this repository)")
    args = parser.parse_args(argv)
    try:
        out = assemble(args.build, args.plugin, args.out, Path(args.source))
    except (AssemblyError, OSError) as exc:
        print(f"assemble_package: error: {exc}", file=sys.stderr)
        return 1
    print(f"assembled {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
