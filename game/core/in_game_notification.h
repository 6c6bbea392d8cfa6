#pragma once
// The badges inside the game: triggerers (things with something to collect,
// such as a free-reward card) light their receiver (such as a section of the
// main menu's bottom bar) while any of them is active.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class InGameNotificationReceiver : public engine::Component {
public:
    // Shows or hides the badge; the base does nothing.
    virtual void OnNotificationUpdate(bool isAvaiable) { (void)isAvaiable; }

    // Adds the triggerer once; the badge goes on.
    void RecevieNotification(std::uint64_t triggerer) {
        if (std::find(receivedNotifications.begin(), receivedNotifications.end(), triggerer) ==
            receivedNotifications.end())
            receivedNotifications.push_back(triggerer);
        OnNotificationUpdate(true);
    }
    // Removes it; the badge goes off with the last one.
    void CancelNotification(std::uint64_t triggerer) {
        const auto it = std::find(receivedNotifications.begin(), receivedNotifications.end(), triggerer);
        if (it == receivedNotifications.end()) return;
        receivedNotifications.erase(it);
        if (receivedNotifications.empty()) OnNotificationUpdate(false);
    }
    bool IsNotificationAvailable() const { return !receivedNotifications.empty(); }

    std::vector<std::uint64_t> receivedNotifications;  // triggerer ids, in order of arrival
};

// One thing that can light a receiver. Held by value inside the component
// that owns it; its receiver is looked up through a handle each time.
class InGameNotificationTriggerer {
public:
    InGameNotificationTriggerer() : id_(nextId()) {}
    engine::Handle<InGameNotificationReceiver> receiver;

    void TriggerNotification() const {
        if (InGameNotificationReceiver* r = receiver.get()) r->RecevieNotification(id_);
    }
    void CancelNotification() const {
        if (InGameNotificationReceiver* r = receiver.get()) r->CancelNotification(id_);
    }

private:
    static std::uint64_t nextId() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
    std::uint64_t id_;
};
