/*
 * Passes pictures to the library's layers and remembers, for layers 0 to 15, which picture and
 * stamp each last took, so a repeated call costs no copy.
 */
#include "render/PictureLayers.h"

#include "media/Dib.h"
#include "render/DllDraw.h"

int CPictureLayers::SetPicture(int layer, const CDib* picture) {
    // Other layer numbers still reach the library, but on every call, as nothing remembers them.
    Sent* sent = layer >= 0 && layer < kRemembered ? &m_sent[static_cast<std::size_t>(layer)] : nullptr;
    // The library keeps its own copy: a picture it holds already, unchanged, needs no copy.
    if (sent && picture && sent->picture == picture && sent->stamp == picture->Stamp()) return 1;
    // Forgotten before anything is sent, so after a clear or a failed copy the next picture goes
    // out again.
    if (sent) *sent = Sent{};
    if (!picture) {
        m_dll.ClearPictureLayer(layer);
        return 1;
    }
    if (!picture->HasPixels() || picture->GetBitCount() != 32) {
        m_dll.ClearPictureLayer(layer);
        return 0;
    }
    const int stride = -static_cast<int>(picture->GetRowBytes());
    const int result =
        m_dll.SetPictureLayer(layer, picture->GetRow(0), stride, picture->GetWidth(), picture->GetHeight());
    if (sent && result) *sent = Sent{picture, picture->Stamp()};
    return result;
}
