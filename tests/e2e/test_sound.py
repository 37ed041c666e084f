"""The soundtrack as a listener meets it: the real program plays data/music.mp3 into a
private PulseAudio null sink whose monitor is recorded and analysed.

The tune is a fixture made here: tones of known frequencies and lengths, so the
recording tells what was heard, in which order, how loud, on which side, and when it stopped.
On a loaded machine the short server queue may run dry and split a tone: pieces of one tone
with short gaps between them count as one tone, and lengths are not compared.
"""
import os
import re
import shutil
import tempfile
import time
import unittest

import harness
import pulse

sound = None
fixtures = None

# A script that prints "loaded N" at its N-th load and counts the frames it draws.
QUIET = {"demo.py": harness.counting(prelude="import framecount\nframecount.loads = getattr(framecount, 'loads', 0) + 1\n"
                                             "print('loaded', framecount.loads)\n")}
# A, B, C then a long D: the order shows the start; D is long enough to reload and to exit in.
TUNE = [(440, 1.0), (660, 1.0), (880, 1.0), (550, 5.0)]
FULL_RMS = 0.5 / 2 ** 0.5  # a 0.5 sine at volume 1
MAX_GAP = 0.5  # seconds of silence inside one tone that an underrun may leave
# A line of the toolkit's log.
LOG_LINE = re.compile(r"^\[(verbose|notice |warning|error  |fatal  )\] ")
ERROR_LINE = re.compile(r'^\[error  \] ofFmodSoundPlayer: loadSound\(\): could not load "(.*)"$')
NO_OUTPUT = "[warning] ofFmodSoundPlayer: no audio output could be opened (tried PulseAudio, ALSA): playing silently"


def setUpModule():
    global sound, fixtures
    harness.setUpModule()
    sound = pulse.PulseServer()
    fixtures = tempfile.mkdtemp(prefix="sound-fixtures-")
    pulse.make_tune(os.path.join(fixtures, "tune.mp3"), TUNE)


def tearDownModule():
    sound.stop()
    harness.tearDownModule()
    shutil.rmtree(fixtures, ignore_errors=True)


def sounding(freq, seconds):
    """True of a recording whose last piece is the tone freq, heard for at least seconds."""
    def holds(segs):
        return bool(segs) and segs[-1]["freq"] is not None and \
            abs(segs[-1]["freq"] - freq) <= 0.05 * freq and segs[-1]["duration"] >= seconds
    return holds


def recorded(segs):
    """Seconds recorded."""
    return segs[-1]["start"] + segs[-1]["duration"] if segs else 0.0


def tune_bytes():
    with open(os.path.join(fixtures, "tune.mp3"), "rb") as f:
        return f.read()


class SoundTest(unittest.TestCase):
    def start(self, files, env=None):
        env = dict(env if env is not None else sound.client_env(), SOUNDLIB_OUTPUT="auto")
        demo = harness.Demo(harness.server, files=dict(QUIET, **files), env=env)
        self.addCleanup(demo.stop)
        return demo

    def record(self):
        path = os.path.join(fixtures, "rec-%s.wav" % self.id().rsplit(".", 1)[-1])
        return sound.record(path)

    def heard(self, recorder):
        """The segments, and the tones heard: pieces of one frequency less than MAX_GAP apart are
        one tone, told by its longest piece."""
        rate, left, right = recorder.stop()
        segs = pulse.segments(rate, left, right)
        runs = []
        for piece in pulse.tones(segs):
            last = runs[-1][-1] if runs else None
            if last is not None and abs(piece["freq"] - last["freq"]) <= 0.05 * last["freq"] and \
                    piece["start"] - (last["start"] + last["duration"]) <= MAX_GAP:
                runs[-1].append(piece)
            else:
                runs.append([piece])
        return segs, [max(run, key=lambda p: p["duration"]) for run in runs]

    def describe(self, segs):
        return "\n".join("%6.2fs %5.2fs %s L%.3f R%.3f" % (s["start"], s["duration"],
                                                        "%.0f Hz" % s["freq"] if s["freq"] else "silence",
                                                        s["rms_left"], s["rms_right"]) for s in segs)

    def assertTone(self, tone, freq, segs):
        where = self.describe(segs)
        self.assertAlmostEqual(tone["freq"], freq, delta=freq * 0.05, msg=where)
        self.assertAlmostEqual(tone["rms_left"], FULL_RMS, delta=FULL_RMS * 0.1, msg=where)
        self.assertAlmostEqual(tone["rms_right"], FULL_RMS, delta=FULL_RMS * 0.1, msg=where)
        self.assertAlmostEqual(tone["rms_left"], tone["rms_right"], delta=FULL_RMS * 0.03, msg=where)

    def test_tune_is_heard_once_from_its_beginning_at_full_volume_centred_and_a_reload_keeps_it(self):
        recorder = self.record()
        demo = self.start({"music.mp3": tune_bytes()})
        demo.wait_for_window()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        recorder.wait_for(sounding(550, 0.3))  # into the long last tone
        demo.key("r")    # reload: press and release of r
        demo.wait_for_log(r"^\[notice \] loaded 2$")
        demo.key_release_upper("r")  # and an upper-case release
        demo.wait_for_log(r"^\[notice \] loaded 3$")
        # past the end of the tune, into the silence after it: a restart would never give it
        recorder.wait_for(lambda segs: len(segs) > 1 and sounding(550, 0.3)(segs[:-1]) and
                          segs[-1]["freq"] is None and segs[-1]["duration"] >= 1.0)
        self.assertIsNone(demo.proc.poll(), "the program ended during the tune")
        segs, heard = self.heard(recorder)
        where = self.describe(segs)
        self.assertEqual(len(heard), 4, where)
        for tone, (freq, _) in zip(heard, TUNE):
            self.assertTone(tone, freq, segs)
        # (the null sink's monitor records nothing before the first sound, so the recording starts
        # with the tune); silence, not a restart, follows the last one
        self.assertIsNone(segs[-1]["freq"], where)
        self.assertGreater(segs[-1]["duration"], 0.5, where)
        demo.key("Escape")
        self.assertEqual(demo.wait(timeout=10), 0)
        self.assertEqual([l for l in demo.stderr().splitlines() if LOG_LINE.match(l)], [])

    def test_the_music_stops_at_exit(self):
        recorder = self.record()
        demo = self.start({"music.mp3": tune_bytes()})
        demo.wait_for_window()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        # Half a second into the 5 s last tone, so the exit comes long before the tune's end.
        recorder.wait_for(sounding(550, 0.5))
        demo.close_window()
        self.assertEqual(demo.wait(timeout=10), 0)
        exit_at = recorded(recorder.wait_for(lambda segs: True))
        recorder.wait_for(lambda segs: recorded(segs) >= exit_at + 2.0)
        segs, heard = self.heard(recorder)
        where = self.describe(segs)
        self.assertEqual(len(heard), 4, where)
        for tone, (freq, _) in zip(heard, TUNE):
            self.assertTone(tone, freq, segs)
        # the recorder ran 2 s past the exit, which came 4 s before the tune's end
        self.assertIsNone(segs[-1]["freq"], "the last tone played on after exit:\n" + where)
        self.assertGreater(segs[-1]["duration"], 1.5, "the last tone played on after exit:\n" + where)

    def check_failed_load(self, demo):
        demo.wait_for_window()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        demo.wait_for_frames(30)
        self.assertIsNone(demo.proc.poll())
        # the one error line and nothing else: no decoder's notes of its own
        errors = demo.stderr().splitlines()
        self.assertEqual(len(errors), 1, demo.stderr())
        m = ERROR_LINE.match(errors[0])
        self.assertIsNotNone(m, errors[0])
        self.assertEqual(m.group(1), os.path.join(os.path.realpath(demo.data), "music.mp3"))
        self.assertEqual(demo.stdout().count("could not load"), 0)  # errors go to stderr only
        demo.key("r")  # a reload makes no second attempt
        demo.wait_for_log(r"^\[notice \] loaded 2$")
        demo.wait_for_frames()
        self.assertEqual(demo.stderr().count("could not load"), 1)
        demo.key("Escape")
        self.assertEqual(demo.wait(timeout=10), 0)

    def test_missing_music_gives_one_error_line_and_frames_run(self):
        self.check_failed_load(self.start({"music.mp3": None}))

    def test_undecodable_music_gives_one_error_line_and_frames_run(self):
        bad_tag = b"ID3 this is not audio\n" * 200
        bad_frames = b"\xff\xfb\x90\x00" + bytes(range(256)) * 50  # a frame header, then no audio
        for name, content in [("bad tag", bad_tag), ("bad frames", bad_frames)]:
            with self.subTest(name):
                self.check_failed_load(self.start({"music.mp3": content}))

    def test_music_that_is_not_a_regular_file_gives_one_error_line_and_frames_run(self):
        # a FIFO would block the opening for ever, a device would never end
        for name, make in [("FIFO", os.mkfifo), ("directory", os.mkdir),
                           ("device", lambda path: os.symlink("/dev/zero", path))]:
            with self.subTest(name):
                self.check_failed_load(self.start({"music.mp3": make}))

    def test_without_any_audio_output_the_program_says_so_once_draws_and_exits_0(self):
        alsa_conf = os.path.join(fixtures, "empty-asound.conf")
        with open(alsa_conf, "w") as f:
            f.write("# no devices\n")
        env = {"PULSE_SERVER": "unix:/nonexistent/pulse/native", "ALSA_CONFIG_PATH": alsa_conf,
               "PULSE_RUNTIME_PATH": os.path.join(fixtures, "no-pulse"), "HOME": fixtures}
        started = time.time()
        demo = self.start({"music.mp3": tune_bytes()}, env=env)
        demo.wait_for_window()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        self.assertLess(time.time() - started, 15)
        demo.wait_for_log(r"^\[warning\] ofFmodSoundPlayer: ")
        self.assertIsNone(demo.proc.poll())
        demo.key("Escape")
        self.assertEqual(demo.wait(timeout=10), 0)
        self.assertEqual(demo.lines(), ["[notice ] loaded 1", NO_OUTPUT])
        self.assertEqual(demo.stderr(), "")


if __name__ == "__main__":
    unittest.main()
