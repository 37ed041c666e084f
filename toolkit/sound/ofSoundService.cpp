#include "ofSoundService.h"

#include <atomic>
#include <mutex>

#include "ofAppService.h"
#include "ofFmodSoundPlayer.h"
#include "ofSoundStream.h"

namespace {
class SoundService final : public ofAppService {
public:
    // Written by the app core on the main thread, read by the sound stream on any thread.
    std::atomic<ofBaseApp*> app{nullptr};

    void appStarted(ofBaseApp* running) override { app = running; }
    void close() override {
        ofSoundStreamClose();
        ofSoundShutdown();
    }
};

SoundService& service() {
    static SoundService* s = new SoundService();  // never destroyed: the exit path runs among the statics
    return *s;
}
}  // namespace

void ofSoundRegisterService() {
    static std::once_flag once;
    std::call_once(once, [] { ofRegisterAppService(service()); });
}

ofBaseApp* ofSoundRunningApp() {
    ofSoundRegisterService();
    return service().app;
}
