// The UI's work in one frame of a busy world scene: a HUD of about 400
// elements (a top bar row, a grid of power-up cards, a scroll list of 120
// rows, health-bar sliders, a masked popup with an inverse-mask dimmer, the
// joystick) over 2000 world objects that are not UI. Measures the pointer
// routing (a drag on the list), the layout rebuild and the draw list, per
// frame, and each part alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/joystick_component.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// An empty component that is not UI, so the 2000 world objects hold something without adding to
// the layouts or the draw list.
class Marker : public ComponentOf<Marker> {};

// Owns a whole engine with the HUD built in it. `ui` points at the UI system of `eng` and is good
// only as long as that engine lives.
struct HudScene {
    std::unique_ptr<Engine> eng;
    UiSystem* ui = nullptr;

    // Makes a child of `parent` with its own RectTransform. The reference belongs to the engine's
    // object, so callers may keep its address, as the scroll, slider and joystick wiring below
    // does.
    RectTransform& element(GameObject& parent, glm::vec2 pos, glm::vec2 size, const std::string& name = "e") {
        auto& rt = eng->createObject(name, &parent).addComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    // Two elements per call: the rounded image and a text child of the same size. The colour tag
    // in the label gives the text markup to deal with.
    GameObject& imageWithLabel(GameObject& parent, glm::vec2 size) {
        GameObject& o = element(parent, {0, 0}, size).gameObject();
        o.addComponent<Image>().cornerRadius = 12.0f;
        element(o, {0, 0}, size).gameObject().addComponent<Text>("<color=#FFD000>42</color> coins");
        return o;
    }

    // The statics are reset before the engine is made, so nothing left by an earlier benchmark in
    // the same process reaches this scene.
    HudScene() {
        resetStatics();
        eng = std::make_unique<Engine>();
        ui = &UiSystem::of(*eng);
        // The same size as the drawable in inputFor(), so pointer positions and layout share one
        // scale.
        UiScreen::setSize({1080, 1920});
        for (int i = 0; i < 2000; ++i) eng->createObject("world").addComponent<Marker>();

        GameObject& root = eng->createObject("hud");
        root.addComponent<RectTransform>();
        root.addComponent<Canvas>();

        RectTransform& bar = element(root, {0, 880}, {1000, 120});
        auto& row = bar.gameObject().addComponent<HorizontalLayoutGroup>();
        row.spacing = 10;
        row.childControlWidth = row.childForceExpandWidth = true;
        for (int i = 0; i < 6; ++i) imageWithLabel(bar.gameObject(), {100, 100});

        // Four cells of 100 with three gaps of 10 take 430 of the 440 units, and a fifth would
        // need 540, so 16 cards fill a grid of four by four.
        RectTransform& cards = element(root, {300, -700}, {440, 440});
        auto& grid = cards.gameObject().addComponent<GridLayoutGroup>();
        grid.cellSize = {100, 100};
        grid.spacing = {10, 10};
        for (int i = 0; i < 16; ++i) {
            GameObject& card = imageWithLabel(cards.gameObject(), {100, 100});
            card.addComponent<Button>();
            card.getComponent<Image>()->fillMethod = FillMethod::Radial360;
        }

        RectTransform& view = element(root, {-200, 0}, {600, 900});
        view.gameObject().addComponent<Image>();
        view.gameObject().addComponent<Mask>();
        auto& scroll = view.gameObject().addComponent<ScrollRect>();
        RectTransform& content = element(view.gameObject(), {0, 0}, {600, 100});
        // Anchored and pivoted at the top centre, so the content keeps its top edge at the view's
        // top while fitHeight makes it grow downwards from the placeholder height of 100.
        content.anchorMin = content.anchorMax = {0.5f, 1.0f};
        content.pivot = {0.5f, 1.0f};
        auto& column = content.gameObject().addComponent<VerticalLayoutGroup>();
        column.fitHeight = true;
        column.spacing = 6;
        column.childControlWidth = column.childForceExpandWidth = true;
        scroll.content = &content;
        scroll.horizontal = false;
        // 120 rows of 80 with 119 gaps of 6 come to 10314 units against a view of 900, so most
        // rows lie outside the mask and there is plenty to scroll.
        for (int i = 0; i < 120; ++i) imageWithLabel(content.gameObject(), {600, 80}).addComponent<Button>();

        // The tracks stand 40 apart from x -400 to 360 and are 30 wide, so neighbours leave a gap
        // of 10.
        for (int i = 0; i < 20; ++i) {
            RectTransform& track = element(root, {-400.0f + 40.0f * i, 600}, {30, 200});
            track.gameObject().addComponent<Image>();
            auto& slider = track.gameObject().addComponent<Slider>();
            RectTransform& fill = element(track.gameObject(), {0, 0}, {0, 0});
            fill.gameObject().addComponent<Image>();
            slider.fillRect = &fill;
            slider.direction = SliderDirection::BottomToTop;
            slider.setValue(0.5f);
        }

        // The mask's own graphic is hidden, and the child image is as large as the screen, far
        // beyond the 300 by 300 hole it is tested against.
        RectTransform& hole = element(root, {0, -300}, {300, 300});
        hole.gameObject().addComponent<Mask>().showMaskGraphic = false;
        hole.gameObject().addComponent<Image>();
        hole.gameObject().addComponent<CanvasGroup>().alpha = 0.9f;
        element(hole.gameObject(), {0, 0}, {1080, 1920}).gameObject().addComponent<Image>().material =
            ImageMaterial::InverseMask;

        // Centre and size give x from -540 to 0 and y from -960 to -360, the lower left corner of
        // the screen. The image has alpha 0, so it shows nothing.
        RectTransform& stickArea = element(root, {-270, -660}, {540, 600});
        stickArea.gameObject().addComponent<Image>().color.a = 0.0f;
        stickArea.gameObject().addComponent<JoystickComponent>();
        auto& area = stickArea.gameObject().addComponent<JoystickArea>();
        area.knobImage = &element(stickArea.gameObject(), {0, 0}, {80, 80});
        area.knobImage->gameObject().addComponent<Image>();
        // One full step before any timing, so the first measured frame does not carry the work of
        // a newly built scene.
        eng->step();
    }
    // The engine goes first, while the statics its objects may use still stand.
    ~HudScene() {
        eng.reset();
        resetStatics();
    }

    // A drag down and up the list, one step per frame.
    InputState inputFor(int frame) const {
        // One drag takes 40 frames. Phase 0 presses at y 700, phase 20 reaches 900, and phase 39
        // releases at 710, so the pointer moves 10 per frame. Its x of 340 is the list's centre:
        // 540 - 200.
        InputState s;
        s.drawableSize = {1080, 1920};
        const int phase = frame % 40;
        s.pointer.position = {340.0f, 700.0f + 10.0f * static_cast<float>(phase < 20 ? phase : 40 - phase)};
        s.pointer.wentDown = phase == 0;
        s.pointer.held = phase != 39;
        s.pointer.released = phase == 39;
        return s;
    }
};

// Runs input, late update and render in frame order. Engine::step() is not called, so the world
// objects count only as far as the UI's own passes meet them.
void UiFrame(benchmark::State& state) {
    HudScene scene;
    int frame = 0;
    for (auto _ : state) {
        feedInput(*scene.eng, scene.inputFor(frame++));
        scene.ui->lateUpdate(0.016f, 0.016f);
        scene.ui->render();
        benchmark::DoNotOptimize(scene.ui->canvasList().commands.data());
    }
    // Read after the loop, so it is the size of the last frame's list, not a sum over frames.
    state.counters["draw_commands"] = static_cast<double>(scene.ui->canvasList().commands.size());
}
BENCHMARK(UiFrame)->Unit(benchmark::kMicrosecond);

// Layout and drawing never run inside this loop, so the time is that of feeding the drag alone.
void UiPointerRouting(benchmark::State& state) {
    HudScene scene;
    int frame = 0;
    for (auto _ : state) feedInput(*scene.eng, scene.inputFor(frame++));
}
BENCHMARK(UiPointerRouting)->Unit(benchmark::kMicrosecond);

// Nothing in the loop changes the tree, so each pass starts from the same elements.
void UiLayoutRebuild(benchmark::State& state) {
    HudScene scene;
    for (auto _ : state) scene.ui->rebuildLayouts();
}
BENCHMARK(UiLayoutRebuild)->Unit(benchmark::kMicrosecond);

// Draws the same still HUD again and again; DoNotOptimize keeps the list from being seen as
// unused.
void UiDrawList(benchmark::State& state) {
    HudScene scene;
    for (auto _ : state) {
        scene.ui->render();
        benchmark::DoNotOptimize(scene.ui->canvasList().commands.data());
    }
}
BENCHMARK(UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
