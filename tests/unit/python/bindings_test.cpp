// What scripts reach through the module openframeworks, each case a script and the lines it logs.
#include <gtest/gtest.h>

#include "ofLog.h"
#include "ofxPython.h"
#include "script_fixture.h"

namespace {
struct BindingCase {
    const char* name;
    const char* script;
    Lines log;
};

void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }

const BindingCase cases[] = {
    {"LogLevelsAndThreshold",
     "import openframeworks as of\n"
     "of.log(of.OF_LOG_WARNING, 'w')\nof.ofLog(of.OF_LOG_ERROR, 'e')\nof.ofLogNotice('mod', 'n')\n"
     "of.ofSetLogLevel(of.OF_LOG_WARNING)\nof.log(of.OF_LOG_NOTICE, 'hidden')\nprint('hidden too')\n"
     "of.ofSetLogLevel(of.OF_LOG_VERBOSE)\nof.log(of.OF_LOG_VERBOSE, 'v')\nof.ofSetLogLevel(of.OF_LOG_NOTICE)\n",
     {"[warning] w", "[error  ] e", "[notice ] mod: n", "[verbose] v"}},
    {"WrongArgumentsRaiseTypeErrorNamingTheFunction",
     "import openframeworks as of\n"
     "for call in (lambda: of.ofSetFrameRate('fast'), lambda: of.ofSendMessage(3), lambda: of.log('x', 1),\n"
     "             lambda: of.ofDrawBitmapString(None, 1, 2)):\n"
     "    try:\n        call()\n    except TypeError as e:\n        print(str(e).splitlines()[0])\n"
     "of.ofSetEscapeQuitsApp()\n",
     join({notice({"in method 'ofSetFrameRate', argument 1 of type 'int'",
                   "in method 'ofSendMessage', argument 1 of type 'std::string const &'",
                   "in method 'log', argument 1 of type 'ofLogLevel'",
                   "invalid null reference in method 'ofDrawBitmapString', argument 1 of type 'std::string const &'"}),
           tracedError({"line 8, in <module>"},
                       "TypeError('_openframeworks.ofSetEscapeQuitsApp() takes exactly one argument (0 given)')")})},
    {"VectorTypes",
     "from openframeworks import IntVector, FloatVector, StringVector\n"
     "print(list(IntVector([1, 2, 3])), list(FloatVector([0.5])), list(StringVector(['a', 'b'])))\n"
     "v = IntVector()\nv.append(4)\nprint(len(v), v[0])\n"
     "try:\n    IntVector(2 ** 62)\nexcept RuntimeError as e:\n    print('RuntimeError', e)\n",
     notice({"[1, 2, 3] [0.5] ['a', 'b']", "1 4", "RuntimeError cannot create std::vector larger than max_size()"})},
    {"DataPathSwitch",
     "import openframeworks as of\n"
     "of.ofDisableDataPath()\nprint(of.ofToDataPath('x.png'))\n"
     "of.ofEnableDataPath()\nprint(of.ofToDataPath('x.png').endswith('/data/x.png'))\n",
     notice({"x.png", "True"})},
    {"AppFrameRateAndMessages",
     "import openframeworks as of\n"
     "print(of.ofGetAppPtr())\nof.ofSetFrameRate(30)\nof.ofSetEscapeQuitsApp(False)\nof.ofSendMessage('hi')\n"
     "import _openframeworks, _openframeworks_extra\nprint(of.CallBack is _openframeworks_extra.CallBack)\n",
     notice({"None", "True"})},
    {"ScriptsOwnSoundPlayer",
     "import openframeworks as of\n"
     "of.ofDisableDataPath()\np = of.ofSoundPlayer()\nprint(p.loadSound('missing.wav'), p.isLoaded())\np.play()\n"
     "p.setVolume(0.5)\np.setLoop(True)\nprint(p.getVolume(), p.getIsPlaying())\nof.ofEnableDataPath()\n",
     {"[error  ] ofFmodSoundPlayer: loadSound(): could not load \"missing.wav\"", "[notice ] False False", "[notice ] 0.5 False"}},
};

class Bindings : public ScriptFixture, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Bindings, LogsExactly) {
    writeData("demo.py", GetParam().script);
    {
        ofxPython interpreter;
        interpreter.startInterpreter();
        interpreter.runScriptFile("demo.py");
    }
    EXPECT_EQ(lines, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bindings, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });
}  // namespace
