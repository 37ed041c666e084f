#!/usr/bin/python3
"""Frames per second of a light scene (one rectangle, one circle) while the script's own threads
compute, and those threads' summed loop iterations per second, for 0, 1, 4 and 8 busy threads.
Runs the real program unpaced under Xvfb with Mesa's software renderer. Given a second build, it
runs the two in turn for every figure (A B A B ...) and prints both, the medians of the rounds;
share is the frame rate against the same build's rate with no busy thread.

Usage: busy_threads.py BUILD_DIR [OTHER_BUILD_DIR] [--seconds S] [--rounds R]"""
import argparse
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

THREAD_COUNTS = (0, 1, 4, 8)

# The threads start at load and never sleep; the frames and iterations are counted after a second
# of warm-up.
SCRIPT = """from openframeworks import *
import os, threading
THREADS = int(os.environ["BENCH_THREADS"])
SECONDS = float(os.environ["BENCH_SECONDS"])
counts = [0] * THREADS

def busy(slot):
    while True:
        counts[slot] += 1

for slot in range(THREADS):
    threading.Thread(target=busy, args=(slot,), daemon=True).start()

class myApp:
    start = None

    def update(self):
        now = ofGetElapsedTimef()
        if self.start is None:
            if now >= 1:
                self.start = (ofGetFrameNum(), sum(counts), now)
        elif now - self.start[2] >= SECONDS:
            span = now - self.start[2]
            print("fps %.1f loops %.0f" % ((ofGetFrameNum() - self.start[0]) / span,
                                           (sum(counts) - self.start[1]) / span))
            ofExit(0)

    def drawbg(self):
        ofSetColor(40, 120, 220)
        ofRect(100, 100, 300, 200)

    def drawfg(self):
        ofSetColor(230, 60, 40)
        ofCircle(800, 360, 120)
"""


def measure(server, build, threads, seconds):
    harness.BIN = os.path.join(build, "bin", "demohost")
    harness.BUILD_DATA = os.path.join(build, "bin", "data")
    demo = harness.Demo(server, files={"demo.py": SCRIPT, "music.mp3": None},
                        env={"BENCH_THREADS": str(threads), "BENCH_SECONDS": str(seconds)})
    try:
        status = demo.wait(timeout=60 + seconds)
        text = demo.stdout()
        failure = "status %s; log:\n%s%s" % (status, text, demo.stderr())
    finally:
        demo.stop()
    m = re.search(r"fps ([0-9.]+) loops ([0-9.]+)", text)
    if not m:
        raise RuntimeError("no figures: " + failure)
    return float(m.group(1)), float(m.group(2))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("builds", nargs="+", metavar="BUILD_DIR")
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    builds = [os.path.abspath(b) for b in args.builds]

    server = harness.XServer()
    try:
        # Every round measures every figure once, so a change in the machine's load spreads over all.
        figures = {(b, n): [] for b in builds for n in THREAD_COUNTS}
        for _ in range(args.rounds):
            for threads in THREAD_COUNTS:
                for b in builds:
                    figures[(b, threads)].append(measure(server, b, threads, args.seconds))
    finally:
        server.stop()

    header = "%8s" % "threads"
    for b in builds:
        header += " %16s %6s %10s" % (os.path.basename(b) + " fps", "share", "loops/s")
    print(header)
    for threads in THREAD_COUNTS:
        row = "%8d" % threads
        for b in builds:
            fps = statistics.median(f for f, _ in figures[(b, threads)])
            unloaded = statistics.median(f for f, _ in figures[(b, 0)])
            loops = statistics.median(n for _, n in figures[(b, threads)])
            row += " %16.1f %6.3f %10.3g" % (fps, fps / unloaded, loops)
        print(row)


if __name__ == "__main__":
    main()
