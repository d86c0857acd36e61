// On-disk layout of the data-file containers: bundle index records, pack tables and the LZSS
// file header. All numbers are little-endian; records are decoded field by field, never by
// copying a struct.
#pragma once

#include "platform/LittleEndian.h"

#include <cstddef>
#include <cstdint>

namespace packfmt {

// One record of a bundle index "<folder>.idx": a headerless series of these.
struct BundleIndexRecord {
    char name[16];           // file name with extension, no folder; NUL-terminated when shorter
    std::uint8_t size[4];    // u32 bytes of the entry
    std::uint8_t offset[4];  // u32 offset of the entry in "<folder>.bnd"
};
static_assert(sizeof(BundleIndexRecord) == 24, "bundle index records are 24 bytes on disk");
constexpr std::size_t kBundleRecordSize = sizeof(BundleIndexRecord);
constexpr std::size_t kBundleNameSize = sizeof(BundleIndexRecord::name);
constexpr std::size_t kBundleNameMax = kBundleNameSize - 1;

// A pack ".pck" starts with the u32 table length H, then one of these per entry at 4 + 8n; the
// data of an entry lies at 4 + H + offset.
struct PackEntryRecord {
    std::uint8_t offset[4];
    std::uint8_t size[4];
};
static_assert(sizeof(PackEntryRecord) == 8, "pack table entries are 8 bytes on disk");
constexpr std::size_t kPackHeaderSize = 4;

// An LZSS file (".sld", compressed pack entry) starts with its u32 unpacked size.
constexpr std::size_t kLzssHeaderSize = 4;

// The message file starts with a 4-byte header (we store the unpacked size there), then the
// LZSS stream of NUL-terminated texts.
constexpr std::size_t kMessageHeaderSize = 4;

}  // namespace packfmt
