#pragma once
// How the audio and vibration services read the player's saved switches
// (music, effects, vibration). By default they come from the live game
// manager's preference record; with no game manager every switch reads as on
// (the record's defaults). Tests may install their own reader; it is dropped
// by engine::resetStatics().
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
