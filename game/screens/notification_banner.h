#pragma once
// The in-game banner for the notifications that came due while the game
// was closed (the desktop keeps them, see MobileNotificationController):
// shown once at the next start, one after the other, a few seconds each.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"

class NotificationBanner : public engine::ComponentOf<NotificationBanner> {
public:
    float secondsEach = 4.0F;
    static void describeFields(engine::ComponentFields<NotificationBanner>& f) {
        f.field("secondsEach", &NotificationBanner::secondsEach);
    }

    void awake() override;
    void start() override;
    void update() override;

    // What is showing ("" when nothing) and what waits.
    std::string Showing() const;
    std::vector<std::string> queued;
    engine::ObjectHandle banner;
    engine::Handle<engine::Text> titleText, bodyText;

private:
    void ShowNext();
    float hideAt_ = 0;
};
