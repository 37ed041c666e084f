#pragma once
// A part of the toolkit that keeps process-wide resources whose threads may call the running app. The
// app core hands every registered service the app it runs and, on the exit path, closes the services
// after the exit event and before the app is destroyed, in the order they registered.
class ofBaseApp;

class ofAppService {
public:
    virtual void appStarted(ofBaseApp* app) = 0;
    virtual void close() = 0;

protected:
    ~ofAppService() = default;
};

// From any thread. A service that registers after the app started is handed the app at once. The
// service must outlive the exit path.
void ofRegisterAppService(ofAppService& service);
