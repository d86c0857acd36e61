/*
 * Checks how script text is broken down, from whole text to single values, with tables of raw
 * bytes and expected results. ReadScriptLine takes trimmed lines from an attached CMemTextFile and
 * answers 1 for as long as it has one. TakeCsvField then cuts the first field off a line and
 * shortens that line in place, so repeated calls walk through it. ScriptNumber turns the leading
 * decimals of a text into an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "media/MemTextFile.h"
#include "media/ScriptLine.h"

namespace {

// Every field of a line, cut one after the other until nothing is left.
std::vector<std::string> AllFields(std::string line) {
    std::vector<std::string> fields;
    // The limit of 64 ends the loop if a cut ever fails to shorten the line. An empty line ends it
    // too, so "x," gives one field and not a second, empty one.
    for (int guard = 0; !line.empty() && guard < 64; ++guard) fields.push_back(TakeCsvField(line));
    return fields;
}

struct FieldCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
};

// Whether a space ends a field depends on what stands before it: "a b,c" is cut after a, but after
// the two-byte character 82 A0 the space stays in the field.
TEST(ScriptLineTest, TakeCsvFieldCutsLinesAsTheScriptsWriteThem) {
    const FieldCase cases[] = {
        {"spaces and tabs before a comma", "2 , Remi  ,face,5", {"2", "Remi", "face", "5"}},
        {"tab run before a comma", "2 \t ,x", {"2", "x"}},
        {"a space alone ends a field", "a b,c", {"a", "b", "c"}},
        {"quoted comma stays, quotes kept", "\"a,b\",c", {"\"a,b\"", "c"}},
        {"quoted space stays", "\"a b\" c", {"\"a b\"", "c"}},
        {"no delimiter: the whole line", "whole", {"whole"}},
        {"empty first field", ",5,1", {"", "5", "1"}},
        {"one byte after the comma", "face,5", {"face", "5"}},
        {"trailing comma", "x,", {"x"}},
        {"white space after a comma", "a,   \tb", {"a", "b"}},
        {"space after two-byte text stays in the field", "\x82\xA0 b,c", {"\x82\xA0 b", "c"}},
        {"two-byte character with a comma-free trail byte", "\x95\x5C,\x83\x41", {"\x95\x5C", "\x83\x41"}},
        {"half-width katakana counts as text", "\xDA\xD0 x", {"\xDA\xD0", "x"}},
        {"lead byte cut off at the end", "ab\x82", {"ab\x82"}},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(AllFields(c.line), c.fields) << c.name;
}

// The delimiter is removed along with the field. The last field and an empty line both leave ""
// behind, so callers must test the line, not the returned field, to know when to stop.
TEST(ScriptLineTest, TakeCsvFieldLeavesTheRestOfTheLine) {
    std::string line = "cmd_k,0,11,name";
    EXPECT_EQ(TakeCsvField(line), "cmd_k");
    EXPECT_EQ(line, "0,11,name");
    std::string lone = "only";
    EXPECT_EQ(TakeCsvField(lone), "only");
    EXPECT_EQ(lone, "");
    std::string empty;
    EXPECT_EQ(TakeCsvField(empty), "");
    EXPECT_EQ(empty, "");
}

struct LineCase {
    const char* name;
    std::string text;
    // When true, a blank line comes back as "" with result 1; comment lines are skipped either
    // way.
    bool keepBlank;
    std::vector<std::string> lines;  // what comes back with result 1, in order
};

TEST(ScriptLineTest, ReadScriptLineTrimsSkipsAndStops) {
    const LineCase cases[] = {
        {"trimmed, CR LF and LF", "  a \r\n\tb\t\nc", false, {"a", "b", "c"}},
        {"comments skipped", "# x\n// y\n/ z\nw\n", false, {"/ z", "w"}},
        {"indented comment", "   # x\nw", false, {"w"}},
        {"blank lines skipped", "a\n\n  \r\nb\n", false, {"a", "b"}},
        {"blank lines kept as empty", "a\n\n  \r\nb\n", true, {"a", "", "", "b"}},
        {"comment is no blank line", "a\n# c\nb", true, {"a", "b"}},
        {"Ctrl-Z ends the text", "a\n\x1A rest\nb\n", false, {"a"}},
        {"indented Ctrl-Z ends it too", "a\n \x1A\nb\n", true, {"a"}},
        {"last line without LF", "a\nlast", false, {"a", "last"}},
        {"nothing", "", true, {}},
    };
    for (const LineCase& c : cases) {
        CMemTextFile reader;
        reader.Attach(c.text.data(), c.text.size());
        std::vector<std::string> lines;
        // Starts non-empty so that the later check proves the final, unsuccessful read clears the
        // line, even for an empty text.
        std::string line = "stale";
        while (ReadScriptLine(reader, line, c.keepBlank) == 1 && lines.size() < 32) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(line, "") << c.name;
        reader.Detach();
    }
}

// Text without leading digits gives 0, the same as a real zero, and values beyond the int range
// stop at INT_MAX or INT_MIN instead of wrapping.
TEST(ScriptLineTest, ScriptNumberReadsLeadingDecimals) {
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {" 12x", 12},
        {"\t-5", -5},
        {"+7", 7},
        {"x12", 0},
        {"", 0},
        {"-", 0},
        {"007", 7},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ScriptNumber(text), value) << '"' << text << '"';
}

}  // namespace
