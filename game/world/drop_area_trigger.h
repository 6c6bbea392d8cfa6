#pragma once
// A small trigger inside a building's drop pad that forwards item droppers
// entering and leaving the drop zone.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/core/enums.h"
#include "game/world/pad_visuals.h"

#include "game/core/links/hero_links.h"

class BuildingArea;

class DropAreaTrigger : public engine::ComponentOf<DropAreaTrigger>, public DropZoneLink {
public:
    engine::Handle<BuildingArea> buildingArea;
    engine::Handle<WorldLabel> amountText;
    ITEM_TYPE requiredSource = ITEM_TYPE::COIN;
    engine::ObjectHandle stackTransform;
    std::int32_t stackMaxCells = 0;
    engine::ObjectHandle maxIcon;
    bool hasEntered = false;

    static void describeFields(engine::ComponentFields<DropAreaTrigger>& f) {
        f.field("buildingArea", &DropAreaTrigger::buildingArea)
            .field("amountText", &DropAreaTrigger::amountText)
            .field("requiredSource", &DropAreaTrigger::requiredSource)
            .field("stackTransform", &DropAreaTrigger::stackTransform)
            .field("stackMaxCells", &DropAreaTrigger::stackMaxCells)
            .field("maxIcon", &DropAreaTrigger::maxIcon);
    }

    // The physics bridge's trigger calls: a collider whose object (or the
    // body it rides on) carries an item dropper is passed on below.
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void OnDropperEnter(ItemDropperLink& dropper);
    void OnDropperExit(ItemDropperLink& dropper);

    ITEM_TYPE GetRequiredSource() const override { return requiredSource; }
    void SetAmountTxt(std::string txt) override;
    void ShowMaxIcon() override;
    void HideMaxIcon() override;
    engine::GameObject* GetStackTransform() const override { return stackTransform.get(); }
    std::int32_t GetStackMaxCells() const override { return stackMaxCells; }

private:
    bool BuildingIsLocked() const;
};
