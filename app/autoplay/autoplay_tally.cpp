/*
 * Books the differences between successive looks to the zone being played. note() first settles
 * which zone that is, then adds the change in each counter since last_, then marks losses and won
 * zones, and finally keeps the new counters for the next look. json() lists the zones and sums
 * them into totals through ZoneFigures::add().
 */
#include "app/autoplay/autoplay_tally.h"

#include <algorithm>

namespace autoplay {

// Leaves out won, which is no sum: Tally::json() counts the won zones itself.
void ZoneFigures::add(const ZoneFigures& o) {
    gameSeconds += o.gameSeconds;
    heroDeaths += o.heroDeaths;
    losses += o.losses;
    coinsEarned += o.coinsEarned;
    coinsSpent += o.coinsSpent;
    tokensEarned += o.tokensEarned;
    tokensSpent += o.tokensSpent;
    fragmentsEarned += o.fragmentsEarned;
    fragmentsSpent += o.fragmentsSpent;
    kills += o.kills;
    shots += o.shots;
}

nlohmann::ordered_json ZoneFigures::json() const {
    return {{"gameSeconds", gameSeconds},
            {"heroDeaths", heroDeaths},
            {"losses", losses},
            {"coins", {{"earned", coinsEarned}, {"spent", coinsSpent}}},
            {"tokens", {{"earned", tokensEarned}, {"spent", tokensSpent}}},
            {"fragments", {{"earned", fragmentsEarned}, {"spent", fragmentsSpent}}},
            {"kills", kills},
            {"shots", shots}};
}

namespace {

// What changed in a counter that only grows unless it starts again.
std::int64_t growth(std::int64_t before, std::int64_t now) { return now >= before ? now - before : now; }

// Sees only the net change: 50 earned and 30 spent between two looks count as 20 earned.
void split(std::int64_t before, std::int64_t now, std::int64_t& earned, std::int64_t& spent) {
    if (now > before) earned += now - before;
    if (now < before) spent += before - now;
}

}  // namespace

void Tally::note(const Sight& s, bool sceneChanged) {
    const bool lossShown = s.lossShown;
    Counters now;
    now.gameSeconds = s.gameSeconds;
    now.coins = s.coins;
    now.tokens = s.tokens;
    now.fragments = static_cast<std::int64_t>(s.playerFragments) + s.weaponFragments;
    now.kills = s.kills;
    now.shots = s.heroShots;
    now.deaths = s.heroDeaths;

    // The zone being played: it changes once the last one's rewards are
    // taken and the payload has arrived.
    if (s.inWorld) {
        // With 5 areas the zone stays within 1 to 4; the inner max keeps the upper bound from
        // dropping below the lower one, which clamp requires.
        const int zone = std::clamp(s.currentLocked, 1, std::max(1, s.areaCount - 1));
        const std::pair<int, int> playing{s.worldId, zone};
        // The first zone and a new scene are taken at once, as there is no drive to wait for.
        if (zone_.first == 0 || sceneChanged) {
            zone_ = playing;
            switchPending_ = false;
        } else if (!(zone_ == playing)) {
            if (!switchPending_) {
                switchPending_ = true;
                drivingSeen_ = false;
            }
            drivingSeen_ = drivingSeen_ || s.payloadDriving;
            // The drive must have been seen before its end counts, otherwise the pause before the
            // payload sets off would pass for arrival. A fight already under way switches the zone
            // in any case.
            if ((drivingSeen_ && !s.payloadDriving && s.overlays.empty()) || s.fightOn) {
                zone_ = playing;
                switchPending_ = false;
            }
        }
    }
    // No zone has been seen yet, but the counters are kept, so coins held before the first zone
    // are not booked as earned in it.
    if (zone_.first == 0) {
        last_ = now;
        return;
    }
    ZoneFigures& z = zones_[zone_];
    if (last_) {
        // A game clock that went back adds nothing rather than negative time.
        z.gameSeconds += std::max(0.0, now.gameSeconds - last_->gameSeconds);
        split(last_->coins, now.coins, z.coinsEarned, z.coinsSpent);
        // A new scene drops the run's unsaved tokens: not spending.
        if (!sceneChanged) split(last_->tokens, now.tokens, z.tokensEarned, z.tokensSpent);
        split(last_->fragments, now.fragments, z.fragmentsEarned, z.fragmentsSpent);
        // A fall means a restart from zero: from 40 to 3 adds 3, not -37.
        z.kills += growth(last_->kills, now.kills);
        z.shots += growth(last_->shots, now.shots);
        z.heroDeaths += growth(last_->deaths, now.deaths);
    }
    // Counts the moment the loss first shows, so a popup that stays up over many looks is one
    // loss.
    if (lossShown && !lossWasShown_) ++z.losses;
    lossWasShown_ = lossShown;
    for (auto& [key, figures] : zones_)
        if (key.first == s.worldId && s.inWorld && key.second <= s.lastUnlocked) figures.won = true;
    // Once the player is in a later world, lastUnlocked no longer speaks for the old one, so its
    // zones are marked by world number instead.
    if (s.worldId > zone_.first)
        for (auto& [key, figures] : zones_)
            if (key.first < s.worldId) figures.won = true;
    last_ = now;
}

nlohmann::ordered_json Tally::json(double wallSeconds, double gameSeconds) const {
    nlohmann::ordered_json zones = nlohmann::ordered_json::array();
    ZoneFigures total;
    int won = 0;
    // The map's order puts worlds first and zones within them, both ascending.
    for (const auto& [key, figures] : zones_) {
        nlohmann::ordered_json z = {{"world", key.first}, {"zone", key.second}, {"won", figures.won}};
        z.update(figures.json());
        zones.push_back(std::move(z));
        total.add(figures);
        won += figures.won ? 1 : 0;
    }
    nlohmann::ordered_json totals = {{"zonesWon", won}};
    totals.update(total.json());
    return {{"zones", std::move(zones)},
            {"totals", std::move(totals)},
            {"gameSeconds", gameSeconds},
            {"wallSeconds", wallSeconds},
            {"gameToWallRatio", wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0}};
}

}  // namespace autoplay
