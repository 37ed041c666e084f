#pragma once
// The model loader; the host only constructs and destroys it.
class ofxAssimpModelLoader {
public:
    ofxAssimpModelLoader();
    ~ofxAssimpModelLoader();
    ofxAssimpModelLoader(const ofxAssimpModelLoader&) = delete;
    ofxAssimpModelLoader& operator=(const ofxAssimpModelLoader&) = delete;

    void clear();
};
