#include "render/PictureLayers.h"

#include "media/Dib.h"
#include "render/DllDraw.h"

int CPictureLayers::SetPicture(int layer, const CDib* picture) {
    if (!picture) {
        m_dll.ClearPictureLayer(layer);
        return 1;
    }
    if (!picture->HasPixels() || picture->GetBitCount() != 32) {
        m_dll.ClearPictureLayer(layer);
        return 0;
    }
    const int stride = -static_cast<int>(picture->GetRowBytes());
    return m_dll.SetPictureLayer(layer, picture->GetRow(0), stride, picture->GetWidth(), picture->GetHeight());
}
