#pragma once
// The end-of-fight entry points and fight warnings of a world scene, as the
// fight flow and the area progression call them. The scene's UI controller
// provides both; a scene without it runs and shows nothing.
#include <string>

class LevelFlowLink {
public:
    virtual ~LevelFlowLink() = default;
    // The hero died or the payload was destroyed. Ignored while the lost
    // popup is already open or closing (both falling at once is one loss).
    virtual void OnLost() = 0;
    // Every enemy base of the zone is down and the reward tokens are set.
    virtual void OnVictory() = 0;
    // The payload is under attack / no longer: its warning on and off.
    virtual void OnPlayerBaseAttack() = 0;
    virtual void OnPlayerBaseAttackEnd() = 0;
};

// The danger banner ("Boss Incoming").
class DangerPanelLink {
public:
    virtual ~DangerPanelLink() = default;
    virtual void SetView(bool shown, const std::string& message) = 0;
};

// The hint that points the player at the enemy bases while a zone is being
// fought for: shown when the attack starts, hidden when the zone is won.
class BaseHintLink {
public:
    virtual ~BaseHintLink() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
