"""The certification do-file asserts what the plug-in gives.

The do-file runs inside the host, which is not available here.  This test
reads it as the host would, for the small part of the language it uses
(input blocks, programs that hold them, rbinomdev calls, cert_values and
assert lines, rcof), replays every seeded rbinomdev call through bnlrun as a
process on the same data (with option accurate, as --arg SEED --arg accurate), and checks every expected value and stored result
the do-file asserts.  A call whose seed comes from the host's own generator
cannot be replayed; no fixed value may be asserted for its result.
"""

import csv
import io
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pkgfiles  # noqa: E402

SCRIPT = pkgfiles.STATA / "test" / "rbinomdev_cert.do"
MISSING = re.compile(r"^\.[a-z]?$")
NUMERIC_TYPES = {"double", "byte", "int", "long"}
SEED_MAX = 2147483646


class CertError(Exception):
    pass


class Rejected(Exception):
    """What the command would stop with, as its return code."""

    def __init__(self, code, why):
        super().__init__(f"r({code}): {why}")
        self.code = code


def logical_lines(text):
    """(line number, text) without comments, /// continuations joined."""
    pending, start = "", None
    for number, raw in enumerate(text.splitlines(), 1):
        line = re.sub(r"\s//(?!/).*$", "", " " + raw).strip()
        if not pending and line.startswith("*"):
            continue
        if line.endswith("///"):
            pending += line[:-3].rstrip() + " "
            start = start or number
            continue
        yield (start or number), (pending + line).strip()
        pending, start = "", None


def parse_script(text):
    """The top-level statements and the programs' bodies.

    A statement is (line, text) or (line, ("input", columns, rows))."""
    programs, top = {}, []
    body, name, rows, columns, opened = None, None, None, None, None
    for number, line in logical_lines(text):
        if not line:
            continue
        target = body if body is not None else top
        if rows is not None:
            if line == "end":
                target.append((opened, ("input", columns, rows)))
                rows = None
            else:
                rows.append(line.split())
            continue
        words = line.split()
        if words[0] == "input":
            columns, kind = [], "float"
            for word in words[1:]:
                if word in NUMERIC_TYPES or word == "float":
                    kind = word
                else:
                    if kind not in NUMERIC_TYPES:
                        raise CertError(f"line {number}: input {word} is {kind}; "
                                        "declare every input column double, byte, int or long")
                    columns.append(word)
                    kind = "float"
            rows, opened = [], number
            continue
        if words[0] == "program" and len(words) == 2:
            name, body = words[1], []
            continue
        if line == "end" and body is not None:
            programs[name], body = body, None
            continue
        target.append((number, line))
    return top, programs


def value_of(text):
    return text if MISSING.match(text) else float(text)


def is_missing(value):
    return isinstance(value, str)


def model_seed(text):
    """The command's reading of seed(): the seed, or Rejected(198)."""
    typed = text.strip()
    if not re.fullmatch(r"[0-9]+", typed):
        raise Rejected(198, f"seed({text}) is not a whole number in digits")
    if not 1 <= int(typed) <= SEED_MAX:
        raise Rejected(198, f"seed({text}) is out of range")
    return int(typed)


def parse_call(line, names):
    """An rbinomdev call checked as the command checks it."""
    head, comma, options = line.partition(",")
    words = head.split()[1:]
    variables = []
    while words and words[0] not in ("if", "in"):
        variables.append(words.pop(0))
    call = {"if": None, "in": None}
    while words:
        key = words.pop(0)
        if key not in ("if", "in") or not words:
            raise CertError(f"cannot read {line!r}")
        call[key] = words.pop(0)
    if len(variables) < 2:
        raise Rejected(102, "too few variables")
    if len(variables) > 2:
        raise Rejected(103, "too many variables")
    for name in variables:
        if name not in names:
            raise Rejected(111, f"{name} not found")
    call["pvar"], call["nvar"] = variables
    found = dict(re.findall(r"(\w+)\(([^)]*)\)", options))
    flags = set(re.sub(r"\w+\([^)]*\)", " ", options).split())
    generate = found.get("generate", found.get("gen"))
    if generate is None:
        raise Rejected(198, "generate() required")
    call["result"] = generate
    call["replace"] = "replace" in flags
    call["accurate"] = "accurate" in flags
    if generate in names and not call["replace"]:
        raise Rejected(110, f"{generate} already defined")
    if "seed" in found:
        if "`" in found["seed"]:
            call["seed"] = None  # a macro: the host's value, not replayable
        else:
            call["seed"] = model_seed(found["seed"])
    elif re.search(r"\bseed\(", options):
        raise Rejected(198, "seed() is empty")
    else:
        call["seed"] = None
    return call


class Replay:
    def __init__(self, bnlrun, folder):
        self.bnlrun = bnlrun
        self.folder = Path(folder)
        self.table = {}
        self.rows = 0
        self.unknown = set()
        self.stored = None
        self.checked = {"cert_values": 0, "assert r()": 0, "rcof": 0, "calls": 0}

    def run(self, statements, programs, depth=0):
        for number, statement in statements:
            try:
                self.statement(statement, programs, depth)
            except (CertError, Rejected, AssertionError) as exc:
                raise AssertionError(f"{SCRIPT.name}:{number}: {exc}") from None

    def statement(self, statement, programs, depth):
        if isinstance(statement, tuple):
            _, columns, rows = statement
            self.table = {name: [value_of(row[i]) for row in rows] for i, name in enumerate(columns)}
            self.rows = len(rows)
            self.unknown = set()
            return
        words = statement.split()
        if words[0] == "clear":
            self.table, self.rows, self.unknown = {}, 0, set()
        elif words[0] == "cert_values":
            self.cert_values(words[1], words[2:])
        elif words[0] == "rbinomdev":
            self.call(statement)
        elif words[0] == "assert" and re.match(r"assert r\(\w+\) == ", statement):
            self.assert_stored(statement)
        elif words[0] == "rcof":
            self.rcof(statement)
        elif words[0] in programs and depth < 4:
            self.run(programs[words[0]], programs, depth + 1)

    def cert_values(self, name, texts):
        self.checked["cert_values"] += 1
        if name in self.unknown:
            raise CertError(f"cert_values {name}: drawn with the host's seed, no fixed values")
        if name not in self.table:
            raise CertError(f"cert_values {name}: no such column here")
        expected = [value_of(text) for text in texts]
        if expected != self.table[name]:
            raise AssertionError(f"cert_values {name} {' '.join(texts)}, "
                                 f"but the plug-in gives {' '.join(map(show, self.table[name]))}")

    def assert_stored(self, statement):
        match = re.fullmatch(r"assert r\((\w+)\) == (\d+)", statement)
        if not match:
            return  # compares with a macro: a property of the host's seed
        self.checked["assert r()"] += 1
        name, value = match.group(1), int(match.group(2))
        if self.stored is None or self.stored.get(name) is None:
            raise CertError(f"{statement}: not known from the last call")
        if self.stored.get(name) != value:
            raise AssertionError(f"{statement}, but the call gives r({name}) = {self.stored.get(name)}")

    def rcof(self, statement):
        match = re.fullmatch(r'rcof "(?:noisily )?(rbinomdev [^"]*)" == (\d+)', statement)
        if not match:
            return
        self.checked["rcof"] += 1
        try:
            parse_call(match.group(1), self.names())
        except Rejected as exc:
            if exc.code in (102, 103, 110, 198) and exc.code != int(match.group(2)):
                raise AssertionError(f"{statement}, but the command's rules give r({exc.code})")
            return
        if int(match.group(2)) in (102, 103, 110, 198):
            raise AssertionError(f"{statement}, but the command's rules accept it")

    def call(self, statement):
        call = parse_call(statement, self.names())
        result = call["result"]
        self.table.pop(result, None)
        self.checked["calls"] += 1
        data = self.folder / "data.csv"
        columns = list(self.table)
        with open(data, "w", newline="") as handle:
            writer = csv.writer(handle)
            writer.writerow(columns)
            for i in range(self.rows):
                writer.writerow([show(self.table[c][i]) for c in columns])
        # Which results are missing depends on the data alone, so a call
        # with the host's seed is replayed with another one for r(N) and
        # r(N_missing); its values are unknown here.
        command = [self.bnlrun, "--arg", str(call["seed"] or 1)]
        if call["accurate"]:
            command += ["--arg", "accurate"]  # the command's second plug-in argument
        if call["if"]:
            command += ["--if", call["if"]]
        if call["in"]:
            command += ["--in", call["in"]]
        command += [str(data), call["pvar"], call["nvar"], result]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"{shlex.join(command)} failed: {done.stderr}")
        rows = list(csv.reader(io.StringIO(done.stdout)))
        position = rows[0].index(result)
        values = [value_of(row[position]) for row in rows[1:]]
        if call["seed"] is None:
            self.unknown.add(result)
        else:
            self.unknown.discard(result)
            self.table[result] = values
        selected = self.selected(call)
        self.stored = {
            "seed": call["seed"],
            "N": sum(1 for i in selected if not is_missing(values[i])),
            "N_missing": sum(1 for i in selected if is_missing(values[i])),
        }

    def names(self):
        return set(self.table) | self.unknown

    def selected(self, call):
        first, last = 1, self.rows
        if call["in"]:
            a, _, b = call["in"].partition("/")
            first, last = int(a), int(b or a)
        chosen = range(first - 1, last)
        if call["if"]:
            column = self.table[call["if"]]
            chosen = [i for i in chosen if not is_missing(column[i]) and column[i] != 0]
        return list(chosen)


def show(value):
    if is_missing(value):
        return value
    return str(int(value)) if value == int(value) and abs(value) < 2**53 else repr(value)


def find_bnlrun():
    if os.environ.get("BNLRUN_FILE"):
        return os.environ["BNLRUN_FILE"]
    build = os.environ.get("BNLDEV_BUILD_DIR")
    if build and (Path(build) / "bnlrun").is_file():
        return str(Path(build) / "bnlrun")
    return None


class ReaderTest(unittest.TestCase):
    def test_lines_and_blocks(self):
        text = ("* a comment\nprogram two\n\tinput double a byte b\n\t1 2\n\t. .a\n\tend\nend\n"
                "two // trailing\nrbinomdev a b, ///\n  gen(k) seed(3)\n")
        top, programs = parse_script(text)
        self.assertEqual(programs["two"], [(3, ("input", ["a", "b"], [["1", "2"], [".", ".a"]]))])
        self.assertEqual(top, [(8, "two"), (9, "rbinomdev a b, gen(k) seed(3)")])
        with self.assertRaisesRegex(CertError, "declare every input column"):
            parse_script("input p n\n1 2\nend\n")

    def test_seed_rules(self):
        for text, seed in (("12", 12), (" 0012 ", 12), ("1", 1), ("2147483646", SEED_MAX)):
            self.assertEqual(model_seed(text), seed, text)
        for text in ("", "2O26", "abc", "12.5", "-12", "+12", "0", "2147483647", "1e3", "12 13"):
            with self.subTest(text=text), self.assertRaises(Rejected):
                model_seed(text)


@unittest.skipUnless(find_bnlrun(), "set by CTest: bnlrun of the build")
class CertificationTest(unittest.TestCase):
    def test_every_expected_value_is_what_the_plugin_gives(self):
        text = SCRIPT.read_text(encoding="utf-8")
        self.assertNotIn("@", text, "a placeholder left in the script")
        top, programs = parse_script(text)
        with tempfile.TemporaryDirectory() as folder:
            replay = Replay(find_bnlrun(), folder)
            replay.run(top, programs)
        written = len(re.findall(r"(?m)^\s*cert_values ", text))
        self.assertEqual(replay.checked["cert_values"], written)
        self.assertGreaterEqual(replay.checked["calls"], 10)
        self.assertGreaterEqual(replay.checked["assert r()"], 10)
        self.assertGreaterEqual(replay.checked["rcof"], 10)

    def test_a_wrong_expectation_is_caught(self):
        script = ("input double p double n\n0.3 10\n0.7 25\nend\n"
                  "rbinomdev p n, gen(k) seed(12)\ncert_values k 5 16\n")
        top, programs = parse_script(script)
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaisesRegex(AssertionError, "plug-in gives 5 15"):
                Replay(find_bnlrun(), folder).run(top, programs)


if __name__ == "__main__":
    unittest.main()
