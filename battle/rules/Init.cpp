/*
 * Creates its window on construction and loads a map by number, asking the scenario hook first
 * when one is set.
 */
#include "battle/rules/Init.h"

#include "battle/rules/BattleServices.h"
#include "battle/rules/MapFiles.h"

CInit::CInit(plat::HWND parent, TacticalMap& map) : m_map(map) { CreateMessageWindow(parent); }

CInit::~CInit() = default;

// The object must come from new, since it deletes itself here.
void CInit::OnFinalRelease() { delete this; }

int CInit::LoadTacticalMap(int n) {
    const auto& bind = TheBattleServices().bindScenarioHooks;
    if (bind && bind(n) == 0) return 0;
    return LoadMapFiles(m_map, n);
}
