// The console's font: a fixed-pitch Japanese face (IPA Gothic, or any monospaced face that
// fontconfig offers instead) whose half-width characters take one cell and whose two-byte
// Shift-JIS characters take two. Glyphs are rendered once as grey coverage and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace draw {

class ConsoleFont {
public:
    static constexpr int kPixelSize = 14;
    static constexpr int kCellWidth = kPixelSize / 2;
    static constexpr int kLineHeight = 16;
    static constexpr int kBaseline = 13;  // from the top of a line

    struct Glyph {
        int left = 0;  // from the cell's left edge
        int top = 0;   // from the line's top
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // width x height, 0..255
    };

    ConsoleFont();
    ~ConsoleFont();
    ConsoleFont(const ConsoleFont&) = delete;
    ConsoleFont& operator=(const ConsoleFont&) = delete;

    // False when no face could be opened; the console then draws its panel without text.
    bool Ready();
    // The glyph of a character: a byte below 0x80 or a half-width kana byte, or lead << 8 |
    // trail for a two-byte character. Null when the face has none (a blank is drawn).
    const Glyph* Get(unsigned code);

private:
    struct Face;
    bool Open();

    std::unique_ptr<Face> m_face;
    bool m_tried = false;
    std::unordered_map<unsigned, Glyph> m_glyphs;
};

}  // namespace draw
