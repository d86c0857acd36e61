#include "app/TextUtil.h"

#include "platform/SjisNames.h"

#include <cstddef>

namespace {

// アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンァィゥェォッー・
constexpr std::string_view kFullPlain =
    "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49"  // アイウエオ
    "\x83\x4A\x83\x4C\x83\x4E\x83\x50\x83\x52"  // カキクケコ
    "\x83\x54\x83\x56\x83\x58\x83\x5A\x83\x5C"  // サシスセソ
    "\x83\x5E\x83\x60\x83\x63\x83\x65\x83\x67"  // タチツテト
    "\x83\x69\x83\x6A\x83\x6B\x83\x6C\x83\x6D"  // ナニヌネノ
    "\x83\x6E\x83\x71\x83\x74\x83\x77\x83\x7A"  // ハヒフヘホ
    "\x83\x7D\x83\x7E\x83\x80\x83\x81\x83\x82"  // マミムメモ
    "\x83\x84\x83\x86\x83\x88"                  // ヤユヨ
    "\x83\x89\x83\x8A\x83\x8B\x83\x8C\x83\x8D"  // ラリルレロ
    "\x83\x8F\x83\x93"                          // ワン
    "\x83\x40\x83\x42\x83\x44\x83\x46\x83\x48"  // ァィゥェォ
    "\x83\x62\x81\x5B\x81\x45";                 // ッー・

// ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝｧｨｩｪｫｯｰ･ (same order as kFullPlain)
constexpr std::string_view kHalfPlain =
    "\xB1\xB2\xB3\xB4\xB5"  // ｱｲｳｴｵ
    "\xB6\xB7\xB8\xB9\xBA"  // ｶｷｸｹｺ
    "\xBB\xBC\xBD\xBE\xBF"  // ｻｼｽｾｿ
    "\xC0\xC1\xC2\xC3\xC4"  // ﾀﾁﾂﾃﾄ
    "\xC5\xC6\xC7\xC8\xC9"  // ﾅﾆﾇﾈﾉ
    "\xCA\xCB\xCC\xCD\xCE"  // ﾊﾋﾌﾍﾎ
    "\xCF\xD0\xD1\xD2\xD3"  // ﾏﾐﾑﾒﾓ
    "\xD4\xD5\xD6"          // ﾔﾕﾖ
    "\xD7\xD8\xD9\xDA\xDB"  // ﾗﾘﾙﾚﾛ
    "\xDC\xDD"              // ﾜﾝ
    "\xA7\xA8\xA9\xAA\xAB"  // ｧｨｩｪｫ
    "\xAF\xB0\xA5";         // ｯｰ･

// ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ
constexpr std::string_view kFullVoiced =
    "\x83\x4B\x83\x4D\x83\x4F\x83\x51\x83\x53"  // ガギグゲゴ
    "\x83\x55\x83\x57\x83\x59\x83\x5B\x83\x5D"  // ザジズゼゾ
    "\x83\x5F\x83\x61\x83\x64\x83\x66\x83\x68"  // ダヂヅデド
    "\x83\x6F\x83\x72\x83\x75\x83\x78\x83\x7B"  // バビブベボ
    "\x83\x70\x83\x73\x83\x76\x83\x79\x83\x7C"  // パピプペポ
    "\x83\x94";                                 // ヴ

// ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ (two bytes each, same order as kFullVoiced)
constexpr std::string_view kHalfVoiced =
    "\xB6\xDE\xB7\xDE\xB8\xDE\xB9\xDE\xBA\xDE"  // ｶﾞｷﾞｸﾞｹﾞｺﾞ
    "\xBB\xDE\xBC\xDE\xBD\xDE\xBE\xDE\xBF\xDE"  // ｻﾞｼﾞｽﾞｾﾞｿﾞ
    "\xC0\xDE\xC1\xDE\xC2\xDE\xC3\xDE\xC4\xDE"  // ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ
    "\xCA\xDE\xCB\xDE\xCC\xDE\xCD\xDE\xCE\xDE"  // ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ
    "\xCA\xDF\xCB\xDF\xCC\xDF\xCD\xDF\xCE\xDF"  // ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ
    "\xB3\xDE";                                 // ｳﾞ

static_assert(kFullPlain.size() == 2 * kHalfPlain.size(), "one half-width kana per full-width one");
static_assert(kHalfPlain.size() == 53);
static_assert(kFullVoiced.size() == kHalfVoiced.size(), "two half-width bytes per voiced kana");
static_assert(kFullVoiced.size() == 2 * 26);

// Index of the two-byte character `ch` in a list of two-byte characters, or -1. The search
// steps a whole character at a time: a plain substring search would also match the trail
// byte of one entry plus the lead byte of the next (モヤ holds the bytes of "ｃ", and other
// pairs those of 宴, 塔, 純 ...) and turn such characters into unrelated kana.
int FindTwoByteChar(std::string_view list, std::string_view ch) {
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] == ch[0] && list[i + 1] == ch[1]) {
            return static_cast<int>(i / 2);
        }
    }
    return -1;
}

}  // namespace

bool IsSjisLeadByte(std::uint8_t byte) { return plat::IsSjisLead(byte); }

std::string ToHalfWidthKana(std::string_view sjisText) {
    std::string out;
    out.reserve(sjisText.size() + sjisText.size() / 2);
    std::size_t i = 0;
    while (i < sjisText.size()) {
        if (!IsSjisLeadByte(static_cast<std::uint8_t>(sjisText[i]))) {
            out += sjisText[i];
            ++i;
            continue;
        }
        if (i + 1 == sjisText.size()) {
            out += sjisText[i];  // malformed: the character's second byte is missing
            break;
        }
        const std::string_view ch = sjisText.substr(i, 2);
        if (int k = FindTwoByteChar(kFullPlain, ch); k >= 0) {
            out += kHalfPlain[static_cast<std::size_t>(k)];
        } else if (k = FindTwoByteChar(kFullVoiced, ch); k >= 0) {
            out.append(kHalfVoiced.substr(2 * static_cast<std::size_t>(k), 2));
        } else {
            out.append(ch);
        }
        i += 2;
    }
    return out;
}
