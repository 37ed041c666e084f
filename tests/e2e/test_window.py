"""The window as a user meets it: size, title, first frame, and the two ways out."""
import unittest

import harness
from harness import setUpModule, tearDownModule  # noqa: F401 (one X server for the module)



# A script that logs nothing and counts the frames it draws.
QUIET = {"demo.py": harness.counting()}


class WindowTest(unittest.TestCase):
    def start(self, **kwargs):
        demo = harness.Demo(harness.server, files=QUIET, **kwargs)
        self.addCleanup(demo.stop)
        demo.wait_for_window()
        return demo

    def test_untitled_1280x720_window_shows_grey_200(self):
        demo = self.start()
        self.assertEqual(demo.name, "")
        frame = demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        for x, y in [(0, 0), (1279, 0), (0, 719), (1279, 719), (300, 500)]:
            self.assertEqual(frame.pixel(x, y), harness.GREY_200, (x, y))

    def test_command_line_changes_nothing(self):
        demo = self.start(args=["-geometry", "320x200+5+5", "-iconic", "-gldebug", "--fullscreen", "x.py"])
        self.assertEqual(demo.name, "")
        demo.wait_for_pixel(10, 10, harness.GREY_200, tolerance=0)
        self.assertEqual([(w, h) for _, w, h, _ in harness.server.windows()], [(1280, 720)])

    def test_escape_ends_promptly_with_status_0_and_logs_nothing(self):
        demo = self.start()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        demo.wait_for_frames(100)
        demo.key("Escape")
        self.assertEqual(demo.wait(timeout=5), 0)
        self.assertEqual(demo.stdout(), "")
        self.assertEqual(demo.stderr(), "")

    def test_closing_the_window_ends_with_status_0(self):
        demo = self.start()
        demo.wait_for_pixel(640, 360, harness.GREY_200, tolerance=0)
        demo.close_window()
        self.assertEqual(demo.wait(timeout=5), 0)

    def test_other_keys_do_not_end_the_program(self):
        demo = self.start()
        demo.key("a", "q", "space", "F1", "Up")
        demo.wait_for_frames()
        self.assertIsNone(demo.proc.poll())


if __name__ == "__main__":
    unittest.main()
