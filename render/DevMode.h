// A display-mode record: which fields it holds, their values, and the flags of a change
// (initially a temporary full-screen change). Queries fill an empty record first.
#pragma once

#include <cstdint>

#include "render/DisplayModes.h"

class CDevMode {
public:
    // Fields a record may hold.
    static constexpr std::uint32_t kFieldBits = 1;
    static constexpr std::uint32_t kFieldWidth = 2;
    static constexpr std::uint32_t kFieldHeight = 4;
    static constexpr std::uint32_t kFieldFrequency = 8;
    // Flags of a change: temporary (full screen), or 0 for a lasting one.
    static constexpr std::uint32_t kChangeFullScreen = 4;

    CDevMode() = default;

    // The current mode into the record; false (and an empty record) without a display.
    bool QueryCurrent();
    int GetBitsPerPel();
    int GetWidth();
    int GetHeight();
    // Takes the given values the record can hold (each only when nonzero), then Apply.
    int Set(int width, int height, int bits, int frequency);
    // 1 when the change with the record and the flags succeeded; an empty record fails.
    int Apply();
    // Back to the system's own mode.
    void Restore();

    std::uint32_t Fields() const { return m_fields; }
    const DisplayModeInfo& Mode() const { return m_mode; }
    std::uint32_t m_flags = kChangeFullScreen;

private:
    void QueryIfEmpty();

    std::uint32_t m_fields = 0;
    DisplayModeInfo m_mode;
};
