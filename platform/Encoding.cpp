#include "platform/Encoding.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <iconv.h>

#include "platform/LittleEndian.h"

namespace plat {
namespace {

// How many input bytes one unconvertible sequence at `in` spans, so that it becomes one '?'.
using SkipFn = std::size_t (*)(const unsigned char* in, std::size_t left);

// CP932: a lead byte with a byte from the trail range is one (unmapped) character; any other
// bad byte stands alone, so a following ASCII byte is kept.
std::size_t SkipCp932(const unsigned char* in, std::size_t left) {
    const unsigned char b = in[0];
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead && left >= 2) {
        const unsigned char t = in[1];
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
            return 2;
        }
    }
    return 1;
}

// UTF-8: the bad byte and as many continuation bytes as its lead byte announces, so that a
// valid character without a CP932 code, or one cut off, becomes a single '?'.
std::size_t SkipUtf8(const unsigned char* in, std::size_t left) {
    const unsigned char b = in[0];
    std::size_t length = 1;
    if (b >= 0xC0 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
    } else if (b >= 0xF0 && b <= 0xF7) {
        length = 4;
    }
    std::size_t n = 1;
    while (n < length && n < left && (in[n] & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

// One conversion descriptor per thread and direction, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Usable()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::string Convert(std::string_view text, SkipFn skip) {
        std::string out;
        if (!Usable()) {
            return AsciiOnly(text);
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per text

        char* in = const_cast<char*>(text.data());  // iconv's interface; it never writes input
        std::size_t inLeft = text.size();
        char buffer[512];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;  // the buffer was flushed above
            }
            // EILSEQ, or EINVAL for a sequence cut off at the end of the text.
            const std::size_t bad = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
            out += '?';
            in += bad;
            inLeft -= bad;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    // The whole text as exactly `size` output bytes, or false (an unconvertible or cut-off
    // sequence, more or less output, no converter).
    bool ConvertExactly(std::string_view text, char* out, std::size_t size) {
        if (!Usable()) {
            return false;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());  // iconv's interface; it never writes input
        std::size_t inLeft = text.size();
        char* outPtr = out;
        std::size_t outLeft = size;
        if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return false;
        }
        // A flush, for converters that hold back a character until the end.
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return false;
        }
        return inLeft == 0 && outLeft == 0;
    }

private:
    // Without a converter only plain ASCII survives.
    static std::string AsciiOnly(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
        }
        return out;
    }

    iconv_t m_cd;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Convert(cp932, SkipCp932);
}

char32_t Cp932CharToUnicode(std::string_view character) {
    // UTF-32 of a fixed byte order, so that no byte-order mark comes first.
    thread_local Converter converter("UTF-32LE", "CP932");
    unsigned char out[4];
    if (!converter.ConvertExactly(character, reinterpret_cast<char*>(out), sizeof out)) {
        return 0;
    }
    return static_cast<char32_t>(le::Get32(out));
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Convert(utf8, SkipUtf8);
}

}  // namespace plat
