#pragma once
// Every sound of the game, made by our own synthesiser at start-up: the 44
// effects named by `Sound` and the two music tracks. Nothing is read from
// disk. Building the whole bank takes a few tens of milliseconds in a release
// build (bench/audio_synthesis.cpp measures it).
#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "game/core/enums.h"

enum class MusicTrack : std::int32_t { Fight = 0, Ambient = 1 };

class SoundBank {
public:
    static constexpr std::size_t kSoundCount = static_cast<std::size_t>(enumCount<Sound>());

    // Synthesises every clip. Deterministic: two banks hold identical samples.
    static SoundBank synthesise();
    // The same clips (names, rates, lengths, which ones loop) holding
    // silence, made in no time: for runs nobody hears (headless, tests,
    // benchmarks), where only which clip plays and for how long matter.
    static SoundBank silent();

    // The effect's clip (named like the enumeration value, e.g. "Pistol"), or
    // none for a number outside the enumeration.
    engine::ClipRef clip(Sound sound) const;
    // "BGMFight" loops seamlessly and drives a fight; "BGMAmbient" is calmer.
    engine::ClipRef music(MusicTrack track) const;

private:
    std::array<engine::ClipRef, kSoundCount> sounds_{};
    std::array<engine::ClipRef, 2> music_{};
};

// One clip on its own (tools and tests render single sounds).
engine::ClipRef synthesiseSound(Sound sound);
engine::ClipRef synthesiseMusic(MusicTrack track);

// True for the clips meant to be looped (their end runs straight into their start).
bool soundLoops(Sound sound);
