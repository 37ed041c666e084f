#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "ofAppRunner.h"
#include "ofBaseApp.h"

namespace {
// Special keys are reported above the character range, so they never match a character code.
constexpr int OF_KEY_MODIFIER = 0x0100;

// The window's state. freeglut calls back on the main thread only, and so does Xlib's error handler
// (inside the X calls made there), so nothing is locked.
struct WindowState {
    int heldButton = 0;
    // The X window under the GLUT window. Another client may destroy it (freeglut only follows the
    // window manager's close); what fails on it afterwards is how that shows.
    Display* xDisplay = nullptr;
    Window xWindow = 0;
    bool windowGone = false;
    XErrorHandler previousErrorHandler = nullptr;
    // freeglut draws only a window that is mapped and not fully covered.
    bool drawn = true;
    // freeglut destroys the window once more at exit and calls close again; a second exit there would
    // replace the status that the process is ending with.
    bool exiting = false;
};
WindowState window;

int onXError(Display* display, XErrorEvent* error) {
    bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (missing && error->resourceid == window.xWindow) window.windowGone = true;
    // Once the window is gone, what still refers to it (GL, freeglut's own clean-up) fails too.
    if (window.windowGone) return 0;
    return window.previousErrorHandler ? window.previousErrorHandler(display, error) : 0;
}

void windowStatus(int state) { window.drawn = state == GLUT_FULLY_RETAINED || state == GLUT_PARTIALLY_RETAINED; }

void display() {
    ofNotifyDraw();
    glutSwapBuffers();
}
void keyboard(unsigned char key, int, int) { ofNotifyKeyPressed(key); }
void keyboardUp(unsigned char key, int, int) { ofNotifyKeyReleased(key); }
void special(int key, int, int) { ofNotifyKeyPressed(key | OF_KEY_MODIFIER); }
void specialUp(int key, int, int) { ofNotifyKeyReleased(key | OF_KEY_MODIFIER); }
void mouse(int button, int state, int x, int y) {
    window.heldButton = button;
    if (state == GLUT_DOWN) {
        ofNotifyMousePressed(x, y, button);
    } else {
        ofNotifyMouseReleased(x, y, button);
    }
}
void motion(int x, int y) { ofNotifyMouseDragged(x, y, window.heldButton); }
void passiveMotion(int x, int y) { ofNotifyMouseMoved(x, y); }
void entry(int state) { ofNotifyWindowEntered(state); }
void reshape(int w, int h) { ofNotifyWindowResized(w, h); }
void close() {
    if (!window.exiting) ofExit(0);
}
void idle() {
    // Nothing fails on a window that is not drawn: ask the server whether it is still there.
    XWindowAttributes attributes;
    if (!window.drawn && !window.windowGone && !XGetWindowAttributes(window.xDisplay, window.xWindow, &attributes))
        window.windowGone = true;
    if (window.windowGone) close();  // as closing does; here, not in the error handler inside an X call
    ofNotifyUpdate();
    glutPostRedisplay();
}
}  // namespace

void ofAppGlutWindow::setupOpenGL(int w, int h, ofWindowMode mode) {
    // GLUT sees a fixed argument list, never the program's command line.
    static char name[] = "openframeworks";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);

    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);

    glutInitWindowSize(w, h);
    glutCreateWindow("");
    window.xDisplay = glXGetCurrentDisplay();
    window.xWindow = glXGetCurrentDrawable();
    window.previousErrorHandler = XSetErrorHandler(onXError);
    // A held key reports one release, not the window system's repeats. freeglut tells a repeat's
    // release from a real one by asking the server whether the key is still down, which fails when
    // the events are read late; with detectable repeat the server sends no release until the real one.
    XkbSetDetectableAutoRepeat(window.xDisplay, True, nullptr);
    glutIgnoreKeyRepeat(1);
    if (mode != OF_WINDOW) glutFullScreen();
    ofSetupGraphicsContext(this);
}

int ofAppGlutWindow::getWidth() const { return glutGet(GLUT_WINDOW_WIDTH); }
int ofAppGlutWindow::getHeight() const { return glutGet(GLUT_WINDOW_HEIGHT); }

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp*) {
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutKeyboardFunc(keyboard);
    glutKeyboardUpFunc(keyboardUp);
    glutSpecialFunc(special);
    glutSpecialUpFunc(specialUp);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(passiveMotion);
    glutEntryFunc(entry);
    glutReshapeFunc(reshape);
    glutCloseFunc(close);
    glutWindowStatusFunc(windowStatus);
    std::atexit([] { window.exiting = true; });  // runs before freeglut's own handler, registered by glutInit

    ofNotifySetup();
    ofNotifyUpdate();
    glutMainLoop();
}

void ofAppGlutWindow::setVerticalSync(bool enabled) {
    using SwapIntervalMESA = int (*)(unsigned int);
    auto swapInterval = reinterpret_cast<SwapIntervalMESA>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (swapInterval) {
        swapInterval(enabled ? 1 : 0);
        return;
    }
    using SwapIntervalSGI = int (*)(int);
    auto swapIntervalSGI = reinterpret_cast<SwapIntervalSGI>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")));
    if (swapIntervalSGI && enabled) swapIntervalSGI(1);
}
