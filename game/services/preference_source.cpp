/*
 * Picks the source of the preference record anew at each read and caches nothing: an installed
 * reader wins, then the live game manager, then a default-built record.
 */
#include "game/services/preference_source.h"

#include "engine/static_reset.h"
#include "game/core/game_manager.h"

namespace {

struct Installed {
    PreferenceSource::Reader reader;
    engine::StaticResetToken resetToken = 0;
    Installed() : resetToken(engine::registerStaticReset([this] { reader = {}; })) {}
    ~Installed() { engine::unregisterStaticReset(resetToken); }
    // The reset callback captures this, so the object must stay at one address.
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

Installed& installed() {
    static Installed source;
    return source;
}

}  // namespace

void PreferenceSource::install(Reader reader) { installed().reader = std::move(reader); }

PreferenceData PreferenceSource::read() {
    const Installed& s = installed();
    if (s.reader) return s.reader();
    if (GameManager* gm = GameManager::GetInstance()) return gm->GetPreferenceData();
    return PreferenceData{};
}
