// The scratch block of the scene objects: the arrays they hand to the library are built in it
// within one call, so no frame allocates. Its contents live only until the next use.
#pragma once

#include <cstddef>
#include <vector>

class CBuufer {
public:
    static constexpr int kSize = 0x80000;

    // Any size but kSize shows the construction box; the block is kSize all the same.
    explicit CBuufer(int size = kSize);

    // The block for up to kSize bytes; else the overflow box and null (the caller sends nothing).
    void* CheckLength(int length);

private:
    std::vector<std::byte> m_block;
};
