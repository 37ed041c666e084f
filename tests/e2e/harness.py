"""Runs the real demohost in a real X server and looks at it as a user would.

Each test module starts one Xvfb (XServer) and runs the program from a temporary
folder that holds a copy of the executable and a data/ folder of the test's own
(Demo). The log is the program's real stdout and stderr; pixels are read from
the window itself; keys go through xdotool; closing goes through the window
manager protocol.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, display as xdisplay, protocol

BIN = os.environ.get("DEMOHOST_BIN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "bin", "demohost")
BUILD_DATA = os.path.join(os.path.dirname(os.path.abspath(BIN)), "data")
WIDTH, HEIGHT = 1280, 720

# A module the test scripts import to count the frames they draw: it writes the count into the file
# "frames" in the working folder. Imported modules outlive reloads, so the count goes on across them.
FRAMES_MODULE = '''
import os
count = 0
def tick():
    global count
    count += 1
    with open("frames.tmp", "w") as f:
        f.write(str(count))
    os.replace("frames.tmp", "frames")
'''


def counting(colour=(200, 200, 200), prelude=""):
    """A script that runs prelude, then paints the background in colour and counts its frames."""
    return prelude + f'''
import framecount
import openframeworks as _of
class myApp:
    def update(self): pass
    def drawbg(self):
        _of.ofBackground(*{colour!r})
        framecount.tick()
    def drawfg(self): pass
'''


class XServer:
    """One Xvfb on a display number it picks itself."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.x = xdisplay.Display(self.name)

    def stop(self):
        self.x.close()
        self.proc.terminate()
        self.proc.wait(10)

    def windows(self):
        """Mapped top-level windows as (window, width, height, name)."""
        found = []
        for w in self.x.screen().root.query_tree().children:
            try:
                attrs = w.get_attributes()
                geometry = w.get_geometry()
                name = w.get_wm_name()
            except Exception:
                continue
            if attrs.map_state == X.IsViewable:
                found.append((w, geometry.width, geometry.height, name))
        return found


class Demo:
    """The program in a temporary folder of its own.

    files maps names in data/ to text or bytes; None removes a file that the
    build's data folder would otherwise bring (demo.py, music.mp3, ...); a
    callable makes the entry itself, given its path (os.mkfifo, say).
    The program gets no sound device (SOUNDLIB_OUTPUT=nosound) unless env says otherwise.
    """

    def __init__(self, server, files=None, args=(), env=None, cwd=None, copy_build_data=True):
        self.server = server
        self.dir = tempfile.mkdtemp(prefix="demohost-")
        self.data = os.path.join(self.dir, "data")
        if copy_build_data and os.path.isdir(BUILD_DATA):
            shutil.copytree(BUILD_DATA, self.data)
        else:
            os.makedirs(self.data)
        self.write("framecount.py", FRAMES_MODULE)
        for name, content in (files or {}).items():
            self.write(name, content)
        self.exe = os.path.join(self.dir, "demohost")
        shutil.copy2(BIN, self.exe)
        self.out_path = os.path.join(self.dir, "stdout.log")
        self.err_path = os.path.join(self.dir, "stderr.log")
        environment = dict(os.environ, DISPLAY=server.name, SOUNDLIB_OUTPUT="nosound")
        environment.update(env or {})
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([self.exe, *args], cwd=cwd or self.dir, env=environment,
                                         stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                         preexec_fn=default_end_signals)
        self.window = None

    def write(self, name, content):
        path = os.path.join(self.data, name)
        if content is None or callable(content):
            if os.path.exists(path):
                os.remove(path)
            if content is not None:
                content(path)
            return
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(path, mode) as f:
            f.write(content)
        # A fresh mtime each time, so a rewritten script is never mistaken for the old one.
        now = time.time()
        os.utime(path, (now, now))

    # --- the log ---
    def stdout(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.err_path, errors="replace") as f:
            return f.read()

    def lines(self):
        return self.stdout().splitlines()

    def wait_for_log(self, pattern, timeout=20, stream="stdout"):
        """Waits until the log matches pattern (a regex); returns the match."""
        read = self.stdout if stream == "stdout" else self.stderr
        deadline = time.time() + timeout
        while time.time() < deadline:
            m = re.search(pattern, read(), re.M)
            if m:
                return m
            if self.proc.poll() is not None:
                m = re.search(pattern, read(), re.M)
                if m:
                    return m
                raise AssertionError("program ended (%s) before %r appeared; log:\n%s%s"
                                     % (self.proc.returncode, pattern, self.stdout(), self.stderr()))
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %r; log:\n%s%s" % (pattern, self.stdout(), self.stderr()))

    # --- the frames a counting script drew ---
    def frames(self):
        try:
            with open(os.path.join(self.dir, "frames")) as f:
                return int(f.read() or 0)
        except FileNotFoundError:
            return 0

    def wait_for_frames(self, n=3, timeout=20):
        """Waits until the script has drawn n more frames: what was sent before has been dealt with."""
        target = self.frames() + n
        deadline = time.time() + timeout
        while self.frames() < target:
            if self.proc.poll() is not None:
                raise AssertionError("program ended (%s) after %d frames; log:\n%s%s"
                                     % (self.proc.returncode, self.frames(), self.stdout(), self.stderr()))
            if time.time() > deadline:
                raise AssertionError("the script drew %d frames, not %d" % (self.frames(), target))
            time.sleep(0.02)

    # --- the window ---
    def wait_for_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for w, width, height, name in self.server.windows():
                if (width, height) == (WIDTH, HEIGHT):
                    self.window = w
                    self.name = name
                    # Without a window manager the window sits a pixel off-screen, where
                    # its pixels cannot be read; put it fully on screen.
                    self.xdotool("windowmove", "--sync", str(w.id), "0", "0")
                    return w
            if self.proc.poll() is not None:
                raise AssertionError("program ended (%s) without a window; log:\n%s%s"
                                     % (self.proc.returncode, self.stdout(), self.stderr()))
            time.sleep(0.05)
        raise AssertionError("no 1280x720 window appeared")

    def capture(self):
        """The window's pixels now, as a Frame."""
        if self.window is None:
            self.wait_for_window()
        image = self.window.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF)
        return Frame(image.data)

    def wait_for_pixel(self, x, y, expected, tolerance=2, timeout=20):
        """Waits until pixel (x, y) is within tolerance of expected; returns the frame."""
        deadline = time.time() + timeout
        frame = None
        while time.time() < deadline:
            frame = self.capture()
            if close_to(frame.pixel(x, y), expected, tolerance):
                return frame
            time.sleep(0.05)
        raise AssertionError("pixel (%d, %d) is %s, not %s" % (x, y, frame.pixel(x, y) if frame else None,
                                                               expected))

    def focus(self):
        if self.window is None:
            self.wait_for_window()
        self.xdotool("windowfocus", "--sync", str(self.window.id))

    def key(self, *names):
        """Presses and releases each key in turn."""
        self.focus()
        self.xdotool("key", *names)

    def key_release_upper(self, letter):
        """Delivers an upper-case release: the modifier is held around the key."""
        self.focus()
        self.xdotool("keydown", "Shift_L")
        self.xdotool("key", letter)
        self.xdotool("keyup", "Shift_L")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=dict(os.environ, DISPLAY=self.server.name),
                       timeout=10, stdout=subprocess.DEVNULL)

    def close_window(self):
        """Asks the window to close the way a window manager does."""
        if self.window is None:
            self.wait_for_window()
        x = self.server.x
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        x.flush()

    # --- the end ---
    def wait(self, timeout=20):
        """The exit status; fails if the program is still running after timeout."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("program still running after %ss; log:\n%s%s"
                                 % (timeout, self.stdout(), self.stderr()))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def default_end_signals():
    """The program keeps a signal ignored that it was started with ignored, as a runner started in
    the background has SIGINT; the tests start it as a terminal would."""
    for signo in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signo, signal.SIG_DFL)


class Frame:
    def __init__(self, data):
        self.data = data

    def pixel(self, x, y):
        i = (y * WIDTH + x) * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)

    def count(self, predicate, box=(0, 0, WIDTH, HEIGHT), step=1):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if predicate(self.pixel(x, y)))


def close_to(actual, expected, tolerance=2):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


GREY_200 = (200, 200, 200)

# One X server per test module: modules import these two, then use harness.server.
server = None


def setUpModule():
    global server
    server = XServer()


def tearDownModule():
    server.stop()
