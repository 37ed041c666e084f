#pragma once
// A window that runs the frame loop for the application.
class ofBaseApp;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;
    // Creates the window; on return its OpenGL context is current.
    virtual void setupOpenGL(int width, int height, ofWindowMode mode) = 0;
    // Raises set-up and one update, then runs the frame loop; never returns.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual void setVerticalSync(bool enabled) = 0;
};
