/*
 * Draws every shape as batched vertices through a few shader programs. Each draw call turns its
 * shape into triangles, segments or points, tags them with the current style and
 * model-view-projection, and hands them to the ofGLBatch. The batch's sink, drawRun, uploads each
 * run and issues one glDrawArrays. Filled ellipses are single quads cut to a polygon in the
 * fragment shader, text is quads sampling a bitmap-font atlas, and filled polygons go through the
 * GLU tessellator. The bound program, blend mode and line width are cached to skip redundant GL
 * calls, and setup must run with the context current before any run is flushed.
 */
#include "ofGLProgrammableRenderer.h"

// GLEW before GLU, which pulls in gl.h.
#include "ofGL.h"

#include <GL/glu.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "ofBitmapFont.h"
#include "ofLog.h"
#include "ofMath.h"

const std::string ofGLProgrammableRenderer::TYPE = "ProgrammableGL";

namespace {
// These are the locations bound in link and enabled in setup; the struct layout itself is given by
// offsetof in setup.
enum Attribute : GLuint { POSITION, TEXCOORD, SHAPE, COLOR };

// One source, built once per kind of fragment work a run may need (see Program): a run of plain shapes
// pays for no circle cut and no glyph lookup. CIRCLES and GLYPHS are defined where the program needs them.
const char* const VERTEX_SHADER = R"(
uniform mat4 modelViewProjection;
in vec3 position;
in vec2 texcoord;
in float shape;
in vec4 color;
out vec4 vColor;
out vec2 vUv;
flat out float vShape;
#ifdef CIRCLES
flat out float vApothem;
flat out vec2 vFirstNormal;
flat out vec2 vTurn;
flat out float vMirrored;
flat out int vEdges;
#endif
void main() {
    vColor = color;
    vUv = texcoord;
    vShape = shape;
#ifdef CIRCLES
    // The polygon's edge normals, set up once per vertex: the first edge's, and the turn to the next one.
    float halfSector = shape > 2.5 ? 3.14159265 / shape : 0.0;
    vApothem = cos(halfSector);
    vFirstNormal = vec2(vApothem, sin(halfSector));
    vTurn = vec2(cos(2.0 * halfSector), sin(2.0 * halfSector));
    // With an even number of sides the polygon is symmetric about the vertical axis too.
    int sides = int(shape);
    bool even = sides % 2 == 0;
    vMirrored = even ? 1.0 : 0.0;
    vEdges = even ? (sides + 3) / 4 : (sides + 1) / 2;
#endif
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// A filled circle is one quad: the fragment keeps its pixel when it lies inside the regular polygon
// of vShape sides (first corner at angle 0) inscribed in the unit circle of uv space. Only the ring
// between the polygon's inner and outer circles needs its edges; the polygon is symmetric about the
// axis of its first corner, so the edges of the upper half decide (of the upper right quarter, when
// the number of sides is even).
const char* const FRAGMENT_SHADER = R"(
uniform sampler2D glyphs;
in vec4 vColor;
in vec2 vUv;
flat in float vShape;
#ifdef CIRCLES
flat in float vApothem;
flat in vec2 vFirstNormal;
flat in vec2 vTurn;
flat in float vMirrored;
flat in int vEdges;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef CIRCLES
    if (vShape > 2.5) {
        float d2 = dot(vUv, vUv);
        if (d2 > 1.0) discard;
        if (d2 > vApothem * vApothem) {
            vec2 p = vec2(mix(vUv.x, abs(vUv.x), vMirrored), abs(vUv.y));
            vec2 normal = vFirstNormal;
            for (int i = 0; i < vEdges; ++i) {
                if (dot(p, normal) > vApothem) discard;
                normal = vec2(normal.x * vTurn.x - normal.y * vTurn.y, normal.x * vTurn.y + normal.y * vTurn.x);
            }
        }
    }
#endif
#ifdef GLYPHS
    if (vShape < -0.5) c.a *= textureLod(glyphs, vUv, 0.0).r;
#endif
    fragColor = c;
}
)";

// The version line and defines go in as a separate source string ahead of the shared source, so
// the #ifdef blocks see them. A failed compile is only logged; the shader id is still returned and
// linking proceeds.
GLuint compile(GLenum kind, const std::string& defines, const char* source) {
    GLuint shader = glCreateShader(kind);
    const std::string prelude = "#version 150\n" + defines;
    const char* parts[] = {prelude.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024];
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        ofLogError("ofGLProgrammableRenderer") << "shader did not compile: " << info;
    }
    return shader;
}

// Attribute and output locations must be bound before glLinkProgram to take effect. The shaders
// can be deleted after linking because GL frees them only once detached. The program is made
// current because glUniform writes to the current program; the sampler is set to unit 0, where
// setup binds the font atlas.
ofGLProgrammableRenderer::Program link(const std::string& defines) {
    ofGLProgrammableRenderer::Program program;
    program.id = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, defines, VERTEX_SHADER), fs = compile(GL_FRAGMENT_SHADER, defines, FRAGMENT_SHADER);
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glBindAttribLocation(program.id, POSITION, "position");
    glBindAttribLocation(program.id, TEXCOORD, "texcoord");
    glBindAttribLocation(program.id, SHAPE, "shape");
    glBindAttribLocation(program.id, COLOR, "color");
    glBindFragDataLocation(program.id, 0, "fragColor");
    glLinkProgram(program.id);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) ofLogError("ofGLProgrammableRenderer") << "shader program did not link";
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program.id);
    program.matrixLocation = glGetUniformLocation(program.id, "modelViewProjection");
    glUniform1i(glGetUniformLocation(program.id, "glyphs"), 0);
    return program;
}

// glm stores columns contiguously, which gives the column-major order ofBatchState expects.
std::array<float, 16> toArray(const glm::mat4& m) {
    std::array<float, 16> a;
    const float* p = glm::value_ptr(m);
    std::copy(p, p + 16, a.begin());
    return a;
}

GLenum glPrimitive(ofBatchPrimitive primitive) {
    switch (primitive) {
        case OF_BATCH_LINES: return GL_LINES;
        case OF_BATCH_POINTS: return GL_POINTS;
        default: return GL_TRIANGLES;
    }
}

// Polygon filling through GLU's tessellator, which gives triangles only while an edge-flag callback is set.
struct Tessellation {
    // A deque, because push_back never moves existing elements, so pointers already handed to GLU
    // stay valid while more intersection points are added.
    std::deque<std::array<GLdouble, 3>> combined;
    std::vector<ofVec3f> triangles;
};
// GLU passes back the data pointer given to gluTessVertex or produced by tessCombine, three
// doubles each. With the edge-flag callback set, every three calls make one triangle.
void GLAPIENTRY tessVertex(void* vertex, void* data) {
    auto* p = static_cast<GLdouble*>(vertex);
    static_cast<Tessellation*>(data)->triangles.emplace_back(p[0], p[1], p[2]);
}
// Called where edges cross or vertices coincide. The new point is stored in this polygon's own
// Tessellation and its address returned as the new vertex's data. The neighbours' weights go
// unused because only position is kept.
void GLAPIENTRY tessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    auto& combined = static_cast<Tessellation*>(data)->combined;
    combined.push_back({coords[0], coords[1], coords[2]});
    *out = combined.back().data();
}
// These do nothing; with the edge flag set, the output is independent triangles, so begin and end
// carry nothing the vertex list needs.
void GLAPIENTRY tessEdgeFlag(GLboolean) {}
void GLAPIENTRY tessBegin(GLenum) {}
void GLAPIENTRY tessEnd() {}

// An unbalanced pop is the script's mistake: warn and keep the current value.
template <class T>
bool popInto(std::vector<T>& stack, T& into, const char* warning) {
    // Returns false and leaves into unchanged, so callers can skip work that depends on a change.
    if (stack.empty()) {
        ofLogWarning("ofGraphics") << warning;
        return false;
    }
    into = stack.back();
    stack.pop_back();
    return true;
}
}  // namespace

ofGLProgrammableRenderer::ofGLProgrammableRenderer()
    : batch([this](const ofBatchState& state, const std::vector<ofBatchVertex>& vertices) { drawRun(state, vertices); }) {
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
    // The _DATA variants receive the pointer passed to gluTessBeginPolygon, which is each
    // drawPolygon call's own Tessellation.
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    tessellator = tess;
    // Makes modelViewProjection agree with projection * modelView from construction on.
    updateMatrix();
}

// The GL objects go with the context at process exit; only the tessellator is ours to free.
ofGLProgrammableRenderer::~ofGLProgrammableRenderer() { gluDeleteTess(static_cast<GLUtesselator*>(tessellator)); }

void ofGLProgrammableRenderer::setup() {
    // The GL driver allocates and frees its vertex buffers with every draw. Were the freed top of the heap
    // handed back to the system each time, every frame would fault all those pages in again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Entry k defines CIRCLES when k has bit value 1 and GLYPHS when it has bit value 2, the same
    // index drawRun builds from ofBatchNeeds.
    const char* const defines[] = {"", "#define CIRCLES\n", "#define GLYPHS\n", "#define CIRCLES\n#define GLYPHS\n"};
    for (size_t kind = 0; kind < programs.size(); ++kind) programs[kind] = link(defines[kind]);

    // Nothing here unbinds the VAO or VBO afterwards; drawRun relies on the buffer bound to
    // GL_ARRAY_BUFFER when it uploads.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(ofBatchVertex);
    glEnableVertexAttribArray(POSITION);
    glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ofBatchVertex, x)));
    glEnableVertexAttribArray(TEXCOORD);
    glVertexAttribPointer(TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ofBatchVertex, u)));
    glEnableVertexAttribArray(SHAPE);
    glVertexAttribPointer(SHAPE, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ofBatchVertex, shape)));
    glEnableVertexAttribArray(COLOR);
    // Colour bytes are normalized, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ofBatchVertex, r)));

    const ofBitmapFont& font = ofBitmapFont::get();
    glGenTextures(1, &fontTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The atlas has one byte per texel, so its rows carry no padding to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.getAtlasWidth(), font.getAtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.isLoaded() ? font.getAtlas().data() : nullptr);
    // Non-mipmap filters are needed because, with the default mipmapped minification filter, a
    // texture without mipmaps is incomplete. Nearest filtering keeps each atlas texel unblended
    // with its neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void ofGLProgrammableRenderer::setupGraphicDefaults() {
    glDisable(GL_DEPTH_TEST);
    // Goes through applyBlendMode so that appliedBlend records the state actually set.
    applyBlendMode(OF_BLENDMODE_ALPHA);
}

void ofGLProgrammableRenderer::setupDefaultStyle() {
    // Pending shapes already carry their colours and state, so they are flushed as they were
    // added. Emptying the stack means a push made before the reset can no longer be popped.
    batch.flush();
    currentStyle = ofStyle();
    styleStack.clear();
}

// Each frame starts from the window's own coordinates and empty stacks; the style carries over from the last frame.
void ofGLProgrammableRenderer::startRender(int width, int height) {
    // Flushed before glViewport, so shapes still pending from the last frame are drawn in the
    // viewport they were placed in.
    batch.flush();
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height);
    if (backgroundAuto) clear(background);
    // A zero height is taken as 1, so the aspect ratio w / h stays finite.
    float w = static_cast<float>(width), h = static_cast<float>(height > 0 ? height : 1);
    // A 60 degree perspective whose plane z = 0 maps one unit to one pixel, flipped so y runs down.
    float distance = h / 2 / std::tan(glm::radians(30.f));
    // For h = 600, distance ≈ 300 / 0.577 ≈ 519.6, which puts the near plane at ≈ 52 and the far
    // plane at ≈ 5196.
    glm::mat4 perspective = glm::perspective(glm::radians(60.f), w / h, distance / 10, distance * 10);
    glm::mat4 view = glm::lookAt(glm::vec3(w / 2, h / 2, distance), glm::vec3(w / 2, h / 2, 0), glm::vec3(0, 1, 0));
    // The flip maps y to h - y: the window point (0, 0) becomes (0, h), the top of the camera's
    // y-up view.
    glm::mat4 flip = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, h, 0)), glm::vec3(1, -1, 1));
    projection = perspective * view * flip;
    // This is the projection without the model-view, for drawString, whose glyph quads are laid
    // out in window pixels.
    screenMatrix = toArray(projection);
    modelView = glm::mat4(1);
    matrixStack.clear();
    styleStack.clear();
    updateMatrix();
}

void ofGLProgrammableRenderer::finishRender() { batch.flush(); }

void ofGLProgrammableRenderer::clear(const ofColor& color) {
    // Pending shapes are drawn before the clear, so shapes added before clear() are covered by it,
    // in drawing order.
    batch.flush();
    ofGLClear(color);
}

void ofGLProgrammableRenderer::pushStyle() { styleStack.push_back(currentStyle); }

void ofGLProgrammableRenderer::popStyle() { popInto(styleStack, currentStyle, "ofPopStyle: no style to pop"); }

void ofGLProgrammableRenderer::pushMatrix() { matrixStack.push_back(modelView); }

void ofGLProgrammableRenderer::popMatrix() {
    // The matrix is recomputed only when a pop happened.
    if (popInto(matrixStack, modelView, "ofPopMatrix: no matrix to pop")) updateMatrix();
}

void ofGLProgrammableRenderer::translate(float x, float y, float z) {
    modelView = glm::translate(modelView, glm::vec3(x, y, z));
    updateMatrix();
}

void ofGLProgrammableRenderer::rotate(float degrees, float axisX, float axisY, float axisZ) {
    glm::vec3 axis(axisX, axisY, axisZ);
    // A zero axis cannot be normalized by glm::rotate, so the rotation is skipped.
    if (glm::length(axis) == 0) return;
    modelView = glm::rotate(modelView, glm::radians(degrees), axis);
    updateMatrix();
}

void ofGLProgrammableRenderer::scale(float x, float y, float z) {
    modelView = glm::scale(modelView, glm::vec3(x, y, z));
    updateMatrix();
}

// Every change to modelView must end here, because currentState copies modelViewProjection, and a
// changed matrix is what splits a run.
void ofGLProgrammableRenderer::updateMatrix() { modelViewProjection = toArray(projection * modelView); }

ofBatchState ofGLProgrammableRenderer::currentState(ofBatchPrimitive primitive) const {
    ofBatchState state;
    state.primitive = primitive;
    state.blendMode = currentStyle.blendMode;
    // Only lines depend on the width; other runs must not split when it changes.
    state.lineWidth = primitive == OF_BATCH_LINES ? currentStyle.lineWidth : 1;
    state.matrix = modelViewProjection;
    return state;
}

ofBatchVertex ofGLProgrammableRenderer::vertex(const ofVec3f& p, const ofColor& c, float u, float v,
                                               float shape) const {
    return ofBatchVertex{p.x, p.y, p.z, u, v, shape, c.r, c.g, c.b, c.a};
}

void ofGLProgrammableRenderer::add(ofBatchPrimitive primitive, const ofBatchVertex* vertices, size_t count) {
    batch.add(currentState(primitive), vertices, count);
}

void ofGLProgrammableRenderer::addOutline(const std::vector<ofVec3f>& points, bool close) {
    scratch.clear();
    const ofColor& c = currentStyle.color;
    // An open outline has n - 1 segments and a closed one n, the last wrapping to point 0 through
    // the modulo. For example, 4 closed corners give 4 segments and 8 vertices. Fewer than 2
    // points add nothing.
    size_t segments = points.size() < 2 ? 0 : (close ? points.size() : points.size() - 1);
    for (size_t i = 0; i < segments; ++i) {
        scratch.push_back(vertex(points[i], c));
        scratch.push_back(vertex(points[(i + 1) % points.size()], c));
    }
    // batch.add copies the vertices, so scratch can be reused by the next call.
    add(OF_BATCH_LINES, scratch.data(), scratch.size());
}

void ofGLProgrammableRenderer::drawEllipse(float x, float y, float z, float width, float height) {
    float rx = width / 2, ry = height / 2;
    // Past this many sides an outline is no rounder on screen, only slower.
    int sides = std::clamp(currentStyle.circleResolution, 3, 1024);
    if (currentStyle.fill == OF_OUTLINE) {
        std::vector<ofVec3f> points;
        // Angles grow from 0 with y growing, which runs clockwise on screen since y points down.
        for (int i = 0; i < sides; ++i) {
            float a = static_cast<float>(TWO_PI * i / sides);
            points.emplace_back(x + rx * std::cos(a), y + ry * std::sin(a), z);
        }
        addOutline(points, true);
        return;
    }
    const ofColor& c = currentStyle.color;
    float s = static_cast<float>(sides);
    // uv spans [-1, 1] over the quad's corners, so the fragment shader measures each pixel against
    // the unit circle, and width and height stretch that into the ellipse. The two triangles share
    // the diagonal corners.
    ofBatchVertex quad[6] = {vertex({x - rx, y - ry, z}, c, -1, -1, s), vertex({x + rx, y - ry, z}, c, 1, -1, s),
                             vertex({x + rx, y + ry, z}, c, 1, 1, s),   vertex({x - rx, y - ry, z}, c, -1, -1, s),
                             vertex({x + rx, y + ry, z}, c, 1, 1, s),   vertex({x - rx, y + ry, z}, c, -1, 1, s)};
    add(OF_BATCH_TRIANGLES, quad, 6);
}

void ofGLProgrammableRenderer::drawCircle(float x, float y, float z, float radius) {
    drawEllipse(x, y, z, radius * 2, radius * 2);
}

void ofGLProgrammableRenderer::drawRect(float x, float y, float z, float width, float height) {
    std::vector<ofVec3f> corners = {{x, y, z}, {x + width, y, z}, {x + width, y + height, z}, {x, y + height, z}};
    if (currentStyle.fill == OF_OUTLINE) {
        addOutline(corners, true);
        return;
    }
    const ofColor& c = currentStyle.color;
    // Triangles (0, 1, 2) and (0, 2, 3) split the rectangle along its diagonal.
    ofBatchVertex quad[6] = {vertex(corners[0], c), vertex(corners[1], c), vertex(corners[2], c),
                             vertex(corners[0], c), vertex(corners[2], c), vertex(corners[3], c)};
    add(OF_BATCH_TRIANGLES, quad, 6);
}

void ofGLProgrammableRenderer::drawLine(const ofVec3f& from, const ofVec3f& to) {
    ofBatchVertex line[2] = {vertex(from, currentStyle.color), vertex(to, currentStyle.color)};
    add(OF_BATCH_LINES, line, 2);
}

void ofGLProgrammableRenderer::drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) {
    if (currentStyle.fill == OF_OUTLINE) {
        addOutline({a, b, c}, true);
        return;
    }
    ofBatchVertex triangle[3] = {vertex(a, currentStyle.color), vertex(b, currentStyle.color),
                                 vertex(c, currentStyle.color)};
    add(OF_BATCH_TRIANGLES, triangle, 3);
}

void ofGLProgrammableRenderer::drawPolygon(const std::vector<ofVec3f>& points, bool close) {
    // The tessellator crashes on a non-finite coordinate.
    auto finite = [](const ofVec3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    // Any non-finite point discards the whole polygon, outline included.
    if (!std::all_of(points.begin(), points.end(), finite)) return;
    if (currentStyle.fill == OF_OUTLINE) {
        addOutline(points, close);
        return;
    }
    // Fewer than three points enclose no area, so nothing is filled.
    if (points.size() < 3) return;
    Tessellation result;
    // The copies must outlive gluTessEndPolygon, since GLU keeps the vertex pointers until then;
    // GLdouble is the type gluTessVertex takes.
    std::vector<std::array<GLdouble, 3>> coords;
    coords.reserve(points.size());
    for (const ofVec3f& p : points) coords.push_back({p.x, p.y, p.z});
    auto* tess = static_cast<GLUtesselator*>(tessellator);
    gluTessBeginPolygon(tess, &result);
    gluTessBeginContour(tess);
    // Each coordinate is passed both as the position and as the data pointer that tessVertex
    // receives back.
    for (auto& c : coords) gluTessVertex(tess, c.data(), c.data());
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    scratch.clear();
    // With the edge-flag callback set, result.triangles is a flat list of independent triangles.
    for (const ofVec3f& p : result.triangles) scratch.push_back(vertex(p, currentStyle.color));
    add(OF_BATCH_TRIANGLES, scratch.data(), scratch.size());
}

void ofGLProgrammableRenderer::drawMesh(const ofMesh& mesh, bool wireframe) {
    const auto& vertices = mesh.getVertices();
    const auto& colors = mesh.getColors();
    std::vector<unsigned int> order = mesh.getIndices();
    // Without indices, the vertices are taken in order, 0 to n - 1.
    if (order.empty()) {
        order.resize(vertices.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<unsigned int>(i);
    }
    // Per-vertex colours are used only when there is exactly one per vertex; otherwise the style
    // colour is used throughout.
    bool perVertexColor = colors.size() == vertices.size();

    // Every mode is expanded to independent triangles, segments or points, so meshes join the batch.
    std::vector<unsigned int> expanded;
    ofBatchPrimitive primitive = OF_BATCH_TRIANGLES;
    size_t n = order.size();
    switch (mesh.getMode()) {
        case OF_PRIMITIVE_TRIANGLES:
            // A trailing partial triangle is dropped: 7 indices keep 6.
            expanded.assign(order.begin(), order.begin() + static_cast<long>(n - n % 3));
            break;
        case OF_PRIMITIVE_TRIANGLE_STRIP:
            // n indices give n - 2 triangles; for 5 they are (0,1,2), (1,2,3) and (2,3,4).
            for (size_t i = 2; i < n; ++i) expanded.insert(expanded.end(), {order[i - 2], order[i - 1], order[i]});
            break;
        case OF_PRIMITIVE_TRIANGLE_FAN:
            // Each triangle shares index 0; for 5 they are (0,1,2), (0,2,3) and (0,3,4).
            for (size_t i = 2; i < n; ++i) expanded.insert(expanded.end(), {order[0], order[i - 1], order[i]});
            break;
        case OF_PRIMITIVE_LINES:
            primitive = OF_BATCH_LINES;
            expanded.assign(order.begin(), order.begin() + static_cast<long>(n - n % 2));
            break;
        case OF_PRIMITIVE_LINE_STRIP:
        case OF_PRIMITIVE_LINE_LOOP:
            primitive = OF_BATCH_LINES;
            for (size_t i = 1; i < n; ++i) expanded.insert(expanded.end(), {order[i - 1], order[i]});
            // The closing segment is added only past two indices, so a two-point loop is one
            // segment rather than the same one twice.
            if (mesh.getMode() == OF_PRIMITIVE_LINE_LOOP && n > 2) expanded.insert(expanded.end(), {order[n - 1], order[0]});
            break;
        case OF_PRIMITIVE_POINTS:
            primitive = OF_BATCH_POINTS;
            expanded = order;
            break;
    }
    // A primitive with an index past the vertices goes whole, so the ones after it keep their corners.
    size_t corners = primitive == OF_BATCH_TRIANGLES ? 3 : (primitive == OF_BATCH_LINES ? 2 : 1);
    std::vector<unsigned int> whole;
    for (size_t i = 0; i < expanded.size(); i += corners) {
        auto first = expanded.begin() + static_cast<long>(i), last = first + static_cast<long>(corners);
        // For 3 triangles where the second uses an index past the vertices, only the first and
        // third remain, still aligned in threes.
        if (std::all_of(first, last, [&](unsigned int v) { return v < vertices.size(); }))
            whole.insert(whole.end(), first, last);
    }
    expanded.swap(whole);
    // Wireframe turns each triangle into its three edges, 6 vertices drawn as lines; line and
    // point modes ignore it.
    if (wireframe && primitive == OF_BATCH_TRIANGLES) {
        std::vector<unsigned int> edges;
        for (size_t i = 0; i + 2 < expanded.size(); i += 3) {
            unsigned int a = expanded[i], b = expanded[i + 1], c = expanded[i + 2];
            edges.insert(edges.end(), {a, b, b, c, c, a});
        }
        expanded.swap(edges);
        primitive = OF_BATCH_LINES;
    }
    scratch.clear();
    for (unsigned int i : expanded) {
        // Every index here is below vertices.size(), which equals colors.size() when
        // perVertexColor is set, so both lookups stay in range.
        scratch.push_back(vertex(vertices[i], perVertexColor ? colors[i] : currentStyle.color));
    }
    add(primitive, scratch.data(), scratch.size());
}

ofVec3f ofGLProgrammableRenderer::toWindow(const ofVec3f& p) const {
    glm::vec4 clip = projection * modelView * glm::vec4(p.x, p.y, p.z, 1);
    // With w at zero there is no perspective divide, and the point is returned as given.
    if (clip.w == 0) return p;
    // NDC x and y in [-1, 1] map to pixels with y flipped, so NDC (0, 0) lands at the viewport
    // centre; z is dropped.
    return ofVec3f((clip.x / clip.w + 1) / 2 * viewportWidth, (1 - clip.y / clip.w) / 2 * viewportHeight, 0);
}

// Text is placed where the transform puts its anchor, but its glyphs stay upright and unscaled on screen.
void ofGLProgrammableRenderer::drawString(const std::string& text, const ofVec3f& position) {
    const ofBitmapFont& font = ofBitmapFont::get();
    if (!font.isLoaded()) return;
    ofVec3f anchor = toWindow(position);
    const ofColor& c = currentStyle.color;
    scratch.clear();
    // Pen positions are whole pixels, so the glyph quads line up with the nearest-filtered atlas
    // texels.
    float penX = std::round(anchor.x), penY = std::round(anchor.y);
    for (char ch : text) {
        if (ch == '\n') {
            penX = std::round(anchor.x);
            // A newline returns the pen to the anchor's x, one line lower.
            penY += font.getLineHeight();
            continue;
        }
        // A glyph without width, like a character without a glyph, adds no quad but still advances
        // the pen.
        if (const ofBitmapFont::Glyph* g = font.glyph(ch); g && g->width > 0) {
            float x0 = penX + g->left, y0 = penY + g->top, x1 = x0 + g->width, y1 = y0 + g->height;
            ofBatchVertex quad[6] = {vertex({x0, y0, 0}, c, g->u0, g->v0, -1), vertex({x1, y0, 0}, c, g->u1, g->v0, -1),
                                     vertex({x1, y1, 0}, c, g->u1, g->v1, -1), vertex({x0, y0, 0}, c, g->u0, g->v0, -1),
                                     vertex({x1, y1, 0}, c, g->u1, g->v1, -1), vertex({x0, y1, 0}, c, g->u0, g->v1, -1)};
            scratch.insert(scratch.end(), quad, quad + 6);
        }
        // Every character advances the pen by the same amount.
        penX += font.getAdvance();
    }
    ofBatchState state = currentState(OF_BATCH_TRIANGLES);
    // Glyph quads are in window pixels, so the screen matrix replaces the model-view one, and text
    // therefore starts a new run after transformed shapes. Empty text adds nothing, because
    // batch.add ignores a zero count.
    state.matrix = screenMatrix;
    batch.add(state, scratch.data(), scratch.size());
}

void ofGLProgrammableRenderer::drawRun(const ofBatchState& state, const std::vector<ofBatchVertex>& vertices) {
    // The fragment work is chosen from the run's own vertices, so a run of plain shapes uses the
    // program with neither circles nor glyphs.
    const ofBatchNeeds needs = ofBatchNeedsOf(state.blendMode, vertices);
    const Program& program = programs[(needs.circles ? 1 : 0) | (needs.glyphs ? 2 : 0)];
    // usedProgram caches the bound program, so consecutive runs needing the same program skip
    // glUseProgram.
    if (program.id != usedProgram) {
        glUseProgram(program.id);
        usedProgram = program.id;
    }
    // Each run re-specifies the whole buffer with its vertices; this is the per-draw allocation
    // that the mallopt setting in setup is about.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ofBatchVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Set on every run, since runs with different matrices can share one program.
    glUniformMatrix4fv(program.matrixLocation, 1, GL_FALSE, state.matrix.data());
    // A run that needs no blending draws with blending off, whatever its mode; appliedBlend avoids
    // setting an unchanged mode again.
    ofBlendMode blend = needs.blending ? state.blendMode : OF_BLENDMODE_DISABLED;
    if (blend != appliedBlend) applyBlendMode(blend);
    // Only line runs change the width; other runs leave whatever width was last applied.
    if (state.primitive == OF_BATCH_LINES && state.lineWidth != appliedLineWidth) {
        glLineWidth(state.lineWidth);
        appliedLineWidth = state.lineWidth;
    }
    glDrawArrays(glPrimitive(state.primitive), 0, static_cast<GLsizei>(vertices.size()));
}

void ofGLProgrammableRenderer::applyBlendMode(ofBlendMode mode) {
    // The mode is recorded first, so appliedBlend always names the last mode requested.
    appliedBlend = mode;
    if (mode == OF_BLENDMODE_DISABLED) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Subtract reverses the equation, giving the destination minus the source times its alpha.
    glBlendEquation(mode == OF_BLENDMODE_SUBTRACT ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
    switch (mode) {
        case OF_BLENDMODE_ADD:
        case OF_BLENDMODE_SUBTRACT: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        // Multiply gives the source times the destination, plus the destination times one minus
        // the source alpha.
        case OF_BLENDMODE_MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        // Screen gives the source times one minus the destination, plus the destination.
        case OF_BLENDMODE_SCREEN: glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
        // Alpha, and any mode not listed, lays the source over the destination by the source
        // alpha.
        default: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}
