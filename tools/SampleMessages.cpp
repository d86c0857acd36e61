#include "tools/SampleMessages.h"

#include <cstdio>
#include <string_view>

#include "platform/Encoding.h"
#include "tools/MessageFileWriter.h"
#include "tools/SampleScenarioTexts.h"

namespace tools {
namespace {

constexpr int kBlockBase = 150;
constexpr int kBlockCount = 133;
constexpr int kKnightBase = 34198;
constexpr int kPlaceBase = 35222;
constexpr int kMagicBase = 35990;

struct NumberedText {
    int number;
    std::string_view utf8;
};

// Notices and questions; the ones their callers format keep the argument ("%d", "%s").
constexpr NumberedText kNotices[] = {
    {5, "シナリオ選択に戻りますか？"},
    {6, "装備できる武器がありません。"},
    {9, "装備できる戦闘オプションがありません。"},
    {12, "行動力が足りないため、この設定にはできません。"},
    {20, "第%d部隊の人数が足りません。\n"},
    {21, "第%d部隊の人数が多すぎます。\n"},
    {22, "出撃できません。"},
    {23, "ファイルの書き込みに失敗しました。"},
    {24, "ファイルの読み込みに失敗しました。"},
    {25, "ディスクの空き容量が足りません。"},
    {26, "%s\nに上書きしますか？"},
    {27, "セーブしました。"},
    {28, "セーブに失敗しました。"},
    {30, "第1部隊に隊員がいません。\n"},
    {34, "%s\nをロードしますか？"},
    {35, "タイトルに戻りますか？"},
    {36, "成長アイテムを持っていません。"},
    {37, "選べる先生がいません。"},
    {38, "乗り換えられる機体がありません。"},
    {39, "ターンを終了しますか？"},
    {40, "出撃する部隊がありません。このまま進めますか？"},
    {140, "プレイヤーターン"},
};

// Not fetched by any screen: one text that uses every escape of the message window, for trying
// the text engine in a box (number 141, an unused one of the notice range).
constexpr NumberedText kEscapeSample = {141,
                                        "$t1.ゆっくり$t0.と、$u1.全角の扱い$u0.、$k0禁則なし$k1.の行。\n"
                                        "$l.字下げ$l0の後で\\nと\\@の記号。@\n"
                                        "$s1.$n2.$$100の$a255,30,4R.反転$a255,4,4N.表示$v1.。\f"
                                        "改ページ\\nもう一行。$w新しいページ。$c"};

// Placeholders are written in UTF-8 here and stored as CP932, like every game text.
template <class... Args>
std::string Format(const char* utf8Format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), utf8Format, args...);
    return plat::Utf8ToCp932(buffer);
}

// Block texts: briefing pages, battle results, spoken lines.
std::string BlockText(int block, int k) {
    switch (k) {
        case 1: return Format("（仮）シナリオ%d 作戦説明 %d/5", block, 1);
        case 4: return Format("（仮）シナリオ%d 作戦説明 %d/5", block, 2);
        case 5: return Format("（仮）シナリオ%d 作戦説明 %d/5", block, 3);
        case 6: return Format("（仮）シナリオ%d 作戦説明 %d/5", block, 4);
        case 7: return Format("（仮）シナリオ%d 作戦説明 %d/5", block, 5);
        case 30: return Format("（仮）シナリオ%d 作戦成功", block);
        case 31: return Format("（仮）シナリオ%d 作戦失敗", block);
        default: return Format("（仮）第%d群 台詞%d", block, k);
    }
}

// A knight's 64 lines: forming a pair (0), dismissal (2-4), growth comments (28, 29).
std::string KnightText(int row, int j) {
    switch (j) {
        case 0: return Format("（仮）騎士%d 組んだときの言葉", row);
        case 2: return Format("（仮）騎士%d 相性の良い相棒との解消", row);
        case 3: return Format("（仮）騎士%d 相棒との解消", row);
        case 4: return Format("（仮）騎士%d 解消のあとの言葉", row);
        case 28: return Format("（仮）騎士%d 相性カードの感想", row);
        case 29: return Format("（仮）騎士%d 成長カードの感想", row);
        default: return Format("（仮）騎士%d 台詞%d", row, j);
    }
}

}  // namespace

std::vector<std::string> SampleMessageTexts() {
    std::vector<std::string> texts(kSampleMessageCount);
    for (const auto& t : kNotices) texts[t.number] = plat::Utf8ToCp932(t.utf8);
    texts[kEscapeSample.number] = plat::Utf8ToCp932(kEscapeSample.utf8);
    for (int b = 0; b < kBlockCount; ++b)
        for (int k = 0; k < 256; ++k) texts[kBlockBase + 256 * b + k] = BlockText(b, k);
    texts[kKnightBase] = Format("（仮）騎士%d 組んだときの言葉", 0);
    for (int row = 1; row <= 16; ++row)
        for (int j = 0; j < 64; ++j) texts[kKnightBase + 1 + 64 * (row - 1) + j] = KnightText(row, j);
    for (int p = 0; p < 256; ++p) texts[kPlaceBase + p] = Format("（仮）場所%d の案内", p);
    for (int m = 0; m < 128; ++m) texts[kMagicBase + m] = Format("（仮）魔法%d の説明", m);
    AddSampleScenarioTexts(texts);
    return texts;
}

void WriteSampleMessages(const std::filesystem::path& root) {
    WriteFileBytes(root / "data" / "MESSAGE.dat", BuildMessageFile(SampleMessageTexts()));
}

}  // namespace tools
