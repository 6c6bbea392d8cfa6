/*
 * Rasterises glyphs on demand with SDL_ttf and packs their coverage into one single-channel GL
 * texture, in shelves filled from left to right and stacked downwards. Opened fonts are cached by
 * weight and size, and glyphs by code point as well, so a repeated request costs only a lookup.
 * When the texture is full, new glyphs stay blank until beginFrame() empties the glyph cache and
 * packing starts again. init() and glyph() make GL calls and need a current context.
 */
#include "platform/render/glyph_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/gl/gl_api.h"

namespace platform {

using gl::api;

namespace {

// The first directory that has the file wins, so the environment variable overrides the system
// paths. The error_code overload makes an unreadable directory count as a miss instead of
// throwing.
std::string findFont(const char* fileName) {
    // PS_FONT_DIR lets a packaged build carry its own copy next to the game.
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("PS_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    for (const auto& dir : dirs) {
        std::filesystem::path p = std::filesystem::path(dir) / fileName;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

// Fonts have to be closed before TTF_Quit() shuts the library down.
GlyphAtlas::~GlyphAtlas() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (texture_ != 0 && api.DeleteTextures != nullptr) api.DeleteTextures(1, &texture_);
    if (ttfStarted_) TTF_Quit();
}

// Only the regular face is required; without a bold one, bold text uses the regular file.
bool GlyphAtlas::init(std::string* error) {
    regularPath_ = findFont("DejaVuSans.ttf");
    boldPath_ = findFont("DejaVuSans-Bold.ttf");
    if (regularPath_.empty()) {
        if (error) *error = "DejaVuSans.ttf not found (install fonts-dejavu-core)";
        return false;
    }
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    api.GenTextures(1, &texture_);
    api.BindTexture(GL_TEXTURE_2D, texture_);
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kSize) * kSize, 0);
    // Rows of single bytes are tightly packed, while GL assumes rows padded to four bytes by
    // default.
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Texel (0,0) stays opaque white so untextured canvas quads can share the atlas.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RED, GL_UNSIGNED_BYTE, white);
    // Packing starts to the right of the white block so that no glyph overwrites it.
    shelfX_ = 4;
    return true;
}

// Rounds before clamping: 13.5 becomes 14, 3 becomes 6 and 200 becomes 160. The limit also bounds
// how many sizes the font cache can hold.
int GlyphAtlas::clampSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 6, 160); }

// A failed open is cached as null too, so it is not tried again for each glyph; callers must check
// for null.
_TTF_Font* GlyphAtlas::font(bool bold, int pixelSize) {
    auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (f != nullptr) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(key, f);
    return f;
}

FontMetrics GlyphAtlas::metrics(bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    if (f == nullptr) return {pixelSize, pixelSize, pixelSize};
    return {TTF_FontAscent(f), TTF_FontHeight(f), TTF_FontLineSkip(f)};
}

// A previous code point of 0 marks the start of a line, where there is nothing to kern against.
int GlyphAtlas::kerning(bool bold, int pixelSize, char32_t previous, char32_t next) {
    TTF_Font* f = font(bold, pixelSize);
    if (f == nullptr || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(f, previous, next);
}

// Destroys the cached entries, so references returned by glyph() end here. The opened fonts are
// kept.
void GlyphAtlas::clear() {
    glyphs_.clear();
    shelfX_ = 4;
    shelfY_ = 0;
    shelfHeight_ = 0;
    overflowed_ = false;
}

// Call it before any text of the frame is laid out: restarting later would let new glyphs
// overwrite texels that vertices already built still point to.
void GlyphAtlas::beginFrame() {
    if (overflowed_) clear();
}

// Each outcome is cached, failures included. The reference points into the cache and lasts until
// clear().
const Glyph& GlyphAtlas::glyph(bool bold, int pixelSize, char32_t codePoint) {
    auto key = std::make_tuple(bold, pixelSize, codePoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    TTF_Font* f = font(bold, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (f == nullptr || TTF_GlyphMetrics32(f, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return glyphs_.emplace(key, g).first->second;
    }
    g.advance = advance;
    // A space needs only its advance, so it takes no room in the atlas.
    SDL_Surface* rendered = codePoint == U' ' ? nullptr : TTF_RenderGlyph32_Blended(f, codePoint, SDL_Color{255, 255, 255, 255});
    if (rendered != nullptr) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (surface != nullptr) {
            int w = surface->w, h = surface->h;
            // The extra texel leaves a gap that keeps linear filtering from picking up a
            // neighbour. A glyph 10 wide at x 4 moves the next one to 15; below a shelf 20 high at
            // y 0, the next shelf starts at 21.
            if (shelfX_ + w + 1 > kSize) {
                shelfX_ = 0;
                shelfY_ += shelfHeight_ + 1;
                shelfHeight_ = 0;
            }
            if (shelfY_ + h + 1 > kSize) {
                overflowed_ = true;  // drawn blank this frame, the atlas restarts next frame
            } else {
                std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                SDL_LockSurface(surface);
                for (int y = 0; y < h; ++y) {
                    // The pitch is in bytes and may exceed the pixel width, so rows are found by
                    // byte offset. In ARGB8888 the coverage is the top byte of each pixel.
                    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
                    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(row[x] >> 24);
                }
                SDL_UnlockSurface(surface);
                api.BindTexture(GL_TEXTURE_2D, texture_);
                api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
                api.TexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
                const float inv = 1.0f / static_cast<float>(kSize);
                g.u0 = static_cast<float>(shelfX_) * inv;
                g.v0 = static_cast<float>(shelfY_) * inv;
                g.u1 = static_cast<float>(shelfX_ + w) * inv;
                g.v1 = static_cast<float>(shelfY_ + h) * inv;
                g.width = w;
                g.height = h;
                // SDL_ttf starts the bitmap at the pen, or left of it for glyphs that overhang.
                g.offsetX = std::min(0, minx);
                shelfX_ += w + 1;
                shelfHeight_ = std::max(shelfHeight_, h);
            }
            SDL_FreeSurface(surface);
        }
    }
    // The real advance is kept in the blank entry, so line widths and wrapping do not shift when
    // the glyph appears.
    if (overflowed_) return glyphs_.emplace(key, Glyph{0, 0, 0, 0, 0, 0, 0, advance}).first->second;
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
