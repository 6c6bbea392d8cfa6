#pragma once
// How the audio and vibration services read the player's saved switches
// (music, effects, vibration). The game manager installs a reader when it
// exists; until then, and after engine::resetStatics(), every switch reads
// as on (the record's defaults).
#include <functional>

#include "game/core/save/save_records.h"

class PreferenceSource {
public:
    PreferenceSource() = delete;
    using Reader = std::function<PreferenceData()>;

    // An empty reader puts the defaults back.
    static void install(Reader reader);
    static PreferenceData read();
};
