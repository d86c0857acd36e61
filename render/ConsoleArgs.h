// Reading a console command's words: sub-words compared without regard to case, whole decimal
// and hexadecimal numbers and decimal fractions (a word with anything after its number is not
// one), cells inside the loaded map, and the unit a selection names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "render/SceneServices.h"

namespace console {

// Whole words only: "12" but not "12x", "" or a number beyond the type.
bool ParseInt(const char* word, int& out);
bool ParseHex(const char* word, std::uint32_t& out);  // "7F0000FF" or "0x7F0000FF"
bool ParseFloat(const char* word, float& out);        // finite only

class Args {
public:
    Args(int count, const char* const* words) : m_count(count < 0 ? 0 : count), m_words(words) {}

    int Left() const { return m_count - m_next; }
    bool Done() const { return Left() <= 0; }
    // The next word, or "" past the last.
    const char* Peek(int ahead = 0) const;
    // Takes the next word when it is one of the forms.
    bool Take(std::initializer_list<const char*> forms);
    // Takes the next word as a number in lo..hi; false (nothing taken) otherwise.
    bool TakeInt(int& value, int lo, int hi);
    bool TakeHex(std::uint32_t& value);
    bool TakeFloat(float& value);
    // Takes X and Y when both are numbers of a cell inside the map.
    bool TakeCell(const BattleMapView& map, int& x, int& y);

private:
    int m_count;
    const char* const* m_words;
    int m_next = 0;
};

// Prints one help line: the words of `line` (blank-separated) with the console's separators,
// on a line of its own.
void HelpLine(std::string_view line);
// Prints a line of text of its own.
void PrintLine(std::string_view text);

}  // namespace console
