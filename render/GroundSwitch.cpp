/*
 * Passes the ground picture and its on/off state to the library, refusing pictures of an unusable
 * format.
 */
#include "render/GroundSwitch.h"

#include "media/Dib.h"
#include "render/DllDraw.h"
#include "render/QZDraw.h"

void CGroundSwitch::Set(int on) {
    m_dll.ShowGround(on);
    m_on = on;
}

void SetGroundImage(CDllDraw& dll, const CDib* picture) {
    if (!picture || !picture->HasPixels() || picture->GetBitCount() != 32) {
        dll.SetGroundImage(nullptr, 0, 0, 0);
        return;
    }
    // Rows lie bottom-up in memory, so stepping down from the top row goes backwards: 2,560-byte
    // rows give -2560.
    const int stride = -static_cast<int>(picture->GetRowBytes());
    dll.SetGroundImage(picture->GetRow(0), stride, picture->GetWidth(), picture->GetHeight());
}

void SetGroundImage(const CDib* picture) {
    if (g_draw) SetGroundImage(g_draw->Dll(), picture);
}
