#pragma once
// Glyphs rendered by SDL2_ttf (DejaVu Sans and Sans Bold) into one GL texture,
// packed in shelves and cached by (face, pixel size, code point). When the
// atlas fills up it is emptied at the start of the next frame, never in the
// middle of one, so every glyph a frame uses stays valid while it is drawn.
#include <GL/glcorearb.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace platform {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
    int width = 0, height = 0;            // bitmap size in pixels
    int offsetX = 0;                      // bitmap left edge relative to the pen
    int advance = 0;
};

struct FontMetrics {
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the fonts and creates the texture; false with a reason if the fonts are missing.
    bool init(std::string* error);
    void beginFrame();  // empties the atlas if it ran over during the last frame

    const Glyph& glyph(bool bold, int pixelSize, char32_t codePoint);
    FontMetrics metrics(bool bold, int pixelSize);
    int kerning(bool bold, int pixelSize, char32_t previous, char32_t next);
    GLuint texture() const { return texture_; }
    std::size_t gpuBytes() const { return texture_ != 0 ? static_cast<std::size_t>(kSize) * kSize : 0; }

    static int clampSize(float size);

private:
    _TTF_Font* font(bool bold, int pixelSize);
    void clear();

    std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
    std::map<std::tuple<bool, int, char32_t>, Glyph> glyphs_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool overflowed_ = false;
    bool ttfStarted_ = false;
    std::string regularPath_, boldPath_;
};

}  // namespace platform
