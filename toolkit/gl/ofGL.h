#pragma once
// OpenGL through GLEW; include this instead of the GL headers.
#include <GL/glew.h>
