// The developer console's state inside the library: the command words the game registered, the
// input line with its caret and history, and the output the commands print. Lines are Shift-JIS
// bytes as the game types and prints them; the caret never stands inside a two-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "drawlib/DrawInterface.h"

namespace draw {

class Console {
public:
    // An input line longer than this is refused whole when it is run, never cut and run.
    static constexpr std::size_t kMaxInputBytes = 4096;
    static constexpr std::size_t kMaxOutputLines = 512;
    static constexpr std::size_t kMaxOutputLineBytes = 1024;
    static constexpr std::size_t kHistoryDepth = 32;
    static constexpr std::size_t kMaxCommands = 256;
    static constexpr std::size_t kMaxWordBytes = 31;
    static constexpr int kDefaultSize = 5;

    void Show(bool on);
    bool Shown() const { return m_shown; }
    // The panel's height in tenths of the frame, 1 to 10.
    void SetSize(int tenths);
    int Size() const { return m_size; }
    // Empties the output and the input line, and the history unless it is kept.
    void Clear(bool keepHistory);

    // Registers a command word (case is ignored; a word already known gets the new handler).
    // False for an empty or blank-holding word, a word longer than kMaxWordBytes, no handler or
    // a full table.
    bool AddCommand(std::string_view word, ConsoleCommand handler);
    void ClearCommands();
    std::size_t CommandCount() const { return m_commands.size(); }

    // Output: text goes on the current line; Space adds one blank between two pieces of text;
    // NewLine makes the next text start a line of its own.
    void Print(std::string_view text);
    void Space();
    void NewLine();

    // Bytes as if typed: CR or LF runs the line, backspace deletes, ESC empties the line, tab
    // completes the command word; other control bytes are ignored.
    void Input(std::string_view typed);
    // One typed byte (a two-byte character arrives as its two bytes, lead first).
    void Type(unsigned char c);
    // An editing key (the game's virtual-key codes): left, right, home, end, delete, up and
    // down through the history, page up and page down through the output.
    void Key(int virtualKey);
    // Runs the input line and empties it.
    void Run();

    // The window messages of the open console: typing and the editing keys are consumed,
    // everything else is left to the game.
    int HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    const std::string& InputLine() const { return m_input; }
    std::size_t Caret() const { return m_caret; }
    // Finished output lines, oldest first, then the line being printed when it holds text.
    std::vector<std::string> OutputLines() const;
    // How many output lines the view is scrolled back from the newest.
    std::size_t ScrollBack() const { return m_scrollBack; }
    // The output rows the panel shows; the page keys scroll by one page less a line.
    void SetPageRows(std::size_t rows) { m_pageRows = rows == 0 ? 1 : rows; }
    // Changes with everything that is drawn.
    std::uint64_t Revision() const { return m_revision; }

private:
    struct Command {
        std::string word;
        ConsoleCommand handler = nullptr;
    };
    const Command* Find(std::string_view word) const;
    void Changed() { ++m_revision; }
    void FinishLine();
    void AddOutputLine(std::string line);
    void Insert(std::string_view bytes);
    void Backspace();
    void Complete();
    void RecallHistory(int step);
    void ListCommands();
    std::size_t PreviousBoundary(std::size_t at) const;
    std::size_t NextBoundary(std::size_t at) const;

    bool m_shown = false;
    int m_size = kDefaultSize;
    std::vector<Command> m_commands;

    std::string m_input;
    std::size_t m_caret = 0;
    bool m_overflow = false;  // bytes were dropped from the line being typed
    int m_pendingLead = -1;   // the lead byte of a two-byte character still waiting for its trail
    bool m_running = false;   // a command runs; a line typed meanwhile is not run

    std::deque<std::string> m_history;  // newest last
    std::size_t m_historyPos = 0;       // m_history.size() = the line being edited
    std::string m_draft;                // that line while the history is shown

    std::deque<std::string> m_output;  // finished lines
    std::string m_current;             // the line being printed
    std::size_t m_scrollBack = 0;
    std::size_t m_pageRows = 16;

    std::uint64_t m_revision = 1;
};

}  // namespace draw
