#pragma once
// The monospaced font behind ofDrawBitmapString: printable ASCII rendered once by FreeType into a
// coverage atlas (one byte per texel).
#include <string>
#include <vector>

class ofBitmapFont {
public:
    struct Glyph {
        // Box relative to the pen on the baseline, y down, in pixels.
        int left, top, width, height;
        // Box in the atlas, normalised.
        float u0, v0, u1, v1;
    };

    static const ofBitmapFont& get();

    bool isLoaded() const { return loaded; }
    const Glyph* glyph(char c) const;
    int getAdvance() const { return advance; }
    int getLineHeight() const { return lineHeight; }
    int getAtlasWidth() const { return atlasWidth; }
    int getAtlasHeight() const { return atlasHeight; }
    const std::vector<unsigned char>& getAtlas() const { return atlas; }

private:
    explicit ofBitmapFont(const std::string& path, int pixelSize);

    static constexpr char FIRST = 32, LAST = 126;
    bool loaded = false;
    int advance = 0, lineHeight = 0, atlasWidth = 0, atlasHeight = 0;
    std::vector<Glyph> glyphs;
    std::vector<unsigned char> atlas;
};
