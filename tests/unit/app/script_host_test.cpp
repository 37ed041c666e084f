// The host's set-up, frame and reload callbacks driven against small scripts: each case is a script,
// the callbacks it receives, and every log line expected up to and including the app's destruction.
#include <gtest/gtest.h>

#include <sstream>

#include "ofApp.h"
#include "ofLog.h"
#include "script_fixture.h"

namespace {
using namespace std::string_literals;
// A script whose instance reports each callback that reaches it.
const char* const reporting = R"(
class A:
    def update(self): print("update")
    def drawbg(self): print("bg")
    def drawfg(self): print("fg")
myApp = A
)";

// One parameterised case: a script, the steps driven against an ofApp, and the exact log expected.
struct HostCase {
    // Becomes the test's name through the generator in INSTANTIATE_TEST_SUITE_P, so each name must
    // be unique and use only letters, digits and underscores.
    const char* name;
    std::string script;  // demo.py at set-up; "edit:N" replaces it with edits[N]
    // The loop also accepts hide-script, which removes demo.py. Any other unknown step fails the
    // case.
    const char* steps;   // setup update draw key:<code> edit:<n> message drag hide-module
    // Every line logged from construction through deletion, minus the soundtrack error that each
    // setup step checks and removes.
    Lines log;
    // Indexed by the number after "edit:"; at() throws on an index past the end.
    Lines edits = {};
};

// What the reporting script logs for one update followed by one draw: the background drawer runs
// before the foreground one.
const Lines frame = notice({"update", "bg", "fg"});
// Logged without a traceback when myApp cannot be looked up, whether the file is missing, the
// script never binds it, or a syntax or nul-byte error stops the script first.
const Lines keyErrorMyApp = untracedError("KeyError('myApp')");

// Key codes 114 and 82 are the lower and upper case r that trigger a reload; 83, 370 and 0 are
// other keys, expected to log nothing. Traceback line numbers count from the first line of the
// script text, and each expected log ends with whatever the app's deletion prints.
const HostCase cases[] = {
    // Set-up outcomes.
    {"ClassInstanceUpdatesThenDrawsBothLayers", reporting, "setup update draw update draw", join({frame, frame})},
    {"FunctionServesAsMyApp", "class A:\n    def update(self): print('u')\n    def drawbg(self): pass\n"
                              "    def drawfg(self): pass\ndef myApp(): return A()\n",
     "setup update draw", notice({"u"})},
    {"MissingScriptFileIsAKeyErrorOfTheLookup", "", "hide-script setup update draw", keyErrorMyApp},
    {"MissingMyAppIsAKeyError", "x = 1\n", "setup update draw", keyErrorMyApp},
    {"NulByteStopsTheWholeScript", "class A:\n    def update(self): print('u')\nmyApp = A\n\0x = 1\n"s,
     "setup update draw",
     join({untracedError("ValueError('source code string cannot contain null bytes')"), keyErrorMyApp})},
    {"MyAppNoneRunsNothingAndLogsNothing", "myApp = None\n", "setup update draw", {}},
    {"MyAppZeroIsCalledAndFailsWithTheTypeError", "myApp = 0\n", "setup update draw",
     untracedError("TypeError(\"'int' object is not callable\")")},
    {"MyAppRaisingInItsInitialiserLeavesNoInstance",
     "class A:\n    def __init__(self):\n        raise ValueError('boom')\n    def update(self): print('u')\n"
     "myApp = A\n",
     "setup update draw", tracedError({"line 3, in __init__"}, "ValueError('boom')")},
    {"MyAppReturningNoneLeavesNoInstance", "def myApp(): return None\n", "setup update draw", {}},
    {"DrawerThatIsNoneIsSkippedSilently",
     "class A:\n    drawbg = None\n    def update(self): pass\n    def drawfg(self): print('fg')\nmyApp = A\n",
     "setup update draw draw", notice({"fg", "fg"})},
    {"MissingDrawerIsReportedOnceAtSetUp", "class A:\n    def update(self): pass\n    def drawfg(self): print('fg')\nmyApp = A\n",
     "setup update draw draw",
     join({untracedError("AttributeError(\"'A' object has no attribute 'drawbg'\")"), notice({"fg", "fg"})})},
    {"ErrorBeforeMyAppIsBoundGivesTwoReports", std::string("1 / 0\n") + reporting, "setup update draw",
     join({tracedError({"line 1, in <module>"}, "ZeroDivisionError('division by zero')"), keyErrorMyApp})},
    {"ErrorAfterMyAppIsBoundKeepsIt", std::string(reporting) + "1 / 0\n", "setup update draw",
     join({tracedError({"line 7, in <module>"}, "ZeroDivisionError('division by zero')"), frame})},
    {"SyntaxErrorRunsNothing", std::string(reporting) + "x = = 1\n", "setup update draw",
     join({untracedError("SyntaxError('invalid syntax', ('<string>', 7, 5, 'x = = 1\\n', 7, 6))"), keyErrorMyApp})},
    {"SysExitIsReportedAndTheHostGoesOn", std::string(reporting) + "import sys\nsys.exit()\n", "setup update draw",
     join({tracedError({"line 8, in <module>"}, "SystemExit()"), frame})},
    {"GlobalsHoldOnlyBuiltins", "print(sorted(globals()))\n", "setup",
     join({notice({"['__builtins__']"}), keyErrorMyApp})},

    // Standard output.
    {"PrintSplitOverWritesIsOneLine", "print('a', 'b', sep='-', end='')\nprint('c', end='')\nprint()\nmyApp = None\n",
     "setup", notice({"a-bc"})},
    {"PrintWithoutTheModuleFileIsAnImportErrorOfTheScript", "print('x')\nmyApp = None\n", "hide-module setup",
     join({tracedError({"line 1, in <module>", "line 14, in write"},
                       "ModuleNotFoundError(\"No module named 'openframeworks'\")"),
           keyErrorMyApp})},

    // Frame callbacks.
    {"MissingUpdateIsReportedEveryFrameAndDrawingGoesOn",
     "class A:\n    def drawbg(self): print('bg')\n    def drawfg(self): print('fg')\nmyApp = A\n", "setup update draw update",
     join({untracedError("AttributeError(\"'A' object has no attribute 'update'\")"), notice({"bg", "fg"}),
           untracedError("AttributeError(\"'A' object has no attribute 'update'\")")})},
    {"RaisingUpdateIsReportedEveryFrameWithItsTraceback",
     "class A:\n    def update(self):\n        raise KeyError('k')\n    def drawbg(self): print('bg')\n"
     "    def drawfg(self): print('fg')\nmyApp = A\n",
     "setup update draw update",
     join({tracedError({"line 3, in update"}, "KeyError('k')"), notice({"bg", "fg"}),
           tracedError({"line 3, in update"}, "KeyError('k')")})},
    {"RaisingBackgroundStillLetsTheForegroundDraw",
     "class A:\n    def update(self): pass\n    def drawbg(self):\n        [][1]\n    def drawfg(self): print('fg')\n"
     "myApp = A\n",
     "setup update draw", join({tracedError({"line 4, in drawbg"}, "IndexError('list index out of range')"),
                                notice({"fg"})})},
    {"DrawersAreFetchedOnceUpdateIsLookedUpEveryFrame",
     "class A:\n    def update(self):\n        print('update')\n        A.update = lambda self: print('new update')\n"
     "        A.drawbg = lambda self: print('new bg')\n    def drawbg(self): print('bg')\n    drawfg = None\nmyApp = A\n",
     "setup update draw update draw", notice({"update", "bg", "new update", "bg"})},
    {"FalseDrawerOtherThanNoneIsCalledAndFailsEveryFrame", "class A:\n    def update(self): pass\n    drawbg = 0\n"
                                                         "    drawfg = None\nmyApp = A\n",
     "setup update draw draw",
     join({untracedError("TypeError(\"'int' object is not callable\")"),
           untracedError("TypeError(\"'int' object is not callable\")")})},
    {"FalseInstanceCountsAsPresent", "def myApp(): return 0\n", "setup update",
     join({untracedError("AttributeError(\"'int' object has no attribute 'drawbg'\")"),
           untracedError("AttributeError(\"'int' object has no attribute 'drawfg'\")"),
           untracedError("AttributeError(\"'int' object has no attribute 'update'\")")})},
    {"ResultsAreGivenBackWithinTheirCallback",
     "class R:\n    def __init__(self, name): self.name = name\n    def __del__(self): print('freed', self.name)\n"
     "class A:\n    def update(self): return R('u')\n    def drawbg(self): return R('bg')\n"
     "    def drawfg(self):\n        print('fg')\n        return R('fg')\nmyApp = A\n",
     "setup update draw", notice({"freed u", "freed bg", "fg", "freed fg"})},
    {"MessagesAndDropsChangeNothing",
     "import openframeworks as of\nclass A:\n    def update(self): of.ofSendMessage('from update')\n"
     "    def drawbg(self): pass\n    def drawfg(self): pass\nmyApp = A\n",
     "setup message drag update draw", {}},

    // Reload.
    {"ReleaseOfRAndOfRReloadsOtherKeysDoNothing", "print('loaded')\nmyApp = None\n",
     "setup key:82 key:114 key:83 key:370 key:0", notice({"loaded", "loaded", "loaded"})},
    {"ReloadOfAnUnchangedFileGivesAFreshInstance",
     "class A:\n    n = 0\n    def update(self):\n        A.n += 1\n        print(A.n)\n    drawbg = drawfg = None\n"
     "myApp = A\n",
     "setup update update key:114 update", notice({"1", "2", "1"})},
    {"SyntaxErrorOnReloadDetachesAndKeepsTheLastLayers", reporting, "setup update draw edit:0 key:114 update draw edit:1 key:114 update",
     join({frame, untracedError("SyntaxError('invalid syntax', ('<string>', 1, 5, 'x = = 1\\n', 1, 6))"),
           keyErrorMyApp, notice({"bg", "fg", "v2"})}),
     {"x = = 1\n", "class B:\n    def update(self): print('v2')\n    drawbg = drawfg = None\nmyApp = B\n"}},
    {"MyAppRemovedOnReloadDetachesAndKeepsTheLastLayers", reporting, "setup update draw edit:0 key:114 update draw",
     join({frame, keyErrorMyApp, notice({"bg", "fg"})}), {"x = 1\n"}},
    {"MyAppGivingNoneOnReloadDetachesSilently", reporting, "setup update draw edit:0 key:114 update draw",
     join({frame, notice({"bg", "fg"})}), {"def myApp(): return None\n"}},
    {"MyAppFailingOnReloadKeepsTheLastLayers", reporting, "setup edit:0 key:114 update draw",
     join({untracedError("TypeError(\"'str' object is not callable\")"), notice({"bg", "fg"})}), {"myApp = 'x'\n"}},
    {"NewInstanceWithoutForegroundDropsThatLayer", reporting, "setup edit:0 key:82 update draw draw",
     join({untracedError("AttributeError(\"'B' object has no attribute 'drawfg'\")"), notice({"u2", "bg2", "bg2"})}),
     {"class B:\n    def update(self): print('u2')\n    def drawbg(self): print('bg2')\nmyApp = B\n"}},
    {"ReloadKeepsImportedModulesAndThreads",
     "import helper, threading\nhelper.loads += 1\nthreading.Thread(target=helper.wait).start()\n"
     "print(helper.loads, threading.active_count())\nmyApp = None\n",
     "setup key:114 key:114", notice({"1 2", "2 3", "3 4"})},

    // Exit.
    {"ExitFreesTheInstanceStopsScriptThreadsThenFinalises",
     "import atexit, threading, time\natexit.register(print, 'finalised')\n"
     "def work():\n    try:\n        while True: time.sleep(0.01)\n    except SystemExit:\n        print('thread stopped')\n"
     "threading.Thread(target=work).start()\n"
     "class A:\n    def __del__(self): print('instance freed')\n    def update(self): pass\n    drawbg = drawfg = None\n"
     "myApp = A\n",
     "setup update", notice({"instance freed", "thread stopped", "finalised"})},
};

// gtest prints a parameter with this when reporting a failure, so only the case's name appears
// instead of the struct's bytes.
void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

// ScriptFixture supplies the captured log lines and the data-folder helpers; the parameter
// supplies each HostCase.
class ScriptHost : public ScriptFixture, public ::testing::WithParamInterface<HostCase> {};

// Builds the app after writing the scripts, replays the steps in order, deletes the app, then
// compares the whole log once.
TEST_P(ScriptHost, LogsExactly) {
    const HostCase& c = GetParam();
    // Written before the app is built, so its first set-up reads this script.
    writeData("demo.py", c.script);
    // Loaded by "import helper": a module whose state outlives reloads, and a thread body that
    // keeps running until exit stops it.
    writeData("helper.py", "import time\nloads = 0\ndef wait():\n    while True: time.sleep(0.01)\n");
    // Made on the heap so it can be deleted before the comparison; what its destruction logs
    // belongs to the expected log.
    ofApp* app = new ofApp();
    // Steps are separated by whitespace and run in the order given.
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        if (step == "setup") {
            app->setup();
            // There is no music in these folders: on every road set-up ends with the soundtrack's failed load.
            ASSERT_FALSE(lines.empty());
            // ofFormatLogLine builds the line in the same form the fixture records, with the data
            // folder's full path to music.mp3.
            EXPECT_EQ(lines.back(), ofFormatLogLine(OF_LOG_ERROR, "ofFmodSoundPlayer",
                                                    "loadSound(): could not load \"" + dataPath("music.mp3") + "\""));
            // Dropped here, so no case's expected log needs to list it.
            lines.pop_back();
        } else if (step == "update") app->update();
        else if (step == "draw") app->draw();
        else if (step == "message") app->gotMessage(ofMessage("hello"));
        else if (step == "drag") app->dragEvent(ofDragInfo{{"/tmp/a.png"}, ofPoint(3, 4)});
        else if (step == "hide-script") removeData("demo.py");
        else if (step == "hide-module") removeData("openframeworks.py");
        else if (step.rfind("key:", 0) == 0) app->keyReleased(std::stoi(step.substr(4)));
        else if (step.rfind("edit:", 0) == 0) writeData("demo.py", c.edits.at(std::stoul(step.substr(5))));
        else FAIL() << "unknown step " << step;
    }
    // Deleted before the comparison, so lines logged by the instance's __del__, by script threads
    // stopping and by the interpreter's exit functions are included.
    delete app;
    EXPECT_EQ(lines, c.log);
}

// Each instantiated test takes its case's name field as its name.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptHost, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<HostCase>& info) { return info.param.name; });
}  // namespace
