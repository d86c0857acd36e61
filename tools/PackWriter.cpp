/*
 * Lays out a pack in two passes: all entries are brought to their stored form first, because the
 * table in front of the data needs their final sizes.
 */
#include "tools/PackWriter.h"

#include <limits>
#include <stdexcept>

#include "media/PackFileFormat.h"
#include "tools/LzssEncoder.h"

namespace tools {

Bytes BuildPack(const std::vector<Bytes>& entries, bool compressed) {
    std::vector<Bytes> stored;
    stored.reserve(entries.size());
    for (const auto& e : entries) stored.push_back(compressed ? LzssEncodeFile(e) : e);

    const std::size_t tableBytes = stored.size() * sizeof(packfmt::PackEntryRecord);
    Bytes out(packfmt::kPackHeaderSize + tableBytes);
    le::Put32(out.data(), static_cast<std::uint32_t>(tableBytes));
    std::size_t offset = 0;
    for (std::size_t n = 0; n < stored.size(); ++n) {
        // Checked before the casts below, which would otherwise cut the offset or size to 32 bits.
        if (offset + stored[n].size() > std::numeric_limits<std::uint32_t>::max())
            throw std::invalid_argument("pack data past 4 GB");
        std::uint8_t* rec = out.data() + packfmt::kPackHeaderSize + n * sizeof(packfmt::PackEntryRecord);
        // Counted from the end of the table: stored sizes 10 and 20 give offsets 0 and 10.
        le::Put32(rec, static_cast<std::uint32_t>(offset));
        le::Put32(rec + 4, static_cast<std::uint32_t>(stored[n].size()));
        offset += stored[n].size();
    }
    for (const auto& s : stored) out.insert(out.end(), s.begin(), s.end());
    return out;
}

}  // namespace tools
