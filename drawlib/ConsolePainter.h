// Paints the shown console over the top of the composed frame: a darkened panel of the
// console's size in tenths of the frame's height, the newest output lines that fit (wrapped at
// the panel's width, a two-byte character never split), and at the panel's foot the input line
// after its prompt, scrolled sideways so that the caret stays in view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawlib/Composer.h"
#include "drawlib/Console.h"
#include "drawlib/ConsoleFont.h"

namespace draw {

struct ConsoleLayout {
    int panelHeight = 0;  // pixel rows from the top of the frame
    int columns = 0;      // half-width cells a row holds
    int outputRows = 0;   // rows of output above the input line
    int inputTop = 0;     // the input line's top pixel row
};

class ConsolePainter {
public:
    static constexpr int kMargin = 4;
    static constexpr std::uint32_t kPanelColour = 0xC0101018u;
    static constexpr std::uint32_t kOutputColour = 0xFFE0E0E0u;
    static constexpr std::uint32_t kInputColour = 0xFFFFF080u;
    static constexpr std::uint32_t kRuleColour = 0xFF506070u;
    static constexpr std::uint32_t kCaretColour = 0xFFFFFFFFu;

    static ConsoleLayout Layout(int frameWidth, int frameHeight, int sizeTenths);
    // The rows a line takes at that many cells a row.
    static std::vector<std::string> Wrap(std::string_view line, int columns);

    // Draws nothing while the console is hidden.
    void Paint(Frame& frame, Console& console);

private:
    // Draws the text from cell `column` of a row, at most `cells` cells; returns the cells used.
    int DrawText(Frame& frame, int x, int top, std::string_view text, int cells, std::uint32_t colour);

    ConsoleFont m_font;
};

}  // namespace draw
