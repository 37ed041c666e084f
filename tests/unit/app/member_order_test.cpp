// The application object's members go in the reverse of their declaration order, seen through what
// each one's destruction does: the model loader logs, the script instance's last reference runs its
// __del__ in the interpreter, and the interpreter's shut-down runs the script's exit functions.
#include <gtest/gtest.h>

#include "ofApp.h"
#include "ofLog.h"
#include "script_fixture.h"

namespace {
const std::string loaderLine = "[verbose] ofxAssimpModelLoader: clear(): deleting GL resources";

class MemberOrder : public ScriptFixture {
protected:
    void TearDown() override {
        ofSetLogLevel(OF_LOG_NOTICE);
        ScriptFixture::TearDown();
    }
};

TEST_F(MemberOrder, TheModelLoaderGoesBeforeTheScriptInstanceAndTheInstanceBeforeTheInterpreter) {
    writeData("demo.py",
              "import atexit\natexit.register(print, 'interpreter finalised')\n"
              "class A:\n    def __del__(self): print('instance freed')\n    def update(self): pass\n"
              "    def drawbg(self): pass\n    def drawfg(self): pass\nmyApp = A\n");
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofBaseSoundOutput* app = new ofApp();  // deleted through its second base: the whole object goes
    EXPECT_EQ(lines, Lines{loaderLine});
    static_cast<ofApp*>(app)->setup();
    lines.clear();
    delete app;
    EXPECT_EQ(lines, join({{loaderLine}, notice({"instance freed", "interpreter finalised"})}));
}
}  // namespace
