#pragma once
// The toolkit's sound stream: a device stream (PulseAudio, then ALSA) that calls the app's audio
// callbacks on the device's thread. One stream per process, as in the toolkit it recalls.
class ofBaseApp;

bool ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate = 44100,
                        int bufferSize = 256, int nBuffers = 4);
bool ofSoundStreamSetup(int nOutputChannels, int nInputChannels, int sampleRate = 44100, int bufferSize = 256,
                        int nBuffers = 4);  // with the app the toolkit runs
void ofSoundStreamStart();
void ofSoundStreamStop();
void ofSoundStreamClose();
bool ofSoundStreamIsOpen();
