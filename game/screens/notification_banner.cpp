/*
 * Queues the notifications that came due and shows them one at a time. awake() builds the hidden
 * box, start() fills the queue and shows the first entry, and update() calls ShowNext() once the
 * shown entry's time is up, until the queue is empty.
 */
#include "game/screens/notification_banner.h"

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/mobile_notification_controller.h"
#include "game/screens/meta_widgets.h"

void NotificationBanner::awake() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().stretchToParent();
    engine::GameObject& box = meta_ui::Box(e, "Banner", root, {0.5F, 1}, {0, -290}, {1000, 170}).gameObject();
    meta_ui::Panel(box, glm::vec4(0.95F, 0.62F, 0.10F, 0.97F), 30).raycastTarget = false;
    titleText = meta_ui::Label(e, box, "Title", {0.5F, 1}, {0, -45}, {940, 60}, "", 44);
    bodyText = meta_ui::Label(e, box, "Text", {0.5F, 0}, {0, 50}, {940, 70}, "", 38);
    banner = box;
    box.setActive(false);
}

void NotificationBanner::start() {
    // Title and text travel as one string joined by a newline, which ShowNext() splits again.
    for (const engine::LocalNotification& n : MobileNotificationController::TakeDueNotifications())
        queued.push_back(n.title + "\n" + n.text);
    ShowNext();
}

void NotificationBanner::ShowNext() {
    if (queued.empty()) {
        banner->setActive(false);
        return;
    }
    const std::string next = queued.front();
    queued.erase(queued.begin());
    // Splits at the first newline only, so further lines stay in the body: "A\nB\nC" gives title
    // "A" and body "B\nC".
    const std::size_t cut = next.find('\n');
    titleText->text = next.substr(0, cut);
    bodyText->text = cut == std::string::npos ? "" : next.substr(cut + 1);
    banner->setActive(true);
    // Unscaled time keeps the countdown running while game time is paused.
    hideAt_ = engine().time().unscaledTime() + secondsEach;
}

void NotificationBanner::update() {
    if (banner->activeSelf() && engine().time().unscaledTime() >= hideAt_) ShowNext();
}

std::string NotificationBanner::Showing() const {
    return banner->activeSelf() ? titleText->text + "\n" + bodyText->text : std::string{};
}
