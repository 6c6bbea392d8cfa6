#pragma once
// The analytics calls the world makes. The analytics facade implements
// this; without it the calls are skipped.
#include <cstdint>

class AnalyticsLink {
public:
    virtual ~AnalyticsLink() = default;
    virtual void LevelStart(std::int32_t worldId, std::int32_t areaId) = 0;
    virtual void Checkpoint(std::int32_t worldId, std::int32_t areaId) = 0;
    virtual void LevelComplete(std::int32_t worldId) = 0;
};
