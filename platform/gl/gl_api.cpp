/*
 * Fills a table of OpenGL function pointers by asking SDL for each one by name. load() builds a
 * fresh table through fetch() and publishes it in the shared api object, which the renderer calls
 * through; reset() empties it again. A GL context must be current when load() runs, and load()
 * must run before any pointer in api is called.
 */
#include "platform/gl/gl_api.h"

#include <SDL2/SDL.h>

namespace platform::gl {

// One table for the whole program, with every pointer null until load() runs. It is a plain global
// without a lock, so load() and reset() must not run while another thread is calling through it.
Api api;

namespace {

// Stores the looked-up address in fn, null included, and reports whether it was found. Only the
// first failure is named, because later ones find the string no longer empty. The caller must
// therefore pass an empty string, or its old text stays. A null missing is allowed.
template <class Fn>
bool fetch(Fn& fn, const char* name, std::string* missing) {
    // The cast takes its type from the table's field, so the compiler cannot check that the name
    // fits. A wrong name would still compile and then call a function with the wrong signature.
    fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    if (fn == nullptr && missing != nullptr && missing->empty()) *missing = name;
    return fn != nullptr;
}

}  // namespace

bool load(std::string* missing) {
    // Built in a local copy, so api keeps its former pointers until the whole pass is done.
    Api loaded;
    bool ok = true;
    // fetch() stands to the left of && so that it runs even after a failure. Written the other way
    // round, the first missing name would stop all later lookups and leave their pointers null. If
    // only glFenceSync is absent, missing becomes "glFenceSync", ok turns false and stays so, and
    // glClientWaitSync is still fetched.
    ok = fetch(loaded.GetString, "glGetString", missing) && ok;
    ok = fetch(loaded.GetError, "glGetError", missing) && ok;
    ok = fetch(loaded.Viewport, "glViewport", missing) && ok;
    ok = fetch(loaded.Scissor, "glScissor", missing) && ok;
    ok = fetch(loaded.Enable, "glEnable", missing) && ok;
    ok = fetch(loaded.Disable, "glDisable", missing) && ok;
    ok = fetch(loaded.BlendFunc, "glBlendFunc", missing) && ok;
    ok = fetch(loaded.BlendFuncSeparate, "glBlendFuncSeparate", missing) && ok;
    ok = fetch(loaded.DepthMask, "glDepthMask", missing) && ok;
    ok = fetch(loaded.DepthFunc, "glDepthFunc", missing) && ok;
    ok = fetch(loaded.Clear, "glClear", missing) && ok;
    ok = fetch(loaded.ClearColor, "glClearColor", missing) && ok;
    ok = fetch(loaded.CullFace, "glCullFace", missing) && ok;
    ok = fetch(loaded.FrontFace, "glFrontFace", missing) && ok;
    ok = fetch(loaded.PixelStorei, "glPixelStorei", missing) && ok;
    ok = fetch(loaded.ReadPixels, "glReadPixels", missing) && ok;
    ok = fetch(loaded.Finish, "glFinish", missing) && ok;
    ok = fetch(loaded.Flush, "glFlush", missing) && ok;
    ok = fetch(loaded.GenVertexArrays, "glGenVertexArrays", missing) && ok;
    ok = fetch(loaded.BindVertexArray, "glBindVertexArray", missing) && ok;
    ok = fetch(loaded.DeleteVertexArrays, "glDeleteVertexArrays", missing) && ok;
    ok = fetch(loaded.GenBuffers, "glGenBuffers", missing) && ok;
    ok = fetch(loaded.BindBuffer, "glBindBuffer", missing) && ok;
    ok = fetch(loaded.BufferData, "glBufferData", missing) && ok;
    ok = fetch(loaded.BufferSubData, "glBufferSubData", missing) && ok;
    ok = fetch(loaded.DeleteBuffers, "glDeleteBuffers", missing) && ok;
    ok = fetch(loaded.VertexAttribPointer, "glVertexAttribPointer", missing) && ok;
    ok = fetch(loaded.EnableVertexAttribArray, "glEnableVertexAttribArray", missing) && ok;
    ok = fetch(loaded.VertexAttribDivisor, "glVertexAttribDivisor", missing) && ok;
    ok = fetch(loaded.DrawElements, "glDrawElements", missing) && ok;
    ok = fetch(loaded.DrawElementsInstanced, "glDrawElementsInstanced", missing) && ok;
    ok = fetch(loaded.DrawArrays, "glDrawArrays", missing) && ok;
    ok = fetch(loaded.CreateShader, "glCreateShader", missing) && ok;
    ok = fetch(loaded.ShaderSource, "glShaderSource", missing) && ok;
    ok = fetch(loaded.CompileShader, "glCompileShader", missing) && ok;
    ok = fetch(loaded.GetShaderiv, "glGetShaderiv", missing) && ok;
    ok = fetch(loaded.GetShaderInfoLog, "glGetShaderInfoLog", missing) && ok;
    ok = fetch(loaded.DeleteShader, "glDeleteShader", missing) && ok;
    ok = fetch(loaded.CreateProgram, "glCreateProgram", missing) && ok;
    ok = fetch(loaded.AttachShader, "glAttachShader", missing) && ok;
    ok = fetch(loaded.LinkProgram, "glLinkProgram", missing) && ok;
    ok = fetch(loaded.GetProgramiv, "glGetProgramiv", missing) && ok;
    ok = fetch(loaded.GetProgramInfoLog, "glGetProgramInfoLog", missing) && ok;
    ok = fetch(loaded.DeleteProgram, "glDeleteProgram", missing) && ok;
    ok = fetch(loaded.UseProgram, "glUseProgram", missing) && ok;
    ok = fetch(loaded.GetUniformLocation, "glGetUniformLocation", missing) && ok;
    // Bindings made with this call take effect at the next link, so it has to be used before
    // LinkProgram.
    ok = fetch(loaded.BindAttribLocation, "glBindAttribLocation", missing) && ok;
    ok = fetch(loaded.Uniform1f, "glUniform1f", missing) && ok;
    ok = fetch(loaded.Uniform1i, "glUniform1i", missing) && ok;
    ok = fetch(loaded.Uniform2f, "glUniform2f", missing) && ok;
    ok = fetch(loaded.Uniform3f, "glUniform3f", missing) && ok;
    ok = fetch(loaded.Uniform4f, "glUniform4f", missing) && ok;
    ok = fetch(loaded.UniformMatrix4fv, "glUniformMatrix4fv", missing) && ok;
    ok = fetch(loaded.GenTextures, "glGenTextures", missing) && ok;
    ok = fetch(loaded.BindTexture, "glBindTexture", missing) && ok;
    ok = fetch(loaded.TexImage2D, "glTexImage2D", missing) && ok;
    ok = fetch(loaded.TexSubImage2D, "glTexSubImage2D", missing) && ok;
    ok = fetch(loaded.TexParameteri, "glTexParameteri", missing) && ok;
    ok = fetch(loaded.DeleteTextures, "glDeleteTextures", missing) && ok;
    ok = fetch(loaded.ActiveTexture, "glActiveTexture", missing) && ok;
    ok = fetch(loaded.GetIntegerv, "glGetIntegerv", missing) && ok;
    ok = fetch(loaded.FenceSync, "glFenceSync", missing) && ok;
    ok = fetch(loaded.ClientWaitSync, "glClientWaitSync", missing) && ok;
    ok = fetch(loaded.DeleteSync, "glDeleteSync", missing) && ok;
    // No entry is optional: a context that lacks just one framebuffer function makes load() return
    // false, even if nothing would draw to an offscreen target.
    ok = fetch(loaded.GenFramebuffers, "glGenFramebuffers", missing) && ok;
    ok = fetch(loaded.BindFramebuffer, "glBindFramebuffer", missing) && ok;
    ok = fetch(loaded.DeleteFramebuffers, "glDeleteFramebuffers", missing) && ok;
    ok = fetch(loaded.FramebufferRenderbuffer, "glFramebufferRenderbuffer", missing) && ok;
    ok = fetch(loaded.FramebufferTexture2D, "glFramebufferTexture2D", missing) && ok;
    ok = fetch(loaded.CheckFramebufferStatus, "glCheckFramebufferStatus", missing) && ok;
    ok = fetch(loaded.BlitFramebuffer, "glBlitFramebuffer", missing) && ok;
    ok = fetch(loaded.GenRenderbuffers, "glGenRenderbuffers", missing) && ok;
    ok = fetch(loaded.BindRenderbuffer, "glBindRenderbuffer", missing) && ok;
    ok = fetch(loaded.DeleteRenderbuffers, "glDeleteRenderbuffers", missing) && ok;
    ok = fetch(loaded.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample", missing) && ok;
    // Published even when something was missing, with null in the gaps, so the caller must check
    // the result before drawing. Replacing the whole struct also means no pointer from an earlier
    // context survives.
    api = loaded;
    return ok;
}

// Afterwards every pointer is null, and nothing may be called through api until load() has run
// again.
void reset() { api = Api{}; }

}  // namespace platform::gl
