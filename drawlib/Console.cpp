/*
 * Keeps the output, edit line, history and commands of a console that is typed into one byte at a
 * time. HandleMessage sends characters to Type and other keys to Key; Enter makes Type call Run,
 * which echoes the line, stores it in the history and calls the matching handler. Output gathers
 * in m_current until FinishLine moves it to m_output. Text is Shift-JIS, so the caret and the
 * edits keep to character starts. m_historyPos equal to the history's size means the user's own
 * line is being edited, not a recalled one.
 */
#include "drawlib/Console.h"

#include <algorithm>

#include "drawlib/ConsoleLine.h"
#include "platform/Messages.h"
#include "platform/SjisNames.h"

namespace draw {
namespace {

constexpr char kPrompt[] = "> ";
constexpr char kHelpWord[] = "help";

// The range overlaps ASCII letters and lead bytes, so a byte can be judged a trail only right
// after a lead.
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

void Console::Show(bool on) {
    if (on == m_shown) return;
    m_shown = on;
    m_pendingLead = -1;
    Changed();
}

void Console::SetSize(int tenths) {
    tenths = std::clamp(tenths, 1, 10);
    if (tenths == m_size) return;
    m_size = tenths;
    Changed();
}

void Console::Clear(bool keepHistory) {
    m_output.clear();
    m_current.clear();
    m_scrollBack = 0;
    m_input.clear();
    m_caret = 0;
    m_overflow = false;
    m_pendingLead = -1;
    if (!keepHistory) m_history.clear();
    // Set after the history may have been emptied, so it is the end position in both cases.
    m_historyPos = m_history.size();
    m_draft.clear();
    Changed();
}

bool Console::AddCommand(std::string_view word, ConsoleCommand handler) {
    if (word.empty() || word.size() > kMaxWordBytes || handler == nullptr) return false;
    if (std::any_of(word.begin(), word.end(), [](char c) { return IsConsoleBlank(c) || c == '\0'; })) return false;
    // Searched before the limit is tested, so a known word can get a new handler even when the
    // table is full.
    for (Command& c : m_commands) {
        if (SameConsoleWord(c.word, word)) {
            c.handler = handler;
            return true;
        }
    }
    if (m_commands.size() >= kMaxCommands) return false;
    m_commands.push_back({std::string(word), handler});
    return true;
}

void Console::ClearCommands() { m_commands.clear(); }

const Console::Command* Console::Find(std::string_view word) const {
    for (const Command& c : m_commands)
        if (SameConsoleWord(c.word, word)) return &c;
    return nullptr;
}

void Console::AddOutputLine(std::string line) {
    m_output.push_back(std::move(line));
    while (m_output.size() > kMaxOutputLines) m_output.pop_front();
}

void Console::FinishLine() {
    // An empty line is not stored, so two newlines in a row add one line, not a blank one.
    if (m_current.empty()) return;
    AddOutputLine(std::move(m_current));
    // A moved-from string has no promised content, so it is emptied explicitly before the next
    // line gathers in it.
    m_current.clear();
}

void Console::Print(std::string_view text) {
    for (char c : text) {
        if (c == '\0') break;
        if (c == '\r') continue;
        if (c == '\n') {
            FinishLine();
            continue;
        }
        // A line that reaches its limit goes on as the next line.
        if (m_current.size() >= kMaxOutputLineBytes) FinishLine();
        m_current.push_back(c == '\t' ? ' ' : c);
    }
    // New text brings the view back to the newest lines.
    m_scrollBack = 0;
    Changed();
}

void Console::Space() {
    if (m_current.empty() || m_current.back() == ' ') return;
    Print(" ");
}

void Console::NewLine() {
    FinishLine();
    Changed();
}

std::vector<std::string> Console::OutputLines() const {
    std::vector<std::string> lines(m_output.begin(), m_output.end());
    if (!m_current.empty()) lines.push_back(m_current);
    return lines;
}

// With the bytes 83 41 62, a caret at 3 goes to 2 and one at 2 goes to 0, because 41 is the trail
// of 83 there and not a letter.
std::size_t Console::PreviousBoundary(std::size_t at) const {
    // Character starts are only known from the line's beginning.
    std::size_t i = 0, last = 0;
    while (i < at) {
        last = i;
        i += plat::IsSjisLead(static_cast<unsigned char>(m_input[i])) && i + 1 < m_input.size() ? 2 : 1;
    }
    return last;
}

std::size_t Console::NextBoundary(std::size_t at) const {
    if (at >= m_input.size()) return m_input.size();
    const bool pair = plat::IsSjisLead(static_cast<unsigned char>(m_input[at])) && at + 1 < m_input.size();
    return at + (pair ? 2 : 1);
}

// Takes the bytes whole or not at all, so a two-byte character is never split at the limit. The
// overflow flag then stays set, whatever is deleted, until the line is run, cleared or replaced
// from the history; Run refuses a line that carries it.
void Console::Insert(std::string_view bytes) {
    if (m_input.size() + bytes.size() > kMaxInputBytes) {
        m_overflow = true;
        return;
    }
    m_input.insert(m_caret, bytes);
    m_caret += bytes.size();
    Changed();
}

void Console::Backspace() {
    if (m_caret == 0) return;
    const std::size_t from = PreviousBoundary(m_caret);
    m_input.erase(from, m_caret - from);
    m_caret = from;
    Changed();
}

void Console::Type(unsigned char c) {
    if (m_running) return;  // what a command types while it runs is neither kept nor run
    // A lead byte waits here outside the line until its trail arrives, so m_input never holds half
    // a character typed this way.
    if (m_pendingLead >= 0) {
        const char pair[2] = {static_cast<char>(m_pendingLead), static_cast<char>(c)};
        m_pendingLead = -1;
        if (IsTrailByte(c)) {
            Insert(std::string_view(pair, 2));
            return;
        }
        // A lead byte without its trail is dropped; the byte that came instead counts alone.
    }
    switch (c) {
        case '\r':
        case '\n': Run(); return;
        case '\b': Backspace(); return;
        case 0x1B:
            m_input.clear();
            m_caret = 0;
            m_overflow = false;
            Changed();
            return;
        case '\t': Complete(); return;
        default: break;
    }
    if (c < 0x20 || c == 0x7F) return;
    if (plat::IsSjisLead(c)) {
        m_pendingLead = c;
        return;
    }
    const char one = static_cast<char>(c);
    Insert(std::string_view(&one, 1));
}

// A newline inside the text runs the line at once, so one call can carry several commands.
void Console::Input(std::string_view typed) {
    for (char c : typed) Type(static_cast<unsigned char>(c));
}

void Console::RecallHistory(int step) {
    if (m_history.empty()) return;
    // Leaving the user's own line saves it. With history a, b and c typed, Up shows b, then a;
    // Down shows b, then c again. Edits made to a recalled line are not kept when moving on.
    if (m_historyPos == m_history.size()) m_draft = m_input;
    if (step < 0 && m_historyPos > 0) --m_historyPos;
    if (step > 0 && m_historyPos < m_history.size()) ++m_historyPos;
    m_input = m_historyPos == m_history.size() ? m_draft : m_history[m_historyPos];
    m_caret = m_input.size();
    m_overflow = false;
    Changed();
}

void Console::Key(int vk) {
    switch (vk) {
        case plat::VK_LEFT: m_caret = PreviousBoundary(m_caret); break;
        case plat::VK_RIGHT: m_caret = NextBoundary(m_caret); break;
        case plat::VK_HOME: m_caret = 0; break;
        case plat::VK_END: m_caret = m_input.size(); break;
        case plat::VK_DELETE:
            // The caret stays in place while the entire character after it, one or two bytes,
            // goes.
            if (m_caret < m_input.size()) m_input.erase(m_caret, NextBoundary(m_caret) - m_caret);
            break;
        case plat::VK_UP: RecallHistory(-1); return;
        case plat::VK_DOWN: RecallHistory(1); return;
        case plat::VK_PRIOR: {
            const std::size_t lines = OutputLines().size();
            // A page keeps one row of overlap and is at least 1. With 20 rows and 50 lines, page
            // is 19 and most is 30, so m_scrollBack goes 0, 19, 30 and stops with the oldest line
            // in view.
            const std::size_t page = m_pageRows > 1 ? m_pageRows - 1 : 1;
            const std::size_t most = lines > m_pageRows ? lines - m_pageRows : 0;
            m_scrollBack = std::min(m_scrollBack + page, most);
            break;
        }
        case plat::VK_NEXT: {
            const std::size_t page = m_pageRows > 1 ? m_pageRows - 1 : 1;
            m_scrollBack = m_scrollBack > page ? m_scrollBack - page : 0;
            break;
        }
        default: return;
    }
    Changed();
}

void Console::ListCommands() {
    NewLine();
    Print("commands:");
    for (const Command& c : m_commands) {
        Space();
        Print(c.word);
    }
    NewLine();
}

void Console::Complete() {
    // Only the command word completes, while the caret stands at its end.
    const std::size_t end = m_input.find_first_of(" \t");
    // Without a blank, find_first_of gives npos and the min turns it into the line's length.
    if (m_input.empty() || IsConsoleBlank(m_input[0]) || m_caret != std::min(end, m_input.size())) return;
    const std::string_view typed(m_input.data(), m_caret);
    std::vector<const Command*> matches;
    for (const Command& c : m_commands)
        if (c.word.size() >= typed.size() && SameConsoleWord(std::string_view(c.word).substr(0, typed.size()), typed))
            matches.push_back(&c);
    if (matches.size() == 1) {
        m_input.replace(0, m_caret, matches[0]->word);
        m_caret = matches[0]->word.size();
        // The blank is added only at the line's end; if arguments already follow, their own blank
        // separates them.
        if (m_caret == m_input.size()) Insert(" ");
        Changed();
    } else if (matches.size() > 1) {
        NewLine();
        for (const Command* c : matches) {
            Space();
            Print(c->word);
        }
        NewLine();
    }
}

void Console::Run() {
    // The line is copied and the edit state reset before anything runs, so a handler finds an
    // empty input line.
    const std::string line = m_input;
    const bool overflow = m_overflow;
    m_input.clear();
    m_caret = 0;
    m_overflow = false;
    m_draft.clear();
    NewLine();
    Print(kPrompt);
    Print(line.substr(0, kMaxOutputLineBytes));
    NewLine();
    if (overflow) {
        Print("line too long (at most " + std::to_string(kMaxInputBytes) + " bytes): not run");
        NewLine();
        m_historyPos = m_history.size();
        return;
    }
    const std::vector<std::string> words = SplitConsoleLine(line);
    // Repeating the last command does not store it twice. A line of blanks only is not stored
    // either.
    if (!words.empty() && (m_history.empty() || m_history.back() != line)) {
        m_history.push_back(line);
        while (m_history.size() > kHistoryDepth) m_history.pop_front();
    }
    m_historyPos = m_history.size();
    if (words.empty()) return;
    const Command* command = Find(words[0]);
    if (command == nullptr) {
        // Reached only when no registered word matched, so a registered command of this name takes
        // precedence over the built-in list.
        if (SameConsoleWord(words[0], kHelpWord)) {
            ListCommands();
        } else {
            Print("unknown command: ");
            Print(words[0].substr(0, kMaxWordBytes + 1));
            NewLine();
        }
        return;
    }
    // The pointers lead into the local words and hold only during the call. The command word
    // itself is left out, and a null ends the array without being counted.
    std::vector<const char*> args;
    args.reserve(words.size());
    for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i].c_str());
    args.push_back(nullptr);
    const int count = static_cast<int>(words.size() - 1);
    // While this is set, Type ignores its input, so a handler that feeds the console cannot start
    // another Run from inside this one.
    m_running = true;
    const int result = command->handler(count, args.data());
    m_running = false;
    NewLine();
    // A result of 0 counts as a refusal only when arguments were given; without any, it is passed
    // over silently.
    if (count > 0 && result == 0) {
        Print("rejected");
        NewLine();
    }
}

// Returns 1 for a message the console has used up and 0 for one left to the caller. Key-downs and
// key-ups count as used even when Key does nothing with them, so they do not reach the game as
// well.
int Console::HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    // The function keys and Print Screen stay the developer's keys while the console is open.
    const int vk = static_cast<int>(wParam);
    const bool developerKey = (vk >= plat::VK_F1 && vk <= plat::VK_F12) || vk == plat::VK_SNAPSHOT;
    switch (message) {
        case plat::WM_CHAR: Type(static_cast<unsigned char>(wParam & 0xFF)); return 1;
        case plat::WM_KEYDOWN:
            if (developerKey) return 0;
            Key(vk);
            return 1;
        case plat::WM_KEYUP: return developerKey ? 0 : 1;
        default: return 0;
    }
}

}  // namespace draw
