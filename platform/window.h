#pragma once
// The desktop window with its GL context, and the collection of SDL input
// events into engine::InputState. One window per process.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input_state.h"

namespace platform {

struct WindowConfig {
    std::string title = "Payload Siege";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
    int msaaSamples = 4;        // dropped to 0 when the driver refuses
    bool preferGles = false;    // ask for GLES 3.0 first (phones); desktop falls back either way
    double frameCapHz = 60.0;   // present() never runs faster than this (vsync or not); 0 = no cap
    float uiScale = 1.0f;       // multiplied by the display's pixel density
};

class Window {
public:
    // Opens the window and its context, or returns null and fills `error`.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Clears the frame's edge flags and folds every pending event into `input`.
    // F11 and Alt+Enter toggle fullscreen here; the game sees the keys too.
    void pollEvents(engine::InputState& input);

    // Swaps buffers and waits out the rest of the frame when the swap did not.
    void present();

    // Gamepad rumble (0..1 per motor) for the haptics service; false when no
    // gamepad is connected or it has no motors.
    bool rumble(float lowFrequency, float highFrequency, int milliseconds);

    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }
    bool isPaused() const { return minimised_ || !focused_; }
    bool isGles() const { return gles_; }
    bool hasVsync() const { return vsync_; }
    int drawableWidth() const;
    int drawableHeight() const;
    float uiScale() const;
    void setUiScale(float scale) { config_.uiScale = scale; }
    const std::string& glVersion() const { return glVersion_; }

private:
    Window() = default;
    void handleEvent(const SDL_Event& e, engine::InputState& input);
    void refreshSizes(engine::InputState& input) const;
    void openGamepad(int deviceIndex);

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* gamepad_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    std::uint64_t lastPresent_ = 0;
    // The finger that is the primary pointer until it lifts; others are ignored.
    std::int64_t primaryFinger_ = -1;
    bool hasPrimaryFinger_ = false;
    std::string glVersion_;
};

}  // namespace platform
