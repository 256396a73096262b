/** @file font.cpp
 * The default font: fontconfig finds the face the game names (falling back
 * to any installed face with Japanese glyphs), FreeType renders its glyphs
 * without antialiasing at the requested pixel size, and a small cache keeps
 * each glyph's mask and its one-pixel edge ready for drawing.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "media/image.h"
#include "media/raster.h"

namespace {

constexpr int kGlyphCacheSize = 1024;
// Windows character sets the game may name.
constexpr int kCharsetShiftJis = 128;
constexpr int kCharsetHangul = 129;

struct CachedGlyph {
    uint32_t codepoint;  ///< 0xffffffff when empty
    GlyphMask mask;
};

struct FontState {
    std::mutex mutex;
    // Settings as the game gave them.
    int size = 16, weight = 6, charset = -1, style = 0;
    char face[256] = "";
    bool dirty = true;
    // The built font.
    FT_Library library = nullptr;
    bool fc_started = false;
    FT_Face ft_face = nullptr;
    int ascent = 0;
    CachedGlyph cache[kGlyphCacheSize];
};

FontState& font() {
    static FontState f;
    return f;
}

void drop_face(FontState& f) {
    if (f.ft_face) FT_Done_Face(f.ft_face);
    f.ft_face = nullptr;
    for (CachedGlyph& g : f.cache) g.codepoint = 0xffffffffu;
}

/// Asks fontconfig for a face file; the face must hold kana, or the game's
/// text would not show. True with path and index filled.
bool match_face(const char* family, const char* lang, char* path, size_t path_size, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (family && *family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    int i = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x3042) &&
        std::strlen(reinterpret_cast<const char*>(file)) < path_size) {
        std::strcpy(path, reinterpret_cast<const char*>(file));
        if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
        *index = i;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

/// Builds the font from the settings; the face the game names first, then
/// any Japanese face.
void build_font(FontState& f) {
    drop_face(f);
    f.dirty = false;
    if (!f.library && FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        return;
    }
    if (!f.fc_started && !FcInit()) return;
    f.fc_started = true;
    const char* lang = f.charset == kCharsetHangul ? "ko" : "ja";
    char path[4096];
    int index = 0;
    if (!match_face(f.face, lang, path, sizeof path, &index) && !match_face(f.face, "ja", path, sizeof path, &index) &&
        !match_face(nullptr, "ja", path, sizeof path, &index)) {
        MediaLog("no font with Japanese glyphs found");
        return;
    }
    if (FT_New_Face(f.library, path, index, &f.ft_face) != 0) {
        f.ft_face = nullptr;
        MediaLog("cannot open font %s", path);
        return;
    }
    if (FT_Set_Pixel_Sizes(f.ft_face, 0, FT_UInt(f.size)) != 0) {
        drop_face(f);
        return;
    }
    f.ascent = int(f.ft_face->size->metrics.ascender >> 6);
}

/// Renders one glyph into its mask, with the edge around it.
void render_glyph(FontState& f, uint32_t codepoint, GlyphMask& m) {
    m = GlyphMask{};
    if (FT_Load_Char(f.ft_face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return;
    FT_GlyphSlot slot = f.ft_face->glyph;
    m.advance = int(slot->advance.x >> 6);
    m.left = slot->bitmap_left - 1;  // the mask keeps one free column and row for the edge
    m.top = f.ascent - slot->bitmap_top - 1;
    const FT_Bitmap& bm = slot->bitmap;
    // Larger glyphs are cut to the mask.
    const int w = std::min<int>(int(bm.width), kGlyphMaskSide - 2);
    const int h = std::min<int>(int(bm.rows), kGlyphMaskSide - 2);
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bm.buffer + int64_t(y) * bm.pitch;
        uint64_t bits = 0;
        for (int x = 0; x < w; ++x)
            if (row[x >> 3] & (0x80 >> (x & 7))) bits |= uint64_t(1) << (x + 1);
        m.glyph[y + 1] = bits;
    }
    m.width = w + 2;
    m.height = h + 2;
    for (int y = 0; y < m.height; ++y) {
        uint64_t around = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= kGlyphMaskSide) continue;
            uint64_t r = m.glyph[y + dy];
            around |= r | (r << 1) | (r >> 1);
        }
        m.edge[y] = around & ~m.glyph[y];
    }
}

}  // namespace

bool FontBegin(int* ascent, bool* edged) {
    FontState& f = font();
    std::lock_guard<std::mutex> guard(f.mutex);
    if (f.dirty) build_font(f);
    if (!f.ft_face) return false;
    if (ascent) *ascent = f.ascent;
    if (edged) *edged = (f.style & 1) != 0;
    return true;
}

bool FontGlyph(uint32_t codepoint, GlyphMask* out) {
    FontState& f = font();
    std::lock_guard<std::mutex> guard(f.mutex);
    if (!f.ft_face) return false;
    CachedGlyph& c = f.cache[codepoint % kGlyphCacheSize];
    if (c.codepoint != codepoint) {
        render_glyph(f, codepoint, c.mask);
        c.codepoint = codepoint;
    }
    *out = c.mask;
    return true;
}

void FontRelease() {
    FontState& f = font();
    std::lock_guard<std::mutex> guard(f.mutex);
    drop_face(f);
    if (f.library) FT_Done_FreeType(f.library);
    f.library = nullptr;
    // Fontconfig keeps its configuration until told to let it go; it is
    // read again when a font is next built.
    if (f.fc_started) FcFini();
    f.fc_started = false;
    f.dirty = true;
}

namespace {

/// Changes one font setting under both locks; the font is rebuilt on use.
template <typename Change>
int change_font(Change change) {
    MediaLock lock;
    FontState& f = font();
    std::lock_guard<std::mutex> guard(f.mutex);
    change(f);
    f.dirty = true;
    return 0;
}

}  // namespace

int SetDefaultFontSize(int pixels) {
    return change_font([&](FontState& f) { f.size = pixels == -1 ? 16 : std::clamp(pixels, 1, 256); });
}

int SetDefaultFontWeight(int weight) {
    // Kept for the font's identity; the faces found here come in one weight.
    return change_font([&](FontState& f) { f.weight = weight == -1 ? 6 : weight; });
}

int SetDefaultFontFace(const char* face, int charset) {
    return change_font([&](FontState& f) {
        std::snprintf(f.face, sizeof f.face, "%s", face ? face : "");
        f.charset = charset == -1 ? kCharsetShiftJis : charset;
    });
}

int SetDefaultFontStyle(int style) {
    return change_font([&](FontState& f) { f.style = style == -1 ? 0 : style; });
}
