/*
 * Packs named byte blocks into an index and a data stream and writes them as two files.
 * BuildBundle works in memory and checks each entry as it comes; WriteBundle builds the whole
 * image before touching the disk, so a rejected entry writes nothing.
 */
#include "tools/BundleWriter.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "media/PackFileFormat.h"

namespace tools {

BundleImage BuildBundle(const std::vector<BundleEntry>& entries) {
    BundleImage image;
    image.index.reserve(entries.size() * packfmt::kBundleRecordSize);
    for (const auto& e : entries) {
        // The view's explicit length 3 makes the NUL one of the characters searched for.
        if (e.name.empty() || e.name.size() > packfmt::kBundleNameMax ||
            e.name.find_first_of(std::string_view("\0\\/", 3)) != std::string::npos)
            throw std::invalid_argument("bad bundle entry name: " + e.name);
        if (image.data.size() + e.data.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::invalid_argument("bundle data past 4 GB");

        std::uint8_t record[packfmt::kBundleRecordSize] = {};
        std::memcpy(record, e.name.data(), e.name.size());
        le::Put32(record + 16, static_cast<std::uint32_t>(e.data.size()));
        // The offset is the data size before this entry is appended, so the record is filled
        // before the insert below: sizes 4 and 2 give offsets 0 and 4.
        le::Put32(record + 20, static_cast<std::uint32_t>(image.data.size()));
        image.index.insert(image.index.end(), record, record + sizeof(record));
        image.data.insert(image.data.end(), e.data.begin(), e.data.end());
    }
    return image;
}

void WriteBundle(const std::filesystem::path& root, const std::string& folder,
                 const std::vector<BundleEntry>& entries) {
    std::string base = folder;
    for (char& c : base)
        if (c == '\\') c = '/';
    const auto slash = base.rfind('/');
    const auto dot = base.rfind('.');
    // A dot counts as an extension only after the last slash: "a.b/sub" stays whole, "data/sub.x"
    // becomes "data/sub".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);

    const BundleImage image = BuildBundle(entries);
    WriteFileBytes(root / (base + ".idx"), image.index);
    WriteFileBytes(root / (base + ".bnd"), image.data);
}

}  // namespace tools
