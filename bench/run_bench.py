#!/usr/bin/python3
"""Frames per second and CPU time per frame of a script drawing N filled circles (radius 10) and N
lines, one call per shape, next to the floor program, which draws the same picture with GL code of its
own: two uploads and two draw calls a frame. CPU time is the whole process's, every thread (getrusage),
the GL driver's rendering threads included. Both run under Xvfb with Mesa's software renderer, in turn,
on two cores (as `taskset -c 0,1` would pin them) and on all cores; each figure is the median of the
repeats.

Usage: run_bench.py BUILD_DIR [SECONDS] [REPEATS]"""
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 3
REPEATS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
SIZES = (10, 100, 1000, 5000)
os.environ.setdefault("DEMOHOST_BIN", os.path.join(BUILD, "bin", "demohost"))
import harness  # noqa: E402  (reads DEMOHOST_BIN)

# The same picture as picture.h, frame by frame.
SCRIPT = """from openframeworks import *
import os
import resource
N = int(os.environ["BENCH_N"])
SECONDS = float(os.environ["BENCH_SECONDS"])

def cpu():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime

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
            self.start = (f, now, cpu())
        elif self.start and now - self.start[1] >= SECONDS:
            frames = f - self.start[0]
            print("script N %d fps %.1f cpu_ms %.2f" % (N, frames / (now - self.start[1]),
                                                       (cpu() - self.start[2]) * 1e3 / frames))
            ofExit(0)
"""


def figures(text):
    """(frames per second, CPU milliseconds per frame) from a program's last line."""
    m = re.search(r"fps ([0-9.]+) cpu_ms ([0-9.]+)", text)
    if not m:
        raise RuntimeError("no figures in: " + text)
    return float(m.group(1)), float(m.group(2))


def run_floor(server, n, build=BUILD):
    out = subprocess.run([os.path.join(build, "bin", "bench_floor"), str(n), str(SECONDS)],
                         env=dict(os.environ, DISPLAY=server.name), capture_output=True, text=True,
                         timeout=60 + SECONDS).stdout
    return figures(out)


def run_host(server, n):
    demo = harness.Demo(server, files={"demo.py": SCRIPT, "music.mp3": None},
                        env={"BENCH_N": str(n), "BENCH_SECONDS": str(SECONDS)})
    try:
        demo.wait(timeout=60 + SECONDS)
        return figures(demo.stdout())
    finally:
        demo.stop()


def median_pair(runs):
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def table(title, cpus, programs):
    """programs: (name, run(server, n)) pairs, run in turn for each repeat; the first is the reference."""
    # Children inherit the affinity: the X server and both programs share these cores.
    os.sched_setaffinity(0, cpus)
    server = harness.XServer()
    try:
        print("\n%s (cpus %s)" % (title, ",".join(map(str, sorted(cpus)))))
        head = "%6s" % "N"
        for name, _ in programs:
            head += " %10s %10s" % (name + " fps", name + " ms")
        for name, _ in programs[1:]:
            head += " %9s %9s" % (name + "/fps", name + "/ms")
        print(head, flush=True)
        for n in SIZES:
            runs = {name: [] for name, _ in programs}
            for _ in range(REPEATS):
                for name, run in programs:
                    runs[name].append(run(server, n))
            medians = [median_pair(runs[name]) for name, _ in programs]
            row = "%6d" % n
            for fps, ms in medians:
                row += " %10.1f %10.2f" % (fps, ms)
            for fps, ms in medians[1:]:
                row += " %9.2f %9.2f" % (fps / medians[0][0], ms / medians[0][1])
            print(row, flush=True)
    finally:
        server.stop()


def main():
    everything = os.sched_getaffinity(0)
    programs = [("floor", run_floor), ("host", run_host)]
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    table("2 cores", {0, 1} & everything or set(sorted(everything)[:2]), programs)
    table("all cores", everything, programs)
    os.sched_setaffinity(0, everything)
    print("\nload average after: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
