#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <span>

namespace platform {

// The device callback runs on SDL's audio thread. It reaches the mixer through
// this holder, which the output owns; the device is closed (and SDL waits for
// a running callback) before the holder or the mixer go away.
struct SdlAudioOutput::CallbackTarget {
    engine::Mixer* mixer = nullptr;
    int channels = 2;
};

namespace {

void fillDeviceBuffer(void* userdata, Uint8* stream, int length) {
    auto* target = static_cast<SdlAudioOutput::CallbackTarget*>(userdata);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    if (target->mixer == nullptr) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    target->mixer->mix(out);
}

// ALSA's own error lines (a dozen of them on a machine with no sound card)
// would bury the one line the game prints about it.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // SDL loads the same library when it tries its ALSA driver; loaded here
    // first (and kept), the handler is in place before ALSA says anything.
    static void* const alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (alsa == nullptr) return;  // no ALSA here: nothing to quieten
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string* whyNot) {
    auto fail = [whyNot](const std::string& reason) {
        if (whyNot) *whyNot = reason;
        return std::unique_ptr<SdlAudioOutput>{};
    };
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio driver: ") + SDL_GetError());
    auto target = std::make_unique<CallbackTarget>();
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;  // the rate the synthesiser renders at: no resampling in the common case
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = fillDeviceBuffer;
    wanted.userdata = target.get();
    SDL_AudioSpec obtained{};
    // SDL converts our float samples to whatever the device wants; rate and
    // channel count we take as the device offers them.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        std::string reason = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    target->channels = obtained.channels;
    CallbackTarget* raw = target.get();
    std::unique_ptr<SdlAudioOutput> output(
        new SdlAudioOutput(device, obtained.freq, obtained.channels, driver ? driver : "unknown", std::move(target)));
    raw->mixer = &output->mixer();  // the device is still paused: no callback has run yet
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(std::uint32_t device, int rate, int channels, std::string driver, std::unique_ptr<CallbackTarget> target)
    : MixerAudioOutput(rate, channels), device_(device), driver_(std::move(driver)), target_(std::move(target)) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::audible() const { return driver_ != "dummy" && driver_ != "disk"; }

std::string SdlAudioOutput::description() const {
    return "SDL2 audio (" + driver_ + "), " + std::to_string(mixer().outputRate()) + " Hz, " +
           std::to_string(mixer().channels()) + " channel(s)";
}

std::unique_ptr<engine::AudioOutput> openAudioOutput(engine::RecordingAudioOutput::TimeSource now, std::FILE* log) {
    std::string whyNot;
    if (auto output = SdlAudioOutput::open(&whyNot)) {
        // The dummy and disk drivers open fine and go on mixing (so timing is
        // real), but nobody hears them: say so, as for no device at all.
        if (!output->audible() && log != nullptr) {
            std::fprintf(log, "Payload Siege: audio driver '%s' plays nothing; running without sound.\n", output->driverName().c_str());
        }
        return output;
    }
    if (log != nullptr) std::fprintf(log, "Payload Siege: %s; running without sound.\n", whyNot.c_str());
    return std::make_unique<engine::RecordingAudioOutput>(std::move(now));
}

}  // namespace platform
