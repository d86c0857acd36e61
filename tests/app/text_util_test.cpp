#include "app/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Encoding.h"

namespace {

TEST(SjisLeadByteTest, RangesAndBorders) {
    const struct {
        int byte;
        bool lead;
    } cases[] = {
        {0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false}, {0x81, true},  {0x9F, true},  {0xA0, false},
        {0xA1, false}, {0xDF, false}, {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSjisLeadByte(static_cast<std::uint8_t>(c.byte)), c.lead) << std::hex << c.byte;
    }
}

// Byte-level cases, written as CP932 bytes.
TEST(HalfWidthKanaTest, ConvertsSingleCharacters) {
    const struct {
        std::string_view in, out, what;
    } cases[] = {
        {"\x83\x4B", "\xB6\xDE", "ガ -> ｶﾞ"},
        {"\x83\x41", "\xB1", "ア -> ｱ"},
        {"\x83\x94", "\xB3\xDE", "ヴ -> ｳﾞ"},
        {"\x83\x70", "\xCA\xDF", "パ -> ﾊﾟ"},
        {"\x83\x7C", "\xCE\xDF", "ポ -> ﾎﾟ"},
        {"\x81\x5B", "\xB0", "ー -> ｰ"},
        {"\x81\x45", "\xA5", "・ -> ･"},
        {"\x83\x62", "\xAF", "ッ -> ｯ"},
        {"\x83\x93", "\xDD", "ン -> ﾝ"},
        {"\x83\x83", "\x83\x83", "ャ is not in the lists"},
        {"\x83\x92", "\x83\x92", "ヲ is not in the lists"},
        {"\x8A\xBF", "\x8A\xBF", "kanji 漢"},
        {"\x82\xA0", "\x82\xA0", "hiragana あ"},
        {"\xB1", "\xB1", "half-width ｱ stays"},
        {"abc 123", "abc 123", "ASCII"},
        {"", "", "empty"},
        // Characters whose bytes appear across two neighbouring list entries (モヤ = 83 82 83 84
        // holds 82 83) must not be taken for kana.
        {"\x81\x83", "\x81\x83", "＜"},
        {"\x82\x83", "\x82\x83", "ｃ"},
        {"\x93\x83", "\x93\x83", "塔"},
        {"\x89\x83", "\x89\x83", "宴"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHalfWidthKana(c.in), c.out) << c.what;
    }
}

TEST(HalfWidthKanaTest, WalksMixedTextCharacterByCharacter) {
    const struct {
        std::string_view in, out, what;
    } cases[] = {
        // バトル開始! -> ﾊﾞﾄﾙ開始!
        {"\x83\x6F\x83\x67\x83\x8B\x8A\x4A\x8E\x6E!", "\xCA\xDE\xC4\xD9\x8A\x4A\x8E\x6E!", "バトル開始!"},
        // A カード B -> A ｶｰﾄﾞ B
        {"A \x83\x4A\x81\x5B\x83\x68 B", "A \xB6\xB0\xC4\xDE B", "A カード B"},
        // 潟 ends in 0x83, a lead byte value: the ア after it is still found. 潟ア -> 潟ｱ
        {"\x8A\x83\x83\x41", "\x8A\x83\xB1", "潟ア"},
        // 表 ends in 0x5C; it is one character, not a backslash. 表ガ -> 表ｶﾞ
        {"\x95\x5C\x83\x4B", "\x95\x5C\xB6\xDE", "表ガ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHalfWidthKana(c.in), c.out) << c.what;
    }
}

// A lead byte at the end is copied and nothing after the text is read: the byte that
// follows the view in memory would otherwise make ガ out of it.
TEST(HalfWidthKanaTest, TrailingLoneLeadByteIsCopied) {
    const char buffer[] = "\x83\x41\x83\x4B";
    EXPECT_EQ(ToHalfWidthKana(std::string_view(buffer, 3)), "\xB1\x83");
    EXPECT_EQ(ToHalfWidthKana(std::string_view(buffer + 2, 1)), "\x83");
}

// Every entry of the lists, checked against the character set converter rather than
// against bytes copied from the implementation.
TEST(HalfWidthKanaTest, WholeListsAgreeWithCharacterSet) {
    const struct {
        std::string_view full, half;
    } lists[] = {
        {"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンァィゥェォッー・",
         "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝｧｨｩｪｫｯｰ･"},
        {"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ",
         "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
    };
    for (const auto& l : lists) {
        const std::string sjis = plat::Utf8ToCp932(l.full);
        ASSERT_EQ(sjis.find('?'), std::string::npos);
        EXPECT_EQ(plat::Cp932ToUtf8(ToHalfWidthKana(sjis)), l.half);
    }
    // Untouched katakana of the same block.
    const std::string rest = plat::Utf8ToCp932("ャュョヮヰヱヲヵヶ");
    EXPECT_EQ(ToHalfWidthKana(rest), rest);
}

}  // namespace
