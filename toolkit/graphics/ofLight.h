#pragma once
// A light; the host only constructs and destroys one, never enabled, so it touches no OpenGL.
class ofLight {
public:
    bool getIsEnabled() const { return enabled; }

private:
    bool enabled = false;
};
