#pragma once
// The sound, haptic and analytics calls the world makes. The audio manager,
// the vibration manager and the analytics facade implement these; without
// them the calls are skipped.
#include <cstdint>

#include "game/core/enums.h"

class AudioManagerLink {
public:
    virtual ~AudioManagerLink() = default;
    virtual void OnWorldStarted() = 0;
    virtual void CallPlaySFX(Sound sound) = 0;
    virtual void PlayBGMFight() = 0;
};

class VibrationManagerLink {
public:
    virtual ~VibrationManagerLink() = default;
    virtual void PlayHapticMedium() = 0;
};

class AnalyticsLink {
public:
    virtual ~AnalyticsLink() = default;
    virtual void LevelStart(std::int32_t worldId, std::int32_t areaId) = 0;
    virtual void Checkpoint(std::int32_t worldId, std::int32_t areaId) = 0;
    virtual void LevelComplete(std::int32_t worldId) = 0;
};
