# The demo: a drifting colour field behind, orbiting shapes, a waving mesh and a caption in front.
# Edit this file while the demo runs and press R to see the change.
import math

from openframeworks import *


class myApp:
    def __init__(self):
        self.t = 0.0
        self.hue = 0.0
        self.orbiters = [(ofRandom(80, 300), ofRandom(0.3, 1.2), ofRandom(TWO_PI), ofRandom(255))
                         for _ in range(24)]

    def update(self):
        self.t = ofGetElapsedTimef()
        self.hue = (self.hue + 0.3) % 255

    def drawbg(self):
        w, h = ofGetWidth(), ofGetHeight()
        ofBackground(12, 10, 24)
        bands = 24
        for i in range(bands):
            c = ofColor.fromHsb((self.hue + i * 4) % 255, 160, 60 + 50 * ofNoise(i * 0.3, self.t * 0.4))
            ofSetColor(c)
            y = i * h / bands
            ofRect(0, y, w, h / bands + 1)
        ofSetColor(255, 255, 255, 30)
        ofSetLineWidth(1)
        for i in range(0, w, 40):
            ofLine(i, 0, i + 200 * ofSignedNoise(i * 0.01, self.t * 0.2), h)

    def drawfg(self):
        w, h = ofGetWidth(), ofGetHeight()
        centre = ofPoint(w / 2, h / 2)

        # Translucent orbiters, added up where they cross.
        ofEnableBlendMode(OF_BLENDMODE_ADD)
        for radius, speed, phase, hue in self.orbiters:
            a = phase + self.t * speed
            x = centre.x + radius * 1.6 * math.cos(a)
            y = centre.y + radius * math.sin(a)
            ofSetColor(ofColor.fromHsb((hue + self.hue) % 255, 200, 255), 90)
            ofCircle(x, y, 18 + 10 * ofNoise(x * 0.01, self.t))
        ofEnableAlphaBlending()

        # A spinning star and a hexagon outline, through the matrix stack.
        ofPushMatrix()
        ofTranslate(centre)
        ofRotate(self.t * 40)
        ofSetColor(ofColor.gold)
        ofBeginShape()
        for k in range(10):
            r = 90 if k % 2 == 0 else 38
            a = k * TWO_PI / 10
            ofVertex(r * math.cos(a), r * math.sin(a))
        ofEndShape(True)
        ofNoFill()
        ofSetLineWidth(3)
        ofSetColor(ofColor.white)
        ofSetCircleResolution(6)
        ofRotateZ(-self.t * 80)
        ofCircle(0, 0, 120)
        ofSetCircleResolution(20)
        ofFill()
        ofPopMatrix()

        # A waving ribbon mesh along the bottom.
        mesh = ofMesh(OF_PRIMITIVE_TRIANGLE_STRIP)
        for i in range(41):
            x = i * w / 40.0
            y = h - 110 + 40 * ofSignedNoise(i * 0.15, self.t * 0.8)
            c = ofColor.fromHsb((self.hue + i * 3) % 255, 220, 255)
            mesh.addVertex(ofVec3f(x, y))
            mesh.addColor(c)
            mesh.addVertex(ofVec3f(x, y + 30))
            mesh.addColor(ofColor(c, 60))
        mesh.draw()

        ofSetColor(255)
        ofDrawBitmapString("demohost  %5.1f fps  frame %d" % (ofGetFrameRate(), ofGetFrameNum()), 20, 30)
        ofDrawBitmapString("edit data/demo.py and press R to reload", 20, 50)
