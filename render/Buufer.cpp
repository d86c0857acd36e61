/*
 * Allocates one fixed block up front and lends it out after a length check; 0 and exactly kSize
 * both pass.
 */
#include "render/Buufer.h"

#include "render/ErrorBox.h"

CBuufer::CBuufer(int size) : m_block(static_cast<std::size_t>(kSize)) {
    if (size != kSize) ShowErrorBox("CBuufer", "Error: Construct(%d/%d)", size, kSize);
}

void* CBuufer::CheckLength(int length) {
    if (length < 0 || length > kSize) {
        ShowErrorBox("CBuufer", "Error: buffer overflow (%d/%d)", length, kSize);
        return nullptr;
    }
    return m_block.data();
}
