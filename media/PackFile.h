// CPackFile: the one way every data file is opened. A caller names a file relative to the game
// folder ("data\MESSAGE.dat"; '\' or '/', any letter case) and reads it as a loose file, wherever
// it lies:
//   1. loose under the hard-disk install folder (machine setting HDD_INSTALL_PATH, default ".\"),
//   2. loose under the disc install folder (CD_INSTALL_PATH, default ".\"),
//   3. as an entry of the bundle of its folder: "<folder>.idx" (24-byte records) with
//      "<folder>.bnd", the index taken from the hard-disk folder, else from the disc folder, and
//      the data file from the same folder as the index.
// Files ending in ".sld" are LZSS files and are decoded while read. A pack ".pck" holds numbered
// entries (plain, or all LZSS files); OpenPackEntry/SeekPackEntry put the object on one entry.
//
// Positions and lengths are those of the file or bundle entry, so a caller cannot tell an entry
// from a loose file. An LZSS file reports its unpacked length, while its position counts stored
// bytes. Reads never go past the file or entry, and an LZSS read delivers only what the stored
// data really holds, at most the unpacked size: a short count means the end, or damage.
// Main thread only; each object has its own decoder, so two can decode at the same time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "media/DataFileSearch.h"
#include "media/LzssDecoder.h"
#include "media/PackFileHandle.h"

class CPackFile {
public:
    enum SeekFrom { begin = 0, current = 1, end = 2 };

    CPackFile();
    virtual ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // 1 when the file was found and opened (reading from its first byte; for an LZSS file its
    // first unpacked byte), 0 otherwise, with no message. An object already open is closed
    // first. Names that are absolute or hold a ".." part are refused.
    int Open(std::string_view path);
    // The same lookup, also telling in *search (when given) every place it tried and whether
    // the file was found, missing, or there but refused as damaged.
    int Open(std::string_view path, DataFileSearch* search);

    // Bytes delivered into buffer: at most count, 0 at the end.
    virtual unsigned Read(void* buffer, unsigned count);

    // Moves within the file or entry (from: 0 begin, 1 current, 2 end) and returns the new
    // position; -1, with the position unchanged, for a target before the start (or no file).
    // An LZSS file cannot seek: the position stays and is returned.
    virtual long Seek(long offset, int from);

    unsigned GetPosition() const;
    unsigned GetLength() const;

    // Opens a ".pck" (any other extension: 0) and positions it on entry index; with compressed
    // nonzero the entries are LZSS files. The entry's size (unpacked size for compressed
    // entries) goes to *sizeOut when given. 0 when the pack does not open or the entry is bad.
    int OpenPackEntry(std::string_view path, int index, int compressed, unsigned* sizeOut = nullptr);

    // Positions an open pack on another entry; a negative index means entry 0. An index past
    // the table, or a table or entry that does not fit the pack, closes the file and gives 0.
    // A plain entry is not cut at its size: reads stop at the end of the pack only. For a
    // compressed entry the table's size is not used as a bound (packs store either the stored
    // or the unpacked size there): its start must lie in the pack, and its LZSS header's
    // unpacked size and the end of the pack bound the read.
    int SeekPackEntry(int index, unsigned* sizeOut = nullptr);

    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // The file that is read from (the bundle's data file for an entry); empty when closed.
    const std::filesystem::path& GetFilePath() const { return m_file.Path(); }

private:
    enum class Found { missing, opened, damaged };
    Found OpenLoose(std::string_view path, std::string_view hddFolder, std::string_view cdFolder);
    Found OpenFromBundle(std::string_view path, std::string_view hddFolder, std::string_view cdFolder);
    // Opens game path `name` below the install folder `folder` (the value of `setting`) into
    // file, and notes the attempt in the search being recorded.
    bool OpenBelow(CPackFileHandle& file, DataFileSearch::Place::Kind kind, const char* setting,
                   std::string_view folder, std::string_view name);
    // Notes why a file that was found is refused; gives Found::damaged.
    Found Refuse(std::string reason);
    // Reads the u32 unpacked size at the current position and resets the decoder; the stored
    // stream then runs to m_streamEnd. False for a header that is cut off or a size the stored
    // bytes cannot produce.
    bool ResetDecoder();
    unsigned ReadPlain(void* buffer, unsigned count);
    unsigned ReadLzss(void* buffer, unsigned count);
    // Container-relative plain read that leaves the position alone; for the pack table.
    std::size_t ReadContainerAt(std::uint64_t offset, void* buffer, std::size_t count);
    // Makes the read buffer start at pos, holding up to its size but nothing at or past limit;
    // returns the bytes it holds.
    std::size_t Refill(std::uint64_t pos, std::uint64_t limit);
    // Bytes held in the buffer from pos on, not counting anything at or past limit.
    std::size_t Buffered(std::uint64_t pos, std::uint64_t limit) const;
    std::uint64_t ContainerEnd() const { return std::uint64_t{m_entryOffset} + m_containerLength; }

    CPackFileHandle m_file;
    int m_inBundle = 0;  // an entry of a bundle is open
    int m_lzss = 0;      // reads are LZSS-decoded
    CLzssDecoder m_decoder;
    std::uint32_t m_length = 0;           // unpacked size while m_lzss
    std::uint32_t m_entryOffset = 0;      // start of the bundle entry in the data file; 0 loose
    std::uint32_t m_containerLength = 0;  // bytes of the loose file or bundle entry
    std::uint64_t m_streamEnd = 0;        // end of the stored LZSS data (file offset)
    std::uint32_t m_unpackedRead = 0;     // unpacked bytes delivered so far
    std::uint64_t m_pos = 0;              // position in the underlying file

    DataFileSearch* m_search = nullptr;  // the search being recorded, during Open only

    std::unique_ptr<std::uint8_t[]> m_buffer;  // read-ahead of the underlying file
    std::uint64_t m_bufferStart = 0;
    std::size_t m_bufferLength = 0;
};
