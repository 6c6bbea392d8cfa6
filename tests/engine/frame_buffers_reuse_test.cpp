// Lists rebuilt every frame keep their storage: a warm frame of the window
// allocates nothing for them.
#include <gtest/gtest.h>

#include "engine/render/canvas_commands.h"
#include "engine/render/render_frame.h"

TEST(FrameBuffersReuse, TextsAndMaterialsKeepTheirStorageFromFrameToFrame) {
    engine::CanvasList list;
    // The text must be too long for the string's inline storage, or data() would point into the
    // command itself and say nothing about a kept heap buffer.
    const std::string longText = "a label longer than any small-string buffer";
    auto build = [&] {
        list.clear();
        // The panel takes commands[0], so the text is found at commands[1].
        list.panel({});
        engine::CanvasText& t = list.addText();
        t.text.assign(longText);
        t.size = 18.0f;
        return std::get<engine::CanvasText>(list.commands[1]).text.data();
    };
    const char* first = build();
    EXPECT_EQ(build(), first) << "the text's buffer comes back";
    const auto& t = std::get<engine::CanvasText>(list.commands[1]);
    EXPECT_EQ(t.text, longText);
    EXPECT_EQ(t.size, 18.0f);
    EXPECT_FALSE(t.bold) << "other fields start from their defaults";

    engine::RenderFrame frame;
    engine::Material glowing = engine::makeColorMaterial({1, 0, 0, 1});
    glowing.setFloat("_DissolveAmount", 0.25f);
    glowing.setColor("_EmissionColor", {0, 1, 0, 1});
    auto fill = [&] {
        frame.clearMeshes();
        frame.addMesh(engine::Shape::Cube, glm::mat4(1.0f), glowing);
        // The address of the first map entry identifies its node; an equal address on the next
        // fill means the material was assigned over the old one without rebuilding the map.
        return &*frame.meshes[0].material.floats.begin();
    };
    const auto* node = fill();
    // Changing the value between fills shows that the reused node is overwritten and does not keep
    // the stale 0.25.
    glowing.setFloat("_DissolveAmount", 0.5f);
    EXPECT_EQ(fill(), node) << "the material's map node is reused";
    EXPECT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].material.getFloat("_DissolveAmount"), 0.5f) << "with this frame's value";
    EXPECT_EQ(frame.meshes[0].material.getColor("_EmissionColor"), glm::vec4(0, 1, 0, 1));
}
