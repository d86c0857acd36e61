// The line and field rules of the game's plain-text scripts (event scripts, the ending, the
// scenario's event messages): a line is trimmed of white space at both ends, "#" and "//" start
// a comment line, a line beginning with Ctrl-Z ends the text, and a line is cut into comma
// fields by TakeCsvField. Lines are Shift-JIS bytes.
#pragma once

#include <string>
#include <string_view>

// What a raw line is once trimmed.
enum class ScriptLineKind {
    end,      // the end of the text (no more lines, or a line starting with Ctrl-Z)
    blank,    // nothing left after trimming
    comment,  // starts with "#" or "//"
    text,     // anything else
};

// Removes leading and trailing white space (space, tab, CR, LF, VT, FF) in place.
void TrimScriptLine(std::string& line);

// Trims a raw line as a reader returned it ("" meaning the end of the text) and says what it is.
ScriptLineKind ClassifyScriptLine(std::string& line);

// Reads the next line that counts from a line reader (anything with ReadLine() returning the
// next line with its LF, "" at the end). Comment lines are skipped; a blank line is skipped
// too unless keepBlank is set, in which case it comes back as an empty line. 1 with the
// trimmed line, 0 (and an empty line) at the end of the text.
template <class Reader>
int ReadScriptLine(Reader& reader, std::string& line, bool keepBlank) {
    for (;;) {
        line = reader.ReadLine();
        switch (ClassifyScriptLine(line)) {
            case ScriptLineKind::end: line.clear(); return 0;
            case ScriptLineKind::blank:
                if (keepBlank) return 1;
                break;
            case ScriptLineKind::comment: break;
            case ScriptLineKind::text: return 1;
        }
    }
}

// Removes the first field from the line and returns it. A comma outside double quotes ends
// the field; so does a space outside quotes once the field holds a counted character (a
// single-byte character other than '"', or one leading space). Quotes stay in the field, and a
// two-byte character is stepped over whole, so its trail byte is never taken for a delimiter.
// When the field ended at a space followed by more spaces or tabs and then a comma, the rest
// starts after that comma; otherwise one byte after the field, and a rest of at most the
// delimiter itself is empty. Leading white space of the rest is removed.
std::string TakeCsvField(std::string& line);

// The decimal number at the start of a field: leading white space, an optional sign, then
// digits up to the first other byte; 0 when there are none. Saturates at the int range.
int ScriptNumber(std::string_view field);
