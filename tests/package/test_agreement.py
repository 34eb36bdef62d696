"""The command's model and bnlrun's form of the command give one answer.

Every seeded call of the certification do-file, and the calls of a table
that holds every kind of observation outside the domain, go through the
model of test_certification (the command's rules around the plug-in's own
call) and through bnlrun with --seed, --stream, --accurate, --if, --in and
--replace on the same data: the results agree cell for cell, byte for
byte, the counts that close bnlrun's run are the model's r(N) and
r(N_missing), and the receipt bnlrun writes on a .dta output is the
model's (the host's platform, date and sort order aside).  Calls the
command refuses, bnlrun refuses too.
"""

import csv
import io
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import test_certification as cert  # noqa: E402


def characteristics(path):
    """Every characteristic of a .dta file of format 118 as bnlrun writes it:
    {(variable, name): contents}."""
    data = Path(path).read_bytes()
    if not data.startswith(b"<stata_dta><header><release>118</release>"):
        raise AssertionError(f"{path} is not a .dta file of format 118")
    order = "<" if b"<byteorder>LSF</byteorder>" in data[:100] else ">"
    start = data.index(b"<characteristics>") + len(b"<characteristics>")
    end = data.index(b"</characteristics>", start)
    found, at = {}, start
    while at < end:
        if data[at:at + 4] != b"<ch>":
            raise AssertionError(f"{path}: no <ch> at byte {at}")
        (length,) = struct.unpack(order + "I", data[at + 4:at + 8])
        body = data[at + 8:at + 8 + length]
        variable = body[:129].split(b"\0")[0].decode()
        name = body[129:258].split(b"\0")[0].decode()
        found[(variable, name)] = body[258:].split(b"\0")[0].decode()
        at += 8 + length + len(b"</ch>")
    return found


def command_options(call):
    """bnlrun's options for a call the model has read."""
    options = ["--seed", str(call["seed"])]
    if call["stream"] is not None:
        options += ["--stream", str(call["stream"])]
    if call["accurate"]:
        options.append("--accurate")
    if call["replace"]:
        options.append("--replace")
    if call["if"]:
        options += ["--if", call["if"]]
    if call["in"]:
        options += ["--in", call["in"]]
    return options


class AgreeingReplay(cert.Replay):
    """The certification replay, each seeded call made once more by bnlrun
    in the command's form and compared."""

    def __init__(self, bnlrun, folder, test):
        super().__init__(bnlrun, folder)
        self.test = test
        self.agreed = 0
        self.refused = 0

    def call(self, statement):
        before = {name: list(values) for name, values in self.table.items()}
        strings, sortedby, unknown = set(self.strings), self.sortedby, set(self.unknown)
        super().call(statement)
        call = cert.parse_call(statement, set(before) | unknown, strings, sortedby)
        needed = [call["pvar"], call["nvar"]] + ([call["if"]] if call["if"] else [])
        if call["seed"] is None or any(name not in before for name in needed):
            return  # the host's seed, or a column whose values the host drew
        result = call["result"]
        data = self.folder / "agree.csv"
        with open(data, "w", newline="") as handle:
            writer = csv.writer(handle)
            writer.writerow(list(before))
            for i in range(self.rows):
                writer.writerow([value if name in strings else cert.show(value)
                                 for name, value in ((c, before[c][i]) for c in before)])
        command = [*self.bnlrun, *command_options(call), str(data), call["pvar"], call["nvar"],
                   result]
        done = subprocess.run(command, capture_output=True, text=True)
        where = f"{statement!r} as {' '.join(command[1:])}"
        self.test.assertEqual(done.returncode, 0, f"{where}: {done.stderr}")
        rows = list(csv.reader(io.StringIO(done.stdout)))
        position = rows[0].index(result)
        got = [row[position] for row in rows[1:]]
        expected = [cert.show(value) for value in self.table[result]]
        self.test.assertEqual(got, expected, where)
        summary = done.stderr.splitlines()[-1]
        counts = re.match(r"bnlrun: (\d+) deviates? drawn, (\d+) missing \(", summary)
        self.test.assertIsNotNone(counts, f"{where}: {done.stderr}")
        self.test.assertEqual((int(counts.group(1)), int(counts.group(2))),
                              (self.stored["N"], self.stored["N_missing"]), where)
        if os.environ.get("BNLRUN_WITHOUT_DTA"):
            self.agreed += 1
            return  # a bnlrun of CSV only (a target without the .dta library)
        # The receipt, on a .dta output of the same call.
        output = self.folder / "agree.dta"
        done = subprocess.run(command[:-4] + ["-q", "-o", str(output)] + command[-4:],
                              capture_output=True, text=True)
        self.test.assertEqual(done.returncode, 0, f"{where} -o .dta: {done.stderr}")
        written = characteristics(output)
        model = self.chars[result]
        for key, value in model.items():
            if value is cert.HOST_VALUE or key == "rbinomdev_sortedby":
                continue  # the host's platform and date; a CSV file has no sort order
            if key == "rbinomdev_label" and result in before:
                continue  # an existing variable's label is the host's to keep
            if key == "rbinomdev_call" and call["by"]:
                value = value[len(call["by"]):]  # by: does not change the draws
            if key == "rbinomdev_label" and call["by"]:
                value = model["rbinomdev_call"][len(call["by"]):][:80]
            self.test.assertEqual(written.get((result, key)), value, f"{where}: {key}")
        for key in ("rbinomdev_platform", "rbinomdev_date"):
            self.test.assertTrue(written.get((result, key)), f"{where}: {key}")
        verified = subprocess.run([*self.bnlrun, "verify", str(output), result],
                                  capture_output=True, text=True)
        self.test.assertEqual(verified.returncode, 0, f"{where}: {verified.stdout}{verified.stderr}")
        self.agreed += 1

    def rcof(self, statement):
        super().rcof(statement)
        match = re.fullmatch(r'rcof "noisily (.*)" == (\d+)', statement)
        if not match or int(match.group(2)) not in (110, 198) or "seed(" not in match.group(1):
            return
        try:
            call = cert.parse_call(match.group(1), self.names(), self.strings, self.sortedby)
            if call["stream"] is not None:
                self.check_stream(call, self.drawn(call, self.selected(call)))
            return  # accepted by the model: rcof has checked that it must not be
        except cert.Rejected:
            pass
        # The command refuses it: so does bnlrun, before any output (for the
        # calls of two variables into a result that bnlrun can be given).
        found = dict(re.findall(r"(\w+)\(([^)]*)\)", match.group(1).partition(",")[2]))
        head = match.group(1).partition(",")[0].split()
        result = found.get("generate", found.get("gen"))
        if head[0] != "rbinomdev" or len(head) != 3 or result is None:
            return
        options = ["--seed", found.get("seed", "")]
        if "stream" in found:
            options += ["--stream", found["stream"]]
        if "replace" in match.group(1).partition(",")[2].split():
            options.append("--replace")
        data = self.folder / "refused.csv"
        columns = [c for c in self.table if c not in self.strings]
        with open(data, "w", newline="") as handle:
            writer = csv.writer(handle)
            writer.writerow(columns)
            for i in range(self.rows):
                writer.writerow([cert.show(self.table[c][i]) for c in columns])
        command = [*self.bnlrun, *options, str(data), head[1], head[2], result]
        done = subprocess.run(command, capture_output=True, text=True)
        self.test.assertEqual(done.returncode, 2, f"{statement}: {' '.join(command[1:])}")
        self.test.assertEqual(done.stdout, "", statement)
        self.refused += 1


# Every kind of observation outside the domain, beside ones inside it, and
# calls over them with seeds, streams, the accurate methods, if, in and
# replace.
DOMAIN_SCRIPT = """\
input double p double n byte sel
0.3 10 1
-0.5 10 1
0.7 25 0
1.5 10 1
25 10 1
0.5 -3 1
0.5 3.9 1
0.5 -0.5 1
0.5 2147483648 1
0.5 2147483648.5 1
. 10 1
0.5 .a 1
0.9 1000 1
0.01 50 1
0 7 1
1 7 1
0.5 16777216 1
0.2 24 1
end
rbinomdev p n, generate(k) seed(12)
rbinomdev p n, generate(k_s) seed(12) stream(1000) accurate
rbinomdev p n if sel, generate(k_if) seed(99) stream(7)
rbinomdev p n in 3/17, generate(k_in) seed(2147483646) accurate
rbinomdev p n if sel in 2/12, generate(k) seed(5) replace
rbinomdev n p, generate(swapped) seed(3)
rcof "noisily rbinomdev p n, generate(k) seed(7)" == 110
rcof "noisily rbinomdev p n, generate(e) seed(12) stream(1001)" == 198
"""


@unittest.skipUnless(cert.find_bnlrun(), "set by CTest: bnlrun of the build")
class AgreementTest(unittest.TestCase):
    def replay(self, text):
        top, programs = cert.parse_script(text)
        with tempfile.TemporaryDirectory() as folder:
            replay = AgreeingReplay(cert.find_bnlrun(), folder, self)
            replay.run(top, programs)
        return replay

    def test_every_seeded_call_of_the_certification_script(self):
        replay = self.replay(cert.SCRIPT.read_text(encoding="utf-8"))
        self.assertGreaterEqual(replay.agreed, 20)
        self.assertGreaterEqual(replay.refused, 10)

    def test_every_kind_outside_the_domain(self):
        replay = self.replay(DOMAIN_SCRIPT)
        self.assertEqual(replay.agreed, 6)
        self.assertEqual(replay.refused, 2)


if __name__ == "__main__":
    unittest.main()
