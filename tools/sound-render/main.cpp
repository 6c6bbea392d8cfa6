// Renders the game's whole sound bank to WAV files, one per clip, named like
// the clips ("Pistol.wav", "BGMFight.wav"), so a person can listen to them.
#include <cstdio>
#include <string>

#include "engine/audio/wav_file.h"
#include "game/services/sound_bank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-render OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const SoundBank bank = SoundBank::synthesise();
    int failures = 0;
    auto write = [&](const engine::AudioClip& clip) {
        const std::string path = dir + "/" + clip.name() + ".wav";
        if (!engine::writeWav(path, clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    };
    for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) write(*bank.clip(static_cast<Sound>(i)));
    write(*bank.music(MusicTrack::Fight));
    write(*bank.music(MusicTrack::Ambient));
    return failures == 0 ? 0 : 1;
}
