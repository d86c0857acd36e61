// JPEG reading through the JPEG library on arbitrary bytes, then drawing.
#include <cstddef>
#include <cstdint>

#include "media/Dib.h"
#include "media/DibStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A picture that lives for the whole run keeps the library loaded between inputs.
    static CDib keeper;
    DibMemoryStream stream(data, size);
    CDib picture;
    if (!picture.LoadFrom(stream, "fuzz.jpg")) return 0;
    CDib screen;
    if (!screen.Create(40, 30, 32, 0)) return 0;
    screen.BlitKeyRect(&picture, -1, -1, plat::RECT{0, 0, -1, -1}, 0xFFFFFF);
    return 0;
}
