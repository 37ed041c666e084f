// The toolkit's interface for scripts, generated from its own headers.
%module openframeworks
%feature("compactdefaultargs");

%{
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMath.h"
#include "ofMesh.h"
#include "ofSoundPlayer.h"
#include "ofSoundStream.h"
#include "ofUtils.h"
%}

// A script's wrong argument is a TypeError, None for a reference included; conversions that SWIG
// reports as value or overflow errors (a number outside its C type) are wrong arguments too. The
// switch that maps codes to Python's exceptions is defined above, so it keeps its own cases.
%runtime %{
#undef SWIG_ValueError
#define SWIG_ValueError SWIG_TypeError
#undef SWIG_OverflowError
#define SWIG_OverflowError SWIG_TypeError
%}

// No C++ exception may cross into the interpreter: the script gets a RuntimeError instead.
%exception {
  try {
    $action
  } catch (const std::exception& e) {
    SWIG_exception_fail(SWIG_RuntimeError, e.what());
  }
}
// ofExit from a script's own thread waits for the main thread to end the process; that thread
// needs the interpreter lock to get there.
%exception ofExit {
  if (ofIsMainThread()) {
    $action
  } else {
    Py_BEGIN_ALLOW_THREADS
    $action
    Py_END_ALLOW_THREADS
  }
}

%include <std_string.i>
%include <std_vector.i>
%include "safety.i"
%include "containers.i"
%template(IntVector) std::vector<int>;
%template(FloatVector) std::vector<float>;
%template(StringVector) std::vector<std::string>;
// Every other such argument (struct members among them) converts as the vectors' own do: the
// template brought typemaps of its own, which these replace.
%apply const std::vector<int>& other { const std::vector<int>& };
%apply const std::vector<float>& other { const std::vector<float>& };
%apply const std::vector<std::string>& other { const std::vector<std::string>& };

// The frame loop's own entry points: a script runs inside them.
%rename("$ignore", regextarget=1) "^ofNotify";
%ignore ofSetupOpenGL;
%ignore ofSetupGraphicsContext;
%ignore ofRunApp;
%ignore ofRecordWorkingDirectory;
%ignore ofIsMainThread;
%ignore ofRequireDrawingThread;
%ignore ofSetSignalInterrupt;
// Listeners are C++ callables; scripts reach the events through their forwarders only.
%ignore ofCoreEvents;
%ignore ofEvents;
%ignore ofSetLogSink;
// Which implementation a player forwards to is the toolkit's business.
%ignore ofSoundPlayer::setPlayer;
%ignore ofSoundPlayer::getPlayer;

%include "ofLog.h"
%inline %{
void log(ofLogLevel level, const std::string& message) { ofLog(level, message); }
%}
%include "ofUtils.h"
%include "ofAppRunner.h"
%include "ofEvents.h"
%include "ofMath.h"
%include "ofVectorMath.h"
%include "ofColor.h"
%include "ofGraphicsConstants.h"
%include "ofMesh.h"
%include "ofGraphics.h"
%include "ofBaseSoundPlayer.h"
%include "ofSoundPlayer.h"
%include "ofSoundStream.h"
