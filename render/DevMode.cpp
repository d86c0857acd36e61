/*
 * Keeps one display-mode record on top of the shared TheDisplayModes(). m_fields says which values
 * are valid: the getters and Set fill an empty record on first use, while Apply refuses one. The
 * getters do not refresh a filled record, so a later change shows only after QueryCurrent.
 */
#include "render/DevMode.h"

bool CDevMode::QueryCurrent() {
    const std::optional<DisplayModeInfo> mode = TheDisplayModes().QueryCurrent();
    if (!mode) {
        m_fields = 0;
        m_mode = {};
        return false;
    }
    m_mode = *mode;
    m_fields = kFieldBits | kFieldWidth | kFieldHeight | kFieldFrequency;
    return true;
}

void CDevMode::QueryIfEmpty() {
    if (m_fields == 0) QueryCurrent();
}

int CDevMode::GetBitsPerPel() {
    QueryIfEmpty();
    return (m_fields & kFieldBits) ? m_mode.bitsPerPel : 0;
}

int CDevMode::GetWidth() {
    QueryIfEmpty();
    return (m_fields & kFieldWidth) ? m_mode.width : 0;
}

int CDevMode::GetHeight() {
    QueryIfEmpty();
    return (m_fields & kFieldHeight) ? m_mode.height : 0;
}

int CDevMode::Set(int width, int height, int bits, int frequency) {
    QueryIfEmpty();
    if (m_fields == 0) return 0;
    // Width and height are taken only as a pair: Set(800, 0, 32, 0) keeps the old size and changes
    // just the depth.
    if (width != 0 && height != 0 && (m_fields & kFieldWidth) && (m_fields & kFieldHeight)) {
        m_mode.width = width;
        m_mode.height = height;
    }
    if (bits != 0 && (m_fields & kFieldBits)) m_mode.bitsPerPel = bits;
    if (frequency != 0 && (m_fields & kFieldFrequency)) m_mode.frequency = frequency;
    return Apply();
}

int CDevMode::Apply() {
    if (m_fields == 0) return 0;
    return TheDisplayModes().Change(m_mode, (m_flags & kChangeFullScreen) != 0) ? 1 : 0;
}

void CDevMode::Restore() { TheDisplayModes().RestoreSystemMode(); }
