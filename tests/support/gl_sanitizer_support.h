#pragma once
// Include in exactly one source file of each test program that opens a GL
// window: it defines the LeakSanitizer suppressions and a global test
// environment.
//
// Keeps the GL driver loaded for the whole test run and names its known
// leaks for LeakSanitizer. Mesa's drivers allocate once per process and never
// free; when a window closes SDL unloads them, after which their allocations
// show up as unattributable leaks. Holding one extra reference to the GL
// library keeps them mapped, so the suppressions below can match them by
// library name while our own code stays fully checked.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libglapi\n"
           "leak:libLLVM\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n";
}

namespace {

class KeepGlLibraryLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KeepGlLibraryLoaded);

}  // namespace
