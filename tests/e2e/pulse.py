"""A private PulseAudio server with a null sink, a recorder of its monitor, and the
numpy-free analysis of what was recorded.

Each PulseServer has its own runtime, state and home folders, so tests never meet a
server of the desktop or of another test. Clients reach it through client_env().
"""
import array
import math
import os
import shutil
import signal
import subprocess
import tempfile
import time
import wave


class PulseServer:
    def __init__(self, sink="demohost_test"):
        self.sink = sink
        self.dir = tempfile.mkdtemp(prefix="pulse-")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ)
        for name in ("PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE"):
            self.env.pop(name, None)
        self.env.update(self.private_env())
        subprocess.run(
            ["pulseaudio", "-D", "--exit-idle-time=-1", "-n", "--daemonize=yes", "--use-pid-file=yes",
             "--load=module-null-sink sink_name=%s rate=44100 channels=2" % sink,
             "--load=module-native-protocol-unix"],
            env=self.env, check=True, timeout=20, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            if subprocess.run(["pactl", "info"], env=self.client_env_full(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("pulseaudio did not come up")
        subprocess.run(["pactl", "set-default-sink", sink], env=self.client_env_full(), check=True, timeout=10)

    def private_env(self):
        return {"PULSE_RUNTIME_PATH": self.runtime, "XDG_RUNTIME_DIR": self.runtime,
                "PULSE_STATE_PATH": os.path.join(self.dir, "state"), "HOME": self.dir,
                "XDG_CONFIG_HOME": os.path.join(self.dir, "config")}

    def client_env(self):
        """What a client of this server needs on top of the usual environment."""
        env = self.private_env()
        env["PULSE_SERVER"] = "unix:" + os.path.join(self.runtime, "native")
        return env

    def client_env_full(self):
        return dict(self.env, **self.client_env())

    def record(self, path):
        return Recorder(self, path)

    def stop(self):
        subprocess.run(["pulseaudio", "--kill"], env=self.env, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pid_file = os.path.join(self.runtime, "pid")
        deadline = time.time() + 5
        while os.path.exists(pid_file) and time.time() < deadline:
            time.sleep(0.05)
        shutil.rmtree(self.dir, ignore_errors=True)


class Recorder:
    """parecord of the sink's monitor into a WAV file (44.1 kHz, stereo, 16 bit)."""

    def __init__(self, server, path):
        self.path = path
        self.proc = subprocess.Popen(
            ["parecord", "-d", server.sink + ".monitor", "--file-format=wav", "--rate=44100", "--channels=2",
             "--format=s16le", "--latency-msec=20", path],
            env=server.client_env_full(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # parecord is connected once the file has its header
        deadline = time.time() + 5
        while time.time() < deadline and not (os.path.exists(path) and os.path.getsize(path) >= 44):
            time.sleep(0.02)
        time.sleep(0.2)

    def so_far(self):
        """(rate, left, right) of what has been recorded up to now, while the recorder goes on."""
        with open(self.path, "rb") as f:
            raw = f.read()
        # The header's sizes are final only once the recorder stops: walk the chunks to the data.
        at = 12
        while at + 8 <= len(raw) and raw[at:at + 4] != b"data":
            at += 8 + int.from_bytes(raw[at + 4:at + 8], "little")
        return samples_of(raw[at + 8:], 44100, 2)

    def wait_for(self, predicate, timeout=30):
        """Polls the recording until predicate(segments of it) holds; returns those segments."""
        deadline = time.time() + timeout
        while True:
            segs = segments(*self.so_far())
            if predicate(segs):
                return segs
            if time.time() > deadline:
                raise AssertionError("the recording never showed what was awaited:\n%r" % segs)
            time.sleep(0.3)

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return read_wav(self.path)


def read_wav(path):
    """(rate, left, right) as lists of floats in -1..1."""
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError("expected 16-bit samples")
    return samples_of(raw, rate, channels)


def samples_of(raw, rate, channels):
    """(rate, left, right) of interleaved 16-bit samples."""
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // (2 * channels) * 2 * channels])
    left = [s / 32768.0 for s in samples[0::channels]]
    right = [s / 32768.0 for s in samples[1::channels]] if channels > 1 else left
    return rate, left, right


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def windows(rate, left, right, window_s=0.05, silence=0.01):
    """Per window: (start_s, rms_left, rms_right, frequency_hz or None when silent)."""
    n = int(rate * window_s)
    out = []
    for start in range(0, len(left) - n + 1, n):
        l, r = left[start:start + n], right[start:start + n]
        rl, rr = rms(l), rms(r)
        freq = None
        if max(rl, rr) >= silence:
            mono = [a + b for a, b in zip(l, r)]
            crossings = sum(1 for a, b in zip(mono, mono[1:]) if (a < 0) != (b < 0))
            freq = crossings / 2.0 / window_s
        out.append((start / rate, rl, rr, freq))
    return out


def segments(rate, left, right, window_s=0.05, silence=0.01, tolerance=0.06):
    """Runs of windows of one tone: dicts start, duration, freq, rms_left, rms_right.

    Silence is a segment with freq None. Windows that straddle two tones (a frequency
    unlike both neighbours) are absorbed so that each tone gives one segment.
    """
    segs = []
    for start, rl, rr, freq in windows(rate, left, right, window_s, silence):
        last = segs[-1] if segs else None
        same = last is not None and (
            (freq is None and last["freq"] is None) or
            (freq is not None and last["freq"] is not None and abs(freq - last["freq"]) <= tolerance * last["freq"]))
        if same:
            k = last["n"]
            if freq is not None:
                last["freq"] = (last["freq"] * k + freq) / (k + 1)
            last["sl"] += rl * rl
            last["sr"] += rr * rr
            last["n"] = k + 1
        else:
            segs.append({"start": start, "freq": freq, "n": 1, "sl": rl * rl, "sr": rr * rr})
    # drop one-window transitions, then merge neighbours of one kind again
    segs = [s for s in segs if s["n"] > 1 or s["freq"] is None]
    merged = []
    for s in segs:
        last = merged[-1] if merged else None
        if last is not None and ((s["freq"] is None and last["freq"] is None) or (
                s["freq"] is not None and last["freq"] is not None and
                abs(s["freq"] - last["freq"]) <= tolerance * last["freq"])):
            if s["freq"] is not None:
                last["freq"] = (last["freq"] * last["n"] + s["freq"] * s["n"]) / (last["n"] + s["n"])
            last["n"] += s["n"]
            last["sl"] += s["sl"]
            last["sr"] += s["sr"]
        else:
            merged.append(dict(s))
    for s in merged:
        s["duration"] = s["n"] * window_s
        s["rms_left"] = math.sqrt(s["sl"] / s["n"])
        s["rms_right"] = math.sqrt(s["sr"] / s["n"])
    return merged


def tones(segs, min_duration=0.2):
    """The non-silent segments long enough to count as heard tones."""
    return [s for s in segs if s["freq"] is not None and s["duration"] >= min_duration]


def make_tune(path, parts, amplitude=0.5):
    """An MP3 of consecutive sine tones, parts = [(frequency_hz, seconds), ...], stereo, centred."""
    work = tempfile.mkdtemp(prefix="tune-")
    try:
        pieces = []
        for i, (freq, secs) in enumerate(parts):
            piece = os.path.join(work, "p%d.wav" % i)
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", piece, "synth", str(secs), "sine",
                            str(freq), "vol", str(amplitude)], check=True, timeout=30)
            pieces.append(piece)
        joined = os.path.join(work, "tune.wav")
        subprocess.run(["sox", *pieces, joined], check=True, timeout=30)
        subprocess.run(["lame", "--quiet", "-b", "192", joined, path], check=True, timeout=60)
    finally:
        shutil.rmtree(work, ignore_errors=True)
