"""Drawing belongs to the main thread: a script's own thread that draws gets a RuntimeError naming
each call, while the window goes on drawing and everything else the thread does still works."""
import unittest

import harness
from harness import setUpModule, tearDownModule  # noqa: F401 (one X server for the module)

SCRIPT = '''
import threading
from openframeworks import *

CALLS = {
    "ofCircle": lambda: ofCircle(100, 100, 10),
    "ofRect": lambda: ofRect(0, 0, 10, 10),
    "ofDrawBitmapString": lambda: ofDrawBitmapString("x", 10, 10),
    "ofSetColor": lambda: ofSetColor(255, 0, 0),
    "ofBackground": lambda: ofBackground(0),
    "ofPushMatrix": lambda: ofPushMatrix(),
    "ofTranslate": lambda: ofTranslate(1, 2),
    "ofEnableAlphaBlending": lambda: ofEnableAlphaBlending(),
    "ofVertex": lambda: ofVertex(1, 2),
    "ofMesh.draw": lambda: ofMesh().draw(),
}
state = {"done": None}

def worker():
    raised = set()
    count = 0
    for _ in range(300):
        for call in CALLS.values():
            try:
                call()
            except RuntimeError as e:
                raised.add(str(e))
                count += 1
    mesh = ofMesh()
    mesh.addVertex(ofVec3f(3, 4, 0).normalize())
    ofLog(OF_LOG_NOTICE, "thread logs")
    ofSendMessage("from the thread")
    print("thread built", mesh.getNumVertices(), "vertex, of length", ofVec3f(3, 4, 0).normalize().length())
    print("thread raised", count)
    for message in sorted(raised):
        print(message)
    state["done"] = ofGetFrameNum()

threading.Thread(target=worker).start()

class myApp:
    def update(self):
        done = state["done"]
        if done is not None and ofGetFrameNum() == done + 30:
            print("still drawing")
    def drawbg(self):
        ofBackground(0, 0, 160)
    def drawfg(self):
        ofSetColor(255, 255, 0)
        ofCircle(640, 360, 50)
'''


class DrawingThreadTest(unittest.TestCase):
    def test_a_thread_that_draws_gets_runtime_errors_and_the_window_goes_on(self):
        demo = harness.Demo(harness.server, files={"demo.py": SCRIPT, "music.mp3": None})
        self.addCleanup(demo.stop)
        demo.wait_for_window()
        demo.wait_for_log(r"^\[notice \] still drawing$", timeout=60)
        demo.wait_for_pixel(640, 360, (255, 255, 0))
        demo.wait_for_pixel(100, 600, (0, 0, 160))
        names = sorted(["ofCircle", "ofRect", "ofDrawBitmapString", "ofSetColor", "ofBackground", "ofPushMatrix",
                        "ofTranslate", "ofEnableAlphaBlending", "ofVertex", "ofMesh.draw"])
        self.assertEqual(demo.lines(), [
            "[notice ] thread logs",
            "[notice ] thread built 1 vertex, of length 1.0",
            "[notice ] thread raised 3000",
            *["[notice ] %s: drawing happens on the main thread" % name for name in names],
            "[notice ] still drawing",
        ])
        demo.key("Escape")
        self.assertEqual(demo.wait(), 0)


if __name__ == "__main__":
    unittest.main()
