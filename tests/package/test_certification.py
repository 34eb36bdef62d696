"""The certification do-file asserts what the plug-in gives.

The do-file runs inside the host, which is not available here.  This test
reads it as the host would, for the small part of the language it uses
(input blocks, programs that hold them, rbinomdev calls, cert_values and
assert lines, rcof, a few data commands), models what the command does
around the plug-in (its checks in the ado file's order with their return
codes, string variables included, by: on sorted data only, the sample, the
domain rule, replace keeping the values outside if/in, the stream's seed,
the label and the receipt), and replays every seeded call through bnlrun
as a process on the same data.  It checks every expected value, stored
result, return code, label, characteristic and storage type the do-file
asserts.  A call whose seed comes from the host's own generator cannot be
replayed; no fixed value may be asserted for its result.  The receipt's
platform and date are the host's: the do-file may assert only that they
are there.  The messages the command shows are not modelled; the do-file
cannot assert them.  The self-test of the ado file (rbinomdev, check) is
replayed the same way.
"""

import csv
import io
import math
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

SCRIPT = pkgfiles.STATA / "rbinomdev_cert.do"
MISSING = re.compile(r"^\.[a-z]?$")
NUMERIC_TYPES = {"double", "byte", "int", "long"}
SEED_MAX = 2147483646
MODULUS = 2147483647
# A stream is this many steps of the generator; streams 0 to STREAM_MAX.
STREAM_STEPS = 2 ** 21
STREAM_MAX = 1000
# The largest value each integer storage type holds; a result above it
# promotes the variable.
TYPE_MAX = {"byte": 100, "int": 32740, "long": 2147483620}
VERSION = re.match(r"\*! version (\S+)", pkgfiles.ADO.read_text(encoding="utf-8")).group(1)
# The receipt's characteristics, as the ado file writes them; of these the
# platform and the date are the host's, known here only to be there.
RECEIPT = pkgfiles.receipt()
HOST_VALUE = object()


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
                    columns.append((word, kind))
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


def model_whole(text, option, low, high):
    """The command's reading of seed() and stream(): the number, or Rejected(198)."""
    typed = text.strip()
    if not re.fullmatch(r"[0-9]+", typed):
        raise Rejected(198, f"{option}({text}) is not a whole number in digits")
    if not low <= int(typed) <= high:
        raise Rejected(198, f"{option}({text}) is out of range")
    return int(typed)


def model_seed(text):
    return model_whole(text, "seed", 1, SEED_MAX)


def stream_seed(seed, stream):
    """The state STREAM * STREAM_STEPS generator steps after SEED."""
    return seed * pow(16807, stream * STREAM_STEPS, MODULUS) % MODULUS


def in_domain(p, n):
    return (not is_missing(p) and not is_missing(n) and 0 <= p <= 1
            and 0 <= n < 2 ** 31 and n == int(n))


def stream_steps_at_least(call, table, drawn):
    """The fewest generator steps a call can take: 40 for the table (168
    with accurate, which drops the 128 uniforms after it), n uniforms for n
    of at most 24 trials, one or more for larger n."""
    n = table[call["nvar"]]
    counts = [int(n[i]) if n[i] <= 24 else 1 for i in range(len(drawn)) if drawn[i]]
    return (168 if call["accurate"] else 40) + sum(counts)


def parse_call(line, names, strings=frozenset(), sortedby=""):
    """An rbinomdev call checked as the command checks it, in its order:
    by:'s sort check, then syntax (the variables, then the required
    generate()), then the ado file's own checks."""
    by = re.match(r"by ([\w ]+):\s*(rbinomdev\b.*)$", line)
    prefix = ""
    if by:
        prefix, line = f"by {by.group(1).strip()}: ", by.group(2)
        keys = by.group(1).split()
        if sortedby.split()[:len(keys)] != keys:
            raise Rejected(5, "not sorted")
    head, comma, options = line.partition(",")
    words = head.split()[1:]
    variables = []
    while words and words[0] not in ("if", "in"):
        variables.append(words.pop(0))
    call = {"if": None, "in": None, "by": prefix}
    while words:
        key = words.pop(0)
        if key not in ("if", "in") or not words:
            raise CertError(f"cannot read {line!r}")
        call[key] = words.pop(0)
    for name in variables:
        if name not in names:
            raise Rejected(111, f"{name} not found")
    if len(variables) < 2:
        raise Rejected(102, "too few variables")
    if len(variables) > 2:
        raise Rejected(103, "too many variables")
    for name in variables:
        if name in strings:
            raise Rejected(109, f"{name} is a string variable")
    call["pvar"], call["nvar"] = variables
    found = dict(re.findall(r"(\w+)\(([^)]*)\)", options))
    flags = set(re.sub(r"\w+\([^)]*\)", " ", options).split())
    generate = found.get("generate", found.get("gen"))
    if generate is None:
        raise Rejected(198, "generate() required")
    if prefix and call["in"]:
        raise Rejected(190, "in with by:")
    call["result"] = generate
    call["replace"] = "replace" in flags
    call["accurate"] = "accurate" in flags
    if generate in names and not call["replace"]:
        raise Rejected(110, f"{generate} already defined")
    if generate in strings:
        raise Rejected(109, f"{generate} is a string variable")
    if "seed" in found:
        if "`" in found["seed"]:
            call["seed"] = None  # a macro: the host's value, not replayable
        else:
            call["seed"] = model_seed(found["seed"])
    elif re.search(r"\bseed\(", options):
        raise Rejected(198, "seed() is empty")
    else:
        call["seed"] = None
    call["stream"] = None
    if "stream" in found:
        if "seed" not in found:
            raise Rejected(198, "stream() without seed()")
        call["stream"] = model_whole(found["stream"], "stream", 0, STREAM_MAX)
    elif re.search(r"\bstream\(", options):
        raise Rejected(198, "stream() is empty")
    text = f"{prefix}rbinomdev {' '.join(variables)}"
    for key in ("if", "in"):
        if call[key]:
            text += f" {key} {call[key]}"
    seed = found.get("seed", "").strip()
    call["text"] = text + f", seed({int(seed) if seed.isdigit() else seed})" + (
        f" stream({call['stream']})" if call["stream"] is not None else "") + (
        " accurate" if call["accurate"] else "")
    return call


class Replay:
    def __init__(self, bnlrun, folder):
        self.bnlrun = bnlrun
        self.folder = Path(folder)
        self.clear()
        self.stored = None
        self.varlist = None
        self.checked = {"cert_values": 0, "assert r()": 0, "rcof": 0, "calls": 0,
                        "labels": 0, "chars": 0, "types": 0}

    def clear(self):
        self.table, self.types, self.labels, self.chars = {}, {}, {}, {}
        self.rows = 0
        self.unknown = set()
        self.strings = set()
        self.sortedby = ""

    def run(self, statements, programs, depth=0):
        for number, statement in statements:
            try:
                self.statement(statement, programs, depth)
            except (CertError, Rejected, AssertionError) as exc:
                raise AssertionError(f"{SCRIPT.name}:{number}: {exc}") from None

    def statement(self, statement, programs, depth):
        if isinstance(statement, tuple):
            _, columns, rows = statement
            self.clear()
            self.table = {name: [value_of(row[i]) for row in rows] for i, (name, _) in enumerate(columns)}
            self.types = dict(columns)
            self.rows = len(rows)
            return
        words = statement.split()
        assertion = statement if words[0] == "assert" else ""
        if words[0] == "clear":
            self.clear()
        elif words[0] == "cert_values":
            self.cert_values(words[1], words[2:])
        elif words[0] == "rbinomdev" and len(words) > 1 and words[1] != ",":
            self.call(statement)
        elif re.match(r"by [\w ]+:\s*rbinomdev ", statement):
            self.call(statement)
        elif re.match(r"assert r\(\w+\) == ", assertion):
            self.assert_stored(statement)
        elif match := re.fullmatch(r'assert `"`: variable label (\w+)\'"\' == "(.*)"', assertion):
            self.assert_known(match.group(1), "labels", self.labels.get(match.group(1), ""),
                              match.group(2), statement)
        elif match := re.fullmatch(r'assert `"`: char (\w+)\[(\w+)\]\'"\' == "(.*)"', assertion):
            name, key = match.group(1), match.group(2)
            if key.startswith("rbinomdev_"):  # the receipt; notes and the like are the host's
                self.assert_known(name, "chars", self.chars.get(name, {}).get(key, ""),
                                  match.group(3), statement)
        elif match := re.fullmatch(r'assert "`r\(methods\)\'" == "(\w+)"', assertion):
            self.checked["assert r()"] += 1
            if self.stored is None or self.stored["methods"] != match.group(1):
                raise AssertionError(f"{statement}, but the call gives r(methods) = "
                                     f"{self.stored and self.stored['methods']}")
        elif match := re.fullmatch(r'assert "`r\(varlist\)\'" == "(.*)"', assertion):
            if self.varlist != match.group(1):
                raise AssertionError(f"{statement}, but the variables are {self.varlist}")
        elif words[0] == "rcof":
            self.rcof(statement)
        elif words[0] == "confirm" and len(words) == 4 and words[2] == "variable" \
                and words[1] in NUMERIC_TYPES | {"float"}:
            self.checked["types"] += 1
            if self.types.get(words[3]) != words[1]:
                raise AssertionError(f"{statement}, but {words[3]} is {self.types.get(words[3])}")
        elif words[0] in ("generate", "gen") and len(words) == 5 and words[3] == "=" \
                and words[1] in NUMERIC_TYPES | {"float"}:
            self.table[words[2]] = [value_of(words[4])] * self.rows
            self.types[words[2]] = words[1]
        elif match := re.fullmatch(r'(?:generate|gen) (str\d+) (\w+) = "(.*)"', statement):
            self.table[match.group(2)] = [match.group(3)] * self.rows
            self.types[match.group(2)] = match.group(1)
            self.strings.add(match.group(2))
        elif match := re.fullmatch(r"sort ([\w ]+?)(, stable)?", statement):
            self.sort(match.group(1).split(), stable=bool(match.group(2)))
        elif match := re.fullmatch(r'assert `"`: char (\w+)\[(rbinomdev_\w+)\]\'"\' != ""', assertion):
            self.checked["chars"] += 1
            if match.group(2) not in self.chars.get(match.group(1), {}):
                raise AssertionError(f"{statement}, but the command writes no {match.group(2)}")
        elif match := re.fullmatch(r'label variable (\w+) "(.*)"', statement):
            self.labels[match.group(1)] = match.group(2)
        elif match := re.fullmatch(r"set obs (\d+)", statement):
            self.clear()
            self.rows = int(match.group(1))
        elif statement == "quietly ds":
            self.varlist = " ".join(list(self.table) + sorted(self.unknown - set(self.table)))
        elif words[0] in programs and depth < 4:
            self.run(programs[words[0]], programs, depth + 1)

    def sort(self, keys, stable):
        """sort KEYS[, stable]: numbers first, then . < .a < ... < .z."""
        if not stable:
            raise CertError("sort without stable orders ties at random; use sort ..., stable")
        def key(i):
            return [(1, self.table[k][i]) if is_missing(self.table[k][i]) else (0, self.table[k][i])
                    for k in keys]
        order = sorted(range(self.rows), key=key)
        for name in self.table:
            self.table[name] = [self.table[name][i] for i in order]
        self.sortedby = " ".join(keys)

    def assert_known(self, name, kind, known, expected, statement):
        if "`" in expected or name in self.unknown:
            return  # a property of the host's seed
        if known is HOST_VALUE:
            raise CertError(f"{statement}: the host's value, not known here; assert only that it is there")
        self.checked[kind] += 1
        if known != expected:
            raise AssertionError(f"{statement}, but the command gives {known!r}")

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
        match = re.fullmatch(r'rcof "(?:noisily )?((?:by [\w ]+: )?rbinomdev [^"]*)" == (\d+)', statement)
        if not match:
            return
        self.checked["rcof"] += 1
        try:
            call = parse_call(match.group(1), self.names(), self.strings, self.sortedby)
            if call["stream"] is not None:
                self.check_stream(call, self.drawn(call, self.selected(call)))
        except Rejected as exc:
            if exc.code != int(match.group(2)):
                raise AssertionError(f"{statement}, but the command's rules give r({exc.code})")
            return
        raise AssertionError(f"{statement}, but the command's rules accept it")

    def call(self, statement):
        """One call of the command, modelled around one bnlrun run."""
        call = parse_call(statement, self.names(), self.strings, self.sortedby)
        result = call["result"]
        existing = result in self.table and call["replace"]
        self.checked["calls"] += 1
        selected = self.selected(call)
        drawn = self.drawn(call, selected)
        if call["stream"] is not None:
            self.check_stream(call, drawn)
        # The plug-in is called for the drawn observations only; the others
        # that are selected become missing, the rest keep their values (a
        # new variable: missing), which bnlrun keeps where it does not store.
        column = "_result_"
        columns = [c for c in self.table if c != column and c not in self.strings]
        data = self.folder / "data.csv"
        with open(data, "w", newline="") as handle:
            writer = csv.writer(handle)
            writer.writerow(columns + ["_drawn_", column])
            for i in range(self.rows):
                kept = self.table[result][i] if existing and i not in selected else "."
                writer.writerow([show(self.table[c][i]) for c in columns] + [int(drawn[i]), show(kept)])
        # Which results are missing depends on the data alone, so a call
        # with the host's seed is replayed with another one for r(N) and
        # r(N_missing); its values are unknown here.
        seed = call["seed"] or 1
        start = stream_seed(seed, call["stream"] or 0)
        command = [*self.bnlrun, "--arg", str(start)]
        if call["accurate"]:
            command += ["--arg", "accurate"]  # the command's second plug-in argument
        command += ["--replace", "--if", "_drawn_", str(data), call["pvar"], call["nvar"], column]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"{shlex.join(command)} failed: {done.stderr}")
        rows = list(csv.reader(io.StringIO(done.stdout)))
        position = rows[0].index(column)
        values = [value_of(row[position]) for row in rows[1:]]
        if call["seed"] is None:
            self.unknown.add(result)
            self.table.pop(result, None)
        else:
            self.unknown.discard(result)
            self.table[result] = values
        self.stored = {
            "seed": call["seed"],
            "stream": call["stream"] or 0,
            "stream_seed": start if call["seed"] else None,
            "N": sum(1 for i in selected if not is_missing(values[i])),
            "N_missing": sum(1 for i in selected if is_missing(values[i])),
            "methods": "accurate" if call["accurate"] else "default",
            "drawn": sum(drawn),
        }
        self.describe(call, existing, values)

    def describe(self, call, existing, values):
        """The storage type, the label and the receipt of the result."""
        result = call["result"]
        label = call["text"][:80]
        if not existing:
            self.types[result] = "double"
        else:
            top = max([v for v in values if not is_missing(v)], default=0)
            kind = self.types[result]
            if kind in TYPE_MAX and top > TYPE_MAX[kind]:
                self.types[result] = next((k for k in ("int", "long") if k in TYPE_MAX
                                           and TYPE_MAX[k] > TYPE_MAX[kind] and top <= TYPE_MAX[k]),
                                          "double")
            old = self.labels.get(result, "")
            if old and old != self.chars.get(result, {}).get("rbinomdev_label"):
                label = old
        self.labels[result] = label
        self.chars[result] = {
            "rbinomdev_label": label, "rbinomdev_call": call["text"],
            "rbinomdev_version": VERSION, "rbinomdev_seed": str(call["seed"]),
            "rbinomdev_stream": str(call["stream"] or 0),
            "rbinomdev_stream_seed": str(self.stored["stream_seed"]),
            "rbinomdev_methods": self.stored["methods"],
            "rbinomdev_platform": HOST_VALUE,
            "rbinomdev_sortedby": self.sortedby,
            "rbinomdev_drawn": str(self.stored["drawn"]),
            "rbinomdev_date": HOST_VALUE,
        }
        if sorted(self.chars[result]) != sorted(RECEIPT):
            raise CertError(f"the model's receipt {sorted(self.chars[result])} is not the ado "
                            f"file's {sorted(RECEIPT)}")

    def drawn(self, call, selected):
        p, n = self.table[call["pvar"]], self.table[call["nvar"]]
        return [i in selected and in_domain(p[i], n[i]) for i in range(self.rows)]

    def check_stream(self, call, drawn):
        if any(drawn) and stream_steps_at_least(call, self.table, drawn) > STREAM_STEPS:
            raise Rejected(198, "more steps than a stream holds")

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
        return set(chosen)


def show(value):
    if is_missing(value):
        return value
    return str(int(value)) if value == int(value) and abs(value) < 2**53 else repr(value)


def find_bnlrun():
    """The command that starts bnlrun, as a list: BNLRUN_COMMAND (words split
    as the shell splits them, for a target's bnlrun behind its emulator),
    else BNLRUN_FILE, else the build's bnlrun; None without one."""
    if os.environ.get("BNLRUN_COMMAND"):
        return shlex.split(os.environ["BNLRUN_COMMAND"])
    if os.environ.get("BNLRUN_FILE"):
        return [os.environ["BNLRUN_FILE"]]
    build = pkgfiles.build_folder()
    if build and (build / "bnlrun").is_file():
        return [str(build / "bnlrun")]
    return None


class ReaderTest(unittest.TestCase):
    def test_lines_and_blocks(self):
        text = ("* a comment\nprogram two\n\tinput double a byte b\n\t1 2\n\t. .a\n\tend\nend\n"
                "two // trailing\nrbinomdev a b, ///\n  gen(k) seed(3)\n")
        top, programs = parse_script(text)
        self.assertEqual(programs["two"], [(3, ("input", [("a", "double"), ("b", "byte")],
                                                [["1", "2"], [".", ".a"]]))])
        self.assertEqual(top, [(8, "two"), (9, "rbinomdev a b, gen(k) seed(3)")])
        with self.assertRaisesRegex(CertError, "declare every input column"):
            parse_script("input p n\n1 2\nend\n")

    def test_seed_and_stream_rules(self):
        for text, seed in (("12", 12), (" 0012 ", 12), ("1", 1), ("2147483646", SEED_MAX)):
            self.assertEqual(model_seed(text), seed, text)
        for text in ("", "2O26", "abc", "12.5", "-12", "+12", "0", "2147483647", "1e3", "12 13"):
            with self.subTest(text=text), self.assertRaises(Rejected):
                model_seed(text)
        names = {"p", "n", "k"}
        self.assertEqual(parse_call("rbinomdev p n, gen(s) seed(12) stream( 0007 )", names)["stream"], 7)
        for options, code in (("seed(12) stream(1001)", 198), ("seed(12) stream(-1)", 198),
                              ("seed(12) stream()", 198), ("stream(1)", 198)):
            with self.subTest(options=options), self.assertRaises(Rejected) as caught:
                parse_call(f"rbinomdev p n, gen(s) {options}", names)
            self.assertEqual(caught.exception.code, code)


def ado_self_test():
    """The data and the cases of rbinomdev, check, as the ado file holds them."""
    ado = pkgfiles.ADO.read_text(encoding="utf-8")
    start = ado.index("program _rbinomdev_check, rclass")
    body = ado[start:ado.index("\nend\n", start)]
    data = dict(re.findall(r'generate double (\w+) = real\(word\("([^"]*)", _n\)\)', body))
    plugin = re.findall(r'_rbinomdev_check_plugin "(\d+(?: accurate)?)" "([^"]*)"', body)
    command = re.findall(r'_rbinomdev_check_command "([^"]*)" "([^"]*)"', body)
    return data, plugin, command


@unittest.skipUnless(find_bnlrun(), pkgfiles.NEEDS_BUILD)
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
        self.assertGreaterEqual(replay.checked["calls"], 20)
        self.assertGreaterEqual(replay.checked["assert r()"], 20)
        self.assertGreaterEqual(replay.checked["rcof"], 15)
        for kind in ("labels", "chars", "types"):
            self.assertGreaterEqual(replay.checked[kind], 3, kind)

    def test_self_test_of_the_ado_file(self):
        data, plugin, command = ado_self_test()
        self.assertEqual(sorted(data), ["n", "p"])
        self.assertEqual([seed for seed, _ in plugin], ["12", "999", "12 accurate"])
        self.assertEqual(len(command), 1)
        self.assertIn("stream(", command[0][0])
        rows = len(data["p"].split())
        with tempfile.TemporaryDirectory() as folder:
            replay = Replay(find_bnlrun(), folder)
            script = ("input double p double n\n"
                      + "\n".join(f"{a} {b}" for a, b in zip(data["p"].split(), data["n"].split()))
                      + "\nend\n")
            table = "p,n\n" + "".join(f"{a},{b}\n" for a, b in zip(data["p"].split(), data["n"].split()))
            for seed, expected in plugin:
                # The plug-in itself, on every observation, no domain rule.
                arguments = [word for argument in seed.split() for word in ("--arg", argument)]
                done = subprocess.run([*find_bnlrun(), *arguments, "-", "p", "n", "k"],
                                      input=table, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
                got = [row.split(",")[2] for row in done.stdout.splitlines()[1:]]
                self.assertEqual(" ".join(got), expected, f"seed {seed}")
            for options, expected in command:
                top, programs = parse_script(script + f"rbinomdev p n, generate(k) {options}\n"
                                             f"cert_values k {expected}\n")
                replay.run(top, programs)
            self.assertEqual(replay.rows, rows)

    def test_deliberate_wrong_edits_of_the_script_are_caught(self):
        # Each edit makes the script expect what the command does not do; the
        # replay must stop on it. (original text, its first occurrence edited)
        edits = [
            # return codes: a string variable, the order of the checks, by:
            ('rcof "noisily rbinomdev p s, generate(e) seed(12)" == 109',
             'rcof "noisily rbinomdev p s, generate(e) seed(12)" == 198'),
            ('rcof "noisily rbinomdev p n, generate(s) seed(12) replace" == 109',
             'rcof "noisily rbinomdev p n, generate(s) seed(12) replace" == 198'),
            ('rcof "noisily by g: rbinomdev p n in 1/2, seed(12)" == 198',
             'rcof "noisily by g: rbinomdev p n in 1/2, seed(12)" == 190'),
            ("sort g, stable\n", ""),
            # counts
            ("assert r(N) == 8\n", "assert r(N) == 9\n"),
            ("""assert `"`: char k[rbinomdev_drawn]'"' == "8\"""",
             """assert `"`: char k[rbinomdev_drawn]'"' == "10\""""),
            # the values replace keeps outside in 1/5, and the receipt
            ("cert_values k 2 16 47 2 894 5 0 7 . .", "cert_values k 2 16 47 2 894 6 0 7 . ."),
            ("""assert `"`: char k_by[rbinomdev_sortedby]'"' == "g\"""",
             """assert `"`: char k_by[rbinomdev_sortedby]'"' == \"\""""),
            ("""assert `"`: char k[rbinomdev_date]'"' != \"\"""",
             """assert `"`: char k[rbinomdev_when]'"' != \"\""""),
        ]
        text = SCRIPT.read_text(encoding="utf-8")
        with tempfile.TemporaryDirectory() as folder:
            for original, edited in edits:
                with self.subTest(edit=original):
                    self.assertIn(original, text, "the script has changed")
                    top, programs = parse_script(text.replace(original, edited, 1))
                    with self.assertRaises(AssertionError):
                        Replay(find_bnlrun(), folder).run(top, programs)

    def test_a_wrong_expectation_is_caught(self):
        script = ("input double p double n\n0.3 10\n0.7 25\nend\n"
                  "rbinomdev p n, gen(k) seed(12)\ncert_values k 5 16\n")
        top, programs = parse_script(script)
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaisesRegex(AssertionError, "plug-in gives 5 15"):
                Replay(find_bnlrun(), folder).run(top, programs)

    def test_replace_keeps_the_values_outside_the_sample(self):
        # Through bnlrun: the values outside in and if are the old ones, the
        # selected observations outside the domain become missing, a byte
        # variable is promoted and keeps its place and the user's label.
        script = ("input double p double n byte k byte sel\n0.3 10 1 1\n0.9 1000 2 1\n"
                  "0.5 2.5 3 1\n0.5 10 4 0\nend\n"
                  'label variable k "mine"\n'
                  "rbinomdev p n if sel in 2/4, generate(k) seed(12) replace\n"
                  "cert_values k 1 890 . 4\nconfirm int variable k\n"
                  "quietly ds\n"
                  'assert "`r(varlist)\'" == "p n k sel"\n'
                  'assert `"`: variable label k\'"\' == "mine"\n'
                  "assert r(N) == 1\nassert r(N_missing) == 1\n")
        top, programs = parse_script(script)
        with tempfile.TemporaryDirectory() as folder:
            replay = Replay(find_bnlrun(), folder)
            replay.run(top, programs)
        self.assertEqual(replay.checked["labels"], 1)


class StreamTest(unittest.TestCase):
    """The streams' seeds: the jump ahead against stepping the generator."""

    def test_jump_equals_stepping_the_generator(self):
        def step(x):  # one minimal-standard step, by Schrage's factorisation
            k = x // 127773
            x = 16807 * (x - k * 127773) - 2836 * k
            return x + MODULUS if x < 0 else x

        ado = pkgfiles.ADO.read_text(encoding="utf-8")
        power = int(re.search(r"scalar `power' = (\d+)", ado).group(1))
        self.assertIn(f"16807^{STREAM_STEPS} modulo 2^31 - 1 is {power}", ado)
        x = 12
        for _ in range(STREAM_STEPS):
            x = step(x)
        self.assertEqual(x, stream_seed(12, 1))
        self.assertEqual(power, stream_seed(1, 1))
        self.assertEqual(stream_seed(12, 1), 226722667)
        self.assertEqual(stream_seed(12, 2), stream_seed(stream_seed(12, 1), 1))

    def test_exact_products_in_double_precision(self):
        # The ado file's reduction, in IEEE doubles as the host computes:
        # exact for every pair below the modulus, the largest included.
        def mulmod(a, b):
            high = math.floor(b / 65536)
            low = b - 65536 * high
            t = a * high
            t = t - 2147483647 * math.floor(t / 2147483647)
            t = t * 65536 + a * low
            return t - 2147483647 * math.floor(t / 2147483647)

        edge = [0, 1, 2, 65535, 65536, 16807, MODULUS // 2, MODULUS - 2, MODULUS - 1]
        pairs = [(a, b) for a in edge for b in edge]
        x = 12345
        for _ in range(2000):
            x = x * 48271 % MODULUS
            pairs.append((x, x * 16807 % MODULUS))
        for a, b in pairs:
            self.assertEqual(mulmod(float(a), float(b)), a * b % MODULUS, (a, b))

        # The ado file's square-and-multiply over the bits of the stream.
        def jump(seed, stream):
            x, power, j = float(seed), float(pow(16807, STREAM_STEPS, MODULUS)), stream
            while j > 0:
                if j % 2 == 1:
                    x = mulmod(x, power)
                j //= 2
                if j > 0:
                    power = mulmod(power, power)
            return x

        for seed in (1, 12, SEED_MAX):
            for stream in range(STREAM_MAX + 1):
                self.assertEqual(jump(seed, stream), stream_seed(seed, stream), (seed, stream))

    def test_streams_are_disjoint(self):
        # 16807 generates the whole multiplicative group modulo the prime
        # 2^31 - 1 (its order is 2^31 - 2: no a^((m-1)/q) is 1 for a prime
        # factor q of m - 1), so s * 16807^k differ for k below 2^31 - 2,
        # and the stretches of streams 0 to STREAM_MAX fit in the period.
        factors = [2, 3, 7, 11, 31, 151, 331]
        self.assertEqual(2 * 3 * 3 * 7 * 11 * 31 * 151 * 331, MODULUS - 1)
        for q in factors:
            self.assertNotEqual(pow(16807, (MODULUS - 1) // q, MODULUS), 1, q)
        self.assertLessEqual((STREAM_MAX + 1) * STREAM_STEPS, MODULUS - 1)
        ado = pkgfiles.ADO.read_text(encoding="utf-8")
        self.assertIn(f"inrange(`value', 0, {STREAM_MAX})", ado)
        self.assertIn(f"j*{STREAM_STEPS} steps", ado)


if __name__ == "__main__":
    unittest.main()
