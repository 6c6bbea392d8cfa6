/*
 * Turns a list of canvas commands into triangles and draws them in list order. draw() walks the
 * commands once on the CPU: the add functions append six vertices per quad to vertices_ and count
 * them in the last entry of batches_, while startBatch() opens a new entry when the clip or the
 * picture changes. Glyphs not yet in the atlas are rasterised and uploaded during that walk,
 * before the first draw call samples them. The vertices then go up in one upload and each
 * non-empty batch becomes one draw call. init() must have succeeded before draw() is used.
 */
#include "platform/render/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/rich_text.h"
#include "platform/gl/gl_api.h"
#include "platform/render/canvas_shaders.h"

namespace platform {

using gl::api;

namespace {

// Both go into shape.x, which the fragment shader rounds to an integer: it tests -2 first, samples
// the atlas for other negative values, draws a rounded box for 0 and picks an icon for positive
// ones. Change them only together with the shader.
constexpr float kGlyphKind = -1.0f;
constexpr float kPictureKind = -2.0f;

// Colour is kept per glyph because one line can cross several colour runs.
struct LaidGlyph {
    char32_t codePoint;
    glm::vec4 color;
    float x;        // pen position within the line
    float advance;  // including kerning to the previous glyph
};

// The width is the sum of the advances, so spaces typed at the end of a line count towards its
// alignment; only the space at a wrap is dropped.
struct Line {
    std::vector<LaidGlyph> glyphs;
    float width = 0.0f;
};

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b) {
    glm::vec2 lo = glm::max(a.position, b.position);
    glm::vec2 hi = glm::min(a.position + a.size, b.position + b.size);
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// The lines of one text, in buffers kept between texts and frames: lines
// past `count` keep their glyph storage for the next text, so laying out the
// interface every frame allocates nothing once warm.
struct LaidLines {
    std::vector<Line> lines;
    std::size_t count = 0;
    // A reused line still holds the glyphs of an earlier text, so both fields are reset here. The
    // returned reference lasts only until the next add(), which may move the vector's storage.
    Line& add() {
        if (count == lines.size()) lines.emplace_back();
        Line& l = lines[count++];
        l.glyphs.clear();
        l.width = 0.0f;
        return l;
    }
    const Line* begin() const { return lines.data(); }
    const Line* end() const { return lines.data() + count; }
};

// Greedy word wrap over the colour runs; breaks at the last space that fits.
// The result is valid until the next call on this thread.
const LaidLines& layoutLines(GlyphAtlas& atlas, const engine::CanvasText& text, int pixelSize) {
    thread_local LaidLines laid;
    thread_local std::vector<engine::TextRun> parsed;
    // Starting with one line means that even an empty text has one, so count - 1 in the callers
    // cannot wrap around.
    laid.count = 0;
    laid.add();
    // Without wrapping, or with a rectangle of no width, the limit is so large that in practice
    // only newlines break lines.
    const float maxWidth = text.wrap && text.rect.size.x > 0.0f ? text.rect.size.x : 1e9f;
    char32_t previous = 0;
    // Runs continue the current line and share the previous code point, so a word may change
    // colour midway and keep its kerning and its wrap point.
    auto layRun = [&](std::string_view runText, glm::vec4 runColor) {
        std::size_t pos = 0;
        while (pos < runText.size()) {
            char32_t cp = engine::decodeUtf8(runText, pos);
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                laid.add();
                previous = 0;
                continue;
            }
            const Glyph& g = atlas.glyph(text.bold, pixelSize, cp);
            Line* line = &laid.lines[laid.count - 1];
            float advance = static_cast<float>(g.advance + atlas.kerning(text.bold, pixelSize, previous, cp));
            line->glyphs.push_back({cp, runColor, line->width, advance});
            line->width += advance;
            previous = cp;
            // A space may hang past the edge; the break waits for the next glyph that is not a
            // space. If the line holds no space, the word runs over the edge in one piece.
            if (line->width > maxWidth && cp != U' ') {
                auto space = std::find_if(line->glyphs.rbegin(), line->glyphs.rend(),
                                          [](const LaidGlyph& lg) { return lg.codePoint == U' '; });
                if (space != line->glyphs.rend()) {
                    // With glyphs 10 wide and a limit of 45, "ab cd" overflows at d: cutIndex is 3
                    // and shift is 30, so c and d move to x 0 and 10 on the new line, and the old
                    // one keeps "ab" with width 20.
                    const auto cutIndex = static_cast<std::size_t>(line->glyphs.rend() - space);  // first glyph after the space
                    Line& next = laid.add();
                    line = &laid.lines[laid.count - 2];  // add() may have moved the lines
                    float shift = cutIndex < line->glyphs.size() ? line->glyphs[cutIndex].x : 0.0f;
                    for (std::size_t k = cutIndex; k < line->glyphs.size(); ++k) {
                        const LaidGlyph& moved = line->glyphs[k];
                        next.glyphs.push_back({moved.codePoint, moved.color, moved.x - shift, moved.advance});
                        next.width += moved.advance;
                    }
                    line->glyphs.resize(cutIndex - 1);  // drops the space too
                    line->width = line->glyphs.empty() ? 0.0f : line->glyphs.back().x + line->glyphs.back().advance;
                }
            }
        }
    };
    if (text.text.find('<') == std::string::npos) {
        layRun(text.text, text.color);  // no colour tags: one run, nothing to parse
    } else {
        parsed = engine::parseRichText(text.text, text.color);
        for (const engine::TextRun& run : parsed) layRun(run.text, run.color);
    }
    return laid;
}

}  // namespace

// A null entry point means GL was never loaded, and a zero name means init() did not get as far as
// creating that object.
CanvasRenderer::~CanvasRenderer() {
    if (api.DeleteBuffers == nullptr) return;
    if (vbo_ != 0) api.DeleteBuffers(1, &vbo_);
    if (vao_ != 0) api.DeleteVertexArrays(1, &vao_);
}

// Returns false before any buffer is created if the shaders do not build. The attribute numbers in
// the list must match the attrib() calls below, and the names must match the vertex shader's
// inputs.
bool CanvasRenderer::init(bool gles, GlyphAtlas* atlas, std::string* error) {
    atlas_ = atlas;
    if (!program_.build(gles, canvas_shaders::kVertex, canvas_shaders::kFragment,
                        {{0, "aPosition"}, {1, "aLocal"}, {2, "aHalfSize"}, {3, "aColor"}, {4, "aShape"}, {5, "aExtra"}},
                        error)) {
        return false;
    }
    viewportLoc_ = program_.uniform("uViewport");
    atlasLoc_ = program_.uniform("uAtlas");
    pictureLoc_ = program_.uniform("uPicture");
    api.GenVertexArrays(1, &vao_);
    api.GenBuffers(1, &vbo_);
    api.BindVertexArray(vao_);
    api.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
    // The vertex array records these pointers together with the buffer bound now, so the buffer
    // must be bound first and draw() need not repeat the layout.
    auto attrib = [&](GLuint index, GLint size, std::size_t offset) {
        api.EnableVertexAttribArray(index);
        api.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(CanvasVertex, position));
    attrib(1, 2, offsetof(CanvasVertex, local));
    attrib(2, 2, offsetof(CanvasVertex, halfSize));
    attrib(3, 4, offsetof(CanvasVertex, color));
    attrib(4, 4, offsetof(CanvasVertex, shape));
    attrib(5, 4, offsetof(CanvasVertex, extra));
    api.BindVertexArray(0);
    return true;
}

// Drops the last batch if nothing was added to it, so a run of clip changes leaves one entry. The
// new batch starts at the current end of vertices_, which keeps batches contiguous and in paint
// order.
void CanvasRenderer::startBatch(bool clipped, const engine::Rect& clip, GLuint picture) {
    if (!batches_.empty() && batches_.back().count == 0) batches_.pop_back();
    batches_.push_back({vertices_.size(), 0, clipped, clip, picture});
}

// The caller opens a batch carrying the picture's texture first, since the quad is counted in the
// last batch. The top-left corner gets uv (0, 1), which puts the picture's top row at the top.
void CanvasRenderer::addPictureQuad(const engine::Rect& rect, glm::vec4 color) {
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 offsets[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    CanvasVertex v[4];
    for (int i = 0; i < 4; ++i) {
        // GL textures start at the bottom row.
        const glm::vec2 uv(offsets[i].x, 1.0f - offsets[i].y);
        v[i] = {rect.position + offsets[i] * rect.size, offsets[i] * rect.size - half, half, color,
                {kPictureKind, 0.0f, 0.0f, 1.0f}, {uv.x, uv.y, 0.0f, 0.0f}};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

// Only the position is rotated; local stays in the shape's own axes, so the shader measures
// distances as if the shape were upright. With y pointing down, positive angles turn clockwise.
void CanvasRenderer::addQuad(const engine::Rect& rect, float rotationDegrees, glm::vec4 color, glm::vec4 shape,
                             float fillMethod) {
    // Half a pixel of margin so the anti-aliased edge is not cut by the quad.
    glm::vec2 half = rect.size * 0.5f;
    // A 100 by 40 rectangle gives corners at 51 and 21 from the centre, while halfSize stays 50
    // and 20, so the margin does not enlarge the shape.
    glm::vec2 outer = half + glm::vec2(1.0f);
    glm::vec2 centre = rect.center();
    float a = glm::radians(rotationDegrees), c = std::cos(a), s = std::sin(a);
    const glm::vec2 corners[4] = {{-outer.x, -outer.y}, {outer.x, -outer.y}, {outer.x, outer.y}, {-outer.x, outer.y}};
    CanvasVertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 l = corners[i];
        v[i] = {centre + glm::vec2(l.x * c - l.y * s, l.x * s + l.y * c), l, half, color, shape, {0.0f, 0.0f, fillMethod, 0.0f}};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

// The quad is exactly the size of the bitmap, one texel per pixel. Unlike a picture, v is not
// flipped, because the atlas receives its rows from the top down.
void CanvasRenderer::addGlyphQuad(glm::vec2 topLeft, const Glyph& g, glm::vec4 color) {
    glm::vec2 size(static_cast<float>(g.width), static_cast<float>(g.height));
    glm::vec2 half = size * 0.5f;
    const glm::vec2 offsets[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
    CanvasVertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = topLeft + offsets[i] * size;
        v[i] = {p, offsets[i] * size - half, half, color, {kGlyphKind, 0.0f, 0.0f, 1.0f}, {uvs[i].x, uvs[i].y, 0.0f, 0.0f}};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

// Uses the same layout and height formula as addText(), so the two must change together. Three
// lines with a line skip of 20 and a font height of 18 measure 58 high.
glm::vec2 CanvasRenderer::measureText(const engine::CanvasText& text) {
    if (atlas_ == nullptr) return {0.0f, 0.0f};
    int pixelSize = GlyphAtlas::clampSize(text.size);
    const LaidLines& lines = layoutLines(*atlas_, text, pixelSize);
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    FontMetrics m = atlas_->metrics(text.bold, pixelSize);
    return {width, static_cast<float>(m.lineSkip) * static_cast<float>(lines.count - 1) + static_cast<float>(m.height)};
}

// Lays the text out, then places the block vertically by its full height and each line
// horizontally by its own width.
void CanvasRenderer::addText(const engine::CanvasText& text) {
    int pixelSize = GlyphAtlas::clampSize(text.size);
    const LaidLines& lines = layoutLines(*atlas_, text, pixelSize);
    FontMetrics m = atlas_->metrics(text.bold, pixelSize);
    float blockHeight = static_cast<float>(m.lineSkip) * static_cast<float>(lines.count - 1) + static_cast<float>(m.height);
    float top = text.rect.position.y;
    if (text.verticalAlign == engine::VerticalAlign::Middle) top += (text.rect.size.y - blockHeight) * 0.5f;
    if (text.verticalAlign == engine::VerticalAlign::Bottom) top += text.rect.size.y - blockHeight;
    // The shadow of the whole text is added before any of its glyphs, so no shadow falls on a
    // neighbouring letter. A fully transparent shadow skips pass 0.
    for (int pass = text.shadowColor.a > 0.0f ? 0 : 1; pass < 2; ++pass) {
        // The shadow moves right and down by a sixteenth of the text size but at least one pixel:
        // 2 for size 32, 1 for size 12.
        glm::vec2 shadowOffset = pass == 0 ? glm::vec2(std::max(1.0f, text.size / 16.0f)) : glm::vec2(0.0f);
        float y = top;
        for (const Line& line : lines) {
            float x = text.rect.position.x;
            if (text.align == engine::HorizontalAlign::Center) x += (text.rect.size.x - line.width) * 0.5f;
            if (text.align == engine::HorizontalAlign::Right) x += text.rect.size.x - line.width;
            for (const LaidGlyph& lg : line.glyphs) {
                const Glyph& g = atlas_->glyph(text.bold, pixelSize, lg.codePoint);
                // Spaces and glyphs without a bitmap only take up room, which the layout has
                // already counted.
                if (g.width == 0) continue;
                glm::vec4 color = pass == 0 ? glm::vec4(glm::vec3(text.shadowColor), text.shadowColor.a * lg.color.a) : lg.color;
                // Whole pixels keep the glyph bitmaps sharp.
                glm::vec2 at(std::round(x + lg.x + (lg.advance - static_cast<float>(g.advance)) + static_cast<float>(g.offsetX)),
                             std::round(y));
                addGlyphQuad(at + shadowOffset, g, color);
            }
            y += static_cast<float>(m.lineSkip);
        }
    }
}

void CanvasRenderer::draw(const engine::CanvasList& list, glm::ivec2 framebuffer, const StageTargets* stages) {
    vertices_.clear();
    batches_.clear();
    std::vector<engine::Rect>& clips = clips_;
    clips.clear();
    // Commands ahead of any clip need a batch to count into, because the add functions use
    // batches_.back() unchecked.
    batches_.push_back({0, 0, false, {}});
    for (const engine::CanvasCommand& command : list.commands) {
        if (const auto* p = std::get_if<engine::CanvasPanel>(&command)) {
            addQuad(p->rect, 0.0f, p->color, {0.0f, p->cornerRadius, p->outlineWidth, 1.0f}, 0.0f);
        } else if (const auto* i = std::get_if<engine::CanvasImage>(&command)) {
            // The fill amount matters only with a fill method; an image without one is always
            // drawn whole.
            float fill = i->fill == engine::FillMethod::None ? 1.0f : std::clamp(i->fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) continue;
            addQuad(i->rect, i->rotationDegrees, i->color,
                    {static_cast<float>(i->icon), i->cornerRadius, 0.0f, fill}, static_cast<float>(i->fill));
        } else if (const auto* t = std::get_if<engine::CanvasText>(&command)) {
            addText(*t);
        } else if (const auto* push = std::get_if<engine::CanvasPushClip>(&command)) {
            // Each entry is already cut down by those below it, so the top of the stack is the
            // whole clip in force.
            clips.push_back(clips.empty() ? push->rect : intersect(clips.back(), push->rect));
            startBatch(true, clips.back());
        } else if (std::holds_alternative<engine::CanvasPopClip>(command)) {
            // A pop without a matching push is ignored.
            if (!clips.empty()) clips.pop_back();
            startBatch(!clips.empty(), clips.empty() ? engine::Rect{} : clips.back());
        } else if (const auto* picture = std::get_if<engine::CanvasStageImage>(&command)) {
            const GLuint texture = stages ? stages->texture(picture->stageKey) : 0;
            if (texture == 0 || picture->color.a <= 0.0f) continue;
            const bool clipped = !clips.empty();
            const engine::Rect clip = clipped ? clips.back() : engine::Rect{};
            // The picture needs a batch of its own for its texture. The batch opened after it has
            // the same clip and no picture, so later commands do not inherit the texture.
            startBatch(clipped, clip, texture);
            addPictureQuad(picture->rect, picture->color);
            startBatch(clipped, clip);
        }
    }
    if (vertices_.empty()) return;

    api.BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so the uploads below need
    // it bound explicitly.
    api.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = vertices_.size() * sizeof(CanvasVertex);
    if (bytes > capacity_) {
        // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1200 gives
        // 2000 and a need of 5000 gives 5000.
        capacity_ = std::max(bytes, capacity_ * 2);
        api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    api.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    program_.use();
    api.Uniform2f(viewportLoc_, static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, atlas_->texture());
    api.Uniform1i(atlasLoc_, 0);
    api.Uniform1i(pictureLoc_, 1);
    // Paint order alone decides what is on top. The depth, culling and blend settings stay in
    // place when draw() returns; only the scissor test and the vertex array are reset.
    api.Disable(GL_DEPTH_TEST);
    api.DepthMask(GL_FALSE);
    api.Disable(GL_CULL_FACE);
    api.Enable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0.5 gives
    // 0.75.
    api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clipped) {
            api.Enable(GL_SCISSOR_TEST);
            auto x = static_cast<GLint>(std::floor(b.clip.position.x));
            // GL measures the scissor box from the bottom: in a framebuffer 600 high, a clip at y
            // 100 and 50 high starts at 450.
            auto y = static_cast<GLint>(std::floor(static_cast<float>(framebuffer.y) - b.clip.position.y - b.clip.size.y));
            api.Scissor(x, y, static_cast<GLsizei>(std::ceil(b.clip.size.x)), static_cast<GLsizei>(std::ceil(b.clip.size.y)));
        } else {
            api.Disable(GL_SCISSOR_TEST);
        }
        if (b.picture != 0) {
            api.ActiveTexture(GL_TEXTURE1);
            api.BindTexture(GL_TEXTURE_2D, b.picture);
            // Unit 0 is made active again because the atlas binds its texture to whichever unit is
            // active when it uploads a glyph.
            api.ActiveTexture(GL_TEXTURE0);
        }
        api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    api.Disable(GL_SCISSOR_TEST);
    api.BindVertexArray(0);
}

}  // namespace platform
