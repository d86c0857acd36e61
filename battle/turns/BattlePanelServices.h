// The battle services' entries of the reaction dialogs, the pickers the rules open (during the
// other side's turn, and the weapon an enchantment goes on), and the close-combat exchange panel: each entry opens its
// panel, runs it and answers with what the player chose.
#pragma once

class CGameScreen;
struct BattleServices;

// mapListener: the battle map's screen, which the reaction panels repeat the map's controls
// for (none: the panels add none).
void ConnectBattlePanels(BattleServices& services, CGameScreen* mapListener);
void DisconnectBattlePanels(BattleServices& services);
