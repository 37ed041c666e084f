# What scripts import to reach the toolkit: the generated bindings and the hand-written extra.
from _openframeworks import *
from _openframeworks_extra import *
# The toolkit's point type is its 3-D vector.
ofPoint = ofVec3f
