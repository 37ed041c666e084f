"""What scripts draw, read back from the real window: each script paints a known picture, and chosen
pixels of it are checked (colours within a small tolerance; positions at shape interiors, or within a
pixel of an outline)."""
import time
import unittest

import harness
from harness import setUpModule, tearDownModule  # noqa: F401 (one X server for the module)



def script(bg="", fg="", update="", init=""):
    indent = lambda body: "\n".join("        " + line for line in body.strip().splitlines()) or "        pass"
    return ("from openframeworks import *\n\nclass myApp:\n"
            "    def __init__(self):\n        self.frames = 0\n%s\n"
            "    def update(self):\n        self.frames += 1\n%s\n"
            "    def drawbg(self):\n%s\n"
            "    def drawfg(self):\n%s\n") % (indent(init), indent(update), indent(bg), indent(fg))


BLACK, RED, GREEN, BLUE, YELLOW, WHITE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255,) * 3

# name: (script, [(x, y, colour)], [(x, y, colour) that must be within a pixel of (x, y)])
CASES = {
    "filled_and_outlined_shapes": (script(bg="""
ofBackground(0)
ofSetColor(255, 0, 0)
ofCircle(100, 100, 40)
ofSetCircleResolution(6)
ofCircle(400, 100, 50)
ofSetCircleResolution(20)
ofNoFill()
ofSetColor(0, 255, 0)
ofRect(200.5, 60.5, 80, 80)
ofCircle(ofPoint(600, 100), 40)
ofFill()
ofSetColor(ofColor.blue)
ofTriangle(700, 60, 780, 60, 740, 140)
ofEllipse(900, 100, 160, 40)
ofBeginShape()
for x, y in [(1000, 60), (1100, 60), (1040, 100), (1100, 140), (1000, 140)]:
    ofVertex(x, y)
ofEndShape(True)
"""), [(100, 100, RED), (100, 135, RED), (100, 145, BLACK),
       (400, 60, RED), (400, 52, BLACK), (445, 100, RED),  # a hexagon, not a circle: flat top, corner at 0 degrees
       (240, 100, BLACK), (600, 100, BLACK),
       (740, 80, BLUE), (710, 130, BLACK), (970, 100, BLUE), (900, 115, BLUE), (900, 125, BLACK),
       (1010, 100, BLUE), (1080, 100, BLACK)],
     [(200, 100, GREEN), (280, 100, GREEN), (640, 100, GREEN)]),

    "alpha_over_another_colour": (script(bg="""
ofBackground(0, 0, 255)
ofSetColor(255, 0, 0, 128)
ofRect(100, 100, 200, 200)
ofSetColor(ofColor.green, 64)
ofCircle(500, 200, 80)
ofDisableAlphaBlending()
ofSetColor(255, 0, 0, 128)
ofRect(700, 100, 100, 100)
ofEnableBlendMode(OF_BLENDMODE_ADD)
ofSetColor(0, 255, 0)
ofRect(900, 100, 100, 100)
ofEnableAlphaBlending()
"""), [(200, 200, (128, 0, 127)), (500, 200, (0, 64, 191)), (750, 150, RED), (950, 150, (0, 255, 255))], []),

    "transforms": (script(fg="""
ofBackground(0)
ofSetColor(255, 255, 0)
ofPushMatrix()
ofTranslate(300, 300)
ofRotate(45)
ofRect(-50, -50, 100, 100)
ofPopMatrix()
ofPushMatrix()
ofTranslate(ofPoint(500, 300))
ofScale(3, 3)
ofRect(0, 0, 10, 10)
ofPopMatrix()
ofPushMatrix()
ofTranslate(800, 300)
ofRotateZ(90)
ofRect(0, 0, 100, 20)
ofPopMatrix()
ofRect(1000, 300, 10, 10)
"""), [(300, 240, YELLOW), (255, 255, BLACK), (300, 300, YELLOW),
       (525, 325, YELLOW), (535, 335, BLACK),
       (790, 350, YELLOW), (850, 310, BLACK),  # +90 degrees turns x onto y (clockwise on screen)
       (1005, 305, YELLOW)], []),

    "mesh": (script(init="""
self.mesh = ofMesh()
self.mesh.addVertices([ofVec3f(100, 100), ofVec3f(300, 100), ofVec3f(300, 300), ofVec3f(100, 300)])
self.mesh.addColors([ofColor.red, ofColor.red, ofColor.blue, ofColor.blue])
self.mesh.addIndices([0, 1, 2, 0, 2, 3])
self.lines = ofMesh(OF_PRIMITIVE_LINE_LOOP)
for x, y in [(500.5, 100.5), (700.5, 100.5), (700.5, 300.5)]:
    self.lines.addVertex(ofVec3f(x, y))
""", bg="""
ofBackground(0)
self.mesh.draw()
ofSetColor(0, 255, 0)
self.lines.draw()
"""), [(200, 105, (250, 0, 5)), (200, 295, (5, 0, 250)), (200, 200, (128, 0, 127)), (650, 150, BLACK)],
     [(600, 100, GREEN), (700, 200, GREEN), (600, 200, GREEN)]),

    # Odd sides: the polygon's first corner points right, the opposite side is a vertical edge.
    "circle_resolutions": (script(bg="""
ofBackground(0)
ofSetColor(255, 0, 0)
for sides, x in [(3, 200), (5, 400), (7, 600)]:
    ofSetCircleResolution(sides)
    ofCircle(x, 300, 50)
ofSetCircleResolution(20)
"""), [(245, 300, RED), (177, 300, RED), (173, 300, BLACK), (200, 273, RED), (200, 270, BLACK),
       (447, 300, RED), (447, 306, BLACK), (361, 300, RED), (358, 300, BLACK),
       (556, 300, RED), (554, 300, BLACK), (648, 300, RED)], []),

    "layers_keep_their_order_and_the_state_carries_over": (script(bg="""
ofBackground(0)
ofSetColor(0, 0, 255)
ofRect(0, 0, 640, 720)
ofSetColor(0, 255, 0)
ofTranslate(600, 0)
""", fg="""
ofRect(0, 500, 100, 100)
ofSetColor(255, 0, 0)
ofTranslate(-600, 0)
ofRect(100, 100, 50, 50)
"""), [(125, 125, RED), (300, 300, BLUE), (650, 550, GREEN), (610, 550, GREEN), (800, 300, BLACK)], []),
}

# Calls a live-coded script may make by mistake, every frame: name: (calls, [(x, y, colour)] drawn by them).
WILD_CALLS = {
    "polygon_with_nan_corners": ("""
ofFill()
ofSetColor(255, 0, 0)
ofBeginShape()
for x, y in [(nan, nan), (10, nan), (nan, 5), (3, 4)]:
    ofVertex(x, y)
ofEndShape(True)
""", []),
    "huge_outline_resolution": ("""
ofNoFill()
ofSetCircleResolution(2**31 - 1)
ofCircle(100, 100, 50)
ofFill()
""", []),
    # The bad triangle goes, not just its bad corner: the triangle after it and the rect keep their own.
    "mesh_index_past_its_vertices": ("""
mesh = ofMesh()
mesh.addVertices([ofVec3f(100, 300), ofVec3f(300, 300), ofVec3f(300, 500)])
mesh.addColors([ofColor.red] * 3)
mesh.addIndices([0, 1, 99, 0, 1, 2])
mesh.draw()
ofSetColor(0, 255, 0)
ofRect(500, 300, 200, 200)
""", [(280, 350, RED), (650, 350, GREEN), (550, 450, GREEN), (350, 350, BLACK), (499, 450, BLACK)]),
    "nan_hue": ("""
ofSetColor(ofColor.fromHsb(nan, 255, 255))
ofRect(800, 300, 100, 100)
""", [(850, 350, RED)]),
    "style_pushed_without_pop": ("""
ofPushStyle()
ofSetColor(0, 0, 255)
ofRect(1000, 300, 100, 100)
""", [(1050, 350, BLUE)]),
}


class DrawingTest(unittest.TestCase):
    def start(self, demo_script):
        demo = harness.Demo(harness.server, files={"demo.py": demo_script})
        self.addCleanup(demo.stop)
        demo.wait_for_window()
        return demo

    def test_pictures(self):
        for name, (demo_script, pixels, outline) in CASES.items():
            with self.subTest(name):
                demo = self.start(demo_script)
                x, y, colour = pixels[0]
                frame = demo.wait_for_pixel(x, y, colour, tolerance=3)
                for x, y, colour in pixels:
                    self.assertTrue(harness.close_to(frame.pixel(x, y), colour, 3),
                                    "%s (%d, %d) is %s, not %s" % (name, x, y, frame.pixel(x, y), colour))
                for x, y, colour in outline:
                    near = [frame.pixel(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                    self.assertTrue(any(harness.close_to(p, colour, 3) for p in near),
                                    "%s: no %s near (%d, %d): %s" % (name, colour, x, y, near))
                self.assertEqual(demo.stderr(), "")
            demo.stop()
            while harness.server.windows():  # the next case must find its own window
                time.sleep(0.05)

    def test_wild_arguments_leave_the_window_drawing(self):
        calls = "".join(calls for calls, _ in WILD_CALLS.values())
        demo = self.start(script(bg="ofBackground(0)\nnan = float('nan')\n" + calls + """
if self.frames > 30:
    ofSetColor(255, 255, 0)
    ofRect(0, 650, 50, 50)
"""))
        frame = demo.wait_for_pixel(25, 675, YELLOW, tolerance=3)  # many frames after the calls began
        self.assertIsNone(demo.proc.poll())
        for name, (_, pixels) in WILD_CALLS.items():
            for x, y, colour in pixels:
                self.assertTrue(harness.close_to(frame.pixel(x, y), colour, 3),
                                "%s: (%d, %d) is %s, not %s" % (name, x, y, frame.pixel(x, y), colour))
        self.assertEqual(demo.stderr(), "")

    def test_text_appears_where_it_is_drawn(self):
        demo = self.start(script(bg="""
ofBackground(0)
ofSetColor(255)
ofDrawBitmapString("Hello", 100, 400)
ofPushMatrix()
ofTranslate(600, 200)
ofRotate(30)
ofDrawBitmapString("WWWW", 0, 0)
ofPopMatrix()
"""))
        white = lambda p: min(p) > 128
        deadline = time.time() + 20
        while True:
            frame = demo.capture()
            if frame.count(white, (100, 386, 145, 402)) > 20 or time.time() > deadline:
                break
            time.sleep(0.05)
        self.assertGreater(frame.count(white, (100, 386, 145, 402)), 20)  # five glyphs above the baseline at y 400
        self.assertEqual(frame.count(white, (100, 403, 145, 420)), 0)     # nothing below their descent
        self.assertEqual(frame.count(white, (150, 380, 300, 420)), 0)     # and nothing past the last glyph
        # A transformed anchor moves the text, which stays upright.
        self.assertGreater(frame.count(white, (600, 186, 640, 202)), 20)

    def test_without_automatic_clearing_earlier_frames_stay(self):
        demo = self.start(script(init="ofSetBackgroundAuto(False)", fg="""
if self.frames == 1:
    ofBackground(0)
ofSetColor(255, 0, 0)
ofCircle(20 + 10 * min(self.frames, 100), 600, 6)
"""))
        frame = demo.wait_for_pixel(1020, 600, RED, tolerance=3)
        # Circles of the first frames are still there, of either buffer parity.
        for x in (30, 40, 50, 60, 500, 510):
            self.assertTrue(harness.close_to(frame.pixel(x, 600), RED, 3), (x, frame.pixel(x, 600)))
        self.assertTrue(harness.close_to(frame.pixel(500, 500), BLACK, 3))

    def test_wrong_arguments_raise_type_error_naming_the_function(self):
        demo = self.start(script(init="""
for call in (lambda: ofCircle(1, 2), lambda: ofSetCircleResolution("x"), lambda: ofMesh().addIndices([1, "x"]),
             lambda: ofSetColor(ofVec2f())):
    try:
        call()
        print("no error")
    except TypeError as e:
        print("TypeError: " + str(e).splitlines()[0])
"""))
        demo.wait_for_log(r"(?s)(TypeError.*){4}")
        lines = [l for l in demo.lines() if "TypeError" in l or "no error" in l]
        self.assertEqual(len(lines), 4, lines)
        for line, function in zip(lines, ["ofCircle", "ofSetCircleResolution", "addIndices", "ofSetColor"]):
            self.assertIn(function, line)


if __name__ == "__main__":
    unittest.main()
