// The floor of the software renderer: the benchmark's picture (n filled circles of radius 10 and n
// lines) drawn by a C++ program with its own GL code, as directly as GL allows: one quad, cut to the
// 20-sided circle in its fragments, drawn n times by instancing from an upload of n centres, then one
// upload and one draw call for the lines. The shapes are opaque, so it draws without blending. The
// toolkit only opens the window, clears each frame to the same grey and shows it.
// Usage: bench_floor N SECONDS; prints "floor N <n> fps <frames per second> cpu_ms <CPU time per frame>".
#include <GL/glew.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofUtils.h"
#include "picture.h"

namespace {
enum Attribute : GLuint { CORNER, CENTRE };
constexpr int SIDES = 20;  // the toolkit's default circle resolution
constexpr float RADIUS = 10;

const char* const VERTEX_SHADER = R"(#version 150
uniform vec2 viewport;
uniform float size;
in vec2 corner;
in vec2 centre;
out vec2 uv;
void main() {
    uv = corner;
    vec2 p = corner * size + centre;
    gl_Position = vec4(p.x * 2.0 / viewport.x - 1.0, 1.0 - p.y * 2.0 / viewport.y, 0.0, 1.0);
}
)";

// The circle is a quad cut to the polygon. A pixel within its inner circle is inside; past it, folded
// into the first quadrant, it is inside when it lies within the apothem along the five edge normals there.
const char* const FRAGMENT_SHADER = R"(#version 150
uniform vec4 color;
uniform bool cut;
uniform vec2 normals[5];
uniform float apothem;
in vec2 uv;
out vec4 fragColor;
void main() {
    if (cut && dot(uv, uv) > apothem * apothem) {
        vec2 q = abs(uv);
        for (int i = 0; i < 5; ++i) {
            if (dot(q, normals[i]) > apothem) discard;
        }
    }
    fragColor = color;
}
)";

GLuint shader(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// A shader that does not compile fails the link, whose log says why.
GLuint linkProgram() {
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, VERTEX_SHADER));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
    glBindAttribLocation(program, CORNER, "corner");
    glBindAttribLocation(program, CENTRE, "centre");
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[2048];
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        std::fprintf(stderr, "shader program did not link: %s\n", info);
        std::exit(1);
    }
    return program;
}

// CPU time of the whole process, every thread (the GL driver's rendering threads among them).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Point {
    float x, y;
};

class FloorApp : public ofBaseApp {
public:
    FloorApp(int n, float seconds) : n(n), seconds(seconds) {}

    void setup() override {
        GLuint program = linkProgram();
        glUseProgram(program);
        viewportLocation = glGetUniformLocation(program, "viewport");
        colorLocation = glGetUniformLocation(program, "color");
        sizeLocation = glGetUniformLocation(program, "size");
        cutLocation = glGetUniformLocation(program, "cut");

        // The circle: a regular polygon, first corner at angle 0, as the toolkit cuts it.
        float normals[10];
        for (int i = 0; i < 5; ++i) {
            double a = 2 * M_PI * (i + 0.5) / SIDES;
            normals[2 * i] = static_cast<float>(std::cos(a));
            normals[2 * i + 1] = static_cast<float>(std::sin(a));
        }
        glUniform2fv(glGetUniformLocation(program, "normals"), 5, normals);
        glUniform1f(glGetUniformLocation(program, "apothem"), static_cast<float>(std::cos(M_PI / SIDES)));
        const Point quad[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        glGenVertexArrays(1, &circles);
        glBindVertexArray(circles);
        GLuint shape;
        glGenBuffers(1, &shape);
        glBindBuffer(GL_ARRAY_BUFFER, shape);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(CORNER);
        glVertexAttribPointer(CORNER, 2, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
        glGenBuffers(1, &centreBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, centreBuffer);
        glEnableVertexAttribArray(CENTRE);
        glVertexAttribPointer(CENTRE, 2, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
        glVertexAttribDivisor(CENTRE, 1);

        // The lines: their ends as they are, with the centre attribute left at (0, 0).
        glGenVertexArrays(1, &lines);
        glBindVertexArray(lines);
        glGenBuffers(1, &lineBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        glEnableVertexAttribArray(CORNER);
        glVertexAttribPointer(CORNER, 2, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
        glVertexAttrib2f(CENTRE, 0, 0);

        glDisable(GL_BLEND);
    }

    void draw() override {
        unsigned long long frame = ofGetFrameNum();
        centres.clear();
        ends.clear();
        for (int i = 0; i < n; ++i) {
            BenchShape s = benchShape(i, frame);
            centres.push_back({s.x, s.y});
            ends.push_back({s.x, s.y});
            ends.push_back({s.x + 30, s.y + 20});
        }
        glUniform2f(viewportLocation, static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));

        glBindVertexArray(circles);
        glBindBuffer(GL_ARRAY_BUFFER, centreBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(centres.size() * sizeof(Point)), centres.data(),
                     GL_STREAM_DRAW);
        glUniform4f(colorLocation, 40 / 255.f, 120 / 255.f, 220 / 255.f, 1);
        glUniform1f(sizeLocation, RADIUS);
        glUniform1i(cutLocation, 1);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);

        glBindVertexArray(lines);
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ends.size() * sizeof(Point)), ends.data(),
                     GL_STREAM_DRAW);
        glUniform4f(colorLocation, 230 / 255.f, 60 / 255.f, 40 / 255.f, 1);
        glUniform1f(sizeLocation, 1);
        glUniform1i(cutLocation, 0);
        glDrawArrays(GL_LINES, 0, 2 * n);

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
    GLuint circles = 0, lines = 0, centreBuffer = 0, lineBuffer = 0;
    GLint viewportLocation = -1, colorLocation = -1, sizeLocation = -1, cutLocation = -1;
    std::vector<Point> centres, ends;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N SECONDS\n", argv[0]);
        return 2;
    }
    // No renderer is chosen: the toolkit's fixed-pipeline one clears each frame and draws nothing.
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofRunApp(new FloorApp(std::atoi(argv[1]), static_cast<float>(std::atof(argv[2]))));
    return 0;
}
