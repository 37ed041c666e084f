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

%include <std_string.i>
%include <std_vector.i>
%template(IntVector) std::vector<int>;
%template(FloatVector) std::vector<float>;
%template(StringVector) std::vector<std::string>;

// The frame loop's own entry points: a script runs inside them.
%rename("$ignore", regextarget=1) "^ofNotify";
%ignore ofSetupOpenGL;
%ignore ofRunApp;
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
%include "containers.i"
%include "ofMath.h"
%include "ofVectorMath.h"
%include "ofColor.h"
%include "ofGraphicsConstants.h"
%include "ofMesh.h"
%include "ofGraphics.h"
%include "ofBaseSoundPlayer.h"
%include "ofSoundPlayer.h"
%include "ofSoundStream.h"
