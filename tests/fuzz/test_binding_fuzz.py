"""The fuzz test of the whole binding: binding_fuzz.py runs as the real program's script in a real X
server. It fails on a sanitizer report, a crash, a hang or an outcome the script rejects, and then
shows the call that was running."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
from harness import setUpModule, tearDownModule  # noqa: E402,F401 (one X server for the module)

SECONDS = float(os.environ.get("FUZZ_SECONDS", "30"))
SANITIZERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")


class BindingFuzzTest(unittest.TestCase):
    def test_no_call_crashes_hangs_or_breaks_a_sanitizer_rule(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "binding_fuzz.py")) as f:
            script = f.read()
        handle, trace = tempfile.mkstemp(prefix="fuzz-trace-")
        os.close(handle)
        demo = harness.Demo(harness.server, files={"demo.py": script, "music.mp3": None},
                            env={"FUZZ_SECONDS": str(SECONDS), "FUZZ_TRACE": trace})
        self.addCleanup(demo.stop)
        self.addCleanup(os.remove, trace)
        try:
            status = demo.proc.wait(SECONDS + 120)
        except Exception:
            status = "a hang"
        with open(trace, errors="replace") as f:
            last = f.read()
        err = demo.stderr()
        lines = err.splitlines()
        summary = [line for line in lines if line.startswith(("fuzz done", "fuzz failed"))]
        findings = [l for l in lines if l.startswith("fuzz failure")]
        first = next((i for i, l in enumerate(lines) if any(s in l for s in SANITIZERS)), None)
        if first is not None:
            findings += lines[first:first + 40]
        report = "\nthe call that was running: %s\n%s\nstandard error, last lines:\n%s" % (
            last[:2000], "\n".join(findings)[:4000], "\n".join(lines[-20:])[-6000:])
        self.assertFalse([s for s in SANITIZERS if s in err], report)
        self.assertEqual(status, 0, report)
        self.assertTrue(summary and summary[-1].startswith("fuzz done"), report)
        print(summary[-1], file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
