// PNG reading (with the BMP fallback of ".png" names) on arbitrary bytes, then drawing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/Dib.h"
#include "media/DibStream.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Library errors would show a box; here they only count as a failed load.
    static const bool quiet = [] {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, plat::UINT) { return plat::IDOK; });
        return true;
    }();
    (void)quiet;
    DibMemoryStream stream(data, size);
    CDib picture;
    if (!picture.LoadFrom(stream, "data\\fuzz.png")) return 0;
    CDib screen;
    if (!screen.Create(64, 48, 24, 0)) return 0;
    screen.Blit(&picture, -5, 3, 0);
    screen.AlphaBlit(&picture, 2, 2, plat::RECT{0, 0, -1, -1});
    screen.BlitKey(&picture, 1, -1, 0);
    return 0;
}
