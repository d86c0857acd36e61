// The console's commands on the campaign: the flags (current place, faction values, victory and
// event flags), the stock of equipment and the knights' levels.
#include <climits>

#include "render/ConsoleArgs.h"
#include "render/ConsoleCommands.h"
#include "render/ConsoleDump.h"
#include "render/ConsoleServices.h"
#include "render/DebugConsole.h"

using console::Args;
using console::Format;
using console::HelpLine;
using console::PrintLine;

namespace {

// These are highest valid indices, not counts: victories run 0..128, which makes 129 flags.
constexpr int kLastDomain = 2;
constexpr int kLastVictory = 128;
constexpr int kLastEvent = 64;
constexpr int kLastKnight = 12;
constexpr int kKnights = kLastKnight + 1;
constexpr int kTopLevel = 20;
constexpr int kTopAffinity = 7;

// Shift-JIS texts of the flag dump.
constexpr char kSection[] = "\x81\x98";                              // section mark
constexpr char kFactionsTitle[] = "\x90\xA8\x97\xCD";                // factions
constexpr char kVictoriesTitle[] = "\x8F\x9F\x97\x98";               // victories
constexpr char kEventsTitle[] = "\x83\x43\x83\x78\x83\x93\x83\x67";  // events
// FlagDump indexes this by domain number, so it needs a name for each of 0..kLastDomain.
constexpr const char* kFactionNames[] = {"\x90\x6C\x97\xDE", "\x90\x5F\x92\xC6", "\x97\x64\x96\x82"};

// "dom"/"domain", "win" or "eve"/"event" with its index; "town" takes none.
enum class FlagKind { Town, Domain, Victory, Event };

// Takes the kind word and then its index, which must lie in the kind's range: "win 128" passes,
// "win 129" fails. On failure the kind word may already be taken, so the callers give up rather
// than try another form.
bool TakeFlagKind(Args& a, FlagKind& kind, int& index) {
    if (a.Take({"town"})) {
        kind = FlagKind::Town;
        index = 0;
        return true;
    }
    if (a.Take({"dom", "domain"})) {
        kind = FlagKind::Domain;
        return a.TakeInt(index, 0, kLastDomain);
    }
    if (a.Take({"win"})) {
        kind = FlagKind::Victory;
        return a.TakeInt(index, 0, kLastVictory);
    }
    if (a.Take({"eve", "event"})) {
        kind = FlagKind::Event;
        return a.TakeInt(index, 0, kLastEvent);
    }
    return false;
}

// Prints the value and returns 1, or returns 0 without printing when the words do not fit, the
// service is unset or the read is refused.
int GetFlag(Args& a) {
    const ConsoleServices& s = TheConsoleServices();
    FlagKind kind{};
    int index = 0, value = 0;
    if (!TakeFlagKind(a, kind, index)) return 0;
    switch (kind) {
        case FlagKind::Town:
            if (!s.getPlace || !s.getPlace(value)) return 0;
            break;
        case FlagKind::Domain:
            if (!s.getDomain || !s.getDomain(index, value)) return 0;
            break;
        case FlagKind::Victory:
            if (!s.getVictory || !s.getVictory(index, value)) return 0;
            break;
        case FlagKind::Event: {
            ConsoleEventFlag f;
            if (!s.getEvent || !s.getEvent(index, f)) return 0;
            // An event prints four numbers and leaves here; complete shows as 0 or 1 whatever
            // nonzero value was read.
            PrintLine(Format("val(%d,%d,%d,%d)", f.complete != 0 ? 1 : 0, f.counter0, f.counter1, f.counter2));
            return 1;
        }
    }
    PrintLine(Format("val(%d)", value));
    return 1;
}

// Reads the new value before a service is called, so a bad word changes nothing. The index comes
// first: "set win 5 1" stores 1 in victory 5.
int SetFlag(Args& a) {
    const ConsoleServices& s = TheConsoleServices();
    FlagKind kind{};
    int index = 0, value = 0;
    if (!TakeFlagKind(a, kind, index)) return 0;
    if (kind == FlagKind::Event) {
        ConsoleEventFlag f;
        // Words are taken in this order, complete first; counter0 must fit 8 bits and the other
        // two 16. The || stops at the first bad word.
        if (!a.TakeInt(f.complete, INT_MIN, INT_MAX) || !a.TakeInt(f.counter0, 0, 0xFF) ||
            !a.TakeInt(f.counter1, 0, 0xFFFF) || !a.TakeInt(f.counter2, 0, 0xFFFF))
            return 0;
        // Any nonzero number counts as set, so 7 and -1 both become 1.
        f.complete = f.complete != 0 ? 1 : 0;
        return s.setEvent && s.setEvent(index, f) ? 1 : 0;
    }
    if (!a.TakeInt(value, 0, 255)) return 0;
    switch (kind) {
        case FlagKind::Town: return s.setPlace && s.setPlace(value) ? 1 : 0;
        case FlagKind::Domain: return s.setDomain && s.setDomain(index, value) ? 1 : 0;
        case FlagKind::Victory: return s.setVictory && s.setVictory(index, value) ? 1 : 0;
        case FlagKind::Event: break;
    }
    return 0;
}

// The flag dump's text; false when a table cannot be read.
bool FlagDump(std::string& text) {
    const ConsoleServices& s = TheConsoleServices();
    // Needed up front because the loops below call these without a test.
    if (!s.getDomain || !s.getVictory || !s.getEvent) return false;
    text = std::string(kSection) + kFactionsTitle + "\r\n";
    for (int i = 0; i <= kLastDomain; ++i) {
        int v = 0;
        if (!s.getDomain(i, v)) return false;
        text += Format("%s%s(%2d)", i > 0 ? " " : "", kFactionNames[i], v);
    }
    text += "\r\n";
    text += std::string(kSection) + kVictoriesTitle + "\r\n";
    for (int i = 0; i <= kLastVictory; ++i) {
        int v = 0;
        if (!s.getVictory(i, v)) return false;
        text += Format(" %2d(%d)", i, v);
        // Ten to a row: 9, 19 and so on end one. The last row, 120..128, has nine, so the end is
        // tested too.
        if (i % 10 == 9 || i == kLastVictory) text += "\r\n";
    }
    text += std::string(kSection) + kEventsTitle + "\r\n";
    text += "number(complete,counter0,counter1,counter2)\r\n";
    for (int i = 0; i <= kLastEvent; ++i) {
        ConsoleEventFlag f;
        if (!s.getEvent(i, f)) return false;
        text += Format(" %2d(%d,%d,%d,%d)", i, f.complete != 0 ? 1 : 0, f.counter0, f.counter1, f.counter2);
        // Five to a row; 64 ends its row by the remainder alone, and the second test covers a
        // kLastEvent that does not.
        if (i % 5 == 4 || i == kLastEvent) text += "\r\n";
    }
    return true;
}

// One stock kind: its words, the ids a single piece may have.
struct StockForm {
    ConsoleStock kind;
    const char* shortWord;
    const char* longWord;
    int lastId;
};

// The help, the single-kind form and "all" walk this table, so a new row reaches all three. lastId
// is inclusive: machine 127 passes, 128 fails.
constexpr StockForm kStockForms[] = {
    {ConsoleStock::Machine, "mac", "machine", 127},
    {ConsoleStock::Weapon, "wep", "weapon", 127},
    {ConsoleStock::CombatOption, "skl", "skill", 31},
    {ConsoleStock::GrowthItem, "sup", "supplement", 63},
};

bool FillStock(ConsoleStock kind) {
    const auto& fill = TheConsoleServices().fillStock;
    return fill && fill(kind);
}

// A knight selection: level L (default 20, above 20 rejected later) and knight K (default all).
struct KnightWords {
    int level = kTopLevel;
    int knight = -1;  // every knight
};

// Level comes first, so a knight can be named only after a level: "max 15 3" is level 15 for
// knight 3. Left-out words keep the defaults, and a further word makes it fail.
bool TakeKnightWords(Args& a, KnightWords& w) {
    if (!a.Done() && !a.TakeInt(w.level, 0, INT_MAX)) return false;
    if (!a.Done() && !a.TakeInt(w.knight, 0, kLastKnight)) return false;
    return a.Done();
}

// Applies a change to the selected knights; false when one refused.
bool ChangeKnights(const KnightWords& w, ConsoleKnightChange change, int attribute, int level) {
    const auto& set = TheConsoleServices().setKnight;
    if (!set) return false;
    bool ok = true;
    // The call to set stands before && ok, so the remaining knights are still tried after one
    // refuses; ok stays false from then on.
    for (int k = 0; k < kKnights; ++k)
        if (w.knight < 0 || w.knight == k) ok = set(k, change, attribute, level) && ok;
    return ok;
}

// One attribute's accepted words; unused places are null and TakeAttribute skips them.
struct AttributeForm {
    const char* words[4];
};

// The six attributes in the order of the knight's record, each with its words.
constexpr AttributeForm kAttributes[] = {
    {{"strength", "str", nullptr, nullptr}},    {{"agility", "agi", nullptr, nullptr}},
    {{"wisdom", "wis", "intelligence", "int"}}, {{"piety", "pie", nullptr, nullptr}},
    {{"spirit", "spi", nullptr, nullptr}},      {{"sense", "sen", nullptr, nullptr}},
};

// The row number is the attribute number handed to setKnight: "wis" or "int" gives 2. -1 means no
// word was taken.
int TakeAttribute(Args& a) {
    for (int i = 0; i < 6; ++i)
        for (const char* w : kAttributes[i].words)
            if (w && a.Take({w})) return i;
    return -1;
}

// The levels command of the knights: max, ~aff, one attribute or the affinity.
int KnightLevels(Args& a) {
    enum { kMax, kLevels, kOne, kAffinity } form;
    int attribute = -1;
    if (a.Take({"max"})) {
        form = kMax;
    } else if (a.Take({"~aff", "~affinity"})) {
        form = kLevels;
    } else if (a.Take({"affinity", "aff"})) {
        form = kAffinity;
    } else if ((attribute = TakeAttribute(a)) >= 0) {
        form = kOne;
    } else {
        // Nothing was taken, so the caller can still try the dump words; 0, by contrast, means a
        // levels command that failed.
        return -1;
    }
    KnightWords w;
    if (!TakeKnightWords(a, w)) return 0;
    // The affinity is set before the level is checked: "max 25" still gives affinity 7.
    if (form == kMax || form == kAffinity) {
        // The cap turns the default level 20 into affinity 7, while "aff 3" gives 3.
        if (!ChangeKnights(w, ConsoleKnightChange::Affinity, 0, std::min(w.level, kTopAffinity))) return 0;
        // So "aff 25" succeeds with 7, where "max 25" goes on and fails at the level check.
        if (form == kAffinity) return 1;
    }
    // Checked before any level is written, so 21 leaves the levels as they were.
    if (w.level > kTopLevel) return 0;
    if (form == kOne) return ChangeKnights(w, ConsoleKnightChange::Attribute, attribute, w.level) ? 1 : 0;
    // Both "max" and "~aff" end here; max differs by the affinity already set above.
    return ChangeKnights(w, ConsoleKnightChange::Levels, 0, w.level) ? 1 : 0;
}

bool CharacterDump(std::string& text) {
    const auto& info = TheConsoleServices().knightInfo;
    if (!info) return false;
    for (int k = 0; k < kKnights; ++k) {
        ConsoleKnight n;
        if (!info(k, n)) return false;
        const auto& l = n.levels;
        const auto& e = n.experience;
        // Each pair is level/experience in the order of kAttributes: level 5 with 120 experience
        // prints str( 5/  120).
        text += Format("%s(%2d/%5d) %s(%2d/%5d) %s(%2d/%5d) %s(%2d/%5d) %s(%2d/%5d) %s(%2d/%5d) %s(%d) %s\r\n", "str",
                       l[0], e[0], "agi", l[1], e[1], "wis", l[2], e[2], "pie", l[3], e[3], "spi", l[4], e[4], "sen",
                       l[5], e[5], "aff", n.affinity, n.name.c_str());
    }
    return true;
}

}  // namespace

// The words start after the command's own name. Without words it prints its help and returns 0,
// the same value as a failure.
int ConsoleFlag(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("flg get town");
        HelpLine("flg get dom/domain %nVal");
        HelpLine("flg get win %nVal");
        HelpLine("flg get eve/event %nVal");
        HelpLine("flg set town %nVal");
        HelpLine("flg set dom/domain %nVal %nVal");
        HelpLine("flg set win %nVal %nVal");
        HelpLine("flg set eve/event %nVal 0/1 %nVal %nVal %nVal");
        HelpLine("flg dump/file");
        return 0;
    }
    Args a(count, words);
    if (a.Take({"get"})) return GetFlag(a);
    if (a.Take({"set"})) return SetFlag(a);
    const console::DumpForm form = console::DumpFormOf(a.Peek());
    if (form == console::DumpForm::None) return 0;
    std::string text;
    // The text is complete before WriteDump is called, so a failed read produces no partial dump.
    if (!FlagDump(text)) return 0;
    return console::WriteDump("_flag.txt", text, form);
}

int ConsoleStockCommand(int count, const char* const* words) {
    if (count <= 0) {
        for (const StockForm& f : kStockForms)
            HelpLine(std::string("stk ") + f.shortWord + "/" + f.longWord + " [ %nID / all ]");
        HelpLine("stk all");
        return 0;
    }
    Args a(count, words);
    if (a.Take({"all"})) {
        bool ok = true;
        // FillStock stands first so that a refused kind does not stop the later ones.
        for (const StockForm& f : kStockForms) ok = FillStock(f.kind) && ok;
        return ok ? 1 : 0;
    }
    for (const StockForm& f : kStockForms) {
        if (!a.Take({f.shortWord, f.longWord})) continue;
        // The kind word alone means the same as "all".
        if (a.Done() || a.Take({"all"})) return FillStock(f.kind) ? 1 : 0;
        int id = 0;
        const auto& add = TheConsoleServices().addStock;
        // 0 is not an id here; "stk sup 63" passes and 64 fails.
        if (!a.TakeInt(id, 1, f.lastId) || !add) return 0;
        return add(f.kind, id) ? 1 : 0;
    }
    return 0;
}

int ConsoleCharacter(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("char push");
        HelpLine("char pop");
        HelpLine("char max [ %nVal [ %nID ] ]");
        HelpLine("char ~aff/~affinity [ %nVal [ %nID ] ]");
        HelpLine("char str/agi/wis/pie/spi/sen [ %nVal [ %nID ] ]");
        HelpLine("char aff/affinity [ %nVal [ %nID ] ]");
        HelpLine("char dump/file");
        return 0;
    }
    const ConsoleServices& s = TheConsoleServices();
    Args a(count, words);
    if (a.Take({"push"})) return s.pushCharacters && s.pushCharacters() ? 1 : 0;
    if (a.Take({"pop"})) return s.popCharacters && s.popCharacters() ? 1 : 0;
    // A levels command answers 0 or 1 and ends here; -1 lets the dump words have their turn.
    if (const int r = KnightLevels(a); r >= 0) return r;
    const console::DumpForm form = console::DumpFormOf(a.Peek());
    if (form == console::DumpForm::None) return 0;
    std::string text;
    if (!CharacterDump(text)) return 0;
    return console::WriteDump("_char.txt", text, form);
}
