/*
 * Finds a font file through fontconfig, opens it with FreeType and turns Shift-JIS codes into grey
 * glyph bitmaps. The first call of Ready, direct or through Get, tries Open a single time and
 * leaves the outcome in m_face. After that a new code passes through Face::Unicode to a code
 * point, a glyph index and a rendered bitmap, whose copy stays in m_glyphs for later calls.
 */
#include "drawlib/ConsoleFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include FT_FREETYPE_H

namespace draw {
namespace {

// The font file of the first family fontconfig knows, in a configuration of the library's own
// (the game keeps its own fontconfig state; neither disturbs the other).
std::string MatchFontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    for (const char* family : {"IPAGothic", "monospace"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (!pattern) continue;
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        // The file string belongs to the match, so path has to hold its copy before the match is
        // destroyed.
        FcPatternDestroy(match);
        if (!path.empty()) break;
    }
    FcConfigDestroy(config);
    return path;
}

}  // namespace

struct ConsoleFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    iconv_t toUnicode = reinterpret_cast<iconv_t>(-1);

    ~Face() {
        if (toUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode);
        // The face goes before the library, because FT_Done_FreeType also frees the faces that are
        // still open.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // The Unicode code point of a Shift-JIS character, 0 when it has none.
    char32_t Unicode(unsigned code) {
        if (code < 0x80) return code;
        if (toUnicode == reinterpret_cast<iconv_t>(-1)) return 0;
        char in[2];
        std::size_t inLeft = 0;
        if (code > 0xFF) {
            in[0] = static_cast<char>(code >> 8);
            in[1] = static_cast<char>(code & 0xFF);
            inLeft = 2;
        } else {
            in[0] = static_cast<char>(code);
            inLeft = 1;
        }
        std::uint32_t out = 0;
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(&out);
        std::size_t outLeft = sizeof out;
        // Puts the converter back in its initial state, so a failed conversion cannot affect this
        // one.
        iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
        // A character counts only when it fills all four output bytes; a lone lead byte is
        // incomplete input and gives 0.
        if (iconv(toUnicode, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0)
            return 0;
        return static_cast<char32_t>(out);
    }
};

ConsoleFont::ConsoleFont() = default;
ConsoleFont::~ConsoleFont() = default;

bool ConsoleFont::Open() {
    const std::string path = MatchFontFile();
    if (path.empty()) return false;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) return false;
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) return false;
    if (FT_Set_Pixel_Sizes(face->face, 0, kPixelSize) != 0) return false;
    // A failure here does not fail Open: toUnicode stays -1 and Unicode then maps only codes below
    // 0x80.
    face->toUnicode = iconv_open("UTF-32LE", "CP932");
    m_face = std::move(face);
    return true;
}

bool ConsoleFont::Ready() {
    if (!m_tried) {
        // Set before the attempt, so a failed search for a font is not repeated for each character
        // drawn.
        m_tried = true;
        if (!Open()) m_face.reset();
    }
    return m_face != nullptr;
}

const ConsoleFont::Glyph* ConsoleFont::Get(unsigned code) {
    if (!Ready()) return nullptr;
    auto it = m_glyphs.find(code);
    if (it != m_glyphs.end()) return it->second.coverage.empty() ? nullptr : &it->second;
    // References into an unordered_map survive later insertions, so pointers handed out earlier
    // stay good while the map grows.
    Glyph& g = m_glyphs[code];  // an empty entry also remembers a character without a glyph
    const char32_t u = m_face->Unicode(code);
    FT_Face face = m_face->face;
    const FT_UInt index = u != 0 ? FT_Get_Char_Index(face, u) : 0;
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return nullptr;
    g.left = face->glyph->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, while top counts down from the
    // line's top: a bitmap_top of 11 gives 13 - 11 = 2.
    g.top = kBaseline - face->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    // Copied row by row because pitch, the distance between bitmap rows, may differ from the
    // width, while coverage is packed without gaps.
    for (int y = 0; y < g.height; ++y)
        std::memcpy(&g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width)],
                    bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, static_cast<std::size_t>(g.width));
    return &g;
}

}  // namespace draw
