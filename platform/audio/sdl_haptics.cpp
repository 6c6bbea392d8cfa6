/*
 * Turns impacts into rumble on a single SDL game controller while a RecordingHaptics logs each
 * one. The constructor starts SDL's controller subsystem and looks for a pad, refreshControllers()
 * replaces one that has gone, and play() rumbles only while one is attached.
 */
#include "platform/audio/sdl_haptics.h"

#include <SDL.h>

namespace platform {

namespace {
SDL_GameController* asController(void* handle) { return static_cast<SDL_GameController*>(handle); }
}  // namespace

void SdlHaptics::ControllerCloser::operator()(void* controller) const {
    if (controller != nullptr) SDL_GameControllerClose(asController(controller));
}

SdlHaptics::SdlHaptics(engine::RecordingHaptics::TimeSource now) : record_(std::move(now)) {
    // On failure the flag stays false: refreshControllers() then returns at once and the object
    // only records.
    subsystemReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    refreshControllers();
}

SdlHaptics::~SdlHaptics() {
    // The controller must be closed before its subsystem quits; left to the member's own
    // destructor, it would close afterwards.
    controller_.reset();
    if (subsystemReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHaptics::Pulse SdlHaptics::pulseFor(engine::HapticImpact impact) {
    switch (impact) {
        case engine::HapticImpact::Light: return Pulse{0x2800, 0x4800, 40};
        case engine::HapticImpact::Medium: return Pulse{0x6000, 0x8800, 80};
        case engine::HapticImpact::Heavy: return Pulse{0xC000, 0xFFFF, 140};
    }
    // Reached only by a value outside the enum, which gets no rumble.
    return Pulse{0, 0, 0};
}

void SdlHaptics::refreshControllers() {
    if (!subsystemReady_) return;
    // A pad that is still attached is kept, so plugging in a second one does not take over.
    if (controller_ && SDL_GameControllerGetAttached(asController(controller_.get())) == SDL_TRUE) return;
    controller_.reset();
    controllerName_.clear();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr) continue;
        // The first controller with rumble wins; those without it are closed again and the search
        // goes on.
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            controller_.reset(controller);
            const char* name = SDL_GameControllerName(controller);
            controllerName_ = name ? name : "gamepad";
            return;
        }
        SDL_GameControllerClose(controller);
    }
}

void SdlHaptics::play(engine::HapticImpact impact) {
    // Recorded before the availability check, so impacts count even with no gamepad.
    record_.play(impact);
    if (!available()) return;
    const Pulse pulse = pulseFor(impact);
    // A failed rumble is not worth reporting: the game goes on without it.
    SDL_GameControllerRumble(asController(controller_.get()), pulse.lowMotor, pulse.highMotor, pulse.milliseconds);
}

bool SdlHaptics::available() const {
    return controller_ && SDL_GameControllerGetAttached(asController(controller_.get())) == SDL_TRUE;
}

std::string SdlHaptics::description() const {
    return available() ? "gamepad rumble (" + controllerName_ + ")" : "recording (no rumble gamepad)";
}

}  // namespace platform
