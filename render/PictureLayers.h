// The 2D picture layers of the draw library as the game fills them: a 32-bit picture is copied
// into a layer (the library keeps its own copy), no picture empties it.
#pragma once

#include <array>
#include <cstdint>

class CDib;
class CDllDraw;

class CPictureLayers {
public:
    explicit CPictureLayers(CDllDraw& dll) : m_dll(dll) {}

    // A 32-bit picture with pixels: handed over bottom-up (its top row and a negative stride),
    // the library's result. No picture: the layer is emptied, 1. A picture without pixels, or
    // of another depth (which the library cannot read as 32-bit rows): emptied, 0. The same
    // picture unchanged since it was handed over (its change stamp) is not handed over again.
    int SetPicture(int layer, const CDib* picture);

private:
    struct Sent {
        const CDib* picture = nullptr;
        std::uint64_t stamp = 0;
    };
    static constexpr int kRemembered = 16;

    CDllDraw& m_dll;
    std::array<Sent, kRemembered> m_sent{};
};
