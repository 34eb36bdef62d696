"""The commands in the repository's Markdown files run as written.

Every fenced block whose language is `sh` or `bash` is a command block. The
words after the language say what is done with it:

    ```sh              a long command (builds, installs, benchmarks): not run,
                       but every repository path it names must exist, every
                       project script it runs must exist and know the options
                       given to it, every -DNAME= must be a variable the CMake
                       files use, every --preset a preset of CMakePresets.json,
                       and every option given to bnlrun must be one of its own.
    ```sh quick        run as written (bash -e, 60 s at most) from a copy of
                       the repository root whose build/ is the build under
                       test, as after the README's quick start; must exit 0.
    ```sh placeholder  checked like a long command, except the words that hold
                       a placeholder in capitals (PATH, FILE, TARGET, ...).
    ```sh skip         not checked (for commands of another machine).

A quick block may be followed at once by a block marked ```text output:
what the quick block prints on standard output, which must be the same.

Blocks in other languages (stata, text, none) are left alone. Relative links
between the Markdown files must lead to files that exist, and so must the
repository paths named in inline code (`tools/test.sh`, `deviates/maths/`).

Paths that start with a build folder (build/, build-*/) are what a build
makes and are not looked for; absolute paths and addresses are not looked for
either. The build under test is BNLDEV_BUILD_DIR (CTest sets it); without it
the quick blocks are skipped.

    python3 -m unittest discover -s tests/docs -v
"""

import os
import re
import shlex
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
COMMAND_LANGUAGES = {"sh", "bash"}
KINDS = {"long", "quick", "placeholder", "skip"}
SEPARATORS = {"&&", "||", ";", "|", "&", "(", ")"}
PLACEHOLDER = re.compile(r"[A-Z][A-Z0-9_]{2,}")
BUILD_FOLDER = re.compile(r"^build(-[^/]*)?(/|$)")
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def top_level_entries():
    """The repository's own entries at its root: those git tracks where there
    is git, so that what a user leaves in the checkout (the output of an
    example, say) is not part of it; else every one but the build folders."""
    try:
        listed = subprocess.run(["git", "-C", str(REPO), "ls-files", "-z"],
                                capture_output=True, check=True).stdout.decode("utf-8")
        names = {name.split("/", 1)[0] for name in listed.split("\0") if name}
    except (OSError, subprocess.CalledProcessError):
        names = {entry.name for entry in REPO.iterdir() if not BUILD_FOLDER.match(entry.name)}
    return sorted(REPO / name for name in names
                  if not name.startswith(".") and (REPO / name).exists())


def link_checkout(scratch, build):
    """Makes scratch the repository root as after the quick start: a link to
    each of its own entries, and build/ a link to the build under test."""
    for entry in top_level_entries():
        if entry.name != "build":
            os.symlink(entry, scratch / entry.name)
    os.symlink(Path(build).resolve(), scratch / "build")


def documents():
    """Every Markdown file of the repository (git's list where there is one)."""
    try:
        listed = subprocess.run(["git", "-C", str(REPO), "ls-files", "-z", "--", "*.md"],
                                capture_output=True, check=True).stdout.decode("utf-8")
        found = [REPO / name for name in listed.split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        found = [path for path in REPO.rglob("*.md")
                 if not any(part.startswith(("build", ".")) for part in path.relative_to(REPO).parts)]
    return sorted(path for path in found if path.is_file())


CODE_SPAN = re.compile(r"`([^`\n]+)`")


def named_paths(text):
    """Repository paths named in inline code: words whose first folder is one
    of the repository's own (tools/x.sh, docs/, deviates/maths/exp.cpp)."""
    top = {entry.name for entry in REPO.iterdir() if entry.is_dir() and not entry.name.startswith(".")}
    found = []
    for span in CODE_SPAN.findall(text):
        for word in span.split():
            word = word.rstrip(".,;:)").split("=", 1)[-1]
            first = word.split("/", 1)[0]
            if "/" in word and first in top and not BUILD_FOLDER.match(word) \
                    and not PLACEHOLDER.search(word) and "..." not in word:
                found.append(word)
    return found


def fenced(path):
    """(line, language, words after it, text) of every fenced block."""
    found, fence, lines = [], None, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if fence is None:
            match = re.match(r"^\s*(```+|~~~+)\s*(\S*)\s*(.*)$", line)
            if match:
                fence, language, words = match.group(1), match.group(2), match.group(3).split()
                start, lines = number, []
        elif line.strip().startswith(fence[:3]) and line.strip().strip(fence[0]) == "":
            found.append((start, language, words, "\n".join(lines)))
            fence = None
        else:
            lines.append(line)
    return found


def blocks(path):
    """(line, kind, text) of every command block of a Markdown file."""
    return [(line, words[0] if words else "long", text)
            for line, language, words, text in fenced(path) if language in COMMAND_LANGUAGES]


def expected_outputs(path):
    """{line of a quick block: the text output block right after it}."""
    found, previous = {}, None
    for line, language, words, text in fenced(path):
        if language == "text" and words[:1] == ["output"] and previous:
            found[previous] = text
        quick = language in COMMAND_LANGUAGES and words[:1] == ["quick"]
        previous = line if quick else None
    return found


def commands(text):
    """The simple commands of a shell block, each a list of words."""
    text = re.sub(r"\\\n", " ", text)
    result = []
    for line in text.splitlines():
        lexer = shlex.shlex(line, posix=True, punctuation_chars=True)
        lexer.whitespace_split = True
        lexer.commenters = "#"
        current = []
        for word in lexer:
            if word in SEPARATORS:
                if current:
                    result.append(current)
                current = []
            else:
                current.append(word)
        if current:
            result.append(current)
    return result


def mentions(text, option):
    """Whether text names the option as a whole word ("-j" is not in "-jobs")."""
    return re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text) is not None


def cmake_text():
    """The project's CMake files and presets (build folders left out)."""
    files = [REPO / "CMakeLists.txt", REPO / "CMakePresets.json"]
    for entry in sorted(REPO.iterdir()):
        if entry.is_dir() and not entry.name.startswith(".") and not BUILD_FOLDER.match(entry.name):
            files += sorted(entry.rglob("CMakeLists.txt")) + sorted(entry.rglob("*.cmake"))
    return "\n".join(f.read_text(encoding="utf-8") for f in files if f.is_file())


def runner_text():
    return "\n".join(f.read_text(encoding="utf-8") for f in sorted((REPO / "runner").glob("*.cpp")))


def check_path(word, problems):
    if not word or word.startswith(("/", "~", "http:", "https:", "$")) or "/" not in word:
        return
    if not re.search(r"[A-Za-z._]", word):
        return  # a range such as 2/5
    if BUILD_FOLDER.match(word) or word.startswith("-"):
        return
    if not any(REPO.glob(word.rstrip("/"))):
        problems.append(f"no such path: {word}")


def check_options(script, words, problems):
    """Every option word must be named in the script's own text."""
    text = script.read_text(encoding="utf-8", errors="replace")
    for word in words:
        if word.startswith("-") and word not in ("-", "--"):
            option = word.split("=", 1)[0]
            if not mentions(text, option):
                problems.append(f"{script.relative_to(REPO)} has no option {option}")


def check_command(words, placeholders, problems):
    """Problems with one simple command of a long or placeholder block."""
    if placeholders:
        words = [w for w in words if not PLACEHOLDER.search(w)]
    while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        words = words[1:]  # environment assignments
    if not words:
        return
    program, arguments = words[0], words[1:]
    for word in words:
        # The value of --option=VALUE, -DNAME=VALUE and NAME=VALUE.
        check_path(word.split("=", 1)[1] if re.match(r"^-{0,2}[\w-]+=", word) else word, problems)

    if program in ("bash", "sh", "python3") and arguments and not arguments[0].startswith("-"):
        program, arguments = arguments[0], arguments[1:]
    if not BUILD_FOLDER.match(program) and "/" in program:
        script = REPO / program
        if not script.is_file():
            return  # reported as a missing path
        if words[0] == program and not os.access(script, os.X_OK):
            problems.append(f"{program} is not executable")
        check_options(script, arguments, problems)
    elif program == "cmake":
        text = cmake_text()
        for index, word in enumerate(arguments):
            match = re.match(r"^-D([A-Za-z_][A-Za-z0-9_]*)(:[A-Z]+)?=", word)
            if match and not match.group(1).startswith("CMAKE_") and match.group(1) not in text:
                problems.append(f"no CMake variable {match.group(1)}")
            if word == "--preset" and index + 1 < len(arguments):
                name = arguments[index + 1]
                if f'"{name}"' not in text:
                    problems.append(f"no CMake preset {name}")
            elif word.startswith("--preset="):
                if '"' + word.split("=", 1)[1] + '"' not in text:
                    problems.append(f"no CMake preset {word.split('=', 1)[1]}")
    elif Path(program).name == "bnlrun":
        text = runner_text()
        for word in arguments:
            if word.startswith("-") and word != "-":
                option = word.split("=", 1)[0]
                if not re.search(r'[",]' + re.escape(option) + r'[",]', text):
                    problems.append(f"bnlrun has no option {option}")


def check_block(kind, text):
    problems = []
    for words in commands(text):
        check_command(words, kind == "placeholder", problems)
    return problems


class DocumentedCommands(unittest.TestCase):
    def test_blocks_have_a_known_kind(self):
        for document in documents():
            for line, kind, _ in blocks(document):
                with self.subTest(block=f"{document.name}:{line}"):
                    self.assertIn(kind, KINDS)

    def test_long_commands_name_what_exists(self):
        for document in documents():
            for line, kind, text in blocks(document):
                if kind in ("long", "placeholder", "quick"):
                    with self.subTest(block=f"{document.name}:{line}"):
                        self.assertEqual(check_block(kind, text), [])

    def test_quick_commands_run(self):
        build = os.environ.get("BNLDEV_BUILD_DIR")
        if not build:
            self.skipTest("BNLDEV_BUILD_DIR is not set")
        with tempfile.TemporaryDirectory(prefix="docs-commands-") as scratch:
            # What a command writes stays in scratch, its temporary files too.
            link_checkout(Path(scratch), build)
            environment = dict(os.environ, TMPDIR=scratch)
            for document in documents():
                outputs = expected_outputs(document)
                for line, kind, text in blocks(document):
                    if kind != "quick":
                        continue
                    with self.subTest(block=f"{document.name}:{line}"):
                        run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text],
                                             cwd=scratch, env=environment, capture_output=True,
                                             text=True, timeout=60)
                        self.assertEqual(run.returncode, 0, f"{text}\n{run.stdout}{run.stderr}")
                        if line in outputs:
                            self.assertEqual(run.stdout.rstrip("\n"), outputs[line].rstrip("\n"))

    def test_named_paths_exist(self):
        for document in documents():
            if document.name == "CHANGELOG.md":
                continue  # history: it names the paths of earlier releases
            for word in named_paths(document.read_text(encoding="utf-8")):
                with self.subTest(document=str(document.relative_to(REPO)), path=word):
                    self.assertTrue(any(REPO.glob(word.rstrip("/"))), f"no such path: {word}")

    def test_links_lead_to_files(self):
        for document in documents():
            for target in LINK.findall(document.read_text(encoding="utf-8")):
                if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                    continue
                path = target.split("#", 1)[0]
                with self.subTest(document=document.name, link=target):
                    self.assertTrue((document.parent / path).exists(), f"no such file: {path}")


class TheCheckItself(unittest.TestCase):
    """The checks catch a renamed script, path, option or variable."""

    def test_faults_are_found(self):
        cases = [
            ("tools/no_such_script.sh", "no such path"),
            ("tools/test.sh --no-such-option", "has no option --no-such-option"),
            ("bash bench/run.sh --cpuu 3", "has no option --cpuu"),
            ("python3 tools/assemble_package.py --bulid build", "has no option --bulid"),
            ("cmake -S . -B build -DBNLDEV_NO_SUCH=ON", "no CMake variable BNLDEV_NO_SUCH"),
            ("cmake --preset no-such-preset", "no CMake preset no-such-preset"),
            ("build/bnlrun --sead 12 examples/ten.csv p n k", "bnlrun has no option --sead"),
            ("build/bnlrun examples/eleven.csv p n k", "no such path: examples/eleven.csv"),
            ("cat docs/nothing.md && echo", "no such path: docs/nothing.md"),
            ("tools/cross_build.sh \\\n  -j 6 --fast", "has no option --fast"),
        ]
        for text, problem in cases:
            with self.subTest(command=text):
                problems = check_block("long", text)
                self.assertTrue(any(problem in p for p in problems), problems)

    def test_sound_commands_pass(self):
        for kind, text in [
            ("long", "CC=clang cmake -S . -B build-x -DBNLDEV_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug"),
            ("long", "build/bnlrun --arg 12 --in 2/5 -o build/out.csv examples/ten.csv p n k"),
            ("long", "tools/cross_build.sh -j 6 linux-i686  # a comment with a/path"),
            ("placeholder", "python3 tools/assemble_package.py --build build --plugin win64=PATH --out DIR"),
        ]:
            with self.subTest(command=text):
                self.assertEqual(check_block(kind, text), [])

    def test_paths_in_inline_code_are_read(self):
        text = ("Run `tools/test.sh -j 4`, see `docs/` and `tests/no_such_file.h`; "
                "not `build/bnlrun`, `a/b` or `deviates/DIR/FILE`.")
        self.assertEqual(named_paths(text), ["tools/test.sh", "docs/", "tests/no_such_file.h"])

    def test_the_copy_leaves_out_what_a_user_left(self):
        # A file left at the root (an example's output, say) is not linked
        # into the copy, where a command writing that name would meet a link.
        if not (REPO / ".git").exists():
            self.skipTest("needs git's list of the repository's files")
        try:
            leftover = tempfile.NamedTemporaryFile(dir=REPO, prefix="left-", suffix=".csv")
        except OSError:
            self.skipTest("the checkout is not writable")
        with leftover, tempfile.TemporaryDirectory() as scratch:
            link_checkout(Path(scratch), REPO / "build")
            names = set(os.listdir(scratch))
            self.assertNotIn(Path(leftover.name).name, names)
            self.assertTrue({"build", "examples", "README.md"} <= names, names)

    def test_block_kinds_are_read_from_the_fence(self):
        with tempfile.TemporaryDirectory() as scratch:
            page = Path(scratch) / "page.md"
            page.write_text("```sh\na\n```\n```sh quick\nb\n```\n```stata\nc\n```\n"
                            "```bash placeholder\nd PATH\n```\n", encoding="utf-8")
            self.assertEqual(blocks(page), [(1, "long", "a"), (4, "quick", "b"),
                                            (10, "placeholder", "d PATH")])
            page.write_text("```sh quick\na\n```\n```text output\nA\n```\n"
                            "```sh quick\nb\n```\ntext\n```text\nB\n```\n", encoding="utf-8")
            self.assertEqual(expected_outputs(page), {1: "A"})


if __name__ == "__main__":
    unittest.main()
