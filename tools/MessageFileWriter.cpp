/*
 * Joins the texts into one NUL-ended block, packs it with LZSS and puts the unpacked size in
 * front. BuildMessageFile only checks the texts and then leaves the layout to
 * BuildMessageFileUnchecked.
 */
#include "tools/MessageFileWriter.h"

#include <algorithm>
#include <stdexcept>

#include "media/PackFileFormat.h"
#include "tools/LzssEncoder.h"

namespace tools {

Bytes BuildMessageFileUnchecked(const std::vector<std::string>& texts) {
    Bytes plain;
    for (const auto& t : texts) {
        plain.insert(plain.end(), t.begin(), t.end());
        // An empty text still adds its NUL, so later texts keep their numbers: "AB", "", "C" make
        // 6 bytes.
        plain.push_back(0);
    }
    const Bytes stream = LzssEncode(plain);
    Bytes out(packfmt::kMessageHeaderSize + stream.size());
    // The size is taken before packing, not from the stream.
    le::Put32(out.data(), static_cast<std::uint32_t>(plain.size()));
    std::copy(stream.begin(), stream.end(), out.begin() + packfmt::kMessageHeaderSize);
    return out;
}

Bytes BuildMessageFile(const std::vector<std::string>& texts) {
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (texts[n].size() > kMessageTextMax)
            throw std::invalid_argument("message text " + std::to_string(n) + " is longer than 2047 bytes");
        if (texts[n].find('\0') != std::string::npos)
            throw std::invalid_argument("message text " + std::to_string(n) + " holds a NUL");
    }
    return BuildMessageFileUnchecked(texts);
}

}  // namespace tools
