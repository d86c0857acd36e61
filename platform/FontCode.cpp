// CP932 codes of single characters to Unicode, for the font lookup.
#include <string>

#include "platform/Encoding.h"
#include "platform/Font.h"

namespace plat {
namespace {

// The first character of a UTF-8 text; 0 when the text does not start with a whole one.
char32_t DecodeFirstUtf8(const std::string& s) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    int length = 0;
    char32_t value = 0;
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
    } else {
        return 0;
    }
    if (static_cast<int>(s.size()) < length) return 0;
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    return value;
}

}  // namespace

char32_t Cp932CodeToUnicode(std::uint32_t code) {
    if (code > 0xFFFF) return 0;
    std::string bytes;
    if (code > 0xFF) {
        const unsigned lead = code >> 8;
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return 0;
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(code & 0xFF);
    } else {
        bytes += static_cast<char>(code);
    }
    const std::string utf8 = Cp932ToUtf8(bytes);
    // The converter turns what it cannot map into '?'.
    if (!utf8.empty() && utf8[0] == '?' && code != '?') return 0;
    return DecodeFirstUtf8(utf8);
}

}  // namespace plat
