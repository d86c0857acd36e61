/*
 * Walks two names in step and compares them byte by byte, with one flag telling whether the
 * current byte is the second of a pair.
 */
#include "platform/SjisNames.h"

namespace plat {
namespace {

unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    bool trail = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // 0x83 0x41 and 0x83 0x61 stay different, although their second bytes are 'A' and 'a'.
        if (trail || IsSjisLead(x)) {
            if (x != y) return false;
            trail = !trail;
            continue;
        }
        if (LowerAscii(x) != LowerAscii(y)) return false;
    }
    return true;
}

}  // namespace plat
