/*
 * Keeps the dialogue of two scenarios in constant tables, scenario to events to lines, and turns
 * them into two outputs. One walk over the tables prints the event file, which carries speakers,
 * names and text numbers but not the spoken words; the other stores those words at the matching
 * numbers of the message list. EventsOf picks the table for both and gives an empty span for any
 * other scenario. The tables hold UTF-8, and the text becomes CP932 on the way out.
 */
#include "tools/SampleScenarioTexts.h"

#include <span>
#include <string_view>

#include "platform/Encoding.h"

namespace tools {
namespace {

constexpr int kTextBase = 150;
// Numbers per scenario block. A line's textNo plus its largest speaker offset must stay below
// this, or the text lands in the next scenario's block; the highest in use is 210 + 19 = 229.
constexpr int kScenarioTexts = 256;
// A role word adds the speaker's row - 1 (knights 1-16) or row - 17 (partners 17-36).
constexpr int kSpeakerOffsets = 20;
constexpr int kInstructor = 44;  // a teacher row of the character table
constexpr int kElder = 45;

// One line of an event: a fixed speaker (character row) or a role word, and what is said.
struct Line {
    std::string_view role;  // "" for a fixed speaker
    int character;
    // Counted from the start of the scenario's block. With a role word it is the first of 20
    // consecutive numbers, so those lines stand 20 apart (110, 130, 150) and the fixed speakers
    // keep to 100-105 below them.
    int textNo;
    std::string_view name;  // UTF-8, at most seven bytes in CP932
    std::string_view text;  // UTF-8
};

struct Event {
    int number;
    std::span<const Line> lines;
};

// ---- scenario 3: the drill, defending the village's fence against a mock attack
constexpr Line kDrillOpening[] = {
    {"", kInstructor, 100, "教官", "これより防衛演習を始める。\n敵役の調教された魔物たちが東から柵へ向かってくる。"},
    {"", kInstructor, 101, "教官", "柵の内側に敵を十度踏み込ませたら失敗だ。\n二十ターン守り切れ！"},
    {"s_mem_p", 0, 110, "", "了解しました、教官。\n柵の前で迎え撃ちます！"},
    {"s_mem_k", 0, 130, "", "柵は敵が隣に立つだけで壊されてしまうわ。\n近づけないように気をつけて。"},
};
constexpr Line kDrillBeaten[] = {
    {"cmd_p", 0, 150, "", "くっ……ここまでか……。"},
    {"", kInstructor, 102, "教官", "そこまで！\n部隊は全滅だ。演習はやり直しだな。"},
};
constexpr Line kDrillAnnihilated[] = {
    {"", kInstructor, 103, "教官", "敵役の部隊を全て退けたか。\n見事な守りだった。"},
    {"l_mem_k", 0, 170, "", "やったわね！\nみんな無事でよかった。"},
};
constexpr Line kDrillWatched[] = {
    {"", kInstructor, 104, "教官", "村の中まで入り込まれてしまったな。\n演習は失敗だ。"},
    {"s_mem_p", 0, 190, "", "しまった、守りが薄かったか……。"},
};
constexpr Line kDrillTurnLimit[] = {
    {"", kInstructor, 105, "教官", "二十ターン、よく守り切った。\n演習終了だ！"},
    {"l_mem_p", 0, 210, "", "ふう……なんとか持ちこたえたな。"},
};
constexpr Event kDrillEvents[] = {
    {1, kDrillOpening}, {2, kDrillBeaten}, {3, kDrillAnnihilated}, {10, kDrillWatched}, {11, kDrillTurnLimit},
};

// ---- scenario 4: the raid, a horde of beasts out of the old fort falling on the village
constexpr Line kRaidOpening[] = {
    {"", kElder, 100, "村長", "大変じゃ！\n東の古い砦から魔物の群れが村へ押し寄せてくる！"},
    {"s_mem_p", 0, 110, "", "村の柵の前で食い止めます。\n誰一人、中へは通しません！"},
    {"s_mem_k", 0, 130, "", "東の門の樽には火薬が詰めてあるわ。\n巻き込まれないように注意して。"},
};
constexpr Line kRaidBeaten[] = {
    {"cmd_k", 0, 150, "", "もう……戦えない……。\n村が……。"},
    {"", kElder, 101, "村長", "ああ、村が焼かれてしまう……。"},
};
constexpr Line kRaidAnnihilated[] = {
    {"", kElder, 102, "村長", "魔物どもを追い払ってくださったか！\nなんとお礼を申せばよいか。"},
    {"l_mem_p", 0, 170, "", "村は守り抜いた。\nもう大丈夫だ。"},
};
constexpr Line kRaidWatched[] = {
    {"", kElder, 103, "村長", "魔物どもが村の中へなだれ込んでくる！\nもう持ちこたえられん……。"},
    {"s_mem_k", 0, 190, "", "だめ、数が多すぎる……！\n一度退きましょう！"},
};
constexpr Line kRaidTurnLimit[] = {
    {"", kElder, 104, "村長", "夜が明けた……魔物どもが砦へ引き上げていくぞ！"},
    {"l_mem_k", 0, 210, "", "守り切ったのね……。\nみんな、お疲れさま。"},
};
constexpr Event kRaidEvents[] = {
    {1, kRaidOpening}, {2, kRaidBeaten}, {3, kRaidAnnihilated}, {10, kRaidWatched}, {11, kRaidTurnLimit},
};

std::span<const Event> EventsOf(int scenario) {
    if (scenario == 3) return kDrillEvents;
    if (scenario == 4) return kRaidEvents;
    return {};
}

// Any scenario but 3 gets the raid's title; the caller returns early when there are no events, so
// only 4 reaches that branch.
std::string_view TitleOf(int scenario) { return scenario == 3 ? "演習 三 ― 村の防衛演習" : "襲撃 ― 魔物の群れの夜襲"; }

}  // namespace

std::string SampleEventMessageFile(int scenario) {
    const std::span<const Event> events = EventsOf(scenario);
    if (events.empty()) return "";
    std::string utf8 = "# " + std::string(TitleOf(scenario)) + "\r\n";
    utf8 += "# 話者,キャラクター,テキスト番号,名前\r\n";
    for (const Event& e : events) {
        utf8 += "\r\nT" + std::to_string(e.number) + "\r\n";
        for (const Line& l : e.lines) {
            // The drill's opening gives ",44,100,教官" and then "s_mem_p,0,110,". Nothing escapes a
            // comma, so a role or name must not contain one.
            utf8 += std::string(l.role) + "," + std::to_string(l.character) + "," + std::to_string(l.textNo) + "," +
                    std::string(l.name) + "\r\n";
        }
    }
    utf8 += "\r\n";
    // The closing 0x1A is the DOS end-of-text mark.
    return plat::Utf8ToCp932(utf8) + '\x1A';
}

// Must run after the placeholders are filled in, since it overwrites those at the same numbers.
void AddSampleScenarioTexts(std::vector<std::string>& texts) {
    for (int scenario : kSampleEventScenarios) {
        for (const Event& e : EventsOf(scenario)) {
            for (const Line& l : e.lines) {
                // Scenario 3 with textNo 110 starts at 150 + 768 + 110 = 1028, and its role word
                // fills 1028-1047 with the same text.
                const int first = kTextBase + kScenarioTexts * scenario + l.textNo;
                const int offsets = l.role.empty() ? 1 : kSpeakerOffsets;
                for (int o = 0; o < offsets; ++o) {
                    const auto n = static_cast<std::size_t>(first + o);
                    // Numbers past the end of a shorter list are skipped; the list is never grown.
                    if (n < texts.size()) texts[n] = plat::Utf8ToCp932(l.text);
                }
            }
        }
    }
}

}  // namespace tools
