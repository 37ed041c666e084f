/*
 * Rasterises each printable ASCII character once with FreeType into a grid atlas of one coverage
 * byte per texel, recording each glyph's pen-relative box and normalised atlas rectangle. If
 * FreeType or the font file fails, the object stays unloaded and glyph answers null for every
 * character.
 */
#include "ofBitmapFont.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "ofLog.h"

namespace {
const char* const FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int PIXEL_SIZE = 13;
constexpr int COLUMNS = 16;
}  // namespace

// Built at first use (the renderer's set-up, on the main thread) and only read after that.
const ofBitmapFont& ofBitmapFont::get() {
    static const ofBitmapFont font(FONT_PATH, PIXEL_SIZE);
    return font;
}

const ofBitmapFont::Glyph* ofBitmapFont::glyph(char c) const {
    // A negative char (bytes above 127) and 127 fail the range test, so only 32 to 126 index the
    // table.
    if (!loaded || c < FIRST || c > LAST) return nullptr;
    return &glyphs[static_cast<size_t>(c - FIRST)];
}

ofBitmapFont::ofBitmapFont(const std::string& path, int pixelSize) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        ofLogError("ofBitmapFont") << "could not start FreeType";
        return;
    }
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        ofLogError("ofBitmapFont") << "could not load font " << path;
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    // FreeType metrics are 26.6 fixed point; shifting by 6 drops the fraction to whole pixels.
    advance = static_cast<int>(face->size->metrics.max_advance >> 6);
    lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // Cells leave a texel of space on every side, so sampling never bleeds into a neighbour.
    int cellWidth = advance + 4, cellHeight = lineHeight + 4;
    int count = LAST - FIRST + 1;
    atlasWidth = COLUMNS * cellWidth;
    // Rows are rounded up: 95 characters over 16 columns give 6 rows, so with an advance of 8 and
    // a line height of 15 the cells are 12 by 19 and the atlas is 192 by 114.
    atlasHeight = (count + COLUMNS - 1) / COLUMNS * cellHeight;
    atlas.assign(static_cast<size_t>(atlasWidth * atlasHeight), 0);

    for (int i = 0; i < count; ++i) {
        Glyph g{};
        if (FT_Load_Char(face, static_cast<FT_ULong>(FIRST + i), FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            int cellX = (i % COLUMNS) * cellWidth + 1, cellY = (i / COLUMNS) * cellHeight + 1;
            g.left = face->glyph->bitmap_left;
            // FreeType's top is measured upward from the baseline; negating it makes the box
            // y-down.
            g.top = -face->glyph->bitmap_top;
            g.width = std::min(static_cast<int>(bitmap.width), cellWidth - 2);
            g.height = std::min(static_cast<int>(bitmap.rows), cellHeight - 2);
            for (int row = 0; row < g.height; ++row) {
                for (int col = 0; col < g.width; ++col) {
                    atlas[static_cast<size_t>((cellY + row) * atlasWidth + cellX + col)] =
                        bitmap.buffer[row * bitmap.pitch + col];
                }
            }
            g.u0 = static_cast<float>(cellX) / atlasWidth;
            g.v0 = static_cast<float>(cellY) / atlasHeight;
            g.u1 = static_cast<float>(cellX + g.width) / atlasWidth;
            g.v1 = static_cast<float>(cellY + g.height) / atlasHeight;
        }
        // Pushed even when loading failed, as a zero box, so a glyph's index always stays c -
        // FIRST.
        glyphs.push_back(g);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    loaded = true;
}
