// The input is a message file. The text index must give what decoding from the start gives,
// for numbers inside and past the file, within 2047 bytes and with no CR; the file loaded
// through the data-file layer must give the same texts.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "media/MessageText.h"
#include "media/MessageTextIndex.h"
#include "tests/fuzz/FuzzInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return 0;
    const std::span<const std::uint8_t> file(data, size);
    const CMessageTextIndex index(file);
    const int count = static_cast<int>(index.Count());
    for (int n : {0, 1, 2, count / 2, count - 1, count, count + 1, -1}) {
        const std::string a = index.Text(n);
        if (a != DecodeMessageTextFromStart(file, n)) std::abort();
        if (a.size() > CMessageTextIndex::kTextMax || a.find('\r') != std::string::npos) std::abort();
        if ((n < 0 || n >= count) && !a.empty()) std::abort();
    }

    fuzzinstall::Put("data/MESSAGE.dat", data, size);
    if (!LoadMessageFile()) std::abort();
    for (int n : {0, count - 1, count}) {
        if (GetMessageText(n) != index.Text(n)) std::abort();
    }
    FreeMessageFile();
    return 0;
}
