#include "media/PackFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "media/MemoryDataFiles.h"
#include "media/PackFileFormat.h"
#include "media/PackFileNames.h"
#include "platform/PathResolve.h"
#include "platform/Settings.h"

namespace {

constexpr std::size_t kBufferSize = 32 * 1024;
// A bundle index larger than this is not one the game ships (hundreds of thousands of records);
// refusing it keeps a damaged file from costing a huge allocation on every open.
constexpr std::uint64_t kMaxIndexBytes = 64ull * 1024 * 1024;
constexpr const char* kBadLzssHeader = "its compressed data is cut off or claims more than it holds";

using Kind = DataFileSearch::Place::Kind;

}  // namespace

CPackFile::CPackFile() = default;

CPackFile::~CPackFile() { Close(); }

void CPackFile::Close() {
    m_file.Close();
    m_inBundle = 0;
    m_lzss = 0;
    m_length = 0;
    m_entryOffset = 0;
    m_containerLength = 0;
    m_streamEnd = 0;
    m_unpackedRead = 0;
    m_pos = 0;
    m_bufferStart = 0;
    m_bufferLength = 0;
}

int CPackFile::Open(std::string_view path) { return Open(path, nullptr); }

int CPackFile::Open(std::string_view path, DataFileSearch* search) {
    Close();
    if (search) *search = DataFileSearch{};
    if (!packnames::IsSafeGameName(path)) return 0;
    m_search = search;
    const std::string hdd = ReadSetting(kSettingHddInstallPath);
    const std::string cd = ReadSetting(kSettingCdInstallPath);
    // A loose file that is found wins, also when it turns out to be damaged: the bundle is
    // not a fallback for a broken file.
    Found found = OpenLoose(path, hdd, cd);
    if (found == Found::missing) found = OpenFromBundle(path, hdd, cd);
    m_search = nullptr;
    if (search) {
        search->outcome = found == Found::opened    ? DataFileSearch::Outcome::found
                          : found == Found::damaged ? DataFileSearch::Outcome::damaged
                                                    : DataFileSearch::Outcome::missing;
        if (found == Found::opened) {
            search->foundAt = m_file.Path();
            search->inBundle = m_inBundle != 0;
        }
    }
    if (found == Found::opened) return 1;
    Close();
    return 0;
}

bool CPackFile::OpenBelow(CPackFileHandle& file, Kind kind, const char* setting, std::string_view folder,
                          std::string_view name) {
    // While memory files are in use they stand in for every install folder.
    if (memfiles::InUse()) return file.OpenBytes(memfiles::Find(name), std::string(name));
    // The parts of the name are matched without regard to case.
    const std::filesystem::path base = plat::ToNativeFolder(folder);
    const auto path = plat::ResolveExisting(name, base);
    const bool opened = path && file.Open(*path);
    if (m_search)
        m_search->places.push_back(
            {kind, setting, std::string(folder), opened ? *path : base / plat::ToSlashes(name), opened});
    return opened;
}

CPackFile::Found CPackFile::Refuse(std::string reason) {
    if (m_search) {
        m_search->damage = std::move(reason);
        m_search->foundAt = m_file.Path();
        m_search->inBundle = m_inBundle != 0;
    }
    return Found::damaged;
}

CPackFile::Found CPackFile::OpenLoose(std::string_view path, std::string_view hddFolder, std::string_view cdFolder) {
    if (!OpenBelow(m_file, Kind::loose, kSettingHddInstallPath.name, hddFolder, path) &&
        !OpenBelow(m_file, Kind::loose, kSettingCdInstallPath.name, cdFolder, path))
        return Found::missing;
    // Positions and lengths are 32-bit throughout the game's formats.
    if (m_file.Size() > std::numeric_limits<std::uint32_t>::max()) return Refuse("larger than 4 GiB");
    m_containerLength = static_cast<std::uint32_t>(m_file.Size());
    m_entryOffset = 0;
    m_pos = 0;
    if (packnames::HasExtension(path, ".sld")) {
        m_lzss = 1;
        m_streamEnd = ContainerEnd();
        if (!ResetDecoder()) return Refuse(kBadLzssHeader);
    }
    return Found::opened;
}

CPackFile::Found CPackFile::OpenFromBundle(std::string_view path, std::string_view hddFolder,
                                           std::string_view cdFolder) {
    const packnames::SplitName split = packnames::SplitGamePath(path);
    if (split.folder.empty()) return Found::missing;
    const std::string base = packnames::BundleBase(split.folder);

    // The disc's index is used only when the hard disk has none; the data file always comes
    // from the folder whose index opened.
    CPackFileHandle index;
    std::string_view folder = hddFolder;
    const char* setting = kSettingHddInstallPath.name;
    if (!OpenBelow(index, Kind::bundleIndex, setting, folder, base + ".idx")) {
        folder = cdFolder;
        setting = kSettingCdInstallPath.name;
        if (!OpenBelow(index, Kind::bundleIndex, setting, folder, base + ".idx")) return Found::missing;
    }
    if (index.Size() > kMaxIndexBytes) {
        if (m_search) {
            m_search->damage = "its bundle index is larger than 64 MiB";
            m_search->foundAt = index.Path();
        }
        return Found::damaged;
    }
    std::vector<std::uint8_t> records(static_cast<std::size_t>(index.Size()));
    records.resize(index.ReadAt(0, records.data(), records.size()));
    index.Close();

    const auto record = packnames::FindBundleRecord(records, split.name);
    if (!record) return Found::missing;
    if (!OpenBelow(m_file, Kind::bundleData, setting, folder, base + ".bnd")) return Found::missing;
    m_inBundle = 1;
    // An entry must lie inside the data file, or its reads would pick up whatever follows.
    if (std::uint64_t{record->offset} + record->size > m_file.Size())
        return Refuse("it runs past the end of the bundle's data file");

    m_entryOffset = record->offset;
    m_containerLength = record->size;
    m_pos = m_entryOffset;
    if (packnames::HasExtension(path, ".sld")) {
        m_lzss = 1;
        m_streamEnd = ContainerEnd();
        if (!ResetDecoder()) return Refuse(kBadLzssHeader);
    }
    return Found::opened;
}

bool CPackFile::ResetDecoder() {
    m_decoder.Reset();
    m_unpackedRead = 0;
    std::uint8_t header[packfmt::kLzssHeaderSize];
    if (m_pos + sizeof(header) > m_streamEnd) return false;
    if (m_file.ReadAt(m_pos, header, sizeof(header)) != sizeof(header)) return false;
    m_pos += sizeof(header);
    m_length = le::Get32(header);
    const std::uint64_t stored = m_streamEnd - m_pos;
    return m_length <= stored * CLzssDecoder::kMaxExpansion;
}

std::size_t CPackFile::Buffered(std::uint64_t pos, std::uint64_t limit) const {
    const std::uint64_t bufferEnd = std::min<std::uint64_t>(m_bufferStart + m_bufferLength, limit);
    if (pos < m_bufferStart || pos >= bufferEnd) return 0;
    return static_cast<std::size_t>(bufferEnd - pos);
}

std::size_t CPackFile::Refill(std::uint64_t pos, std::uint64_t limit) {
    if (!m_buffer) m_buffer = std::make_unique<std::uint8_t[]>(kBufferSize);
    m_bufferStart = pos;
    m_bufferLength = 0;
    if (pos >= limit) return 0;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, limit - pos));
    m_bufferLength = m_file.ReadAt(pos, m_buffer.get(), want);
    return m_bufferLength;
}

unsigned CPackFile::Read(void* buffer, unsigned count) {
    if (!IsOpen() || count == 0 || buffer == nullptr) return 0;
    return m_lzss ? ReadLzss(buffer, count) : ReadPlain(buffer, count);
}

unsigned CPackFile::ReadPlain(void* buffer, unsigned count) {
    // Cut at the end of the file or entry; nothing at or past it.
    const std::uint64_t limit = ContainerEnd();
    if (m_pos >= limit) return 0;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit - m_pos));
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < want) {
        std::size_t held = Buffered(m_pos, limit);
        if (held == 0) {
            if (want - done >= kBufferSize) {
                // Large reads go straight to the caller's buffer.
                const std::size_t n = m_file.ReadAt(m_pos, out + done, want - done);
                m_pos += n;
                done += n;
                break;
            }
            held = Refill(m_pos, limit);
            if (held == 0) break;
        }
        const std::size_t n = std::min(held, want - done);
        std::memcpy(out + done, m_buffer.get() + (m_pos - m_bufferStart), n);
        m_pos += n;
        done += n;
    }
    return static_cast<unsigned>(done);
}

unsigned CPackFile::ReadLzss(void* buffer, unsigned count) {
    // Never beyond the unpacked size, and never beyond what the stored bytes hold.
    const std::uint32_t left = m_length - m_unpackedRead;
    const std::size_t want = std::min<std::size_t>(count, left);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    const std::uint64_t limit = m_streamEnd;
    while (done < want) {
        std::size_t held = Buffered(m_pos, limit);
        // The rest of a cut reference needs no stored bytes, even at the end of the stream.
        if (held == 0 && !m_decoder.InsideMatch() && (held = Refill(m_pos, limit)) == 0) break;
        const std::uint8_t* start = held ? m_buffer.get() + (m_pos - m_bufferStart) : nullptr;
        const std::uint8_t* in = start;
        done += m_decoder.Decode(in, start + held, out + done, want - done);
        const auto used = static_cast<std::size_t>(in - start);
        m_pos += used;
        if (done == want) break;
        // The buffer ends inside an item: fetch the rest, unless nothing more can come.
        const std::size_t leftover = held - used;
        if (m_pos + leftover >= limit) break;  // the stored stream is cut short
        if (Refill(m_pos, limit) <= leftover) break;
    }
    m_unpackedRead += static_cast<std::uint32_t>(done);
    return static_cast<unsigned>(done);
}

long CPackFile::Seek(long offset, int from) {
    if (!IsOpen()) return -1;
    if (m_lzss) return static_cast<long>(GetPosition());
    std::int64_t target;
    switch (from) {
        case begin: target = std::int64_t{m_entryOffset} + offset; break;
        case end: target = static_cast<std::int64_t>(ContainerEnd()) + offset; break;
        default: target = static_cast<std::int64_t>(m_pos) + offset; break;
    }
    // Before the start of the file or entry there is nothing of it to read.
    if (target < std::int64_t{m_entryOffset}) return -1;
    m_pos = static_cast<std::uint64_t>(target);
    return static_cast<long>(target - m_entryOffset);
}

unsigned CPackFile::GetPosition() const { return static_cast<unsigned>(m_pos - (m_inBundle ? m_entryOffset : 0)); }

unsigned CPackFile::GetLength() const {
    if (!IsOpen()) return 0;
    return m_lzss ? m_length : m_containerLength;
}

std::size_t CPackFile::ReadContainerAt(std::uint64_t offset, void* buffer, std::size_t count) {
    if (offset >= m_containerLength) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_containerLength - offset));
    return m_file.ReadAt(m_entryOffset + offset, buffer, n);
}

int CPackFile::OpenPackEntry(std::string_view path, int index, int compressed, unsigned* sizeOut) {
    if (!packnames::HasExtension(path, ".pck")) return 0;
    if (!Open(path)) return 0;
    if (compressed) m_lzss = 1;
    return SeekPackEntry(index, sizeOut);
}

int CPackFile::SeekPackEntry(int index, unsigned* sizeOut) {
    if (!IsOpen()) return 0;
    // The table is read plainly, bounded by the pack itself (not by an entry's unpacked size).
    const int compressed = m_lzss;
    m_lzss = 0;
    const std::uint64_t n = index < 0 ? 0 : static_cast<std::uint64_t>(index);

    std::uint8_t header[packfmt::kPackHeaderSize];
    std::uint8_t entry[sizeof(packfmt::PackEntryRecord)];
    if (ReadContainerAt(0, header, sizeof(header)) != sizeof(header)) {
        Close();
        return 0;
    }
    const std::uint64_t tableBytes = le::Get32(header);
    const std::uint64_t recordAt = packfmt::kPackHeaderSize + n * sizeof(entry);
    if (n * sizeof(entry) + sizeof(entry) > tableBytes ||
        ReadContainerAt(recordAt, entry, sizeof(entry)) != sizeof(entry)) {
        Close();
        return 0;
    }
    const std::uint32_t size = le::Get32(entry + 4);
    const std::uint64_t dataAt = packfmt::kPackHeaderSize + tableBytes + le::Get32(entry);
    // A plain entry must fit with its size. A compressed entry's size may be its stored or its
    // unpacked size, so it bounds nothing: only its start must lie inside the pack.
    if (compressed ? dataAt >= m_containerLength : dataAt + size > m_containerLength) {
        Close();
        return 0;
    }

    m_pos = m_entryOffset + dataAt;
    if (sizeOut) *sizeOut = size;
    m_lzss = compressed;
    if (m_lzss) {
        // The stored stream may run to the end of the pack; its unpacked size ends the read.
        m_streamEnd = ContainerEnd();
        if (!ResetDecoder()) {
            Close();
            return 0;
        }
        if (sizeOut) *sizeOut = m_length;
    }
    return 1;
}
