/*
 * Repeats short reads until count bytes are in or a read gives 0, and returns the bytes got.
 */
#include "media/SoundManagerRead.h"

#include "media/PackFile.h"

std::size_t ReadFully(CPackFile& file, void* buffer, std::uint32_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const unsigned n = file.Read(out + done, static_cast<unsigned>(count - done));
        if (n == 0) break;
        done += n;
    }
    return done;
}
