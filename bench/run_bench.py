#!/usr/bin/python3
"""Frames per second of a script drawing N filled circles (radius 10) and N lines, one call per shape,
next to the floor program, which draws the same picture with GL code of its own: two uploads and two
draw calls a frame.
Runs both under Xvfb with Mesa's software renderer and prints a table.

Usage: run_bench.py BUILD_DIR [SECONDS]"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 3
os.environ.setdefault("DEMOHOST_BIN", os.path.join(BUILD, "bin", "demohost"))
import harness  # noqa: E402  (reads DEMOHOST_BIN)

# The same picture as picture.h, frame by frame.
SCRIPT = """from openframeworks import *
import os
N = int(os.environ["BENCH_N"])
SECONDS = float(os.environ["BENCH_SECONDS"])

class myApp:
    def __init__(self):
        self.start = None

    def update(self):
        pass

    def drawbg(self):
        pass

    def drawfg(self):
        f = ofGetFrameNum()
        ofSetColor(40, 120, 220)
        for i in range(N):
            ofCircle((i * 53 + f * 2) % 1260 + 10, (i * 29) % 700 + 10, 10)
        ofSetColor(230, 60, 40)
        for i in range(N):
            x = (i * 53 + f * 2) % 1260 + 10
            y = (i * 29) % 700 + 10
            ofLine(x, y, x + 30, y + 20)
        # Frames are counted after a second of warm-up.
        now = ofGetElapsedTimef()
        if self.start is None and now >= 1:
            self.start = (f, now)
        elif self.start and now - self.start[1] >= SECONDS:
            print("script N %d fps %.1f" % (N, (f - self.start[0]) / (now - self.start[1])))
            ofExit(0)
"""


def fps(text):
    m = re.search(r"fps ([0-9.]+)", text)
    if not m:
        raise RuntimeError("no figure in: " + text)
    return float(m.group(1))


def main():
    server = harness.XServer()
    try:
        print("%6s %12s %12s %8s" % ("N", "floor fps", "script fps", "ratio"))
        for n in (10, 100, 1000, 5000):
            env = dict(os.environ, DISPLAY=server.name)
            floor = subprocess.run([os.path.join(BUILD, "bin", "bench_floor"), str(n), str(SECONDS)], env=env,
                                   capture_output=True, text=True, timeout=60 + SECONDS).stdout
            demo = harness.Demo(server, files={"demo.py": SCRIPT, "music.mp3": None},
                                env={"BENCH_N": str(n), "BENCH_SECONDS": str(SECONDS)})
            try:
                demo.wait(timeout=60 + SECONDS)
                script = demo.stdout()
            finally:
                demo.stop()
            f, s = fps(floor), fps(script)
            print("%6d %12.1f %12.1f %7.0f%%" % (n, f, s, 100 * s / f), flush=True)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
