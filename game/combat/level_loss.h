#pragma once
// Whether the fight is held, and the one report of a lost level.
//
// The fight stops when the hero dies or the payload is destroyed and goes
// on only once both stand again (the lost screen's continue revives both;
// a respawned hero beside a payload that is still down fights no waves).
// Listeners of the four notices (the hero's death and respawn, the
// payload's failure and revive) read IsFightStopped() instead of flipping
// a flag per notice, so any order of them leaves the right state.
//
// The loss is reported (the lost screen opened) once per fall: the payload
// destroyed while the hero lies dead, or the hero killed while the payload
// is down, opens nothing a second time.
#include "engine/static_reset.h"

class LevelLoss {
public:
    static bool IsFightStopped() { return heroDown_ || payloadDown_; }
    static bool IsHeroDown() { return heroDown_; }
    static bool IsPayloadDown() { return payloadDown_; }

    static void SetHeroDown(bool down) { Set(heroDown_, down); }
    static void SetPayloadDown(bool down) { Set(payloadDown_, down); }

    // Opens the lost screen unless this fall has already done so; true
    // when it did.
    static bool Report();
    static bool IsReported() { return reported_; }
    // A world scene starts (its payload wakes): hero and payload stand, no
    // loss is reported. Without it a fall before a restart would keep the
    // reloaded world's fight stopped and swallow its next loss.
    static void NewLevel() { heroDown_ = payloadDown_ = reported_ = false; }

private:
    static void Set(bool& flag, bool down) {
        flag = down;
        if (!IsFightStopped()) reported_ = false;  // both stand again: a later fall reports anew
    }
    static inline bool heroDown_ = false;
    static inline bool payloadDown_ = false;
    static inline bool reported_ = false;
    static inline const engine::StaticResetToken reset_ =
        engine::registerStaticReset([] { heroDown_ = payloadDown_ = reported_ = false; });
};
