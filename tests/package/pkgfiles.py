"""Paths and small readers shared by the package checks."""

import os
import re
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
STATA = REPO / "stata"
ASSEMBLER = REPO / "tools" / "assemble_package.py"
COMMAND = "rbinomdev"
ADO = STATA / f"{COMMAND}.ado"
HELP = STATA / f"{COMMAND}.sthlp"
PKG = STATA / f"{COMMAND}.pkg"
TOC = STATA / "stata.toc"
# The committed folder that users install from.
DIST = REPO / "dist"
# What the checks that run the plug-in or bnlrun need, said when they skip.
NEEDS_BUILD = "needs a build with the plug-in and bnlrun: build/ (tools/test.sh) or BNLDEV_BUILD_DIR"


def build_folder():
    """The build under test: BNLDEV_BUILD_DIR (CTest sets it), else the
    README's build/ once it holds the plug-in; None without either."""
    named = os.environ.get("BNLDEV_BUILD_DIR")
    if named:
        return Path(named)
    default = REPO / "build"
    return default if (default / "bnldev.plugin").is_file() else None

# The project's repository address. It is a placeholder until the project
# is published; every document and package file uses this one address.
REPOSITORY = "https://example.org/bnldev"
RELEASE = REPOSITORY + "/raw/main/dist"
ISSUES = REPOSITORY + "/issues"

# Every platform name of the host that a G line may use: 64-bit Windows
# under both names (WIN64A in version 14's list, WIN64 in later ones), Macs
# in both spellings (window and console).
PLATFORMS = {"WIN64", "WIN64A", "LINUX64", "MACINTEL64", "OSX.X8664", "MACARM64", "OSX.ARM64"}


def receipt():
    """The receipt's characteristics, in the order the ado file writes them
    (its one list; the help and docs/package.md name the same)."""
    return re.findall(r"(?m)^\s*char `generate'\[(rbinomdev_\w+)\]", ADO.read_text(encoding="utf-8"))


def lines(path, kind):
    """Fields after the kind letter of every line of that kind."""
    found = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split()
        if fields and fields[0] == kind:
            found.append(fields[1:])
    return found
