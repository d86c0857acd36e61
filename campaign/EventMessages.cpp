/*
 * Plays one numbered event of the current scenario's message text. EventPlayer::Play reads the
 * script line by line until the wanted block begins, then PlayLine cuts each line into fields,
 * turns the speaker into a character row and a text offset, and shows the text through the
 * ScenarioHost. Speaker lookups report failure in Speaker::error, which PlayLine shows in place of
 * the speech. m_result keeps the answer of the last line or error window and ends the loop once it
 * equals kStopResult.
 */
#include "campaign/EventMessages.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioData.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/CampaignState.h"
#include "media/MemTextFile.h"
#include "media/ScriptLine.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "platform/SjisNames.h"

namespace {

constexpr int kQuestionFace = 16;
constexpr int kDefaultHeight = -1;
constexpr int kStopResult = 5;
constexpr int kTextBase = 150;
constexpr int kScenarioTexts = 256;
constexpr std::size_t kNamePlateBytes = 7;
constexpr int kFirstPartnerRow = 17;
constexpr int kFirstKnightRow = 1;

// Errors a line can carry (CP932).
constexpr const char* kNoUnitOnMap =
    "\x83\x7D\x83\x62\x83\x76\x8F\xE3\x82\xC9\x83\x86\x83\x6A\x83\x62\x83\x67\x82\xAA\x82\xA2\x82\xDC\x82\xB9\x82"
    "\xF1";  // マップ上にユニットがいません
constexpr const char* kUnknownSpeaker =
    "\x98\x62\x8E\xD2\x82\xCC\x8E\x77\x92\xE8\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7";  // 話者の指定が不正です
constexpr const char* kBadCharacter =
    "\x83\x4C\x83\x83\x83\x89\x83\x4E\x83\x5E\x81\x5B\x94\xD4\x8D\x86\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7";  // キャラクター番号が不正です
constexpr const char* kNoSpeaker = "\x98\x62\x8E\xD2\x82\xAA\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // 話者がいません

enum class Group { partner, knight };

struct Speaker {
    int character = 0;
    // Added to the line's text number, so that each possible speaker has a text of its own. It
    // stays 0 for a row named directly in the script.
    int offset = 0;
    std::string error;  // empty when the speaker was found
};

// The member of a character's pair that speaks for the group (0 when there is none). A role
// word of the unit turns a knight into its partner for the partner group; a squad word turns
// anything that is not a partner into its pair's partner. Both turn anything that is not a
// knight into its pair's knight for the knight group.
int InGroup(int row, Group group, bool squadWord) {
    const auto r = static_cast<std::uint8_t>(row);
    if (group == Group::knight) return IsKnight(r) ? row : PartnerOf(r);
    // The two tests differ for a row that is neither knight nor partner: a unit's role word keeps
    // it, a squad word sends it through PartnerOf.
    const bool keep = squadWord ? IsPartner(r) != 0 : IsKnight(r) == 0;
    return keep ? row : PartnerOf(r);
}

Speaker GroupSpeaker(int row, Group group, bool squadWord) {
    Speaker s;
    // Row 0 means that nobody was found, while a negative or too large row is a wrong number, so
    // the two get different errors.
    if (row <= 0 || static_cast<std::size_t>(row) >= kCharacterRows) {
        s.error = row == 0 ? kNoSpeaker : kBadCharacter;
        return s;
    }
    s.character = InGroup(row, group, squadWord);
    if (s.character == 0) {
        s.error = kNoSpeaker;
        return s;
    }
    // Partner row 20 gives 20 - 17 = 3, and knight row 4 gives 4 - 1 = 3.
    s.offset = s.character - (group == Group::partner ? kFirstPartnerRow : kFirstKnightRow);
    return s;
}

// The lowest or highest partner or knight row among the members of squads 1-3 on the map.
Speaker SquadSpeaker(Group group, bool highest) {
    ScenarioHost& host = TheScenarioHost();
    bool anyOnMap = false;
    int chosen = 0;
    for (std::size_t squad = 1; squad <= 3; ++squad) {
        for (std::uint8_t unit : SquadTable[squad].members) {
            if (unit == 0 || host.IsUnitNumberOnMap(unit) == 0) continue;
            anyOnMap = true;
            const int knight = BattleUnitTable[unit].knight;
            // The range is checked before InGroup narrows the row to a byte. A knight outside the
            // table counts as no row and is passed over.
            const int row = static_cast<std::size_t>(knight) < kCharacterRows ? InGroup(knight, group, true) : 0;
            // chosen is 0 until the first usable row, which is taken whatever its value. Rows 19,
            // 17 and 22 end as 17 for the lowest and 22 for the highest.
            if (row != 0 && (chosen == 0 || (highest ? row > chosen : row < chosen))) chosen = row;
        }
    }
    // An empty map has its own error. Units on the map without a row for the group leave chosen at
    // 0, which GroupSpeaker reports as no speaker.
    if (!anyOnMap) {
        Speaker s;
        s.error = kNoUnitOnMap;
        return s;
    }
    return GroupSpeaker(chosen, group, true);
}

struct RoleWord {
    std::string_view word;
    Group group;
    bool fromUnit;  // else from the squads
    bool highest;
};

constexpr RoleWord kRoleWords[] = {
    {"cmd_k", Group::partner, true, false},    {"cmd_p", Group::knight, true, false},
    {"s_mem_k", Group::partner, false, false}, {"s_mem_p", Group::knight, false, false},
    {"l_mem_k", Group::partner, false, true},  {"l_mem_p", Group::knight, false, true},
};

class EventPlayer {
public:
    // Only a pointer to the unit and a view of the texts are kept, so both must outlive Play.
    EventPlayer(int event, int windowValue, UnitRecord* unit, std::span<const std::string> texts)
        : m_host(TheScenarioHost()),
          m_event(event),
          m_window(windowValue == 0 ? 1 : windowValue),
          m_unit(unit),
          m_texts(texts) {}

    int Play() {
        const auto text = ScenarioMessageText();
        if (!text) {
            return Show(Format("SCN%02d Event Message is not found.\nEvent Number = %d@$c", CurrentScenario, m_event));
        }
        CMemTextFile reader;
        reader.Attach(text->data(), text->size());
        // No block has begun yet, so lines before the first heading are not played for an event
        // number of 0 or more.
        int current = -1;
        bool found = false;
        std::string line;
        while (m_result != kStopResult) {
            // Pumped once per script line, also while earlier blocks are being skipped.
            m_host.PumpSound();
            if (ReadScriptLine(reader, line, true) == 0) break;
            // The heading takes this branch too, so playing starts with the line after it. Once
            // inside the wanted block, headings are no longer looked for, and a T line there is
            // played like any other line.
            if (current != m_event) {
                if (!line.empty()) current = BlockNumber(line, current);
                continue;
            }
            if (line.empty()) break;
            found = true;
            PlayLine(line);
        }
        reader.Detach();
        // A heading followed at once by a blank line or the end of the text also counts as not
        // found.
        if (!found) Show(Format("Event=%d is not found", m_event));
        return m_result;
    }

private:
    // A line whose first field is T<n> starts block n; other lines leave the block as it is.
    // The first field starts where the line does, so only a line starting with T is cut.
    static int BlockNumber(const std::string& line, int current) {
        if (line[0] != 'T' && line[0] != 't') return current;
        std::string rest = line;
        const std::string first = TakeCsvField(rest);
        // "T12" gives block 12.
        return ScriptNumber(std::string_view(first).substr(1));
    }

    void PlayLine(std::string line) {
        // TakeCsvField shortens the line as it reads, so the error windows need this whole copy.
        // The fields must be taken in script order.
        const std::string copy = line;
        const std::string word = TakeCsvField(line);
        Speaker speaker;
        if (word.empty()) {
            const int row = ScriptNumber(TakeCsvField(line));
            speaker.character = row;
            // Row 0 is accepted here, unlike in GroupSpeaker.
            if (row < 0 || static_cast<std::size_t>(row) >= kCharacterRows) speaker.error = kBadCharacter;
        } else if (const RoleWord* role = FindRole(word)) {
            TakeCsvField(line);  // the character field is not read after a role word
            speaker = role->fromUnit ? UnitSpeaker(*role) : SquadSpeaker(role->group, role->highest);
        } else {
            speaker.error = kUnknownSpeaker;
        }
        const int number = ScriptNumber(TakeCsvField(line));
        const std::string name = NamePlate(TakeCsvField(line));
        const std::string extra = TakeCsvField(line);

        if (!speaker.error.empty()) {
            ShowError("MessageError\n", speaker.error, copy);
            return;
        }
        std::string shown = m_host.MessageText(TextNumber(number, speaker.offset));
        // The extra field and the caller's texts belong together: either one without the other is
        // shown as an error and the line is not spoken.
        if (m_texts.empty()) {
            if (!extra.empty()) {
                ShowError("MessageError Missing Argments2\n", "", copy);
                return;
            }
        } else {
            if (extra.empty()) {
                ShowError("MessageError Missing Argment1\n", "", copy);
                return;
            }
            const int k = ScriptNumber(extra);
            // The index counts from 0, so an extra field of 1 picks the second text. An index
            // outside the list leaves the text unfilled, with its "%s" and "%%" as they stand.
            if (k >= 0 && static_cast<std::size_t>(k) < m_texts.size()) shown = FillExtraText(shown, m_texts[k]);
        }
        m_result = m_host.ShowMessage(shown, m_window, speaker.character, kDefaultHeight, name);
    }

    // The message-file number of a line's text; -1 (no text) for a number no text can have.
    static int TextNumber(int number, int offset) {
        // Number 5 in scenario 3 with offset 2 gives 5 + 150 + 768 + 2 = 925. Adding in long long
        // lets a huge script number end as -1 instead of overflowing.
        const long long n = static_cast<long long>(number) + kTextBase + kScenarioTexts * CurrentScenario + offset;
        return n >= 0 && n <= INT_MAX ? static_cast<int>(n) : -1;
    }

    static const RoleWord* FindRole(const std::string& word) {
        for (const RoleWord& role : kRoleWords) {
            if (role.word == word) return &role;
        }
        return nullptr;
    }

    // Without a unit the line is still spoken, by the first partner or the first knight.
    Speaker UnitSpeaker(const RoleWord& role) {
        if (m_unit == nullptr) {
            // The answer to this window is not stored, so it cannot stop the playback; the line's
            // own window follows.
            m_host.ShowMessage(Format("Event Unit Missiong S=%d E=%d", CurrentScenario, m_event), 0, kQuestionFace,
                               kDefaultHeight, "");
            Speaker s;
            s.character = role.group == Group::partner ? kFirstPartnerRow : kFirstKnightRow;
            return s;
        }
        return GroupSpeaker(m_unit->knight, role.group, false);
    }

    void ShowError(const char* head, const std::string& errors, const std::string& copy) {
        m_result = Show(head + errors + "\n" + copy + "@$c");
    }

    int Show(const std::string& text) {
        // Storing the answer lets an error window stop the playback just as a spoken line does.
        m_result = m_host.ShowMessage(text, m_window, kQuestionFace, kDefaultHeight, "");
        return m_result;
    }

    template <class... Args>
    static std::string Format(const char* format, Args... args) {
        // snprintf cuts the result at 127 bytes. ShowError joins strings instead, since a script
        // line can be longer.
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), format, args...);
        return buffer;
    }

    ScenarioHost& m_host;
    int m_event;
    int m_window;
    UnitRecord* m_unit;
    std::span<const std::string> m_texts;
    int m_result = 0;
};

}  // namespace

int PlayEventMessages(int event, int windowValue, UnitRecord* unit, std::span<const std::string> texts) {
    return EventPlayer(event, windowValue, unit, texts).Play();
}

std::string NamePlate(const std::string& name) {
    std::size_t n = 0;
    while (n < name.size()) {
        const std::size_t width = plat::IsSjisLead(static_cast<unsigned char>(name[n])) ? 2 : 1;
        // Four two-byte characters take 8 bytes, so three are kept, 6 bytes in all. A lead byte at
        // the very end without its second byte is dropped.
        if (n + width > kNamePlateBytes || n + width > name.size()) break;
        n += width;
    }
    return name.substr(0, n);
}

std::string FillExtraText(const std::string& text, const std::string& extra) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Both bytes are copied together, so the second is never tested as a "%".
        if (plat::IsSjisLead(c) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == 's' && !filled) {
            // The extra text goes straight to the output and is not searched itself. With "Ann",
            // "%s: 50%% %s" becomes "Ann: 50% %s".
            out += extra;
            filled = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
