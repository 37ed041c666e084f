// The floor of the software renderer: the benchmark's picture (n filled circles of radius 10 and n
// lines) built in C++ and sent as one upload and two draw calls per frame.
// Usage: bench_floor N SECONDS; prints "floor N <n> fps <frames per second> cpu_ms <CPU time per frame>".
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGLProgrammableRenderer.h"
#include "ofUtils.h"
#include "picture.h"

namespace {
// CPU time of the whole process, every thread (the GL driver's rendering threads among them).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class FloorApp : public ofBaseApp {
public:
    FloorApp(int n, float seconds) : n(n), seconds(seconds) {}

    void draw() override {
        ofGLProgrammableRenderer& r = *ofGetGLProgrammableRenderer();
        unsigned long long frame = ofGetFrameNum();
        const float sides = static_cast<float>(r.style().circleResolution);
        vertices.clear();
        for (int i = 0; i < n; ++i) {
            BenchShape s = benchShape(i, frame);
            float x0 = s.x - 10, y0 = s.y - 10, x1 = s.x + 10, y1 = s.y + 10;
            const ofBatchVertex quad[6] = {{x0, y0, 0, -1, -1, sides, 40, 120, 220, 255},
                                           {x1, y0, 0, 1, -1, sides, 40, 120, 220, 255},
                                           {x1, y1, 0, 1, 1, sides, 40, 120, 220, 255},
                                           {x0, y0, 0, -1, -1, sides, 40, 120, 220, 255},
                                           {x1, y1, 0, 1, 1, sides, 40, 120, 220, 255},
                                           {x0, y1, 0, -1, 1, sides, 40, 120, 220, 255}};
            vertices.insert(vertices.end(), quad, quad + 6);
        }
        for (int i = 0; i < n; ++i) {
            BenchShape s = benchShape(i, frame);
            vertices.push_back({s.x, s.y, 0, 0, 0, 0, 230, 60, 40, 255});
            vertices.push_back({s.x + 30, s.y + 20, 0, 0, 0, 0, 230, 60, 40, 255});
        }
        r.uploadVertices(vertices);
        r.drawUploaded(r.currentState(OF_BATCH_TRIANGLES), 0, static_cast<size_t>(n) * 6);
        r.drawUploaded(r.currentState(OF_BATCH_LINES), static_cast<size_t>(n) * 6, static_cast<size_t>(n) * 2);

        // Frames are counted after a second of warm-up.
        float now = ofGetElapsedTimef();
        if (now >= 1 && startFrame == 0) {
            startFrame = frame;
            startTime = now;
            startCpu = cpuSeconds();
        }
        if (startFrame != 0 && now - startTime >= seconds) {
            double frames = static_cast<double>(frame - startFrame);
            std::printf("floor N %d fps %.1f cpu_ms %.2f\n", n, frames / (now - startTime),
                        (cpuSeconds() - startCpu) * 1e3 / frames);
            std::fflush(stdout);
            ofExit(0);
        }
    }

private:
    int n;
    float seconds;
    unsigned long long startFrame = 0;
    float startTime = 0;
    double startCpu = 0;
    std::vector<ofBatchVertex> vertices;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N SECONDS\n", argv[0]);
        return 2;
    }
    ofAppGlutWindow window;
    ofSetCurrentRenderer(ofGLProgrammableRenderer::TYPE, false);
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofRunApp(new FloorApp(std::atoi(argv[1]), static_cast<float>(std::atof(argv[2]))));
    return 0;
}
