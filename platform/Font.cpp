#include "platform/Font.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/FontMatch.h"

namespace plat {

const char kGothicFaceName[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const char kMinchoFaceName[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

namespace {

// Cell advance of a code that has no glyph: half the size per byte, as the text layout counts.
int CellAdvance(std::uint32_t code, int size) { return (code > 0xFF ? 2 : 1) * (size / 2); }

// Copies a rendered FreeType bitmap into the glyph's rows, one bit per pixel, top row first.
// Grey bitmaps (embedded strikes of some fonts) are cut at half intensity.
void CopyBitmap(const FT_Bitmap& bm, GlyphBitmap& g) {
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    if (w <= 0 || h <= 0 || !bm.buffer) return;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g.rowBytes = (w + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(g.rowBytes) * static_cast<std::size_t>(h), 0);
    bool any = false;
    for (int y = 0; y < h; ++y) {
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<std::ptrdiff_t>(h - 1 - y) * -bm.pitch;
        std::uint8_t* dst = &g.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.rowBytes)];
        for (int x = 0; x < w; ++x) {
            const bool on =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[x / 8] & (0x80u >> (x % 8))) != 0 : src[x] >= 128;
            if (on) {
                dst[x / 8] = static_cast<std::uint8_t>(dst[x / 8] | (0x80u >> (x % 8)));
                any = true;
            }
        }
    }
    if (!any) {
        g.bits.clear();
        g.rowBytes = 0;
        return;
    }
    g.blackBoxX = w;
    g.blackBoxY = h;
}

// The FreeType library and every font made so far. Fonts are never dropped while the program
// runs: the texts ask for the same handful of faces and sizes again and again.
struct FontCache {
    std::mutex lock;
    FT_Library library = nullptr;
    bool libraryFailed = false;
    bool usedFontconfig = false;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> fonts;

    ~FontCache() {
        fonts.clear();  // their faces go before the library
        if (library) FT_Done_FreeType(library);
        if (usedFontconfig) ReleaseFontMatching();
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    std::unordered_map<std::uint32_t, GlyphBitmap> glyphs;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }

    GlyphBitmap Render(std::uint32_t code, int size) const {
        GlyphBitmap g;
        g.cellIncX = CellAdvance(code, size);
        const char32_t ch = Cp932CodeToUnicode(code);
        if (ch == 0) return g;
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        if (index == 0) return g;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        g.cellIncX = static_cast<int>((slot->advance.x + 32) >> 6);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (embolden) {
                // Thicker strokes only sideways, so the glyph keeps its height and its cell.
                const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
                FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
        }
        CopyBitmap(slot->bitmap, g);
        if (g.blackBoxX > 0) {
            g.originX = slot->bitmap_left;
            g.originY = slot->bitmap_top;
        }
        return g;
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string file, int size, int weight, bool bold, int ascent)
    : m_impl(std::move(impl)),
      m_file(std::move(file)),
      m_size(size),
      m_weight(weight),
      m_bold(bold),
      m_ascent(ascent) {}

Font::~Font() = default;

Font* Font::Get(std::string_view faceNameCp932, int pixelSize, int weight) {
    if (pixelSize < 1 || pixelSize > 255) return nullptr;
    FontCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    auto key = std::make_tuple(std::string(faceNameCp932), pixelSize, weight);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();

    // A face that cannot be made is remembered as none, so a missing font costs one lookup.
    std::unique_ptr<Font>& slot = cache.fonts[key];
    if (!cache.library && !cache.libraryFailed) {
        cache.libraryFailed = FT_Init_FreeType(&cache.library) != 0;
        if (cache.libraryFailed) cache.library = nullptr;
    }
    if (!cache.library) return nullptr;

    const bool bold = weight >= kFontWeightBold;
    cache.usedFontconfig = true;
    const std::optional<FontFileMatch> file = MatchFontFile(faceNameCp932, bold);
    if (!file) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(cache.library, file->path.c_str(), file->index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        if (!FT_HAS_FIXED_SIZES(face)) return nullptr;
        // A bitmap-only font: the strike nearest in height.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - pixelSize) <
                std::abs(face->available_sizes[best].height - pixelSize)) {
                best = i;
            }
        }
        if (FT_Select_Size(face, best) != 0) return nullptr;
    }
    impl->embolden = file->embolden;
    // The design ascent rounded to whole pixels: rounding up (as the hinted size metrics do)
    // leaves too little room below the baseline for the em box at some sizes.
    const int ascent = FT_IS_SCALABLE(face) && face->units_per_EM > 0
                           ? (face->ascender * pixelSize * 2 + face->units_per_EM) / (2 * face->units_per_EM)
                           : static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    slot.reset(new Font(std::move(impl), file->path, pixelSize, weight, bold, ascent));
    return slot.get();
}

const GlyphBitmap& Font::Glyph(std::uint32_t code) {
    std::lock_guard guard(Cache().lock);
    auto it = m_impl->glyphs.find(code);
    if (it == m_impl->glyphs.end()) it = m_impl->glyphs.emplace(code, m_impl->Render(code, m_size)).first;
    return it->second;
}

}  // namespace plat
