#include <malloc.h>

#include "ofApp.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGLProgrammableRenderer.h"

int main() {
    // The GL driver allocates and frees its vertex buffers with every draw. Were the freed top of the heap
    // handed back to the system each time, every frame would fault all those pages in again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ofAppGlutWindow window;
    ofSetCurrentRenderer(ofGLProgrammableRenderer::TYPE, false);
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofRunApp(new ofApp());
    return 0;
}
