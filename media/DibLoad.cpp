// CDib::Load: a picture by its game path, read through the data-file lookup, so pictures may
// lie loose, in a bundle or LZSS-compressed.
#include <algorithm>
#include <climits>

#include "media/Dib.h"
#include "media/DibStream.h"
#include "media/PackFile.h"

namespace {

// The decoders' stream over an open data file.
class DibPackStream : public DibStream {
public:
    explicit DibPackStream(CPackFile& file) : m_file(file) {}

    std::size_t Read(void* buffer, std::size_t count) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            const unsigned want = static_cast<unsigned>(std::min<std::size_t>(count - done, UINT_MAX));
            const unsigned got = m_file.Read(out + done, want);
            done += got;
            if (got < want) break;
        }
        m_delivered += done;
        return done;
    }
    // Only a file that can seek goes back; an LZSS file cannot.
    bool Rewind() override {
        if (m_file.Seek(0, CPackFile::begin) != 0) return false;
        m_delivered = 0;
        return true;
    }
    std::uint64_t Length() const override { return m_file.GetLength(); }
    // Counted here: an LZSS file's own position counts stored bytes, not delivered ones.
    std::uint64_t Position() const override { return m_delivered; }

private:
    CPackFile& m_file;
    std::uint64_t m_delivered = 0;
};

}  // namespace

int CDib::Load(const char* path) {
    if (header) FreeBits();
    if (!path) return 0;
    CPackFile file;
    if (!file.Open(path)) return 0;
    DibPackStream stream(file);
    return LoadFrom(stream, path);
}
