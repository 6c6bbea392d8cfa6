/*
 * Opens an SDL window with an OpenGL or GLES context, turns SDL events into the engine's input
 * state and paces the frames. open() returns a window only once its context exists and the GL
 * entry points are loaded. In the running loop pollEvents() feeds each event to handleEvent() and
 * then reads sizes and sticks directly, while present() swaps the buffers and waits out the frame
 * cap. The window holds at most one gamepad and follows one finger as the pointer.
 */
#include "platform/window.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gl/gl_api.h"

namespace platform {

namespace {

// Keys without a mapping give nullopt, and handleEvent() then leaves the key arrays alone.
std::optional<engine::Key> mapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_w: return engine::Key::W;
        case SDLK_a: return engine::Key::A;
        case SDLK_s: return engine::Key::S;
        case SDLK_d: return engine::Key::D;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_ESCAPE: return engine::Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_F11: return engine::Key::F11;
        case SDLK_F3: return engine::Key::F3;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        default: return std::nullopt;
    }
}

// Maps a raw axis to -1..1 with a dead zone around the centre. The rest is stretched to start from
// 0, so there is no jump at the edge: raw 16384 is about 0.5, which becomes (0.5 - 0.18) / 0.82,
// about 0.39.
float stickAxis(Sint16 raw) {
    constexpr float deadZone = 0.18f;
    // The negative side reaches -32768, which would come out slightly below -1 without the clamp.
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float mag = std::abs(v);
    if (mag < deadZone) return 0.0f;
    return std::copysign((mag - deadZone) / (1.0f - deadZone), v);
}

// One attempt at a window with a context. On failure both pointers are null and no window is left
// behind, so the caller can simply try the next combination.
bool tryContext(SDL_Window*& window, SDL_GLContext& context, const WindowConfig& config, bool gles, int samples) {
    // SDL reads these attributes when it creates the window and context, so they are set first,
    // and the reset keeps values of an earlier attempt from leaking into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                              config.height, flags);
    if (window == nullptr) return false;
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
    // Sharp rendering on scaled Windows desktops; other systems ignore the hint.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A failing gamepad subsystem does not stop the game: the second call asks for video alone.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->config_ = config;
    bool opened = false;
    // Multisampling is given up before the preferred API. With 4 samples and desktop GL preferred,
    // the order is GL with 4, GL with 0, GLES with 4, GLES with 0.
    for (bool gles : {config.preferGles, !config.preferGles}) {
        for (int samples : {config.msaaSamples, 0}) {
            if (!opened && tryContext(w->window_, w->context_, config, gles, samples)) {
                opened = true;
                w->gles_ = gles;
            }
            // With no samples requested the second inner attempt would repeat the first.
            if (config.msaaSamples == 0) break;
        }
    }
    if (!opened) {
        if (error) *error = std::string("no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    std::string missing;
    // Must follow context creation, which also made the context current; entry points are looked
    // up against it.
    if (!gl::load(&missing)) {
        if (error) *error = "OpenGL entry point missing: " + missing;
        return nullptr;  // the destructor releases the context and the window
    }
    // Interval -1 is adaptive vsync, which swaps at once when a frame is late; where it is
    // refused, plain vsync is tried. vsync_ records whether either was accepted, and present()
    // picks its cap from that.
    w->vsync_ = config.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    const auto* version = reinterpret_cast<const char*>(gl::api.GetString(GL_VERSION));
    w->glVersion_ = version ? version : "";
    w->fullscreen_ = config.fullscreen;
    w->lastPresent_ = SDL_GetPerformanceCounter();
    // openGamepad() ignores further calls once it holds a pad, so the first one that opens wins.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) w->openGamepad(i);
    return w;
}

Window::~Window() {
    if (gamepad_ != nullptr) SDL_GameControllerClose(gamepad_);
    // The context goes before the window it was made for. The null checks let a window that open()
    // gave up on halfway be destroyed too.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    gl::reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::openGamepad(int deviceIndex) {
    if (gamepad_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    gamepad_ = SDL_GameControllerOpen(deviceIndex);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::uiScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Drawable pixels per window unit: a 1280 wide window with a 2560 wide drawable gives 2,
    // doubling the configured scale. A density below 1 does not shrink the interface, and a zero
    // width counts as 1.
    float density = ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.0f;
    return config_.uiScale * std::max(1.0f, density);
}

void Window::refreshSizes(engine::InputState& input) const {
    SDL_GetWindowSize(window_, &input.windowSize.x, &input.windowSize.y);
    SDL_GL_GetDrawableSize(window_, &input.drawableSize.x, &input.drawableSize.y);
    input.uiScale = uiScale();
    input.paused = isPaused();
    input.gamepad.connected = gamepad_ != nullptr;
}

// beginFrame() comes before the events, and the sizes are read after them so that a resize, focus
// change or gamepad change handled in this poll already shows in the same frame.
void Window::pollEvents(engine::InputState& input) {
    input.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, input);
    refreshSizes(input);
    if (gamepad_ != nullptr) {
        // Sticks are sampled once per poll, not gathered from events. SDL's Y axis grows
        // downwards, so it is negated to make up positive.
        input.gamepad.leftStick = {stickAxis(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_LEFTX)),
                                   -stickAxis(SDL_GameControllerGetAxis(gamepad_, SDL_CONTROLLER_AXIS_LEFTY))};
    } else {
        input.gamepad.leftStick = {0.0f, 0.0f};
    }
}

void Window::handleEvent(const SDL_Event& e, engine::InputState& input) {
    // Mouse coordinates arrive in window units; the canvas works in drawable pixels.
    auto toPixels = [this](float x, float y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // With a 1280 wide window over a 2560 wide drawable, x = 100 becomes 200. The max keeps a
        // zero-sized window from dividing by zero.
        return glm::vec2(x * static_cast<float>(drawableWidth()) / static_cast<float>(std::max(ww, 1)),
                         y * static_cast<float>(drawableHeight()) / static_cast<float>(std::max(wh, 1)));
    };
    switch (e.type) {
        case SDL_QUIT: input.quitRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Without the repeat check, holding the key would flip fullscreen back and forth.
            if (down && !e.key.repeat) {
                bool altEnter = (e.key.keysym.sym == SDLK_RETURN) && (e.key.keysym.mod & KMOD_ALT);
                if (e.key.keysym.sym == SDLK_F11 || altEnter) toggleFullscreen();
            }
            if (auto key = mapKey(e.key.keysym.sym)) {
                auto i = static_cast<std::size_t>(*key);
                // A press is recorded only on the change from up to down. Return and keypad Enter
                // share one slot, so pressing one while the other is held is not a new press.
                if (down && !e.key.repeat && !input.keysDown[i]) input.keysPressed[i] = true;
                input.keysDown[i] = down;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events below carry it
            input.pointer.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.pointer.isTouch = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.pointer.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.pointer.isTouch = false;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // wentDown and released are kept apart from held, so a click that starts and ends
                // within one poll still shows both, although held is already false.
                input.pointer.wentDown = true;
                input.pointer.held = true;
            } else {
                input.pointer.released = true;
                input.pointer.held = false;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            // The first finger down becomes the pointer until it lifts. A second finger already
            // resting then does not take over; the next finger to go down does.
            if (e.type == SDL_FINGERDOWN && !hasPrimaryFinger_) {
                hasPrimaryFinger_ = true;
                primaryFinger_ = finger;
            }
            if (!hasPrimaryFinger_ || finger != primaryFinger_) break;  // a second finger is not the pointer
            // Finger positions are fractions of the window from 0 to 1, so they scale straight to
            // drawable pixels without toPixels().
            input.pointer.position = {e.tfinger.x * static_cast<float>(drawableWidth()),
                                      e.tfinger.y * static_cast<float>(drawableHeight())};
            input.pointer.isTouch = true;
            if (e.type == SDL_FINGERDOWN) {
                input.pointer.wentDown = true;
                input.pointer.held = true;
            } else if (e.type == SDL_FINGERUP) {
                input.pointer.released = true;
                input.pointer.held = false;
                hasPrimaryFinger_ = false;
            }
            break;
        }
        // Here the event carries a device index, whereas the removal event below carries an
        // instance id, hence the lookup there.
        case SDL_CONTROLLERDEVICEADDED: openGamepad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad_ != nullptr &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)) == e.cdevice.which) {
                SDL_GameControllerClose(gamepad_);
                gamepad_ = nullptr;
                // Clears buttons still held at unplugging, since no release event could be relied
                // on to do it.
                input.gamepad = {};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                if (down && !input.gamepad.aDown) input.gamepad.aPressed = true;
                input.gamepad.aDown = down;
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (down && !input.gamepad.bDown) input.gamepad.bPressed = true;
                input.gamepad.bDown = down;
            }
            break;
        }
        default: break;
    }
}

// True only when a gamepad is held and SDL accepts the effect. A duration of zero or less is
// turned down, so it cannot be used to stop a running rumble.
bool Window::rumble(float lowFrequency, float highFrequency, int milliseconds) {
    if (gamepad_ == nullptr || milliseconds <= 0) return false;
    // The clamp keeps the product within Uint16; 0.5 becomes 32767.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(gamepad_, strength(lowFrequency), strength(highFrequency),
                                    static_cast<Uint32>(milliseconds)) == 0;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // Uses the desktop's own resolution instead of switching the display mode; 0 returns to a
    // normal window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
    if (config_.frameCapHz <= 0.0) {
        lastPresent_ = SDL_GetPerformanceCounter();
        return;
    }
    // The game's own pacing where the driver gives no vsync. Some drivers
    // accept a swap interval and still return at once (offscreen, some
    // remote desktops), so with vsync the cap stays as a looser guard that a
    // blocking swap never reaches.
    const double rate = vsync_ ? config_.frameCapHz * 1.1 : config_.frameCapHz;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Performance counter ticks per frame. At 10,000,000 ticks a second and a 60 Hz cap that is
    // 166,666, or 151,515 with vsync, where the rate is 66.
    const auto budget = static_cast<std::uint64_t>(frequency / rate);
    // Counted from the previous target and not from the current time, so waking slightly late in
    // one frame does not add up to a slower rate.
    const std::uint64_t target = lastPresent_ + budget;
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Past this block now is at least target, so the unsigned subtraction at the end cannot wrap
    // around.
    if (now < target) {
        // Sleep most of the remaining time, then spin the last millisecond for an even cadence.
        double remainingMs = static_cast<double>(target - now) * 1000.0 / frequency;
        if (remainingMs > 1.5) SDL_Delay(static_cast<Uint32>(remainingMs - 1.0));
        while (SDL_GetPerformanceCounter() < target) {
        }
        now = SDL_GetPerformanceCounter();
    }
    // After a long stall (a breakpoint, a minimised window) start afresh instead of rushing.
    lastPresent_ = (now - target > budget) ? now : target;
}

}  // namespace platform
