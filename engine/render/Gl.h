#pragma once

// OpenGL entry points: epoxy loads them on the desktop; the browser's WebGL2 is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
