#pragma once
// The outcome of a press on a buy, upgrade or claim button of the meta-game
// screens. A refusal the player must read carries its toast text; the others
// (a locked card, a step the tutorial does not allow, a stale second tap)
// are ignored without a word.
#include <cstdint>
#include <string_view>

enum class PurchaseResult : std::int32_t {
    Done = 0,
    NotEnoughCoin,
    NotEnoughFragment,
    AlreadyMaxRank,
    NotEnoughCoinOrFragment,
    AnotherChestOpening,
    // No message: the press does not apply to what the screen shows (locked,
    // maxed, refused by the tutorial, already bought or claimed).
    Ignored,
};

// The toast for a refusal; empty for Done and Ignored.
constexpr std::string_view ToastText(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::NotEnoughCoin: return "Not Enough Coin!";
        case PurchaseResult::NotEnoughFragment: return "Not Enough Fragment!";
        case PurchaseResult::AlreadyMaxRank: return "Already Max Rank!";
        case PurchaseResult::NotEnoughCoinOrFragment: return "Not Enough Coin or Upgrade Fragment!";
        case PurchaseResult::AnotherChestOpening: return "Another Chest Opening";
        case PurchaseResult::Done:
        case PurchaseResult::Ignored: break;
    }
    return {};
}

// How long the refusal toasts stay, in seconds.
inline constexpr float kRefusalToastSeconds = 2.0F;
