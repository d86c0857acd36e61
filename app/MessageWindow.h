// The text box of every screen: notices, questions, dialogue, status texts, the list menu's
// panel. It keeps a background, a composite and the finished output picture; with a text area
// it also types Shift-JIS text with $-escapes onto an 8-bit canvas, one step per tick: click
// prompts, scrolling, pauses and voices. The frame composer draws the output; the GUI manager
// holds windows and deletes them through the virtual destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Types.h"

class CDib;
namespace plat {
class Font;
}

// m_state of a window with a text area.
enum MessageWindowState : int {
    kMessageTyping = 0,
    kMessageWaitClick = 2,
    kMessageScrolling = 3,
    kMessageWaitClickThenScroll = 4,
    kMessageWaitVoice = 5,
};

// Codes of the click prompt and of its eraser.
constexpr std::uint32_t kPromptOpenTriangle = 0x81A4;    // ▽
constexpr std::uint32_t kPromptFilledTriangle = 0x81A5;  // ▼
constexpr std::uint32_t kFullWidthSpace = 0x8140;
// Buttons that "$c" presses, and the id their listener is told.
constexpr std::uint16_t kOkButtonId = 1103;
constexpr std::uint16_t kOkButtonAltId = 1365;

class CMessageWindow {
public:
    // A window without pictures (an empty box on layer 0).
    CMessageWindow();
    // The box in screen pixels; the three pictures get its size and the given depth (bits as
    // for CDib::Create), empty until composed.
    CMessageWindow(const plat::RECT& box, int layer, int keyed, int bits);
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;
    // Frees pictures and strings; a voice still playing is left to end by itself.
    virtual ~CMessageWindow();

    // The text area: canvas at (x, y) of the box, font size (at least 8), line height (at
    // least the size), columns in half-width cells, lines, and the text and bar colour index.
    void SetupText(int x, int y, std::uint8_t size, std::uint8_t lineHeight, int columns, int lines,
                   std::uint8_t colour);
    // Queues text (up to a NUL) and clears the done flag.
    void AppendText(std::string_view text);
    // Copies the picture into the background at (0, 0) and shows the background.
    void Compose(const CDib* picture);
    // Draws the source rectangle of a picture (-1 for the full width or height) into the
    // background at (x, y) and shows the background. The key: an 8-bit picture's transparent
    // index (low byte), else its transparent colour 0x00RRGGBB; none draws opaque.
    void DrawPicture(const CDib* picture, int x, int y, const plat::RECT& source, const std::uint32_t* key);
    // One step of typing, prompt, scroll or voice wait. The window may be deleted inside the
    // step (by the button "$c" presses); the step then touches nothing of it any more.
    void Tick();
    // State 0 clears the page and keeps the pending text; any other state (a voice is
    // stopped first) also drops the pending text and returns to typing.
    void Reset();
    // Fills the canvas with the background index and puts the cursor at the indent of line 0.
    void ClearPage(int resetDone);

    // The typesetter: consumes m_pending up to the next stop and returns what is left.
    std::string Typeset();
    // Rasterises one character into the canvas at a cell (also the prompt and its eraser).
    // Virtual so that a test can see where characters go.
    virtual void DrawGlyph(std::uint32_t code, int column, int line);
    // 1 when the two-byte code may not begin a line.
    int IsKinsoku(std::uint32_t code) const;

    // What the frame composer reads.
    plat::POINT GetPosition() const { return {m_box.left, m_box.top}; }
    CDib* GetImage() const { return m_output.get(); }
    int GetBitCount() const;
    std::uint8_t GetBackIndex() const;
    std::uint32_t GetBackColour() const;
    void SetDirty() { m_stepAllowed = 1; }

    // The pictures, for the list menu and tests.
    CDib* GetBackground() const { return m_background.get(); }
    CDib* GetComposite() const { return m_composite.get(); }
    CDib* GetCanvas() const { return m_canvas.get(); }
    plat::Font* GetFont() const { return m_font; }
    const plat::RECT& GetBox() const { return m_box; }
    // True until the window is deleted; what a MessageWindowRef watches.
    std::weak_ptr<const bool> Life() const { return m_alive; }

    int m_done = 0;
    std::uint8_t m_keyIndex = 0;
    int m_voiceChannel = -1;
    std::uint8_t m_scrollStep = 2;
    std::uint8_t m_scrollLeft = 0;
    std::uint8_t m_scrollCount = 0;
    int m_pauseLeft = 0;
    std::uint8_t m_pauseMode = 0;
    std::uint8_t m_delayLeft = 0;
    std::uint8_t m_delay = 0;
    int m_state = kMessageTyping;
    int m_clickMark = 0;
    std::uint8_t m_blinkWait = 0;
    std::uint8_t m_promptKind = 0;
    std::uint8_t m_foreIndex = 0;
    std::uint8_t m_backIndex = 0;
    int m_fullWidth = 0;
    int m_blinkOn = 0;
    int m_reverse = 0;
    std::string m_pending;      // Shift-JIS
    std::string m_kinsokuList;  // two-byte characters that may not begin a line
    int m_column = 0;
    int m_line = 0;
    std::uint8_t m_cellWidth = 0;
    std::uint8_t m_indent = 0;
    std::uint8_t m_lineHeight = 0;
    int m_columns = 0;
    int m_lines = 0;
    std::uint8_t m_fontSize = 0;  // 0: no text area
    int m_textX = 0;
    int m_textY = 0;
    int m_stepAllowed = 1;
    int m_busy = 0;
    int m_shown = 0;
    int m_keyed = 0;
    int m_layer = 0;
    int m_leftClicks = 0;
    int m_rightClicks = 0;
    int m_kinsokuOn = 1;
    std::uint8_t m_barIndex = 0;

private:
    struct Char;
    class Reader;

    // The output: background, canvas on it, copied out. The tick's refreshes first give the
    // canvas the composite's colours (which matters only for an 8-bit box).
    void RefreshOutput(bool takeColours);
    void StepTyping();
    void StepClickWait();
    void StepScroll();
    void StepVoiceWait();
    void ShowPrompt();
    void XorBar();
    void BeginClickWait();
    // "$c": the first OK button of the window's layer. Called last in a tick, since the press
    // may delete the window.
    static void PressOkButton(int layer);

    enum class Put { kGoOn, kStop };
    Put PutChar(Reader& reader, const Char& c, int& budget, std::string& rest);
    bool Escape(Reader& reader, Char& out, std::string& rest, bool& stop);

    plat::RECT m_box;
    std::unique_ptr<CDib> m_background;
    std::unique_ptr<CDib> m_composite;
    std::unique_ptr<CDib> m_output;
    std::unique_ptr<CDib> m_canvas;
    std::unique_ptr<CDib> m_palettePicture;
    plat::Font* m_font = nullptr;   // the font cache's; not owned
    bool m_closeRequested = false;  // "$c" seen; pressed at the end of the tick
    // Cleared by the destructor, so a step can tell that a call it made deleted the window.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
