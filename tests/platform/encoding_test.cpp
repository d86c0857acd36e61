/*
 * Checks the conversion between CP932 and UTF-8 in both directions. Known pairs and round trips
 * cover valid text, two tables of broken input fix how much of it each '?' replaces, and a last
 * test runs both conversions on several threads at once. The converters report no error, so a '?'
 * in the result is the only sign of a character that was lost.
 */
#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using plat::Cp932ToUtf8;
using plat::Utf8ToCp932;

// Known pairs in both directions.
TEST(EncodingTest, KnownPairsConvertBothWays) {
    // The pair 0x95 0x5C shows why CP932 can't be searched byte by byte for a backslash: its
    // second byte looks like one. Half-width kana grow from one byte to three, 0xB1 becoming EF BD
    // B1. The explicit length of 3 in the last case carries a zero byte through both conversions.
    const struct {
        std::string_view cp932, utf8;
    } cases[] = {
        {"", ""},
        {"Hello, 123\\~", "Hello, 123\\~"},                        // 0x5C and 0x7E stay ASCII
        {"\x83\x41", "\xE3\x82\xA2"},                              // ア U+30A2
        {"\xB1\xDE\xDF", "\xEF\xBD\xB1\xEF\xBE\x9E\xEF\xBE\x9F"},  // ｱﾞﾟ U+FF71 U+FF9E U+FF9F
        {"\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
        {"\x95\x5C", "表"},            // trail byte 0x5C
        {"\x81\x60", "\xEF\xBD\x9E"},  // ～ U+FF5E, as the system code page has it
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(EncodingTest, JapaneseTextRoundTrips) {
    const std::string utf8 = "騎士団、出撃せよ！ｶﾀｶﾅ ひらがな カタカナ ①Ⅱ №";
    const std::string cp932 = Utf8ToCp932(utf8);
    // A byte search is enough here: 0x3F lies below the trail byte range, which starts at 0x40, so
    // a hit can't be half of a character, and the source text has no '?' of its own.
    EXPECT_EQ(cp932.find('?'), std::string::npos);
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
    // Longer than any internal buffer.
    std::string big;
    for (int i = 0; i < 500; ++i) big += utf8;
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(big)), big);
}

// A bad sequence becomes one '?', and the text around it survives.
TEST(EncodingTest, InvalidCp932BecomesQuestionMarks) {
    // What is replaced depends on the second byte. In 0x83 followed by a space only the lead byte
    // is bad and the space survives, whereas 0x85 0x40 is a well-formed pair without a character,
    // so both bytes become one '?'. Literals are split before "b" because b is a hex digit and
    // would be read as part of the escape.
    const struct {
        std::string_view cp932, utf8, what;
    } cases[] = {
        {"a\x80"
         "b",
         "a?b", "0x80 is no character"},
        {"a\xA0"
         "b",
         "a?b", "0xA0 is no character"},
        {"a\xFD\xFE\xFF"
         "b",
         "a???b", "0xFD-0xFF"},
        {"a\x83", "a?", "lead byte at the end"},
        {"\x83 b", "? b", "lead byte before a byte outside the trail range"},
        {"\x85\x40"
         "b",
         "?b", "unassigned two-byte code"},
        {"\x83\x41\x80\x83\x41", "\xE3\x82\xA2?\xE3\x82\xA2", "between kana"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.what;
    }
}

TEST(EncodingTest, InvalidOrUnmappableUtf8BecomesQuestionMarks) {
    // One '?' stands for one broken or unmappable character, not for one byte: the four bytes of
    // the emoji, the three of the surrogate and the two left of a cut-off character each give a
    // single mark.
    const struct {
        std::string_view utf8, cp932, what;
    } cases[] = {
        {"a\xFF"
         "b",
         "a?b", "0xFF is never UTF-8"},
        {"a\x80"
         "b",
         "a?b", "stray continuation byte"},
        {"a\xE3\x82", "a?", "character cut off at the end"},
        {"a\xE3\x82"
         "b",
         "a?b", "character cut off in the middle"},
        {"\xC3\xA9t\xC3\xA9", "?t?", "é has no CP932 code"},
        {"\xF0\x9F\x98\x80!", "?!", "emoji: four bytes, one '?'"},
        {"\xED\xA0\x80"
         "a",
         "?a", "encoded surrogate"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.what;
    }
}

// Each thread has its own converter; results never mix.
TEST(EncodingTest, ThreadsConvertIndependently) {
    const std::string utf8 = "魔法実行 ｶﾞ";
    const std::string cp932 = Utf8ToCp932(utf8);
    std::vector<std::thread> threads;
    // Sized before the threads start, so the elements never move. Each thread counts in its own
    // element, which needs no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (Cp932ToUtf8(cp932) != utf8 || Utf8ToCp932(utf8) != cp932) ++failures[t];
            }
        });
    }
    // Joining first makes the counts final and safely visible to this thread.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
