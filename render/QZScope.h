// The three range layers of the battle map (0: the battle rules' and the player's marks,
// 1: the console's, 2: the grid), with the unit and cursor marks. A layer's cells reach the
// library at once; its look waits for the next frame (Apply), which also hands over the
// height the layer is drawn at.
#pragma once

#include <array>
#include <cstdint>

class CDllDraw;
class CTerrain;

class CScopeLayer {
public:
    // The layer's library, index and starting look, clean (nothing to send yet).
    void Init(CDllDraw* dll, int index, int texture, std::uint32_t colour, int value) {
        m_dll = dll;
        m_index = index;
        m_texture = texture;
        m_colour = colour;
        m_value = value;
        m_dirty = 0;
    }
    void SetLook(int texture, std::uint32_t colour, int value);
    void Clear();
    void AddCell(int x, int y);
    void RemoveCell(int x, int y);
    // Sends the height callback and the look when they changed.
    void Apply();
    void MarkDirty() { m_dirty = 1; }

    int Index() const { return m_index; }
    bool Dirty() const { return m_dirty != 0; }
    int Texture() const { return m_texture; }
    std::uint32_t Colour() const { return m_colour; }
    int Value() const { return m_value; }

private:
    CDllDraw* m_dll = nullptr;
    std::int32_t m_index = 0;
    std::int32_t m_dirty = 0;
    std::int32_t m_texture = 0;
    std::uint32_t m_colour = 0;
    std::int32_t m_value = 0;
};

class CQZScope {
public:
    static constexpr int kLayerCount = 3;
    static constexpr int kUnitOffset = 500;
    static constexpr int kCursorOffset = 600;
    static constexpr std::uint32_t kRangeColour = 0x7FFF0000u;    // half-transparent red
    static constexpr std::uint32_t kConsoleColour = 0x7F0000FFu;  // half-transparent blue

    CQZScope(CDllDraw& dll, CTerrain& terrain);

    CScopeLayer& Layer(int i) { return m_layers[static_cast<std::size_t>(i)]; }
    int LayerCount() const { return m_layerCount; }
    // A unit mark on a cell (ground height), or id 0 to clear it.
    void SetUnitMark(int x, int y, int id);
    void ClearUnitMarks();
    // The cursor mark on a cell (surface height), or id 0.
    void SetCursor(int x, int y, int id);
    void HideCursor();
    void Apply();
    void MarkAllDirty();

private:
    std::array<CScopeLayer, kLayerCount> m_layers{};
    std::int32_t m_layerCount = kLayerCount;
    CDllDraw& m_dll;
    CTerrain& m_terrain;
};
