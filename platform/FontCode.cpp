// CP932 codes of single characters to Unicode, for the font lookup.
#include <string>

#include "platform/Encoding.h"
#include "platform/Font.h"
#include "platform/SjisNames.h"

namespace plat {

char32_t Cp932CodeToUnicode(std::uint32_t code) {
    if (code > 0xFFFF) return 0;
    std::string bytes;
    if (code > 0xFF) {
        const unsigned lead = code >> 8;
        if (!IsSjisLead(static_cast<unsigned char>(lead))) return 0;
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(code & 0xFF);
    } else {
        bytes += static_cast<char>(code);
    }
    return Cp932CharToUnicode(bytes);
}

}  // namespace plat
