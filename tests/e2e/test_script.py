"""The script as a user meets it: its output in the console, its frames in the window, reloading
an edited script with R or r, and every way out ending promptly while script threads run."""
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
