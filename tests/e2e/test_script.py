"""The script as a user meets it: its output in the console, its frames in the window, reloading
an edited script with R or r, and every way out ending promptly while script threads run."""
import signal
import time
import unittest

import harness
from harness import setUpModule, tearDownModule  # noqa: F401 (one X server for the module)

def painting(colour, label):
    """A script that prints label when loaded, paints the background in colour and counts its frames."""
    return harness.counting(colour, prelude=f"print('loaded', {label!r})\n")


# A thread that only ends when told and one blocked where no exception reaches it.
THREADS = '''
import threading, time
def busy():
    try:
        while True: time.sleep(0.01)
    except SystemExit:
        print("busy thread stopped")
threading.Thread(target=busy).start()
threading.Thread(target=threading.Event().wait).start()
'''

RED, GREEN, BLUE = (200, 0, 0), (0, 200, 0), (0, 0, 200)

# The exit path's witnesses: the instance says when it is freed, and THREADS' busy thread when
# SystemExit stops it. From frame 30 on, {update} or {drawfg} may print "stuck" and never return.
ENDING = THREADS + '''
import time
import openframeworks as of
class myApp:
    frames = 0
    def update(self):
        myApp.frames += 1
        {update}
    def drawbg(self): of.ofBackground(200, 0, 0)
    def drawfg(self):
        {drawfg}
    def __del__(self): print("instance freed")
'''
LOOPS = "if myApp.frames >= 30:\n            print('stuck')\n            while True: {}"
EXIT_PATH = ["[notice ] instance freed", "[notice ] busy thread stopped"]


class ScriptTest(unittest.TestCase):
    def start(self, script):
        demo = harness.Demo(harness.server, files={"demo.py": script})
        self.addCleanup(demo.stop)
        demo.wait_for_window()
        return demo

    def test_prints_and_logs_reach_the_console(self):
        demo = self.start('''
import openframeworks as of
print("hello", "world")
of.ofLog(of.OF_LOG_WARNING, "careful")
of.ofLog(of.OF_LOG_ERROR, "broken")
class myApp:
    frames = 0
    def update(self):
        myApp.frames += 1
        if myApp.frames == 2:
            print("second", end=" ")
            print("frame")
    def drawbg(self): of.ofBackground(0, 0, 160)
    def drawfg(self):
        if myApp.frames == 3: 1 / 0
''')
        demo.wait_for_pixel(640, 360, (0, 0, 160))
        demo.wait_for_log(r"Error: ZeroDivisionError")
        self.assertEqual(demo.lines(), [
            "[notice ] hello world",
            "[warning] careful",
            "[notice ] second frame",
            "[notice ] WARNING! make_object_owned: creating ofxPythonObject with NULL",
            "[notice ] Python Error: ",
            '[notice ]   File "<string>", line 15, in drawfg',
            "[notice ] \tError: ZeroDivisionError('division by zero')",
        ])
        self.assertIn("[error  ] broken", demo.stderr().splitlines())

    def test_releasing_r_or_R_reloads_the_edited_script_and_other_keys_do_not(self):
        demo = self.start(painting(RED, 1))
        demo.wait_for_pixel(640, 360, RED)
        demo.write("demo.py", painting(GREEN, 2))
        demo.key("a", "q", "space")
        demo.wait_for_frames()
        self.assertEqual(demo.capture().pixel(640, 360), RED)
        self.assertNotIn("loaded 2", demo.stdout())

        demo.key("r")
        demo.wait_for_pixel(640, 360, GREEN)
        demo.write("demo.py", painting(BLUE, 3))
        demo.key_release_upper("r")
        demo.wait_for_pixel(640, 360, BLUE)
        self.assertEqual(demo.lines(), ["[notice ] loaded 1", "[notice ] loaded 2", "[notice ] loaded 3"])

    def test_holding_r_reloads_once_on_release(self):
        demo = self.start(painting(RED, 1))
        demo.wait_for_pixel(640, 360, RED)
        demo.write("demo.py", painting(GREEN, 2))
        demo.focus()
        demo.xdotool("keydown", "r")
        time.sleep(1.5)  # long enough for the window system to repeat the key
        demo.wait_for_frames()
        self.assertEqual(demo.capture().pixel(640, 360), RED)
        demo.xdotool("keyup", "r")
        demo.wait_for_pixel(640, 360, GREEN)
        demo.wait_for_frames()
        self.assertEqual(demo.lines(), ["[notice ] loaded 1", "[notice ] loaded 2"])

    def test_a_broken_reload_keeps_drawing_the_last_good_layers(self):
        demo = self.start(painting(RED, 1))
        demo.wait_for_pixel(640, 360, RED)
        demo.write("demo.py", "myApp = = 1\n")
        demo.key("r")
        demo.wait_for_log(r"KeyError\('myApp'\)")
        demo.wait_for_frames()  # drawn by the last good layers
        self.assertEqual(demo.capture().pixel(640, 360), RED)
        demo.write("demo.py", painting(GREEN, 2))
        demo.key("r")
        demo.wait_for_pixel(640, 360, GREEN)

    def test_escape_ends_with_status_0_while_script_threads_run(self):
        demo = self.start(THREADS + painting(RED, 1))
        demo.wait_for_pixel(640, 360, RED)
        demo.key("Escape")
        self.assertEqual(demo.wait(timeout=5), 0)
        self.assertIn("[notice ] busy thread stopped", demo.lines())

    def test_closing_the_window_ends_with_status_0_while_script_threads_run(self):
        demo = self.start(THREADS + painting(RED, 1))
        demo.wait_for_pixel(640, 360, RED)
        demo.close_window()
        self.assertEqual(demo.wait(timeout=5), 0)
        self.assertIn("[notice ] busy thread stopped", demo.lines())

    def test_a_window_destroyed_by_another_client_ends_through_the_exit_path_with_status_0(self):
        for unmapped in (False, True):  # a hidden window is not drawn: nothing fails on it
            with self.subTest(unmapped=unmapped):
                demo = self.start(ENDING.format(update="pass", drawfg="pass"))
                demo.wait_for_pixel(640, 360, RED)
                if unmapped:
                    demo.xdotool("windowunmap", "--sync", str(demo.window.id))
                demo.xdotool("windowclose", str(demo.window.id))
                self.assertEqual(demo.wait(timeout=10), 0)
                self.assertEqual(demo.lines(), EXIT_PATH)
                self.assertEqual(demo.stderr(), "")

    def test_SIGINT_SIGTERM_and_SIGHUP_end_through_the_exit_path_even_from_an_endless_script_loop(self):
        cases = [(signal.SIGINT, "update", LOOPS.format("pass"), "pass"),
                 (signal.SIGTERM, "nothing", "pass", "pass"),
                 (signal.SIGHUP, "drawfg", "pass", LOOPS.format("time.sleep(0.01)"))]
        for signo, stuck_in, update, drawfg in cases:
            with self.subTest(signal=signo.name, stuck_in=stuck_in):
                demo = self.start(ENDING.format(update=update, drawfg=drawfg))
                demo.wait_for_pixel(640, 360, RED)
                stuck = [] if stuck_in == "nothing" else ["[notice ] stuck"]
                if stuck:
                    demo.wait_for_log(r"^\[notice \] stuck$")
                demo.proc.send_signal(signo)
                self.assertEqual(demo.wait(timeout=10), 128 + signo)
                # no KeyboardInterrupt reported as a script error, no frame after the signal
                self.assertEqual(demo.lines(), stuck + EXIT_PATH)
                self.assertEqual(demo.stderr(), "")

    def test_a_second_signal_while_the_exit_path_waits_for_script_threads_ends_at_once(self):
        demo = self.start(ENDING.format(update="pass", drawfg="pass"))
        demo.wait_for_pixel(640, 360, RED)
        demo.proc.send_signal(signal.SIGTERM)
        # THREADS' blocked thread holds the exit path for a second once SystemExit has gone out
        demo.wait_for_log(r"busy thread stopped")
        demo.proc.send_signal(signal.SIGINT)
        self.assertEqual(demo.wait(timeout=10), 128 + signal.SIGINT)  # the first signal's would be 143

    def test_lines_printed_by_several_threads_at_once_are_logged_whole(self):
        demo = self.start('''
import threading, time
def say(n):
    for i in range(300):
        print("T%02d-%04d" % (n, i), end="")
        time.sleep(0)  # lets another thread write in between
        print("-END")
threads = [threading.Thread(target=say, args=(n,)) for n in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print("all said")
myApp = None
''')
        demo.wait_for_log(r"all said")
        lines = demo.lines()
        self.assertEqual(lines[-1], "[notice ] all said")
        for n in range(4):
            mine = [line for line in lines if line.startswith("[notice ] T%02d-" % n)]
            self.assertEqual(mine, ["[notice ] T%02d-%04d-END" % (n, i) for i in range(300)])
        self.assertEqual(len(lines), 4 * 300 + 1)

    def test_ofExit_from_update_a_drawer_or_a_script_thread_ends_with_its_status(self):
        in_callback = '''
class myApp:
    frames = 0
    def update(self): myApp.frames += 1
    def drawbg(self): of.ofBackground(0, 160, 0)
    def drawfg(self): pass
def ends(self):
    myApp.frames += 1
    if myApp.frames > 30: {call}
myApp.{caller} = ends
'''
        from_thread = '''
import threading
def later():
    time.sleep(0.5)
    of.ofExit(4)
threading.Thread(target=later).start()
myApp = None
'''
        cases = [("update", in_callback.format(caller="update", call="of.ofExit(3)"), 3),
                 ("drawfg", in_callback.format(caller="drawfg", call="of.ofExit()"), 0),
                 ("script thread", from_thread, 4)]
        for name, body, status in cases:
            with self.subTest(name):
                demo = self.start(THREADS + "import openframeworks as of\n" + body)
                self.assertEqual(demo.wait(timeout=10), status)

    def test_a_script_can_keep_escape_from_ending_the_program(self):
        demo = self.start(harness.counting(prelude="import openframeworks as of\nof.ofSetEscapeQuitsApp(False)\n"))
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        demo.key("Escape")
        demo.wait_for_frames()
        self.assertIsNone(demo.proc.poll())
        demo.close_window()
        self.assertEqual(demo.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
