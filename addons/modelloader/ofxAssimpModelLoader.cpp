/*
 * Both the constructor and the destructor call clear, which only logs a verbose message.
 */
#include "ofxAssimpModelLoader.h"

#include "ofLog.h"

ofxAssimpModelLoader::ofxAssimpModelLoader() { clear(); }
ofxAssimpModelLoader::~ofxAssimpModelLoader() { clear(); }

void ofxAssimpModelLoader::clear() { ofLogVerbose("ofxAssimpModelLoader") << "clear(): deleting GL resources"; }
