/*
 * Builds and fills a single card of the victory screen. Create() makes one of two layouts, an
 * amount card or an announcement card, at zero scale; SetView() then fills it and pops it to full
 * size. The parts a layout lacks are left as empty handles, and the filling code tests each
 * handle, so the same SetView() serves both layouts and authored cards. currentAmount is the
 * source for the amount text, which is rewritten after each change.
 */
#include "game/screens/reward_card.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "game/core/links/game_manager_link.h"
#include "game/screens/screen_widgets.h"

namespace w = screen_widgets;

// currentAmount is left out, as it is run-time state that SetView() sets.
void RewardCard::describeFields(engine::ComponentFields<RewardCard>& f) {
    f.field("cardBg", &RewardCard::cardBg)
        .field("iconImg", &RewardCard::iconImg)
        .field("amountText", &RewardCard::amountText)
        .field("nameText", &RewardCard::nameText)
        .field("indicatorImg", &RewardCard::indicatorImg)
        .field("indicatorText", &RewardCard::indicatorText)
        .field("indicatorSprites", &RewardCard::indicatorSprites);
}

RewardCard& RewardCard::Create(engine::Engine& engine, engine::GameObject& parent, bool announcement) {
    const glm::vec2 size = announcement ? glm::vec2(250, 230) : glm::vec2(165, 190);
    engine::GameObject& o = w::box(engine, announcement ? "AnnouncementCard" : "RewardCard", parent, {0, 0}, size)
                                .gameObject();
    auto& card = o.addComponent<RewardCard>();
    card.cardBg = w::panel(o, engine::palette::kPanelLight, 26.0f);
    // The resting heights 20 and 22 are repeated in SetView(), which repositions the icon, so
    // change them in both places.
    auto& icon = w::box(engine, "Icon", o, {0, announcement ? 20.0f : 22.0f}, {96, 96});
    card.iconImg = engine::addIconImage(icon.gameObject(), engine::Icon::None, glm::vec4(1.0f));
    if (announcement) {
        card.nameText = w::label(engine, "Name", o, {0, -70}, {240, 44}, "", 30.0f, engine::palette::kInk);
        // Clears the half-transparent black shadow that w::label gives its texts.
        card.nameText->shadowColor = glm::vec4(0.0f);
        // Anchored by its top left corner to that of the card, and shifted so it sticks out 6
        // units to the left and 10 above.
        auto& badge = engine::createUiElement(engine, "Indicator", o, {0, 1}, {0, 1}, {0, 1}, {-6, 10}, {150, 44});
        card.indicatorImg = w::panel(badge.gameObject(), engine::palette::kVermillion, 20.0f);
        card.indicatorText = w::label(engine, "Text", badge.gameObject(), {0, 0}, {150, 44}, "", 26.0f,
                                      engine::palette::kText);
        // The order weapon, turret, power-up must match the slot numbers chosen in SetView().
        card.indicatorSprites = {UiSprite{engine::Icon::None, engine::palette::kVermillion, true},
                                 UiSprite{engine::Icon::None, engine::palette::kBlue, true},
                                 UiSprite{engine::Icon::None, engine::palette::kReddishPurple, true}};
    } else {
        card.amountText = w::label(engine, "Amount", o, {0, -62}, {160, 50}, "", 40.0f, engine::palette::kInk);
        card.amountText->shadowColor = glm::vec4(0.0f);
    }
    // Keeps the card invisible until SetView() scales it up; a card that never gets that call
    // stays unseen.
    o.transform().setLocalScale(glm::vec3(0.0f));
    return card;
}

void RewardCard::SetView(const UiSprite& bgSprite, const UiSprite& iconSprite, std::int32_t amount,
                         const std::string& indicator, float scaling, const glm::vec3& pos, const std::string& name) {
    // Unscaled, so the pop also plays while game time is paused.
    engine::tweenScale(engine::tweens(), transform(), 1.0f, kPopSeconds).setEase(engine::Ease::OutBounce).setUnscaled();
    if (engine::Image* bg = cardBg.get()) bgSprite.ApplyTo(*bg);
    if (engine::Image* icon = iconImg.get()) {
        iconSprite.ApplyTo(*icon);
        icon->setEnabled(iconSprite.set);
        // The scaling applies to the icon alone; the card itself goes to 1.
        icon->transform().setLocalScale(glm::vec3(scaling));
        if (auto* rect = icon->gameObject().getComponent<engine::RectTransform>()) {
            // pos is an extra shift on top of the resting height, and its z is dropped. The
            // presence of amountText tells the layouts apart: pos (0, 5, 0) puts the icon at 27 on
            // an amount card and at 25 on an announcement.
            rect->anchoredPosition = glm::vec2(pos) + glm::vec2(0.0f, amountText.get() ? 22.0f : 20.0f);
        }
    }
    currentAmount = amount;
    WriteAmount();
    if (engine::Text* t = nameText.get()) t->text = name;
    engine::Image* badge = indicatorImg.get();
    if (!indicator.empty()) {
        if (engine::Text* t = indicatorText.get()) t->text = indicator;
        // The match is exact. Any other non-empty text gives -1: the badge still appears with that
        // text but keeps its present look.
        const int slot = indicator == "Weapon" ? 0 : indicator == "Turret" ? 1 : indicator == "Powerup" ? 2 : -1;
        if (badge && slot >= 0 && static_cast<std::size_t>(slot) < indicatorSprites.size()) {
            indicatorSprites[static_cast<std::size_t>(slot)].ApplyTo(*badge);
        }
        if (badge) badge->gameObject().setActive(true);
    } else if (badge) {
        badge->gameObject().setActive(false);
    }
}

// Credits the player as well as the card, so use AddToShownAmount() for coins that were already
// paid out, or they would count twice.
void RewardCard::UpdateAmount(std::int32_t val) {
    AddToShownAmount(val);
    if (IGameManager* gm = GameManagerLink::Get()) gm->UpdateCoinAmount(val);
}

void RewardCard::AddToShownAmount(std::int32_t val) {
    currentAmount += val;
    WriteAmount();
}

void RewardCard::WriteAmount() {
    // Zero is shown as no text at all, so a reward without a quantity has no "0" on its card.
    if (engine::Text* t = amountText.get()) t->text = currentAmount == 0 ? std::string() : std::to_string(currentAmount);
}
