#pragma once
// The interpreter holder and handles to Python objects.

class ofxPythonObject {};

class ofxPython {};
