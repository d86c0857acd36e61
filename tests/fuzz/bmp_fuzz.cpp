// BMP reading (plain and RLE8) on arbitrary bytes, then drawing the result.
#include <cstddef>
#include <cstdint>

#include "media/Dib.h"
#include "media/DibStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DibMemoryStream stream(data, size);
    CDib picture;
    if (!picture.LoadBmp(stream)) return 0;
    CDib screen;
    if (!screen.Create(64, 48, 32, 0)) return 0;
    screen.Blit(&picture, -3, -2, 5);
    screen.BlendBlit(&picture, 10, 7, 50);
    (void)picture.GetPixelRGB(picture.GetWidth() - 1, picture.GetHeight() - 1);
    (void)picture.GetPixelIndex(0, 0);
    return 0;
}
