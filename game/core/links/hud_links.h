#pragma once
// HUD calls of the area progression: the top bar's zone progress and the
// "enemy bases to destroy" indicator.
class WorldHudLink {
public:
    virtual ~WorldHudLink() = default;
    virtual void AdvanceAreaProgress() = 0;
    virtual void FillAreaProgress() = 0;
    virtual void SetEnemyBaseIndicatorVisible(bool visible) = 0;
};
