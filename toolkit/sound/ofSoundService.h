#pragma once
// The sound layer's one service with the app core, shared by the sound player and the sound stream.
class ofBaseApp;

// Registers the service once, at the first use of either. At exit it closes the sound stream (its
// device thread calls the app), then the sound library, as the app core closes its services.
void ofSoundRegisterService();
// The app the app core runs, or nullptr before it runs one.
ofBaseApp* ofSoundRunningApp();
