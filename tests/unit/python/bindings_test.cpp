// What scripts reach through the module openframeworks, each case a script and the lines it logs.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "ofLog.h"
#include "ofxPython.h"
#include "script_fixture.h"

namespace {
struct BindingCase {
    const char* name;
    const char* script;
    Lines log;
};

// Found by argument-dependent lookup in this namespace, gtest uses this overload to print a
// parameter in failure output; printing only the name keeps the whole script out of each failure
// message.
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

// Script code that once reached freed memory or undefined values: each line prints the values it must
// give, whether a result is the very object, or the name of the exception it must raise.
const char* const outcome =
    "from openframeworks import *\n"
    "def outcome(*calls):\n"
    "    names = []\n"
    "    for call in calls:\n"
    "        try:\n            names.append(repr(call()))\n"
    "        except Exception as e:\n            names.append(type(e).__name__)\n"
    "    print(*names)\n";

// These scripts call outcome() and names such as ofVec3f without importing anything; both come
// from the prefix withOutcome puts in front. Each outcome() call logs one line: the repr of each
// call's result or the class name of what it raised. For example, IntVector([1])[-1] prints 1
// among the error names.
const BindingCase regressions[] = {
    {"ReferenceReturnsGiveTheObjectItself",
     "t, p = ofVec3f(10, 0, 0), ofVec3f(1, 0, 0)\nd = (t - p).normalize()\nd *= 3.0\np += d\n"
     "print(p.x, p.y, p.z)\n"
     "v = ofVec3f(3, 4, 0).normalize()\nothers = [ofVec3f(9, 9, 9) for _ in range(20)]\n"
     "print(round(v.x, 3), round(v.y, 3), v.z)\n"
     "c = ofColor(255, 0, 0).lerp(ofColor(0, 0, 255), 0.5)\nothers = [ofColor(9) for _ in range(20)]\n"
     "print(c.r, c.g, c.b)\n"
     "a = ofVec3f(1, 2, 3)\nb = a\na += ofVec3f(1, 1, 1)\na -= ofVec3f(0, 1, 0)\na *= 4\na /= 2\n"
     "print(b is a, a.x, a.y, a.z)\n"
     "n, k = ofVec2f(3, 4), ofColor(10, 20, 30)\nprint(n.normalize() is n, k.invert() is k, k.lerp(k, 1) is k)\n",
     notice({"4.0 0.0 0.0", "0.6 0.8 0.0", "128 0 128", "True 4.0 4.0 8.0", "True True True"})},
    {"MembersAndNamedColoursAreCopies",
     "info = ofDragInfo()\ninfo.position = ofPoint(1, 2, 3)\ninfo.files = ['a', 'b']\n"
     "alias, files = info.position, info.files\nalias.x = 5\ndel info\nprint(alias.x, alias.y, files)\n"
     "ofColor.white.r = 0\nprint(ofColor.white.r, ofColor.white == ofColor(255))\n"
     "outcome(lambda: setattr(ofColor, 'white', ofColor(0)), lambda: setattr(ofDragInfo(), 'files', None),\n"
     "        lambda: setattr(ofDragInfo(), 'position', None))\n",
     notice({"5.0 2.0 ('a', 'b')", "255 True", "AttributeError TypeError TypeError"})},
    {"ContainersCheckAccessAndItems",
     "outcome(lambda: IntVector().back(), lambda: FloatVector().back(), lambda: StringVector().back(),\n"
     "        lambda: StringVector().pop_back(), lambda: IntVector().front(), lambda: FloatVector().pop())\n"
     "class Liar:\n    def __len__(self): return 3\n"
     "    def __getitem__(self, i):\n        if i >= 1: raise IndexError(i)\n        return 7\n"
     "outcome(lambda: list(IntVector(Liar())), lambda: list(FloatVector(Liar())), lambda: IntVector([1, 'x']),\n"
     "        lambda: FloatVector([1.0, None]), lambda: StringVector(['a', 3]), lambda: ofMesh().addVertices([1]))\n"
     "class RaisingLength:\n    def __len__(self): raise KeyError()\n    def __getitem__(self, i): raise KeyError()\n"
     "outcome(lambda: setattr(ofDragInfo(), 'files', RaisingLength()), lambda: IntVector([1])[-2 ** 63],\n"
     "        lambda: IntVector([1])[-1], lambda: ofSetFrameRate(2 ** 40))\n"
     "v = IntVector([1, 2, 3])\nfor x in v:\n    v.append(x)\nv[1:3] = Liar()\nprint(list(v), hasattr(v, 'begin'))\n",
     notice({"IndexError IndexError IndexError IndexError IndexError IndexError",
             "[7] [7.0] TypeError TypeError TypeError TypeError", "TypeError IndexError 1 TypeError",
             "[1, 7, 1, 2, 3] False"})},
    {"EnumsOutsideTheirValuesAreValueErrors",
     "def key(t):\n    e = ofKeyEventArgs()\n    e.type = t\n    return e.type\n"
     "outcome(lambda: ofMesh(-1), lambda: ofMesh(7), lambda: log(99, 'x'), lambda: ofEnableBlendMode(-1),\n"
     "        lambda: key(5), lambda: key(ofKeyEventArgs.Released), lambda: ofMesh(OF_PRIMITIVE_POINTS).getMode(),\n"
     "        lambda: ofMesh(1.5))\n",
     notice({"ValueError ValueError ValueError ValueError ValueError 1 6 TypeError"})},
};

// scripts is static because the BindingCase values returned here keep only c_str() pointers, and
// gtest runs the tests long after this returns. The reserve means the loop never reallocates the
// vector, so no string is moved while earlier pointers into it are already handed out.
std::vector<BindingCase> withOutcome(const BindingCase* first, const BindingCase* last) {
    static std::vector<std::string> scripts;
    scripts.reserve(last - first);
    std::vector<BindingCase> all;
    for (const BindingCase* c = first; c != last; ++c) {
        scripts.push_back(std::string(outcome) + c->script);
        all.push_back({c->name, scripts.back().c_str(), c->log});
    }
    return all;
}

// The fixture gives each case the temporary data folder and captured log of ScriptFixture, and
// GetParam() the case.
class Bindings : public ScriptFixture, public ::testing::WithParamInterface<BindingCase> {};

// The interpreter lives in its own block, so it is destroyed and shut down before the log is
// compared; lines logged during shutdown, such as the traced error of an uncaught exception, are
// part of what must match.
TEST_P(Bindings, LogsExactly) {
    writeData("demo.py", GetParam().script);
    {
        ofxPython interpreter;
        interpreter.startInterpreter();
        interpreter.runScriptFile("demo.py");
    }
    // lines was cleared in SetUp, so only this case's output is compared, and any extra or missing
    // line fails it.
    EXPECT_EQ(lines, GetParam().log);
}

// The generator returns the case's name, so tests are named like
// Cases/Bindings.LogsExactly/VectorTypes; gtest needs these names to be unique and made of
// letters, digits and underscores, which each table entry meets.
INSTANTIATE_TEST_SUITE_P(Cases, Bindings, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });
// withOutcome runs once, while tests are registered; ValuesIn copies the returned cases, whose
// script pointers stay valid through the static strings.
INSTANTIATE_TEST_SUITE_P(Regressions, Bindings,
                         ::testing::ValuesIn(withOutcome(std::begin(regressions), std::end(regressions))),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });
}  // namespace
