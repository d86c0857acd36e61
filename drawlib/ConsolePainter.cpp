/*
 * Lays the console out in half-width cells and blends it onto the frame. Paint takes its measures
 * from Layout, darkens the panel, wraps the newest output lines and draws them, then adds the
 * input line and its caret. The code counts on one Shift-JIS byte being one cell wide, so
 * CharBytes gives both the length and the width of a character. Drawing is clipped to the frame,
 * so a tiny frame needs no special case.
 */
#include "drawlib/ConsolePainter.h"

#include <algorithm>

#include "platform/SjisNames.h"

namespace draw {
namespace {

constexpr char kPrompt[] = "> ";
constexpr int kPromptCells = 2;

// Bytes and cells of the character at `at`: a two-byte character is two cells wide.
int CharBytes(std::string_view text, std::size_t at) {
    // A lead byte at the very end of the text counts as one byte, so callers never step past the
    // end.
    return plat::IsSjisLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

void FillRows(Frame& frame, int top, int bottom, std::uint32_t argb) {
    top = std::max(top, 0);
    bottom = std::min(bottom, frame.height);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.width; ++x) row[x] = BlendPixel(row[x], argb);
    }
}

void FillBox(Frame& frame, int x0, int y0, int x1, int y1, std::uint32_t argb) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, frame.width);
    y1 = std::min(y1, frame.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) frame.Row(y)[x] = BlendPixel(frame.Row(y)[x], argb);
}

}  // namespace

// A 640 x 480 frame at size 5 gives a panel of 240 pixel rows, (640 - 8) / 7 = 90 columns, (240 -
// 4) / 16 = 14 rows of which 13 are output, and inputTop 240 - 2 - 16 = 222. The lower limits
// leave at least one cell after the prompt and keep outputRows from going below 0.
ConsoleLayout ConsolePainter::Layout(int frameWidth, int frameHeight, int sizeTenths) {
    ConsoleLayout l;
    l.panelHeight = std::clamp(frameHeight * std::clamp(sizeTenths, 1, 10) / 10, 0, frameHeight);
    l.columns = std::max((frameWidth - 2 * kMargin) / ConsoleFont::kCellWidth, kPromptCells + 1);
    const int rows = std::max((l.panelHeight - kMargin) / ConsoleFont::kLineHeight, 1);
    l.outputRows = rows - 1;
    l.inputTop = l.panelHeight - kMargin / 2 - ConsoleFont::kLineHeight;
    return l;
}

std::vector<std::string> ConsolePainter::Wrap(std::string_view line, int columns) {
    std::vector<std::string> rows(1);
    int used = 0;
    for (std::size_t i = 0; i < line.size();) {
        const int n = CharBytes(line, i);
        // With 5 columns, a third two-byte character would need 4 + 2 cells and starts a new row.
        // The test for used > 0 puts a character wider than the whole row on an empty row instead
        // of adding blank rows before it.
        if (used + n > columns && used > 0) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().append(line.substr(i, static_cast<std::size_t>(n)));
        used += n;
        i += static_cast<std::size_t>(n);
    }
    return rows;
}

int ConsolePainter::DrawText(Frame& frame, int x, int top, std::string_view text, int cells, std::uint32_t colour) {
    int used = 0;
    for (std::size_t i = 0; i < text.size() && used < cells;) {
        const int n = CharBytes(text, i);
        // A two-byte character that would only half fit ends the text here.
        if (used + n > cells) break;
        const auto b0 = static_cast<unsigned char>(text[i]);
        const unsigned code = n == 2 ? (b0 << 8 | static_cast<unsigned char>(text[i + 1])) : b0;
        if (const ConsoleFont::Glyph* g = m_font.Get(code)) {
            const int gx = x + used * ConsoleFont::kCellWidth + g->left;
            const int gy = top + g->top;
            for (int y = 0; y < g->height; ++y) {
                const int py = gy + y;
                if (py < 0 || py >= frame.height) continue;
                std::uint32_t* row = frame.Row(py);
                for (int gxi = 0; gxi < g->width; ++gxi) {
                    const int px = gx + gxi;
                    const std::uint8_t a = g->coverage[static_cast<std::size_t>(y * g->width + gxi)];
                    if (a == 0 || px < 0 || px >= frame.width) continue;
                    // The coverage replaces the colour's own alpha: 0xFFE0E0E0 at coverage 0x80 is
                    // blended as 0x80E0E0E0.
                    row[px] = BlendPixel(row[px], (colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(a) << 24);
                }
            }
        }
        // Advances even when the font has no glyph, which leaves a blank of the right width and
        // keeps the caret aligned with the text.
        used += n;
        i += static_cast<std::size_t>(n);
    }
    return used;
}

void ConsolePainter::Paint(Frame& frame, Console& console) {
    if (!console.Shown() || frame.width <= 0 || frame.height <= 0) return;
    const ConsoleLayout l = Layout(frame.width, frame.height, console.Size());
    // The page keys thus scroll by the panel height painted last.
    console.SetPageRows(static_cast<std::size_t>(std::max(l.outputRows, 1)));
    FillRows(frame, 0, l.panelHeight, kPanelColour);
    FillRows(frame, l.inputTop - 2, l.inputTop - 1, kRuleColour);

    // Output: the newest rows that fit, from the line the view is scrolled back to.
    const std::vector<std::string> lines = console.OutputLines();
    // ScrollBack counts whole lines, not wrapped rows: 20 lines scrolled back by 6 leave 14, so
    // the lowest one shown is lines[13]. The min keeps the unsigned subtraction from wrapping
    // round.
    const std::size_t shownLines = lines.size() - std::min(console.ScrollBack(), lines.size());
    std::vector<std::string> rows;
    // Walks from the newest line to older ones and stops once the panel is full, so older lines
    // are not wrapped for nothing.
    for (std::size_t i = shownLines; i > 0 && static_cast<int>(rows.size()) < l.outputRows; --i) {
        std::vector<std::string> wrapped = Wrap(lines[i - 1], l.columns);
        rows.insert(rows.begin(), wrapped.begin(), wrapped.end());
    }
    // The last line added may bring too many rows: 12 rows plus a line of 3 make 15 for 13 places,
    // so the top 2 are skipped.
    const std::size_t skip = rows.size() > static_cast<std::size_t>(std::max(l.outputRows, 0))
                                 ? rows.size() - static_cast<std::size_t>(l.outputRows)
                                 : 0;
    for (std::size_t r = skip; r < rows.size(); ++r) {
        const int top = kMargin / 2 + static_cast<int>(r - skip) * ConsoleFont::kLineHeight;
        DrawText(frame, kMargin, top, rows[r], l.columns, kOutputColour);
    }

    // Input: scrolled so that the caret's cell is in view.
    const std::string& input = console.InputLine();
    const int room = l.columns - kPromptCells;
    std::size_t from = 0;
    int caretCells = static_cast<int>(console.Caret());
    // Drops whole characters from the left until the caret fits. With room for 88 cells and the
    // caret at 100 in plain ASCII, 13 go and the caret lands in cell 87, the last one.
    while (caretCells >= room && from < input.size()) {
        const int n = CharBytes(input, from);
        from += static_cast<std::size_t>(n);
        caretCells -= n;
    }
    DrawText(frame, kMargin, l.inputTop, kPrompt, kPromptCells, kInputColour);
    const int textX = kMargin + kPromptCells * ConsoleFont::kCellWidth;
    DrawText(frame, textX, l.inputTop, std::string_view(input).substr(from), room, kInputColour);
    const int caretX = textX + caretCells * ConsoleFont::kCellWidth;
    // Drawn after the text, as a bar two pixels high near the foot of the line, so it stays
    // visible over a glyph.
    FillBox(frame, caretX, l.inputTop + ConsoleFont::kLineHeight - 3, caretX + ConsoleFont::kCellWidth,
            l.inputTop + ConsoleFont::kLineHeight - 1, kCaretColour);
}

}  // namespace draw
