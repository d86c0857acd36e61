#include "tools/SampleTitle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/Font.h"

namespace tools {
namespace {

constexpr TitleButton kButtons[] = {
    {1101, 0, 35, "ニューゲーム"},
    {1136, 0, 70, "コンティニュー"},
    {1102, 0, 105, "ゲーム終了"},
};

constexpr int kLabelSize = 18;
constexpr const char* kProportionalMincho = "IPAPMincho";
constexpr int kSmoothing = 4;  // labels are drawn this many times larger, then averaged

std::uint32_t PaletteColour(std::uint8_t index) { return UiPalette()[index]; }

// How one of the four frames of a button looks.
struct ButtonLook {
    std::uint8_t faceTop, faceBottom;  // palette indexes of the face's gradient
    std::uint32_t ink;                 // label colour
    bool shadow;                       // a dark shadow under the label
    int shift;                         // the label moves down and right when pressed
};
constexpr std::array<ButtonLook, 4> kLooks{{
    {80 + 46, 80 + 26, 0xFFF8E1, true, 0},   // normal
    {80 + 60, 80 + 38, 0xFFE896, true, 0},   // hovered
    {80 + 20, 80 + 34, 0xEBE4CD, true, 1},   // pressed
    {16 + 30, 16 + 20, 0xB0B0B4, false, 0},  // disabled
}};
constexpr std::uint8_t kBorder = 238;     // gold
constexpr std::uint8_t kHighlight = 239;  // light gold along the top
constexpr std::uint8_t kLowlight = 236;   // dark gold along the bottom
constexpr std::uint32_t kShadow = 0x0A0E28;

// One frame of a button, w x h with its top-left corner at (x, y) of the canvas.
void DrawButtonFrame(Indexed& c, int x, int y, int w, int fullHeight, const ButtonLook& look, const TextMask& label) {
    const int h = fullHeight - 1;  // the last row stays transparent: a gap below
    for (int row = 0; row < h; ++row) {
        const int t = row * 63 / std::max(h - 1, 1);
        const int face = look.faceTop + (look.faceBottom - look.faceTop) * t / 63;
        for (int col = 0; col < w; ++col) {
            const bool edgeX = col == 0 || col == w - 1;
            const bool edgeY = row == 0 || row == h - 1;
            std::uint8_t v = static_cast<std::uint8_t>(face);
            if (edgeX && edgeY)
                v = kSampleKeyIndex;  // rounded corners
            else if (edgeX || edgeY)
                v = kBorder;
            else if (row == 1)
                v = kHighlight;
            else if (row == h - 2)
                v = kLowlight;
            c.At(x + col, y + row) = v;
        }
    }
    // The label, centred on its ink.
    const InkBounds ink = InkBoundsOf(label);
    const int lx = (w - ink.Width()) / 2 - ink.left + look.shift;
    const int ly = (h - ink.Height()) / 2 - ink.top + look.shift;
    for (int row = 2; row < h - 2; ++row)
        for (int col = 1; col < w - 1; ++col) {
            const int shadow = look.shadow ? label.At(col - lx - 1, row - ly - 1) : 0;
            const int cover = label.At(col - lx, row - ly);
            if (shadow == 0 && cover == 0) continue;
            std::uint32_t rgb = PaletteColour(c.At(x + col, y + row));
            rgb = MixRgb(rgb, kShadow, shadow);
            rgb = MixRgb(rgb, look.ink, cover);
            c.At(x + col, y + row) = NearestUiIndex(rgb);
        }
}

// ---- the title picture ----

void Paint(Rgba8& p, std::uint32_t rgb, int weight) {
    const std::uint32_t was = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    const std::uint32_t now = MixRgb(was, rgb, weight);
    p = {static_cast<std::uint8_t>(now >> 16), static_cast<std::uint8_t>(now >> 8), static_cast<std::uint8_t>(now),
         255};
}

void Sky(Rgba& c) {
    // Night blue at the top, violet in the middle, an afterglow at the horizon.
    for (int y = 0; y < c.h; ++y) {
        std::uint32_t rgb;
        if (y < 330)
            rgb = MixRgb(0x080A22, 0x3C285C, y * 255 / 330);
        else
            rgb = MixRgb(0x3C285C, 0xBE6446, std::min(255, (y - 330) * 255 / 110));
        for (int x = 0; x < c.w; ++x) Paint(c.At(x, y), rgb, 255);
    }
    // Stars from a fixed sequence, so every run writes the same picture.
    std::uint32_t seed = 0x2545F491u;
    for (int i = 0; i < 220; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = static_cast<int>(seed >> 8) % c.w;
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>(seed >> 8) % 320;
        const int bright = 110 + static_cast<int>(seed % 146);
        Paint(c.At(x, y), 0xFFFFF0, bright);
        if (bright > 235 && x + 1 < c.w && y + 1 < c.h) {
            Paint(c.At(x + 1, y), 0xFFFFF0, bright / 3);
            Paint(c.At(x, y + 1), 0xFFFFF0, bright / 3);
        }
    }
}

void Moon(Rgba& c, int cx, int cy, int r) {
    for (int y = cy - 3 * r; y <= cy + 3 * r; ++y)
        for (int x = cx - 3 * r; x <= cx + 3 * r; ++x) {
            if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
            const double d = std::hypot(x - cx, y - cy);
            if (d <= r) {
                // A little darker toward the lower left, and two faint seas.
                const int shade = static_cast<int>(30 * (d / r));
                const bool sea =
                    std::hypot(x - cx + 10, y - cy - 6) < r / 3.5 || std::hypot(x - cx - 9, y - cy + 10) < r / 5.0;
                Paint(c.At(x, y), sea ? 0xD8D0A8 : 0xFFF6D2, 255 - shade);
            } else {
                const int glow = static_cast<int>(90 * std::exp(-(d - r) / (r * 0.6)));
                Paint(c.At(x, y), 0xFFF0C0, glow);
            }
        }
}

// A ridge whose height is a sum of waves; everything below it takes the colour.
void Ridge(Rgba& c, double base, double a1, double p1, double a2, double p2, double phase, std::uint32_t rgb) {
    for (int x = 0; x < c.w; ++x) {
        const double top = base + a1 * std::sin(x / p1 + phase) + a2 * std::sin(x / p2 + 2 * phase);
        for (int y = std::max(0, static_cast<int>(top)); y < c.h; ++y) Paint(c.At(x, y), rgb, 255);
    }
}

// A castle on the far hills, its windows lit.
void Castle(Rgba& c) {
    constexpr Rgba8 kStone{0x1E, 0x16, 0x34, 255};
    struct Tower {
        int x0, x1, top;
    };
    const Tower towers[] = {{96, 124, 300}, {124, 196, 340}, {150, 170, 280}, {196, 222, 310}};
    for (const Tower& t : towers) {
        c.Rect(t.x0, t.top, t.x1, 430, kStone);
        for (int x = t.x0; x + 4 <= t.x1; x += 8) c.Rect(x, t.top - 6, x + 4, t.top, kStone);  // battlements
    }
    c.Rect(157, 262, 163, 280, kStone);  // the spire
    const std::array<std::array<int, 2>, 7> windows{
        {{106, 316}, {112, 340}, {157, 296}, {140, 356}, {178, 356}, {205, 330}, {160, 380}}};
    for (const auto& w : windows) c.Rect(w[0], w[1], w[0] + 3, w[1] + 5, {0xFF, 0xC8, 0x5A, 255});
}

// The mask with `margin` empty pixels on every side, room for an outline.
TextMask Padded(const TextMask& mask, int margin) {
    TextMask padded;
    padded.width = mask.width + 2 * margin;
    padded.height = mask.height + 2 * margin;
    padded.coverage.assign(static_cast<std::size_t>(padded.width) * static_cast<std::size_t>(padded.height), 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            padded.coverage[static_cast<std::size_t>(y + margin) * static_cast<std::size_t>(padded.width) +
                            static_cast<std::size_t>(x + margin)] = mask.At(x, y);
    return padded;
}

// The text mask painted at (x, y): a dark outline, then the ink in a vertical gradient.
void PaintText(Rgba& c, const TextMask& mask, int x, int y, int outline, std::uint32_t outlineRgb, std::uint32_t top,
               std::uint32_t bottom) {
    const TextMask grown = GrowMask(mask, outline);
    const InkBounds ink = InkBoundsOf(mask);
    for (int row = 0; row < mask.height; ++row)
        for (int col = 0; col < mask.width; ++col) {
            const int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
            if (const int g = grown.At(col, row)) Paint(c.At(px, py), outlineRgb, g);
            if (const int m = mask.At(col, row)) {
                const int t = ink.Height() > 1 ? std::clamp((row - ink.top) * 255 / (ink.Height() - 1), 0, 255) : 0;
                Paint(c.At(px, py), MixRgb(top, bottom, t), m);
            }
        }
}

// The game's name, its reading below a thin gold rule, centred on x.
void Name(Rgba& c, int centreX, int top) {
    // The proportional Mincho, so the Latin letters of the name sit close.
    const TextMask name = RenderTextMask(kGameNameUtf8, kProportionalMincho, 84, plat::kFontWeightBold, 3);
    const InkBounds nameInk = InkBoundsOf(name);
    constexpr int kOutline = 3;
    const int nameX = centreX - (nameInk.left + nameInk.right) / 2 - kOutline;
    PaintText(c, Padded(name, kOutline), nameX, top - kOutline, kOutline, 0x140C08, 0xFFF2B4, 0xC88A28);

    const int ruleY = top + nameInk.bottom + 14;
    for (int x = centreX - 210; x <= centreX + 210; ++x) {
        const int fade = 255 - std::abs(x - centreX) * 255 / 210;
        Paint(c.At(x, ruleY), 0xE6C064, fade);
        Paint(c.At(x, ruleY + 1), 0x7A5A20, fade / 2);
    }

    const TextMask reading = RenderTextMask(kGameNameReadingUtf8, plat::kMinchoFaceName, 28, plat::kFontWeightBold, 8);
    const InkBounds readingInk = InkBoundsOf(reading);
    constexpr int kReadingOutline = 2;
    PaintText(c, Padded(reading, kReadingOutline), centreX - (readingInk.left + readingInk.right) / 2 - kReadingOutline,
              ruleY + 12 - kReadingOutline, kReadingOutline, 0x100A14, 0xF4ECD8, 0xD2C4A0);
}

// A dark glass panel behind the menu buttons.
void MenuPanel(Rgba& c) {
    constexpr int x0 = 532, y0 = 166, x1 = 758, y1 = 392, r = 10;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int dx = x < x0 + r ? x0 + r - x : x >= x1 - r ? x - (x1 - r - 1) : 0;
            const int dy = y < y0 + r ? y0 + r - y : y >= y1 - r ? y - (y1 - r - 1) : 0;
            if (dx * dx + dy * dy > r * r) continue;
            const bool edge = dx * dx + dy * dy > (r - 1) * (r - 1) || (dx == 0 && (y == y0 || y == y1 - 1)) ||
                              (dy == 0 && (x == x0 || x == x1 - 1));
            Paint(c.At(x, y), edge ? 0xC8A050 : 0x080A1E, edge ? 200 : 150);
        }
}

}  // namespace

std::span<const TitleButton> TitleButtons() { return kButtons; }

TextMask TitleButtonLabelMask(std::string_view labelUtf8) {
    return RenderTextMask(labelUtf8, plat::kGothicFaceName, kLabelSize, plat::kFontWeightBold, kSmoothing);
}

TextMask ButtonLabelMask(std::string_view labelUtf8, int size) {
    return RenderTextMask(labelUtf8, plat::kGothicFaceName, size, plat::kFontWeightBold, kSmoothing);
}

void DrawButtonFace(Indexed& canvas, int x, int y, int w, int h, ButtonLookKind look, const TextMask& label) {
    DrawButtonFrame(canvas, x, y, w, h, kLooks[static_cast<std::size_t>(look)], label);
}

void DrawTitleButtons(Indexed& canvas) {
    for (const TitleButton& b : kButtons) {
        const TextMask label = TitleButtonLabelMask(b.labelUtf8);
        for (int f = 0; f < 4; ++f)
            DrawButtonFrame(canvas, b.stripX + f * kTitleButtonWidth, b.stripY, kTitleButtonWidth, kTitleButtonHeight,
                            kLooks[static_cast<std::size_t>(f)], label);
    }
}

Rgba TitlePicture() {
    Rgba c(800, 600, {0, 0, 0, 255});
    Sky(c);
    Moon(c, 676, 84, 30);
    Ridge(c, 405, 26, 70, 12, 23, 0.5, 0x34244E);
    Castle(c);
    Ridge(c, 470, 22, 110, 9, 37, 2.0, 0x120E20);
    MenuPanel(c);
    Name(c, 270, 150);
    return c;
}

}  // namespace tools
