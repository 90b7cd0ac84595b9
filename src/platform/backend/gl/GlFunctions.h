// The OpenGL ES 3.0 entry points the renderer calls, loaded from the current context through the
// platform's lookup (SDL_GL_GetProcAddress in the window, WebGL 2 in the browser), so nothing
// links a GL library directly and the same code runs on Mesa (llvmpipe), desktop drivers, phones
// and browsers. Called as gl.DrawArrays(...).
#pragma once

#include <string>

#ifndef GL_GLES_PROTOTYPES
// This has to come before the GLES3 header is included, because the header reads it there. Zero
// leaves out the prototypes of the gl functions but keeps the constants and the PFNGL pointer
// types that the table below is built from. A direct call such as glClear then fails to compile,
// where a prototype would let it through and demand a GL library at link time. The guard lets a
// build that sets the macro itself keep its own value without a redefinition warning.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace sky::platform {

// Type and name (without the "gl" prefix) of every entry point used.
#define SKY_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                                                     \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLCULLFACEPROC, CullFace)                                                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                         \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                                     \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                 \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLFINISHPROC, Finish)                                                                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                                 \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                       \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                       \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)

// One pointer for each entry of the list, null until LoadGlFunctions has run with a context
// current, so no GL call may be made before that. Loading goes in list order and stops at the
// first name the lookup does not find: if glBindBuffer were missing, ActiveTexture and
// AttachShader would be filled, while BindBuffer and those after it would keep the null they
// started with. After a failed load the table is therefore not fit for use. Every entry is
// required, so a function that some drivers may lack does not belong in this list.
struct GlFunctions {
// Turns a list entry into a member that starts as null: X(PFNGLCLEARPROC, Clear) becomes
// PFNGLCLEARPROC Clear = nullptr; and is called as gl.Clear(mask). The pointer type brings the
// parameter types and the calling convention, so calls are checked as they would be against a
// prototype. The pairing of type and name is not checked, because the loader casts whatever
// address it gets to the given type. An entry with the wrong type would compile and then call the
// driver with the wrong arguments.
#define SKY_GL_DECLARE(type, name) type name = nullptr;
    // The same list makes the members here and the lookups in LoadGlFunctions, so a pointer cannot
    // be declared and then left out of loading. To use another GL function, add one entry to the
    // list, with its name spelt exactly as in GL but without the prefix: the loader builds the
    // lookup text from it, so DrawArrays is looked up as glDrawArrays. Every entry but the last
    // needs its trailing backslash, or the macro ends early. No semicolon follows here, since each
    // expanded member brings its own.
    SKY_GL_FUNCTIONS(SKY_GL_DECLARE)
#undef SKY_GL_DECLARE
};

// The entry points of the current context. The game has one context, on its one thread.
extern GlFunctions gl;

// Looks an entry point up by its full name ("glDrawArrays"); null when the driver lacks it.
using GlLookup = void* (*)(const char* name);

// Fills `gl` from the current context. Returns the name of the first entry point the driver
// does not have ("glDrawElementsInstanced"), or an empty text when all are there.
[[nodiscard]] std::string LoadGlFunctions(GlLookup lookup);

} // namespace sky::platform
